// Reading the host's command line.
#include "ZOTKlCommandLine.h"

namespace {

// The words are matched exactly, case included. An unknown word leaves command as it was.
bool CommandOf(const std::string& word, ZOTKlResult::Command& command) {
  if (word == "eval") command = ZOTKlResult::Eval;
  else if (word == "run") command = ZOTKlResult::Run;
  else if (word == "parse") command = ZOTKlResult::Parse;
  else if (word == "tokens") command = ZOTKlResult::Tokens;
  else return false;
  return true;
}

// The word for the operand in messages: run reads a file, the other commands take the text itself.
const char* OperandName(ZOTKlResult::Command command) { return command == ZOTKlResult::Run ? "FILE" : "TEXT"; }

// The value of the option name at args[i]: after "=" or the next argument; false with a message.
bool OptionValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name, const char* wanted,
                 std::string& value, std::string& error) {
  const std::string& a = args[i];
  // IsOption has already accepted a, so a longer argument has "=" right after the name:
  // "--model=x" gives "x". "--model=" gives an empty value and still succeeds, so callers that
  // need a value check for that themselves.
  if (a.size() > name.size()) {
    value = a.substr(name.size() + 1);
    return true;
  }
  if (i + 1 >= args.size()) {
    error = name + " wants " + wanted + " after it";
    return false;
  }
  // Moving the caller's index keeps the value from being read again as an operand. The next
  // argument is taken whatever it looks like: after "--trace", even "--json" is the file name.
  value = args[++i];
  return true;
}

// The "=" is part of the comparison, so "--models" is not taken for "--model".
bool IsOption(const std::string& a, const std::string& name) {
  return a == name || a.compare(0, name.size() + 1, name + "=") == 0;
}

}  // namespace

const char* ZOTKlUsage() {
  return "usage: zotkl eval  [--model FILE] [--param NAME=VALUE]... [--json] TEXT    formula body over the "
         "given parameters\n"
         "       zotkl run   FILE [--model FILE] [--param NAME=VALUE]... [--json]    a program file\n"
         "       zotkl parse [--restrict FILE] [--json] TEXT                         a text with its header word\n"
         "       zotkl tokens [--select SEL] [--json] TEXT                           the coloured pieces of a text\n"
         "       zotkl rules select --knowledge DIR... --opening ID [--fact-type T[:SUPER]...]\n"
         "                    [--condition NAME=VALUE]... [--solution NAME] [--customer DIR]\n"
         "                    [--all | --kind-of] [--exists] [--json]                 the rule scripts chosen\n"
         "       zotkl rules index --knowledge DIR... [--json]                        the families of the family files\n"
         "       zotkl knowledge [--knowledge DIR]... [--build-path DIR] [--existing] [--json]\n"
         "                                                                           the knowledge folders\n"
         "       zotkl --version                                                     the version of the library\n"
         "       zotkl --help                                                        this text\n"
         "eval and run also take --answer yes|no (the answer of every question, no by default)\n"
         "and --trace FILE (the file of the Trace lines), and --show OBJ:ATTR (repeatable: after the\n"
         "outputs, the attribute ATTR of the model's object OBJ), --debug-tree FILE (the debug tree of\n"
         "the run, as XML) and --debug-live FILE (the calls a live debugger following the run received).\n"
         "VALUE: 12 (Integer), 2.5 (Real), 10mm or 30deg (a magnitude), true or false (Boolean),\n"
         "       \"text\" (String); with --model, @NAME an object of the model (@NAME\\ATTRIBUTE the list\n"
         "       it stores); anything else is a String.\n";
}

// The first argument must be the command, since the checks on the options depend on it; "--json
// eval" is an unknown command. The options are reset first, and after a failure they may be partly
// filled, so the caller should use only the error then.
bool ZOTKlParseArguments(const std::vector<std::string>& args, ZOTKlOptions& options, std::string& error) {
  options = ZOTKlOptions();
  if (args.empty()) {
    error = "no command given";
    return false;
  }
  // Help and version answer at once, and whatever follows them is not looked at.
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    options.help = true;
    return true;
  }
  if (args[0] == "--version" || args[0] == "version") {
    options.version = true;
    return true;
  }
  if (!CommandOf(args[0], options.command)) {
    error = "unknown command \"" + args[0] + "\"";
    return false;
  }
  bool operandSeen = false, optionsEnded = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only two dashes make an option, so a formula such as "-5+2" is an operand. After a bare "--"
    // the rest are operands, which lets a text begin with two dashes.
    const bool option = !optionsEnded && a.size() >= 2 && a.compare(0, 2, "--") == 0;
    if (option && a == "--") {
      optionsEnded = true;
      continue;
    }
    if (option && a == "--json") {
      options.json = true;
      continue;
    }
    // Here help doesn't end the reading: later arguments are still checked, but the operand is no
    // longer required.
    if (option && a == "--help") {
      options.help = true;
      continue;
    }
    if (option && (IsOption(a, "--restrict") || IsOption(a, "--select"))) {
      const bool restrict = IsOption(a, "--restrict");
      const std::string name = restrict ? "--restrict" : "--select";
      // Each of the two options belongs to one command. An empty value is accepted, and the flag
      // set below tells it from an option that was not given.
      if (options.command != (restrict ? ZOTKlResult::Parse : ZOTKlResult::Tokens)) {
        error = name + " is an option of " + (restrict ? "parse" : "tokens") + " only";
        return false;
      }
      std::string value;
      if (!OptionValue(args, i, name, restrict ? "FILE" : "SEL", value, error)) return false;
      (restrict ? options.restricted : options.selected) = true;
      (restrict ? options.restriction : options.selection) = value;
      continue;
    }
    if (option && IsOption(a, "--model")) {
      if (options.command == ZOTKlResult::Parse || options.command == ZOTKlResult::Tokens) {
        error = std::string(options.command == ZOTKlResult::Parse ? "parse" : "tokens") + " takes no --model";
        return false;
      }
      // An empty name stands for "not given yet". That is why an empty value is refused below: it
      // would let a second --model through.
      if (!options.model.empty()) {
        error = "--model is given twice";
        return false;
      }
      if (!OptionValue(args, i, "--model", "FILE", options.model, error)) return false;
      if (options.model.empty()) {
        error = "--model wants FILE after it";
        return false;
      }
      continue;
    }
    if (option && (IsOption(a, "--answer") || IsOption(a, "--trace"))) {
      const bool answer = IsOption(a, "--answer");
      const std::string name = answer ? "--answer" : "--trace";
      if (options.command == ZOTKlResult::Parse || options.command == ZOTKlResult::Tokens) {
        error = std::string(options.command == ZOTKlResult::Parse ? "parse" : "tokens") + " takes no " + name;
        return false;
      }
      std::string value;
      if (!OptionValue(args, i, name, answer ? "yes or no" : "FILE", value, error)) return false;
      if (answer && value != "yes" && value != "no") {
        error = "--answer wants yes or no, not \"" + value + "\"";
        return false;
      }
      if (!answer && value.empty()) {
        error = "--trace wants FILE after it";
        return false;
      }
      // When either option is repeated, the last value counts.
      if (answer) options.answerYes = value == "yes";
      else options.traceFile = value;
      continue;
    }
    if (option && (IsOption(a, "--debug-tree") || IsOption(a, "--debug-live"))) {
      const bool tree = IsOption(a, "--debug-tree");
      const std::string name = tree ? "--debug-tree" : "--debug-live";
      if (options.command == ZOTKlResult::Parse || options.command == ZOTKlResult::Tokens) {
        error = std::string(options.command == ZOTKlResult::Parse ? "parse" : "tokens") + " takes no " + name;
        return false;
      }
      // The reference lets one path fill either field. The options are independent, so a run may
      // ask for both files.
      std::string& file = tree ? options.debugTree : options.debugLive;
      if (!OptionValue(args, i, name, "FILE", file, error)) return false;
      if (file.empty()) {
        error = name + " wants FILE after it";
        return false;
      }
      continue;
    }
    if (option && IsOption(a, "--show")) {
      if (options.command == ZOTKlResult::Parse || options.command == ZOTKlResult::Tokens) {
        error = std::string(options.command == ZOTKlResult::Parse ? "parse" : "tokens") + " takes no --show";
        return false;
      }
      std::string value;
      if (!OptionValue(args, i, "--show", "OBJ:ATTR", value, error)) return false;
      const std::size_t colon = value.find(':');
      // Both sides of the first colon must be filled: ":A" and "A:" are refused, while "A:B:C"
      // passes. The value is stored whole, not split.
      if (colon == std::string::npos || colon == 0 || colon + 1 == value.size()) {
        error = "--show wants OBJ:ATTR, not \"" + value + "\"";
        return false;
      }
      options.shows.push_back(value);
      continue;
    }
    if (option && (a == "--param" || a.compare(0, 8, "--param=") == 0)) {
      if (options.command == ZOTKlResult::Parse || options.command == ZOTKlResult::Tokens) {
        error = std::string(options.command == ZOTKlResult::Parse ? "parse" : "tokens") + " takes no --param";
        return false;
      }
      if (a == "--param") {
        if (i + 1 >= args.size()) {
          error = "--param wants NAME=VALUE after it";
          return false;
        }
        options.params.push_back(args[++i]);
      } else {
        // 8 is the length of "--param=", so "--param=L=12" stores "L=12". NAME=VALUE is not
        // checked here; the texts are kept in the order given.
        options.params.push_back(a.substr(8));
      }
      continue;
    }
    // This must stay after all the known options. A misspelt option is reported here and doesn't
    // become the operand.
    if (option) {
      error = "unknown option \"" + a + "\"";
      return false;
    }
    if (operandSeen) {
      error = std::string("more than one ") + OperandName(options.command) + " given (\"" + a + "\")";
      return false;
    }
    options.operand = a;
    // A separate flag is needed because an empty text is a valid operand, so options.operand can't
    // tell whether one was given.
    operandSeen = true;
  }
  if (!operandSeen && !options.help) {
    error = std::string("no ") + OperandName(options.command) + " given";
    return false;
  }
  return true;
}
