// One pass of the grammar: the scanner's life, the token function and syntax errors.
#include "ZOTJubParseRun.h"

#include "ZOTJubParseActions.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubScannerEntry.h"
#include "ZOTSystem.h"

#include <cstdarg>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

int zotjub_yyparse(ZOTJubParseRun& run);
extern int zotjub_yydebug;

namespace {
ZOTJubParseRun*& CurrentRunSlot() {
  static ZOTJubParseRun* current = nullptr;
  return current;
}

// The scanners of finished passes, kept for the next ones: a scanner's 16 KB buffer is made once
// per nesting depth instead of once per pass. A few are kept; a scanner
// beyond them is destroyed.
struct IdleScanners {
  static constexpr std::size_t kKept = 4;
  std::vector<void*> scanners;
  ~IdleScanners() { Clear(); }
  void Keep(void* scanner) noexcept {
    try {
      if (scanners.size() < kKept) {
        scanners.push_back(scanner);
        return;
      }
    } catch (...) {
    }
    zotjub_scan_lex_destroy(scanner);
  }
  void Clear() {
    for (void* scanner : scanners) zotjub_scan_lex_destroy(scanner);
    scanners.clear();
  }
};
IdleScanners& Idle() {
  static IdleScanners idle;
  return idle;
}

// The stack storage of finished passes that grew their stacks, kept for the next ones (one per
// nesting depth reached; a few at most).
constexpr std::size_t kKeptStacks = 4;
std::vector<ZOTJubParseRun::GrownStacks>& IdleStacks() {
  static std::vector<ZOTJubParseRun::GrownStacks> idle;
  return idle;
}
}  // namespace

ZOTJubParseRun::ZOTJubParseRun(ZOTJubParseActions& context, std::istream& input)
    : context_(context), input_(input), previous_(CurrentRunSlot()), previousOfContext_(context.run_) {
  std::vector<void*>& idle = Idle().scanners;
  if (!idle.empty()) {
    scanner_ = idle.back();
    idle.pop_back();
    ZOTJubScanReset(scanner_, this);
  } else if (zotjub_scan_lex_init_extra(this, &scanner_) != 0) {
    throw std::bad_alloc();
  }
  CurrentRunSlot() = this;
  context_.run_ = this;
  SaveBookkeeping();
}

ZOTJubParseRun::~ZOTJubParseRun() {
  if (scannerFailed_) zotjub_scan_lex_destroy(scanner_);
  else Idle().Keep(scanner_);
  if (grown_.states || grown_.values) {
    std::vector<GrownStacks>& idle = IdleStacks();
    try {
      if (idle.size() < kKeptStacks) idle.push_back(std::move(grown_));
    } catch (...) {
      // Not kept: the storage goes with the pass.
    }
  }
  if (context_.run_ == this) context_.run_ = previousOfContext_;
  if (previousOfContext_) previousOfContext_->RestoreBookkeeping();
  CurrentRunSlot() = previous_;
}

ZOTJubParseRun* ZOTJubParseRun::Current() { return CurrentRunSlot(); }

void ZOTJubParseRun::ReleaseIdleScanners() { Idle().Clear(); }

void ZOTJubParseRun::ReleaseIdleStacks() { IdleStacks().clear(); }

void ZOTJubParseRun::SaveBookkeeping() {
  const ZOTJubParseActions& c = context_;
  saved_ = {c.column_, c.lineOffset_, c.literalLine_, c.lastComputedLine_, c.lastTokenLine_, c.lastTokenLineDelay_};
}

void ZOTJubParseRun::RestoreBookkeeping() {
  ZOTJubParseActions& c = context_;
  c.column_ = saved_.column;
  c.lineOffset_ = saved_.lineOffset;
  c.literalLine_ = saved_.literalLine;
  c.lastComputedLine_ = saved_.lastComputedLine;
  c.lastTokenLine_ = saved_.lastTokenLine;
  c.lastTokenLineDelay_ = saved_.lastTokenLineDelay;
}

int ZOTJubParseRun::Run() {
  // The parser's trace switch is process-wide: it is on only while a traced pass runs.
  const int savedDebug = zotjub_yydebug;
  zotjub_yydebug = trace_ ? 1 : 0;
  struct Restore {
    int value;
    ~Restore() { zotjub_yydebug = value; }
  } restore{savedDebug};
  return zotjub_yyparse(*this);
}

int ZOTJubParseRun::NextToken(ZOTJubCppParseType* lookahead) {
  const int code = zotjub_scan_lex(lookahead, scanner_);
  ++tokensRead_;
  SaveBookkeeping();
  if (trace_) TraceToken(code);
  return code < 0 ? 0 : code;
}

void ZOTJubParseRun::SyntaxError(const char* message) {
  // The generated parser calls its stack limit "memory exhausted"; the language reports it as
  // a stack overflow.
  const bool overflow = std::string_view(message) == "memory exhausted";
  const char* text = overflow ? "yacc stack overflow" : message;
  pendingLocalNames_.clear();
  if (!context_.IsKBEContext()) ZOTJubCppParseType::Error(text, TokenText());
}

// The stacks grow once per pass, to their full size: the storage kept by a finished pass serves
// when it is as large, otherwise new storage is made.
void* ZOTJubParseRun::StackStorage(std::size_t bytes) {
  if (!grown_.states) TakeIdleStacks();
  if (grown_.stateBytes < bytes) {
    grown_.states = std::make_unique<unsigned char[]>(bytes);
    grown_.stateBytes = bytes;
  }
  return grown_.states.get();
}

ZOTJubCppParseType* ZOTJubParseRun::ValueStackStorage(std::size_t count) {
  if (!grown_.values) TakeIdleStacks();
  if (grown_.valueCount < count) {
    grown_.values = std::make_unique<ZOTJubCppParseType[]>(count);
    grown_.valueCount = count;
  }
  return grown_.values.get();
}

void ZOTJubParseRun::TakeIdleStacks() {
  std::vector<GrownStacks>& idle = IdleStacks();
  if (idle.empty()) return;
  grown_ = std::move(idle.back());
  idle.pop_back();
}

bool ZOTJubParseRun::TakeRecoveryReport(const char* key) {
  if (lastReportKey_ && tokensRead_ == lastReportTokens_ && std::string_view(key) == lastReportKey_) return false;
  lastReportKey_ = key;
  lastReportTokens_ = tokensRead_;
  return true;
}

const char* ZOTJubParseRun::TokenText() const {
  const char* text = zotjub_scan_get_text(scanner_);
  return text ? text : "";
}

int ZOTJubParseRun::ReadInput(char* buffer, int maximum) {
  // As much as the scanner asks for: a refill moves the unfinished token to the buffer's start,
  // so one character per refill would make long tokens quadratic.
  if (maximum <= 0 || !input_.good()) return 0;
  input_.read(buffer, maximum);
  if (input_.bad()) ScannerFatal(this, "input in flex scanner failed");
  return static_cast<int>(input_.gcount());
}

int ZOTJubParseRun::ScannerLine() const { return zotjub_scan_get_lineno(scanner_); }

void ZOTJubParseRun::ScannerFatal(ZOTJubParseRun* run, const char* message) {
  if (run) run->scannerFailed_ = true;
  ZOTWriteStandardOutputLine((std::string("fatal error: ") + message).c_str());
  if (run) run->Context().StoreLexicalFailure(message);
  ZOTJubRaiseExc::Locate("ZOTJubCppLex", __LINE__);
  ZOTJubRaiseExc::RaiseParseStop();
}

void ZOTJubParseRun::TraceToken(int code) {
  *trace_ += "token ";
  *trace_ += std::to_string(code);
  *trace_ += ' ';
  *trace_ += TokenText();
  *trace_ += '\n';
}

// The generated parser's trace arrives in pieces; only the reductions are kept, one per line.
int ZOTJubGrammarTrace(void*, const char* format, ...) {
  ZOTJubParseRun* run = ZOTJubParseRun::Current();
  if (!run || !run->Trace()) return 0;
  char piece[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(piece, sizeof piece, format, args);
  va_end(args);
  static const char marker[] = "Reducing stack by rule ";
  const std::string_view text(piece);
  if (text.rfind(marker, 0) == 0) {
    std::string_view rest = text.substr(sizeof marker - 1);
    *run->Trace() += "reduce ";
    *run->Trace() += std::string(rest.substr(0, rest.find(' ')));
    *run->Trace() += '\n';
  }
  return n;
}
