// The text-file functions: a program opens a text file (an object of the type "TextFile",
// ZOTTextFileInstance.h), reads lines, raw or parsed into parameters by a line format, writes
// formatted text and closes it. None of them raises an error of its own: an argument that does
// not fit, a file that does not open or the end of the file leave the result as each says.
//
// A file opens with any path the process may open, in a mode of C's fopen: "r", "w" or "a",
// then at most one "+" and one "b" in either order, then for "w" an optional "x". Any other mode
// opens nothing.
//
// Lines are read in pieces of at most ZOTWibTextFileLineBuffer - 1 bytes (a longer line comes in
// pieces on later reads); a CR LF line end reads as LF.
#pragma once

#include "ZOTJubBuiltinFunction.h"

#include <functional>
#include <string>

void OpenTextFileMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context);
void CloseTextFileMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                         const ZOTJubEvalContext* context);
void WriteTextFileMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                         const ZOTJubEvalContext* context);
void ReadTextFileMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context);

inline constexpr int ZOTWibTextFileLineBuffer = 4056;

// Whether mode is one OpenTextFile hands to the file functions.
bool ZOTWibIsTextFileMode(const std::string& mode);

// Reading by a format, whatever the lines come from. The format is cut at every '|' into line
// formats; each takes one line (nextLine answers false at the end of the file) and cuts it by
// its literals, a '#' standing for one value: the value before each literal (the rest of the line
// for an empty one) goes to the next item, items numbered over the whole format from 1. A literal
// not found ends the work on its line. take(item, value) answers false to stop the whole reading.
// Values never hold the line end. Answers true when every line format had its line, and then
// collected holds the lines as read, line ends included.
using ZOTWibLineSource = std::function<bool(std::string& line)>;
using ZOTWibValueSink = std::function<bool(int item, const std::string& value)>;
bool ZOTWibReadByFormat(const std::string& format, const ZOTWibLineSource& nextLine, const ZOTWibValueSink& take,
                        std::string& collected);
