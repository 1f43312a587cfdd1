// The command line of the host:
//   zotkl eval  [--model FILE] [--param NAME=VALUE]... [--answer yes|no] [--trace FILE]
//               [--debug-tree FILE] [--debug-live FILE] [--json] TEXT
//   zotkl run   FILE [--model FILE] [--param NAME=VALUE]... [--answer yes|no] [--trace FILE]
//               [--debug-tree FILE] [--debug-live FILE] [--json]
//   zotkl parse [--restrict FILE] [--json] TEXT
//   zotkl tokens [--select SEL] [--json] TEXT
// --answer is the answer of every question a run asks (no unless told); --trace FILE is the
// knowledge trace file of the run's Trace lines (as ZOTKnowledgeTracePath would name it). Both
// take their value as the next argument or after "=", and so do --restrict and --select.
// Options may stand anywhere after the command; "--" ends them (a TEXT that starts with "--"
// follows it). Every other argument is the one TEXT or FILE. "--param=NAME=VALUE" is the same
// as "--param NAME=VALUE", and so for --restrict and --select. "zotkl --help" (or "help")
// prints the usage, "zotkl --version" (or "version") the version of the library. --model FILE
// names the model file of the objects that "@NAME" values designate (ZOTKlModel.h); it too takes
// its value after "=". eval and run take --show OBJ:ATTR (repeatable): after the outputs, the
// attribute ATTR of the model's object OBJ is printed as "OBJ:ATTR = TEXT". eval and run take
// --debug-tree FILE (the run's debug tree written to FILE) and --debug-live FILE (the calls a
// live debugger following the run received), each with its value after it or after "=".
// The values of --param are only collected here: decoding them is the command's work, whose
// failures are host errors, not usage errors.
#pragma once

#include "ZOTKlResult.h"

#include <string>
#include <vector>

struct ZOTKlOptions {
  ZOTKlResult::Command command = ZOTKlResult::Eval;
  bool help = false;
  bool version = false;
  bool json = false;
  std::string operand;               // TEXT or FILE
  std::vector<std::string> params;   // the NAME=VALUE texts, in order
  bool restricted = false;           // parse --restrict
  std::string restriction;           // its FILE
  bool selected = false;             // tokens --select
  std::string selection;             // its SEL
  bool answerYes = false;            // --answer
  std::string traceFile;             // --trace, empty when not given
  std::string model;                 // --model, empty when not given
  std::vector<std::string> shows;    // --show OBJ:ATTR, in order
  std::string debugTree;             // --debug-tree, empty when not given
  std::string debugLive;             // --debug-live, empty when not given
};

// false with a message when the command line is not one of the forms above.
bool ZOTKlParseArguments(const std::vector<std::string>& args, ZOTKlOptions& options, std::string& error);
const char* ZOTKlUsage();
