// ZOTOvuRegex: a compiled regular expression over UTF-8 texts, and the groups of its last match.
//
// The engine is PCRE2 (8-bit code units), its dialect Perl's. Option value 1 is UTF mode: the
// pattern must be valid UTF-8, and texts holding invalid bytes are still searched (the invalid
// bytes match nothing but themselves as no character). Option value 0 works on bytes.
//
// Every match runs under fixed limits (MatchLimit steps of the engine, DepthLimit nested
// backtracking frames, HeapLimitKiB of frame memory), so that a pattern that backtracks without
// end, such as "(a+)+$" on a long run of "a" that fails at its end, gives up instead of running
// for years: the attempt then answers false with LastFailure telling the limit.
//
// Groups: GroupCount counts group 0 (the whole match) and every capturing group of the pattern,
// so a pattern of n groups answers n + 1 after a match; it answers 0 before any attempt and after
// a failed one. A group that took no part in the match reads as the empty text.
//
// Sub replaces matches, left to right, with the replacement, in which $n, ${n} and $$ are the
// engine's references (a group that took no part, or a group the pattern does not have, gives
// the empty text); count <= 0 replaces every match. An empty match is replaced once at its place
// and the search goes on one character further. Sub does not change the groups of the last Match
// or Search.
#pragma once

#include "ZOTOvuUTF8String.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the engine said of a failure: code 0 when there was none.
struct ZOTOvuRegexError {
  enum Kind { None = 0, Pattern, Limit, Replacement, Other };
  int code = 0;          // the engine's error code (non-zero on failure)
  Kind kind = None;
  ZOTUnicodeString text;
};

class ZOTOvuRegex {
public:
  enum Options { Bytes = 0, UTF = 1 };
  static constexpr std::uint32_t MatchLimit = 5000000;
  static constexpr std::uint32_t DepthLimit = 250000;
  static constexpr std::uint32_t HeapLimitKiB = 64 * 1024;
  // The longest text Sub builds, unless SetMaxResultBytes gave another bound.
  static constexpr std::size_t MaxResultBytes = std::size_t(256) * 1024 * 1024;

  ZOTOvuRegex();
  ~ZOTOvuRegex();
  ZOTOvuRegex(const ZOTOvuRegex&) = delete;
  ZOTOvuRegex& operator=(const ZOTOvuRegex&) = delete;

  // Compiles pattern (replacing what was compiled before); the error's code is non-zero when it
  // does not compile, and its text says why and where.
  ZOTOvuRegexError Compile(const ZOTOvuUTF8String& pattern, int options);
  bool IsCompiled() const;

  // Whether the whole text matches; whether a match exists anywhere. Each keeps the groups of
  // the attempt. False without a compiled pattern or when the attempt fails (LastFailure).
  bool Match(const ZOTOvuUTF8String& text);
  bool Search(const ZOTOvuUTF8String& text);
  int GroupCount() const;
  // Group i of the last match; empty for an index out of 0..GroupCount-1.
  ZOTOvuUTF8String Group(int i) const;

  // The substitutions made (result holds the new text), or -1 when the attempt failed
  // (LastFailure: a limit, a replacement the engine refuses, a result above the bound), and
  // result is then empty.
  int Sub(const ZOTOvuUTF8String& replacement, const ZOTOvuUTF8String& subject, ZOTOvuUTF8String& result, int count);

  void SetMaxResultBytes(std::size_t bytes) { maxResult_ = bytes; }
  std::size_t GetMaxResultBytes() const { return maxResult_; }

  // Why the last Match, Search or Sub failed; code 0 when it ended normally (found or not).
  const ZOTOvuRegexError& LastFailure() const { return failure_; }

private:
  struct Engine;
  bool Attempt(const ZOTOvuUTF8String& text, bool whole);
  std::unique_ptr<Engine> engine_;
  ZOTOvuRegexError failure_;
  std::size_t maxResult_ = MaxResultBytes;
  std::string subject_;                                    // the text of the last match
  std::vector<std::pair<std::size_t, std::size_t>> groups_;   // its groups (start, end); npos unset
};
