// Where an evaluation error of a run happened, in the user's files: the innermost place (the
// program itself, or a function of a library of the program's folder) and the calls that led
// there.
//
// Lines. The engine parses a program, and each function of a library when it is first called,
// from a text it writes from the file's parts (name, argument part, body); ZOTKlTextLines takes
// the lines of that text back to the lines of the file.
//
// The call stack of the error names every visible call with the line it was made at and, for a
// function of a library, that library. A call of a function of no library (a built-in) has no
// text of its own: its lines are its caller's, and it is no place of its own.
#pragma once

#include "ZOTKlResult.h"

#include "ZOTError.h"

#include <filesystem>
#include <string>

class ZOTKlTextLines {
public:
  // text: a program as a file holds it ("#Prog" marker optional, NAME (ARGUMENTS) : TYPE
  // { BODY }); its first line is line first of the file.
  explicit ZOTKlTextLines(std::string text, int first = 1);
  // The file's line of a line of the text the engine parsed (a line of 0 or less stays).
  int ToFile(int line) const;

private:
  int first_ = 1;
  int bodyLine_ = 1, bodyOffset_ = 0, headerOffset_ = 0;
};

// The program of a run, as its places are named.
struct ZOTKlProgramPlace {
  std::string name;                     // the program's own name
  std::string file;                     // as the command line gave it
  const ZOTKlTextLines* lines = nullptr;
  std::filesystem::path libraries;      // the folder whose libraries the program includes
};

// Sets the error's line to the file line of its innermost place; for an error inside a function
// of a library also its file and its stack (innermost place first, the program last).
void ZOTKlLocate(const ZOTError* object, const ZOTKlProgramPlace& program, ZOTKlError& error);
