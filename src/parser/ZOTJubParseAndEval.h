// The decimal comma of parse-and-evaluate (ZOTJubTermFactory::ParseAndEval, in
// ZOTJubParseAndEval.cpp): a value typed by a user where the C runtime's locale writes numbers
// with a decimal comma ("2,5") is read with a decimal point.
//
// Only the comma of a number token becomes ".": a comma between the digits of a number that is
// not inside an argument list (the parentheses of a call, or brackets), found on the masked text
// so that string literals, comments and back-quoted names keep their commas. "max(1,2)" keeps its
// two arguments; "(2,5) * 2" and "2,5" read 2.5.
#pragma once

#include "ZOTUnicodeString.h"

class ZOTJubDecimalComma {
public:
  // Whether the locale's decimal point is a comma (the first character of localeconv's).
  static bool LocaleUsesComma();
  // Tests only: 1 answers a comma, 0 a point, -1 (the default) asks the locale again.
  static void SetLocaleForTests(int comma);
  // text with the decimal comma of its number tokens replaced by "."; masked is text as the
  // Majordome masks it (one byte for each byte of text). A masked text of another length
  // leaves text unchanged.
  static ZOTUnicodeString Rewrite(const ZOTUnicodeString& text, const ZOTUnicodeString& masked);
};
