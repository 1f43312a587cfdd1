// The fatal-error reporter: a broken internal invariant ends the process.
//
// ZOTFatalError writes "AssertionFailed:" + condition, then the source file and line, to the
// standard error stream, and calls the fatal handler. The default handler aborts the process;
// tests install one that throws or records (a handler that returns makes ZOTFatalError abort).
#pragma once

#include <string>

// What the reporter hands to the handler: the written text and its pieces.
struct ZOTFatalReport {
  std::string message;     // "AssertionFailed:<condition>"
  std::string file;
  int line = 0;
};

using ZOTFatalHandler = void (*)(const ZOTFatalReport& report);

// Installs handler (null restores the default) and answers the previous one.
ZOTFatalHandler ZOTSetFatalHandler(ZOTFatalHandler handler);

[[noreturn]] void ZOTFatalError(const char* condition, const char* file, int line);

// Ends the process through ZOTFatalError when cond is false.
#define ZOT_ASSERT(cond)                                             \
  do {                                                               \
    if (!(cond)) ZOTFatalError(#cond, __FILE__, __LINE__);           \
  } while (0)
