// Include lines of a text: the library names that a program, a check or any text of the
// language includes, as the include resolver reads them.
//
// A text includes a library with a line holding the word include (in any case) and the
// library's name in double quotes:
//     include "MathTools"
//     Include "Geometry";
// Include lines come first: the scan stops at the first line that mentions let or concept.
#pragma once

#include "ZOTListVal.h"
#include "ZOTUnicodeString.h"

namespace ZOTWibIncludeLines {

// Appends to names, in text order, the library names of the include lines of text (comments
// removed first). On each line that, lower-cased and without ";", contains "include", the name
// is the text between the line's first two double quotes, case kept; an empty or missing name
// adds nothing. A line that does not contain "include" but contains "let" or "concept" ends
// the scan. names is not emptied first.
void GetListOfIncludedLibs(const ZOTUnicodeString& text, ZOTListValZOTUnicodeString& names);

// The text without its comments: "/*" to the next "*/" (both dropped) and "//" up to the next
// line feed (kept). Quotes are not looked at, so comment marks inside a quoted text count too.
// An unclosed comment runs to the end of the text.
ZOTUnicodeString RemoveComments(const ZOTUnicodeString& text);

}  // namespace ZOTWibIncludeLines
