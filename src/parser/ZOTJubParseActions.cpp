// The parse context's shared part: line bookkeeping and the parser driver.
#include "ZOTJubParseActions.h"

#include "ZOTJubParseRun.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTJubRaiseExc.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

ZOTJubParseActions::ZOTJubParseActions() { Close(); }
ZOTJubParseActions::~ZOTJubParseActions() = default;

ZOTJubParseActions::Nesting& ZOTJubParseActions::ParseNesting() {
  static Nesting nesting;
  return nesting;
}

void ZOTJubParseActions::StoreLastTokenLine(int line) {
  if (line <= lastTokenLine_) return;
  if (lastTokenLineDelay_ == 0) {
    ++lastTokenLineDelay_;
    return;
  }
  lastTokenLine_ = line;
  lastTokenLineDelay_ = 0;
}

int ZOTJubParseActions::Lineno(unsigned char useLast) {
  if (lastTokenLine_ > 0 && useLast) return lastTokenLine_;
  const int n = run_ ? run_->ScannerLine() : (lastComputedLine_ > 0 ? lastComputedLine_ : 1);
  ZOTJubParseActions* current = ZOTJubCppParseType::Cxt();
  const int o = current ? current->lineOffset_ : lineOffset_;
  int line = n;
  if (o > 0) line = tare_ > 0 ? n - o - tare_ + 1 : n - o;
  lastComputedLine_ = line;
  return line;
}

void ZOTJubParseActions::SetInput(const ZOTString& maskedText) { input_ = maskedText.str(); }

void ZOTJubParseActions::Close() { input_.emplace(); }

// One pass. The nesting counters, the pools, the current pass and the error manager's scope
// are given back on every way out.
bool ZOTJubParseActions::Parse(int /*sourceMode*/) {
  if (!input_) return false;
  // Errors thrown through the platform during the pass are kept, then handed on to the
  // enclosing scope when the pass ends.
  ZOTGoxErrorScope errorScope(ZOTGoxErrorManager::CloseForward);

  Nesting& nesting = ParseNesting();
  if (nesting.parseLevel == 0) reparseRequested_ = 0;
  if (nesting.subParsingDetected && !signatureParse_) {
    StoreSubParsingDetected();
    return false;
  }

  bool result = true;
  ++nesting.parseLevel;
  {
    ZOTJubParserPools::Scope pools;
    try {
      Rewind();
      result = RawParse();
      if (nesting.parseLevel > 1) nesting.subParsingDetected = 1;
    } catch (const ZOTErrorException& e) {
      if (!ZOTJubRaiseExc::IsParseStop(e)) NotParsable();   // a stop comes after its error was stored
      result = false;
    } catch (...) {
      NotParsable();
      result = false;
    }
  }
  --nesting.parseLevel;
  if (nesting.parseLevel == 0) {
    if (nesting.subParsingDetected) reparseRequested_ = 1;
    nesting.subParsingDetected = 0;
  }
  Close();
  return result;
}

void ZOTJubParseActions::NotParsable() {
  std::fflush(stdout);
  StoreNotParsable(Lineno(1));
}

namespace {

// The input streams of finished passes, kept for the next ones: making a stream sets up its
// locale, which costs as much as parsing a short formula. A pass started from inside another
// takes a stream of its own.
class KeptStream {
public:
  explicit KeptStream(std::string&& text) {
    std::vector<std::unique_ptr<std::istringstream>>& kept = Kept();
    if (kept.empty()) {
      stream_ = std::make_unique<std::istringstream>();
    } else {
      stream_ = std::move(kept.back());
      kept.pop_back();
    }
    stream_->clear();
    stream_->str(std::move(text));
  }
  ~KeptStream() {
    stream_->str(std::string());
    std::vector<std::unique_ptr<std::istringstream>>& kept = Kept();
    if (kept.size() < kKept) {
      try {
        kept.push_back(std::move(stream_));
      } catch (...) {
        // Not kept: the stream goes with this pass.
      }
    }
  }
  KeptStream(const KeptStream&) = delete;
  KeptStream& operator=(const KeptStream&) = delete;
  std::istream& Stream() { return *stream_; }

private:
  static constexpr std::size_t kKept = 4;
  static std::vector<std::unique_ptr<std::istringstream>>& Kept() {
    thread_local std::vector<std::unique_ptr<std::istringstream>> kept;
    return kept;
  }
  std::unique_ptr<std::istringstream> stream_;
};

}  // namespace

bool ZOTJubParseActions::RawParse() {
  if (!input_) return false;
  // The pass owns its input: a parse started from inside it may give the context a new one.
  KeptStream kept(std::move(*input_));
  std::istream& input = kept.Stream();
  input_.reset();
  ZOTJubParseRun run(*this, input);
  run.SetTrace(traceSink_);
  try {
    return run.Run() == 0;
  } catch (const ZOTErrorException&) {
    Lineno(1);  // the line of the failure, for the error that passes on
    throw;
  }
}
