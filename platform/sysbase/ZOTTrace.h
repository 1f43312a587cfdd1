// Trace channels: named, switchable text outputs.
//
// A channel has a name, a title, an on/off state fixed by its owner (usually from an environment
// switch read once), an output ("STDERR", "STDOUT", or a file path that is appended to), and a
// size: the longest text written in one piece (longer texts are cut into pieces, each a line).
// Tests can catch every channel's lines with ZOTTrace::SetSinkForTests.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

class ZOTTrace {
public:
  using Sink = std::function<void(const ZOTTrace& channel, std::string_view line)>;

  ZOTTrace(const char* name, const char* title, bool active, const char* output = "STDERR", int size = 1024);
  ZOTTrace(const ZOTTrace&) = delete;
  ZOTTrace& operator=(const ZOTTrace&) = delete;
  ~ZOTTrace();

  const std::string& GetName() const { return name_; }
  const std::string& GetTitle() const { return title_; }
  const std::string& GetOutput() const { return output_; }
  int GetSize() const { return size_; }
  bool IsActive() const { return active_; }
  void SetActive(bool on) { active_ = on; }

  // Writes text as one line (in pieces of at most GetSize() bytes) when the channel is active.
  void TraceLine(std::string_view text);
  // Adds text to the line being written, when the channel is active; EndLine writes that line
  // whole (pieces written so are never cut) and starts the next one.
  void Write(std::string_view text);
  void EndLine();

  // Tests only: every line of every channel goes to sink instead (an empty sink restores).
  static void SetSinkForTests(Sink sink);

private:
  void WritePiece(std::string_view piece);
  std::string name_, title_, output_;
  bool active_;
  int size_;
  std::FILE* file_ = nullptr;   // opened on the first line to a file output
  std::string line_;            // what Write gathered for the current line
};
