// Trace channels and their outputs.
#include "ZOTTrace.h"

#include <mutex>

namespace {

// Text reaches an output by two paths: TraceLine cuts it into pieces at once, while Write gathers
// it until EndLine hands the line over whole. Both end in WritePiece, which prefers the sink,
// shared by every channel under one lock, to the channel's own output.
struct SinkState {
  std::mutex lock;
  ZOTTrace::Sink sink;
};

SinkState& TheSink() {
  static SinkState* state = new SinkState;   // channels may be static objects destroyed late
  return *state;
}

}  // namespace

ZOTTrace::ZOTTrace(const char* name, const char* title, bool active, const char* output, int size)
    : name_(name ? name : ""), title_(title ? title : ""), output_(output && *output ? output : "STDERR"),
      active_(active), size_(size > 0 ? size : 1024) {}

ZOTTrace::~ZOTTrace() {
  if (file_) std::fclose(file_);
}

void ZOTTrace::SetSinkForTests(Sink sink) {
  SinkState& s = TheSink();
  std::lock_guard<std::mutex> guard(s.lock);
  s.sink = std::move(sink);
}

void ZOTTrace::TraceLine(std::string_view text) {
  if (!active_) return;
  // Testing at the end lets an empty text still give one empty line. With size 1024, 2500 bytes
  // become pieces of 1024, 1024 and 452; the constructor keeps size_ above zero, so each pass
  // advances.
  do {
    std::string_view piece = text.substr(0, static_cast<std::size_t>(size_));
    text.remove_prefix(piece.size());
    WritePiece(piece);
  } while (!text.empty());
}

void ZOTTrace::Write(std::string_view text) {
  if (active_) line_.append(text);
}

void ZOTTrace::EndLine() {
  if (!active_) {
    line_.clear();
    return;
  }
  std::string line;
  line.swap(line_);
  WritePiece(line);
}

void ZOTTrace::WritePiece(std::string_view piece) {
  {
    SinkState& s = TheSink();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.sink) {
      // The sink runs with the lock held, so it must not trace or replace the sink itself.
      s.sink(*this, piece);
      return;
    }
  }
  std::FILE* out = nullptr;
  if (output_ == "STDERR") out = stderr;
  else if (output_ == "STDOUT") out = stdout;
  else {
    if (!file_) {
      std::string path = output_;
      for (char& c : path)
        if (c == '\\') c = '/';
      file_ = std::fopen(path.c_str(), "a");
    }
    out = file_;
  }
  if (!out) return;   // an output that cannot be opened swallows the trace
  std::fwrite(piece.data(), 1, piece.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}
