// Stack traces over glibc's backtrace and backtrace_symbols.
#include "ZOTStackTrace.h"

#include <execinfo.h>

#include <cstdlib>
#include <cstring>

// GetTrace keeps raw addresses only; Frame turns one into text on demand, and Read copies that
// text into a caller's buffer, so GetTrace has to run first.
int ZOTStackTrace::GetTrace() {
  frames_.assign(64, nullptr);
  int depth = backtrace(frames_.data(), static_cast<int>(frames_.size()));
  frames_.resize(depth > 0 ? static_cast<std::size_t>(depth) : 0);
  return GetDepth();
}

std::string ZOTStackTrace::Frame(int frame) const {
  if (frame < 0 || frame >= GetDepth()) return {};
  void* address = frames_[static_cast<std::size_t>(frame)];
  char** symbols = backtrace_symbols(&address, 1);
  std::string text = symbols && symbols[0] ? symbols[0] : "?";
  // The array and its strings are one allocation, freed once the text is copied; freeing null does
  // nothing.
  std::free(symbols);
  return text;
}

std::size_t ZOTBasicStackTrace::Read(int frame, char* buffer, std::size_t size) const {
  if (!buffer || size == 0) return 0;
  std::string text = trace_.Frame(frame);
  // A size of 8 leaves 7 bytes of text.
  std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return n;
}
