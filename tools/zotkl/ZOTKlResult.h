// What a command of the host answers, and its two renderings: the JSON object of --json and
// the plain text of the terminal.
//
// JSON shapes (one object on stdout):
//   eval   {"ok":true,"value":V}
//   run    {"ok":true,"outputs":[{"name":N, ...V}, ...]}
//   parse  {"ok":true,"text":T}
//   tokens {"ok":true,"tokens":[{"start":S,"end":E,"category":C,"kind":K,"text":T}, ...]}
//   error  {"ok":false,"error":{"kind":"parse"|"evaluation"|"host"|"rule","catalog":C,"key":K,
//           "parameters":[...],"line":L,"message":M}}
//          with "errors":[...] beside it, every error in order, when a command found several;
//          for an error inside a function of a library, "file" (the library's) and
//          "stack":[{"function":F,"library":B,"file":X,"line":N}, ...], the innermost place
//          first and the program last (its library is "").
// and, for eval and run, "shown":[{"object":O,"attribute":A, ...V}, ...] with --show, and "messages":[{"kind":K,"title":T,"text":X}, ...] when the run sent any,
// K one of "info", "delayed", "notify", "question" (with "answer":"yes"|"no"), "warning" and
// "information" (with "summary").
// where V is {"type":..,"text":..} with "number" for Integer, Real and magnitudes (base units),
// "bool" for Boolean and "string" for String; a Real whose unit names no magnitude adds "unit"
// (its base units, the unit of "number"); "items":[V...] for a list (its items, nested lists
// nested) and "object" for an object (its name for users).
// An object is shown as its name for users (its alias), a list in the language's own form:
// List(1, 2.5, "a", 12mm, Bolt, List(1, 2)) (texts quoted; "..." for a list nested past 32
// levels, or inside itself).
// Exit statuses: 0 success, 1 parse error, 2 evaluation error, 3 host error, 4 no rule chosen or a
// rule conflict, 64 usage error.
#pragma once

#include "ZOTIJubParm.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

// One place of a run: a function of a library (or the program, library empty), its file and a
// line of that file.
struct ZOTKlPlace {
  std::string function, library, file;
  int line = 0;
};

struct ZOTKlError {
  enum Kind { Parse, Evaluation, Host, Usage, Rule };
  Kind kind = Host;
  std::string catalog, key;
  std::vector<std::string> parameters;
  int line = 0;   // 0 when the error has no line
  std::string message;
  std::string file;               // the file of line when it is not the program's
  std::vector<ZOTKlPlace> stack;  // innermost first; empty for an error of the program itself
};

// One printed value: a type name, a text form, and the number, truth or text it holds.
struct ZOTKlValue {
  std::string name;   // run outputs only
  std::string type;
  std::string text;
  std::string unit;   // the base units of a Real whose unit names no magnitude ("m*s-1")
  enum Form { None, Number, Bool, Text } form = None;
  double number = 0.0;
  bool boolean = false;
  bool set = true;    // false for an output that the run left without a value
  bool list = false;                // a list: its items
  std::vector<ZOTKlValue> items{};
  bool isObject = false;            // an object: its name for users
  std::string object{};
};

// One coloured piece of a text (zotkl tokens): offsets in characters, its category (0 to 13).
struct ZOTKlToken {
  int start = 0, end = 0, category = 0;
  std::string text;
};

// One message a run sent (see above).
struct ZOTKlMessage {
  std::string kind, title, text;
  std::string answer;    // question
  std::string summary;   // warning, information
};

// One attribute shown after a run (--show OBJ:ATTR): its value as printed ("[a, b]" for a list,
// "NULL" and no type for a missing attribute).
struct ZOTKlShown {
  std::string object, attribute;
  ZOTKlValue value;
};

struct ZOTKlResult {
  enum Command { Eval, Run, Parse, Tokens } command = Eval;
  bool ok = false;
  ZOTKlError error;                    // when !ok: the first error
  std::vector<ZOTKlError> errors;      // when !ok and several were found: all of them, in order
  ZOTKlValue value;                    // eval
  std::vector<ZOTKlValue> outputs;     // run
  std::string text;                    // parse
  std::vector<ZOTKlToken> tokens;      // tokens
  std::vector<ZOTKlMessage> messages;  // eval, run: what the run sent, in order
  std::vector<ZOTKlShown> shown;       // eval, run: the --show attributes, in order
};

// A parameter's value as printed (type from the value, or the parameter's own when unset).
ZOTKlValue ZOTKlValueOf(const ZOTIJubParm_var& parm);
// The text, items or object of a value that holds a list or an object (ZOTKlValueText.cpp).
void ZOTKlDescribe(ZOTKlValue& value, const ZOTIJubInst_var& inst);
// A host error with its message.
ZOTKlResult ZOTKlHostError(ZOTKlResult::Command command, const std::string& message);

int ZOTKlExitStatus(const ZOTKlResult& result);
const char* ZOTKlKindText(ZOTKlError::Kind kind);
// The word of a token category: keyword, string, comment, word-operator, identifier, operator,
// constant, brace, unit, type, concept-type, blank, selection, library.
const char* ZOTKlTokenKind(int category);

nlohmann::json ZOTKlToJson(const ZOTKlValue& value);
nlohmann::json ZOTKlToJson(const ZOTKlError& error);
nlohmann::json ZOTKlToJson(const ZOTKlMessage& message);
nlohmann::json ZOTKlToJson(const ZOTKlResult& result);

// The plain rendering: results on out ("NAME = VALUE" lines for run, "START END CATEGORY KIND
// "TEXT"" lines for tokens, the text escaped as in JSON); on err the messages, one line each
// ("info: TITLE: TEXT", "notify: TEXT", "question: TEXT -> yes", "warning: SUMMARY: TEXT",
// "delayed: TITLE: TEXT", a line feed of a text written as "\n"), then the errors as "error:
// line N: message" ("error: message" without a line), one line each; inside a function of a library
// "error: Library::Function line N: message", then one "  called from Name line N" per call,
// outermost last (a line repeated by a recursion is written once, followed by "(n times)").
void ZOTKlPrint(const ZOTKlResult& result, std::ostream& out, std::ostream& err);
