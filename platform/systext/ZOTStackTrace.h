// The stack trace of the calling thread, frame by frame, over the C runtime's backtrace.
//   ZOTStackTrace        takes the trace (GetTrace) and tells its depth (GetDepth)
//   ZOTBasicStackTrace   reads one frame into a caller's buffer (Read), as text
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class ZOTStackTrace {
public:
  // Takes the trace of the calling thread (at most 64 frames); returns the depth.
  int GetTrace();
  int GetDepth() const { return static_cast<int>(frames_.size()); }
  // The text of frame (0-based); "" out of range.
  std::string Frame(int frame) const;

private:
  std::vector<void*> frames_;
};

class ZOTBasicStackTrace {
public:
  explicit ZOTBasicStackTrace(const ZOTStackTrace& trace) : trace_(trace) {}
  // Copies the text of frame, cut to size - 1 bytes and ended by a zero; the length copied.
  std::size_t Read(int frame, char* buffer, std::size_t size) const;

private:
  const ZOTStackTrace& trace_;
};
