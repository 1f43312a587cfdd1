// The fatal-error reporter and its replaceable handler.
#include "ZOTFatalError.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

// Reports a broken invariant on stderr, passes the report to the current handler and aborts if
// that handler returns. The handler sits in one atomic pointer that is never null, because
// installing null puts this default back.
static void DefaultFatalHandler(const ZOTFatalReport&) { std::abort(); }

// The local static is set up at first use, so a failure during static initialization still finds a
// handler.
static std::atomic<ZOTFatalHandler>& FatalHandler() {
  static std::atomic<ZOTFatalHandler> handler{&DefaultFatalHandler};
  return handler;
}

ZOTFatalHandler ZOTSetFatalHandler(ZOTFatalHandler handler) {
  return FatalHandler().exchange(handler ? handler : &DefaultFatalHandler);
}

void ZOTFatalError(const char* condition, const char* file, int line) {
  ZOTFatalReport report;
  report.message = std::string("AssertionFailed:") + (condition ? condition : "");
  report.file = file ? file : "";
  report.line = line;
  std::fprintf(stderr, "%s\nFile: %s\nLine: %d\n", report.message.c_str(), report.file.c_str(), line);
  std::fflush(stderr);
  FatalHandler().load()(report);
  std::abort();   // a handler must not return
}
