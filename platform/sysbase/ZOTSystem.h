// Process services: process id, exit hooks, and the file functions.
//
// File paths keep the backslashes texts are written with; these functions map them to "/"
// before they touch the file system.
#pragma once

#include "ZOTBaseUnknown.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

unsigned int ZOTGetProcessId();

// The host's clock ticks: milliseconds (1000 ticks per second) of a monotonic clock, counted from
// the first call; it wraps like a 32-bit count. A coarse clock read without a system call, so
// that a loop may ask it on every pass (its resolution is a few milliseconds).
int ZOTClockTicks();

// The processor time the process has used, in milliseconds (1000 a second whatever the C
// runtime's CLOCKS_PER_SEC), counted in 64 bits; -1 when the system cannot tell. Read from
// std::clock unless a source is installed.
std::int64_t ZOTProcessorTimeMilliseconds();
// The milliseconds of a processor time of ticks at perSecond ticks a second (-1 for a negative
// ticks count, as std::clock answers when it cannot tell), without overflow.
std::int64_t ZOTProcessorTicksToMilliseconds(std::int64_t ticks, std::int64_t perSecond);
// Tests only: the source of ZOTProcessorTimeMilliseconds (an empty function restores std::clock).
void ZOTSetProcessorTimeSource(std::function<std::int64_t()> source);

// Registers fn to run at process exit; hooks run by increasing order, then in registration
// order, once each.
void ZOTCallOnExit(void (*fn)(), int order = 0);
// Tests only: runs the registered hooks now (and forgets them).
void ZOTRunExitHooksForTests();

// The C runtime's standard output as the engine writes its own messages to it (the scanners'
// fatal errors): stdout, unless a host that keeps stdout for its own output points it elsewhere.
std::FILE* ZOTStandardOutput();
// Points it at file; null gives stdout back.
void ZOTSetStandardOutput(std::FILE* file);
// Writes text and a line feed to it, then flushes it.
void ZOTWriteStandardOutputLine(const char* text);

// Opens path with an fopen mode: S_OK and *file, or E_FAIL and null.
HRESULT ZOTFOpen(const char* path, const char* mode, std::FILE** file);
HRESULT ZOTFClose(std::FILE* file);
// Writes count bytes; S_OK when all were written.
HRESULT ZOTFWrite(std::FILE* file, const void* bytes, std::size_t count);
HRESULT ZOTFPuts(std::FILE* file, const char* text);
HRESULT ZOTFFlush(std::FILE* file);
// Reads one line (at most size - 1 bytes, the line feed kept) into buffer: S_OK, or S_FALSE at
// the end of the file; E_FAIL for bad arguments.
HRESULT ZOTFGets(std::FILE* file, char* buffer, int size);
// ZOTFGets for a text file written on any system: a line that ends with CR LF comes with LF
// alone, also when the CR is the last byte the buffer takes.
HRESULT ZOTFGetsText(std::FILE* file, char* buffer, int size);
// Reads the whole file at path into bytes (replaced): S_OK, or E_FAIL (bytes empty) when it
// cannot be opened or read.
HRESULT ZOTFReadAll(const char* path, std::string& bytes);

// Access test of a file or folder, as _access: mode 0 existence, 2 write, 4 read, 6 both; 0
// when allowed, -1 otherwise (also for a null or empty path). flags is reserved (0).
int _ZOTFileAccess(const char* path, int mode, int flags);
// Creates the folder (its parent must exist): 0 on success, and when a folder of that name is
// there already; -1 otherwise (a file of that name, a missing parent).
int _ZOTCreateDirectory(const char* path);
