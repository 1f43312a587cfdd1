// ZOTToken: splits a text into tokens, one call at a time.
//
// Each GetNextToken names its own separator set: any one character of it separates. Separators
// in a row, and those at the start and the end, give no empty token; so the empty text is
// answered only once the text is used up (callers stop at the first empty token). An empty
// separator set gives the whole rest of the text as one token. Characters are code points;
// an invalid byte of the text is a character of its own and separates only when the set holds
// the same byte.
#pragma once

#include <cstddef>

#include "ZOTUnicodeString.h"

class ZOTToken {
public:
  explicit ZOTToken(const ZOTUnicodeString& text) : text_(text) {}

  // The next token, or the empty text when no token is left.
  ZOTUnicodeString GetNextToken(const ZOTUnicodeString& separators);
  // Whether another token would come with these separators (nothing is taken).
  bool HasMoreTokens(const ZOTUnicodeString& separators) const;
  // The text after the last token taken, separators included.
  ZOTUnicodeString GetRemainingText() const;
  // Starts again at the beginning of the text.
  void Reset() { next_ = 0; }

private:
  std::size_t SkipSeparators(const ZOTUnicodeString& separators, std::size_t from) const;

  ZOTUnicodeString text_;
  std::size_t next_ = 0;  // byte offset where the next search begins
};
