// Process id, exit hooks and files.
#include "ZOTSystem.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

// Wraps the C library and POSIX calls for clocks, standard output, exit hooks and files, turning
// their failures into statuses or -1. The output stream and the processor time source can be
// replaced, and the system's own is used while none is set. Exit hooks gather in a locked list
// that one atexit handler empties and runs. Functions that take a path first turn its backslashes
// into slashes.
long long CoarseMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

namespace {
std::FILE*& StandardOutputSlot() {
  static std::FILE* file = nullptr;
  return file;
}
}  // namespace

std::FILE* ZOTStandardOutput() {
  std::FILE* file = StandardOutputSlot();
  return file ? file : stdout;
}

void ZOTSetStandardOutput(std::FILE* file) { StandardOutputSlot() = file; }

void ZOTWriteStandardOutputLine(const char* text) {
  std::FILE* out = ZOTStandardOutput();
  std::fputs(text ? text : "", out);
  std::fputc('\n', out);
  std::fflush(out);
}

int ZOTClockTicks() {
  // Set at the first call, which therefore answers about 0. After 2147483647 ms, some 24.8 days,
  // the count turns negative, so intervals should be taken as unsigned differences.
  static const long long start = CoarseMilliseconds();
  // Computed unsigned: the count wraps instead of overflowing.
  return static_cast<int>(static_cast<unsigned>(CoarseMilliseconds() - start));
}

namespace {

std::function<std::int64_t()>& ProcessorTimeSource() {
  static std::function<std::int64_t()> source;
  return source;
}

}  // namespace

std::int64_t ZOTProcessorTicksToMilliseconds(std::int64_t ticks, std::int64_t perSecond) {
  // For 2500000 ticks at 1000000 per second, the whole seconds give 2000 and the rest 500, so
  // 2500.
  if (ticks < 0 || perSecond <= 0) return -1;
  // Whole seconds and the rest apart: ticks * 1000 would overflow long before ticks does.
  return ticks / perSecond * 1000 + ticks % perSecond * 1000 / perSecond;
}

std::int64_t ZOTProcessorTimeMilliseconds() {
  if (const auto& source = ProcessorTimeSource()) return source();
  const std::clock_t ticks = std::clock();
  if (ticks == static_cast<std::clock_t>(-1)) return -1;
  return ZOTProcessorTicksToMilliseconds(static_cast<std::int64_t>(ticks), static_cast<std::int64_t>(CLOCKS_PER_SEC));
}

void ZOTSetProcessorTimeSource(std::function<std::int64_t()> source) { ProcessorTimeSource() = std::move(source); }

namespace {

struct ExitHook { int order; int seq; void (*fn)(); };

struct ExitHooks {
  std::mutex lock;
  std::vector<ExitHook> hooks;
  int seq = 0;
  bool installed = false;
};

ExitHooks& TheHooks() {
  static ExitHooks* hooks = new ExitHooks;   // used from atexit: never destroyed
  return *hooks;
}

void RunHooks() {
  std::vector<ExitHook> run;
  {
    ExitHooks& h = TheHooks();
    std::lock_guard<std::mutex> guard(h.lock);
    // The list is taken out under the lock and run without it, so a hook may call ZOTCallOnExit
    // without blocking. A hook added that way is not part of this run, and no hook runs twice for
    // one registration.
    run.swap(h.hooks);
  }
  // Lower orders run first, equal ones as registered: A with 5, B with 1 and C with 5 run as B, A,
  // C.
  std::stable_sort(run.begin(), run.end(), [](const ExitHook& a, const ExitHook& b) { return a.order < b.order; });
  for (const ExitHook& hook : run) hook.fn();
}

std::string FileSystemPath(const char* path) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}

}  // namespace

unsigned int ZOTGetProcessId() { return static_cast<unsigned int>(::getpid()); }

void ZOTCallOnExit(void (*fn)(), int order) {
  if (!fn) return;
  ExitHooks& h = TheHooks();
  std::lock_guard<std::mutex> guard(h.lock);
  h.hooks.push_back({order, h.seq++, fn});
  // The handler is registered once and stays so after a test run, so hooks added later still run
  // at exit.
  if (!h.installed) {
    h.installed = true;
    std::atexit(&RunHooks);
  }
}

void ZOTRunExitHooksForTests() { RunHooks(); }

HRESULT ZOTFOpen(const char* path, const char* mode, std::FILE** file) {
  if (!file) return E_INVALIDARG;
  *file = nullptr;
  if (!path || !*path || !mode || !*mode) return E_FAIL;
  *file = std::fopen(FileSystemPath(path).c_str(), mode);
  return *file ? S_OK : E_FAIL;
}

// The stream is gone even when E_FAIL reports a failed last flush, so it must not be used or
// closed again.
HRESULT ZOTFClose(std::FILE* file) { return file && std::fclose(file) == 0 ? S_OK : E_FAIL; }

HRESULT ZOTFWrite(std::FILE* file, const void* bytes, std::size_t count) {
  // A null pointer is accepted with a count of 0, which writes nothing and succeeds.
  if (!file || (!bytes && count)) return E_FAIL;
  return std::fwrite(bytes, 1, count, file) == count ? S_OK : E_FAIL;
}

HRESULT ZOTFPuts(std::FILE* file, const char* text) {
  if (!file || !text) return E_FAIL;
  return std::fputs(text, file) >= 0 ? S_OK : E_FAIL;
}

HRESULT ZOTFFlush(std::FILE* file) { return file && std::fflush(file) == 0 ? S_OK : E_FAIL; }

HRESULT ZOTFReadAll(const char* path, std::string& bytes) {
  bytes.clear();
  std::FILE* file = nullptr;
  if (FAILED(ZOTFOpen(path, "rb", &file))) return E_FAIL;
  char buffer[8192];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
  // fread gives 0 both at the end and on an error; only ferror tells them apart. A failed read
  // leaves bytes empty, not partly filled.
  const bool ok = !std::ferror(file);
  ZOTFClose(file);
  if (!ok) bytes.clear();
  return ok ? S_OK : E_FAIL;
}

HRESULT ZOTFGets(std::FILE* file, char* buffer, int size) {
  // One character and the closing null need 2 bytes. Longer lines come in pieces: with size 4,
  // "abcdef" and its line feed are read as "abc", "def" and the line feed alone.
  if (!file || !buffer || size < 2) return E_FAIL;
  return std::fgets(buffer, size, file) ? S_OK : S_FALSE;
}

HRESULT ZOTFGetsText(std::FILE* file, char* buffer, int size) {
  const HRESULT read = ZOTFGets(file, buffer, size);
  if (read != S_OK) return read;
  // CR LF becomes a single LF, even when the buffer ends between the two: with size 4, "ab" CR LF
  // is first read as "ab" CR, then the LF is fetched and takes the CR's place.
  std::size_t length = std::strlen(buffer);
  if (length >= 2 && buffer[length - 2] == '\r' && buffer[length - 1] == '\n') {
    buffer[length - 2] = '\n';
    buffer[length - 1] = '\0';
  } else if (length >= 1 && buffer[length - 1] == '\r') {
    // The buffer ended on the CR: its LF, when it follows, belongs to this line.
    const int next = std::getc(file);
    // Any other character goes back to the stream for the next read, and the lone CR stays in the
    // text.
    if (next == '\n') buffer[length - 1] = '\n';
    else if (next != EOF) std::ungetc(next, file);
  }
  return S_OK;
}

int _ZOTFileAccess(const char* path, int mode, int) {
  if (!path || !*path) return -1;
  // F_OK is 0, so mode 0 asks only whether the path exists, and mode 6 asks for both writing and
  // reading.
  int how = F_OK;
  if (mode & 2) how |= W_OK;
  if (mode & 4) how |= R_OK;
  return ::access(FileSystemPath(path).c_str(), how) == 0 ? 0 : -1;
}

int _ZOTCreateDirectory(const char* path) {
  if (!path || !*path) return -1;
  const std::string native = FileSystemPath(path);
  if (::mkdir(native.c_str(), 0777) == 0) return 0;
  struct stat st {};
  // A directory already there counts as success, a file of that name does not. errno is tested
  // before stat, which may change it.
  return errno == EEXIST && ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : -1;
}
