// The business-rule commands of the host (rules select, rules index) and the knowledge folders.
#include "ZOTKlRules.h"

#include "ZOTKlCommands.h"
#include "ZOTKlModel.h"
#include "ZOTKlRulesOptions.h"

#include "ZOTBRExecutionStructures.h"
#include "ZOTBRFamily.h"
#include "ZOTBRInternalServices.h"
#include "ZOTBRuleImplementation.h"
#include "ZOTEnv.h"
#include "ZOTGoxBRError.h"
#include "ZOTJubBLTraces.h"
#include "ZOTKnowledgeDirectoryServices.h"
#include "ZOTMsgCatalog.h"
#include "ZOTTestKit.h"
#include "ZOTYolLanguageSheetSettingCtrl.h"
#include "myXMLtraversal.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>

namespace {

using json = nlohmann::json;
// ZOTKlRulesMain returns this directly, before the engine starts; the other failures go through
// ZOTKlExitStatus.
constexpr int kUsageStatus = 64;
constexpr const char* kCatalog = ZOTBRInternalServices::ZOTGoxBRulesErrors_CatalogName;

std::string Utf8(const ZOTUnicodeString& s) { return s.ConvertToUTF8(); }

// ---- the command line ---------------------------------------------------------------------------

using Options = ZOTKlRulesOptions;
using Outcome = ZOTKlRulesOutcome;

// One text serves both uses: --help prints it on out with status 0, a refused command line prints
// it on err after the reason.
const char* Usage() {
  return "usage: zotkl rules select --knowledge DIR... --opening ID [--fact-type T[:SUPER]...]\n"
         "                          [--condition NAME=VALUE]... [--solution NAME] [--customer DIR]\n"
         "                          [--all | --kind-of] [--exists] [--json]\n"
         "       zotkl rules run SELECT-OPTIONS [--model FILE] [--object NAME] [--extension E]...\n"
         "                       [--param NAME=VALUE]... [--propagate] [--computation] [--privileged T] [--json]\n"
         "       zotkl rules validate | consolidate SELECT-OPTIONS (the same without --computation, --privileged)\n"
         "       (options may also come before the verb)\n"
         "       zotkl rules index --knowledge DIR... [--json]\n"
         "       zotkl knowledge [--knowledge DIR]... [--build-path DIR] [--existing] [--json]\n";
}

// Reads args[0] unchecked, so args must not be empty. next becomes the index of the first option:
// 1 after "knowledge", which has no verb, and 2 after "rules" and its verb. A first word other
// than "knowledge" is taken as "rules".
bool CommandOf(const std::vector<std::string>& args, Options& o, std::size_t& next, std::string& error) {
  if (args[0] == "knowledge") {
    o.command = Options::Knowledge;
    next = 1;
    return true;
  }
  next = 2;
  if (args.size() < 2) {
    error = "rules wants select, index, run, validate or consolidate";
    return false;
  }
  // --help in the verb's place leaves the command at its default, Select, so options after it are
  // still checked against those of select.
  if (args[1] == "select") o.command = Options::Select;
  else if (args[1] == "index") o.command = Options::Index;
  else if (args[1] == "run") o.command = Options::Run;
  else if (args[1] == "validate") o.command = Options::Validate;
  else if (args[1] == "consolidate") o.command = Options::Consolidate;
  else if (args[1] == "--help") o.help = true;
  else {
    error = "unknown rules command \"" + args[1] + "\"";
    return false;
  }
  return true;
}

// Which options each command takes.
bool Takes(Options::Command command, const std::string& option) {
  // --json and --help are in none of these sets because ParseOptions accepts them for every
  // command before it asks here.
  static const std::set<std::string> select = {"--knowledge", "--opening",  "--fact-type", "--condition", "--solution",
                                               "--customer",  "--all",      "--kind-of",   "--exists"};
  static const std::set<std::string> knowledge = {"--knowledge", "--build-path", "--existing"};
  static const std::set<std::string> run = {"--knowledge", "--opening", "--fact-type", "--condition", "--solution",
                                            "--customer",  "--model",   "--object",    "--extension", "--param",
                                            "--propagate", "--computation", "--privileged"};
  switch (command) {
    case Options::Select: return select.count(option) != 0;
    case Options::Run: return run.count(option) != 0;
    case Options::Validate:
    case Options::Consolidate:
      // These two share the set of run and leave out its two run-only options, so an option added
      // to run is accepted here too unless it is also excluded on this line.
      return run.count(option) != 0 && option != "--computation" && option != "--privileged";
    case Options::Index: return option == "--knowledge";
    case Options::Knowledge: return knowledge.count(option) != 0;
  }
  return false;
}

// The options that stand alone (every other option takes the next word as its value).
bool IsFlag(const std::string& option) {
  // VerbSecond asks this before the command is known, so the set covers the flags of all the
  // commands. A flag that ParseOptions handles must be listed here too: if --exists were missing,
  // "rules --exists select" would skip "select" as its value and find no verb.
  static const std::set<std::string> flags = {"--json", "--help",   "--propagate", "--computation",
                                              "--all",  "--kind-of", "--exists",   "--existing"};
  return flags.count(option) != 0;
}

// The words of a rules command with its verb second: options may come before the verb, which is
// the first word that is neither an option nor an option's value. Unchanged without such a word.
std::vector<std::string> VerbSecond(const std::vector<std::string>& args) {
  // For example "rules --knowledge D select --json" skips D as the value of --knowledge, finds
  // "select" at index 3 and becomes "rules select --knowledge D --json". The knowledge command has
  // no verb, so its words pass through as they are.
  if (args.empty() || args[0] != "rules") return args;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word.rfind("--", 0) != 0) {
      std::vector<std::string> ordered = {args[0], word};
      // The two copies leave out only the verb at i; the options before and after it keep their
      // order.
      ordered.insert(ordered.end(), args.begin() + 1, args.begin() + static_cast<std::ptrdiff_t>(i));
      ordered.insert(ordered.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      return ordered;
    }
    // An option written as --opening=X carries its value in the same word, so the next word must
    // not be skipped.
    if (word.find('=') == std::string::npos && !IsFlag(word)) ++i;   // its value
  }
  return args;
}

// Fills o from the words and answers false with a reason in error at the first problem. The loop
// checks each option by itself; rules between options, and required ones, are checked after it,
// when all of them are known.
bool ParseOptions(const std::vector<std::string>& given, Options& o, std::string& error) {
  const std::vector<std::string> args = VerbSecond(given);
  std::size_t i = 0;
  if (!CommandOf(args, o, i, error)) return false;
  std::set<std::string> names;
  for (; i < args.size(); ++i) {
    std::string option = args[i], value;
    // The split is at the first "=", so --condition=NAME=VALUE gives the option --condition and
    // the value NAME=VALUE. A bare word such as a=b is not split, because it does not begin with
    // "--".
    const bool inlineValue = option.find('=') != std::string::npos && option.rfind("--", 0) == 0;
    if (inlineValue) {
      value = option.substr(option.find('=') + 1);
      option = option.substr(0, option.find('='));
    }
    // --help does not end the loop, so an unknown option after it is still an error; only the
    // checks after the loop are dropped.
    if (option == "--json" || option == "--help") {
      (option == "--json" ? o.json : o.help) = true;
      continue;
    }
    // Bare words end up here too, such as a second verb. The message quotes the word as it was
    // typed, with any "=VALUE" part.
    if (!Takes(o.command, option)) {
      error = "unknown option \"" + args[i] + "\"";
      return false;
    }
    if (option == "--propagate" || option == "--computation") {
      (option == "--propagate" ? o.propagate : o.computation) = true;
      continue;
    }
    if (option == "--all" || option == "--kind-of" || option == "--exists" || option == "--existing") {
      (option == "--all" ? o.all : option == "--kind-of" ? o.kindOf : option == "--exists" ? o.exists : o.existing) = true;
      continue;
    }
    // The next word is taken as the value even if it begins with "--", just as VerbSecond skips
    // it. The two must agree on which words are values, or the verb is looked for in the wrong
    // place.
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = option + " wants a value after it";
        return false;
      }
      value = args[++i];
    }
    if (option == "--knowledge") {
      o.knowledge.push_back(value);
    } else if (option == "--extension" || option == "--param") {
      (option == "--extension" ? o.extensions : o.params).push_back(value);
    } else if (option == "--condition") {
      // Only the first "=" separates: "A=b=c" is the name A with the value "b=c", and "A=" is A
      // with an empty value. A missing name, as in "=x", is refused.
      const std::size_t eq = value.find('=');
      if (eq == std::string::npos || eq == 0) {
        error = "--condition wants NAME=VALUE";
        return false;
      }
      if (!names.insert(value.substr(0, eq)).second) {
        error = "--condition " + value.substr(0, eq) + " is given twice";
        return false;
      }
      o.conditions.emplace_back(value.substr(0, eq), value.substr(eq + 1));
    } else {
      // The options left at this point take one value and may be given once. Each option that
      // Takes accepts needs a branch above or an entry in one of these two tables, because the
      // assignment below uses text whenever slot is null.
      std::optional<std::string>* slot = option == "--solution"     ? &o.solution
                                         : option == "--customer"   ? &o.customer
                                         : option == "--build-path" ? &o.buildPath
                                         : option == "--model"      ? &o.model
                                         : option == "--object"     ? &o.object
                                         : option == "--privileged" ? &o.privileged
                                                                    : nullptr;
      std::string* text = option == "--opening" ? &o.opening : option == "--fact-type" ? &o.factType : nullptr;
      // An optional counts as given even when its value is empty. The opening and the fact type
      // are plain strings, so for them only an earlier value that is not empty counts.
      if ((slot && *slot) || (text && !text->empty())) {
        error = option + " is given twice";
        return false;
      }
      if (slot) *slot = value;
      else *text = value;
    }
  }
  // Help needs no folder or opening, so "rules run --help" is accepted without them.
  if (o.help) return true;
  if (o.all && o.kindOf) {
    error = "--all and --kind-of exclude each other";
    return false;
  }
  // knowledge can do without this option because its folders may come from the process
  // environment. index needs the folders but no opening, since it lists the families of them all.
  if (o.command != Options::Knowledge && o.knowledge.empty()) {
    error = "no --knowledge given";
    return false;
  }
  if (o.command != Options::Knowledge && o.command != Options::Index && o.opening.empty()) {
    error = "no --opening given";
    return false;
  }
  return true;
}

// The separator is written only once out holds text, so empty pieces at the start leave no trace,
// while one in the middle does: "a", "", "b" with ";" give "a;;b".
std::string Joined(const std::vector<std::string>& pieces, const char* separator) {
  std::string out;
  for (const std::string& p : pieces) out += (out.empty() ? "" : separator) + p;
  return out;
}

// ---- one run ------------------------------------------------------------------------------------

// The environment of one run: ZOTKnowledgePath (when given) over the process environment. The
// index, the PLM solution, the switches and the trace state start afresh, as in a new process,
// and are dropped again at the end.
class Run {
public:
  // The provider owns its copy of the path, so it does not depend on the caller's string. Fresh
  // comes after it is installed, so what is read again after the reset is read through the new
  // provider. Without a path, ZOTKnowledgePath is looked up in the process environment like any
  // other name.
  explicit Run(std::optional<std::string> knowledgePath) {
    ZOTSetEnvProvider([path = std::move(knowledgePath)](const char* name) -> std::optional<std::string> {
      if (path && std::strcmp(name, "ZOTKnowledgePath") == 0) return *path;
      const char* value = std::getenv(name);
      // An unset variable is answered as no value, which keeps it apart from one set to an empty
      // text; a string must not be built from the null pointer either.
      if (!value) return std::nullopt;
      return std::string(value);
    });
    Fresh();
  }
  // The parse-failure callback is removed here because it holds references to the locals of
  // ZOTKlRulesMain, which this object must not outlive. The state is then reset once more, so the
  // next run finds nothing of this one.
  ~Run() {
    myXMLtraversal::SetParseFailureOutput(nullptr);
    ZOTSetEnvProvider({});
    Fresh();
  }
  // A copy would reset the process-wide state a second time when it is destroyed, possibly in the
  // middle of a run.
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

private:
  // All of this state belongs to the process, not to the object. A new static cache that a command
  // fills needs its reset here, or one run would see the results of another.
  static void Fresh() {
    ZOTBRFamily::ResetForTests();
    ZOTBRInternalServices::ResetForTests();
    ZOTCachedSwitch::ResetForTests();
    ZOTJubBLTracesResetForTests();
    ZOTKnowledgeDirectoryServices::ResetForTests();
    ZOTKlResetSession();
  }
};

}  // namespace

// Errors are numbered from 1, and the last number is included. Each dump goes both into the JSON
// entry and onto dumps; callers that pass the outcome's err thereby have it printed in the plain
// rendering.
json ZOTKlRulesReport(const ZOTGoxBRError& errors, std::vector<std::string>& dumps) {
  json report = json::array();
  for (int i = 1; i <= errors.getNbErrors(); ++i) {
    const ZOTGoxBRError::ZOTGoxBRError_Simple& e = *errors.getError(i);
    std::vector<std::string> rules;
    for (const ZOTUnicodeString& r : e.getConflictingRules()) rules.push_back(Utf8(r));
    dumps.push_back(Utf8(e.strDump()));
    report.push_back({{"kind", e.getErrorType()},
                      {"factType", Utf8(e.getTypeName())},
                      {"file", Utf8(e.getRuleFileName())},
                      {"message", Utf8(e.getMessage())},
                      {"line", e.getLineNumber()},
                      {"severity", static_cast<int>(e.getSeverity())},
                      {"rules", rules},
                      {"dump", dumps.back()}});
  }
  return report;
}

// Searches the report from its last error back to its first, so with conflicts at 1 and 3 the one
// at 3 is reported. Without a conflict the error says that no script was found for the opening.
ZOTKlError ZOTKlNothingChosen(const ZOTGoxBRError& errors, const std::string& opening) {
  ZOTKlError e;
  e.kind = ZOTKlError::Rule;
  e.catalog = kCatalog;
  for (int i = errors.getNbErrors(); i >= 1; --i) {
    const ZOTGoxBRError::ZOTGoxBRError_Simple& s = *errors.getError(i);
    if (s.getErrorType() != ZOTGoxBRError::ZOTGoxBRError_Simple::Conflict) continue;
    std::vector<std::string> names;
    for (const ZOTUnicodeString& r : s.getConflictingRules()) names.push_back(Utf8(r));
    e.key = "ZOTGoxBRTraceRedirectionConflictWithRules";
    // The names form one parameter, joined with ", ", and not one parameter per rule. The fallback
    // message below relies on that single entry.
    e.parameters = {Joined(names, ", ")};
    e.message = Utf8(s.getMessage());
    if (e.message.empty()) e.message = "rules in conflict: " + e.parameters[0];
    return e;
  }
  e.key = "ZOTGoxBRTraceScriptNotFound";
  e.parameters = {opening};
  e.message = Utf8(ZOTMsgCatalog::BuildMessage(kCatalog, e.key.c_str(), {ZOTUnicodeString(opening)}));
  return e;
}

// Sets up both the customer rules and the solution, and states their absence explicitly when an
// option is missing, so the selection does not depend on an earlier set-up. It must run before the
// selection itself.
bool ZOTKlPrepareSelection(const Options& o, Outcome& r) {
  ZOTTestCustomerRules::Install();
  if (o.customer) {
    if (FAILED(ZOTTestCustomerRules::AddFromFamilyFiles(ZOTUnicodeString(*o.customer), ZOTUnicodeString(o.opening)))) {
      // Only the message is filled in, so the error keeps the default kind of ZOTKlError, Host.
      // The solution is not set on this path, and the caller must stop.
      r.ok = false;
      r.error.message = "--customer " + *o.customer + ": its family files cannot be read";
      return false;
    }
  } else {
    ZOTTestCustomerRules::MakeAbsent();
  }
  if (o.solution) ZOTTestPLMSolution::Install(ZOTUnicodeString(*o.solution));
  else ZOTTestPLMSolution::MakeAbsent();
  return true;
}

namespace {

// "Bolt:Fastener" gives Bolt, then Fastener, the order DeclareChain is handed. Empty pieces are
// dropped, so "Bolt::Fastener:" gives the same two names and an empty text gives none.
std::vector<ZOTUnicodeString> Chain(const std::string& text) {
  std::vector<ZOTUnicodeString> chain;
  std::size_t from = 0;
  for (std::size_t at = text.find(':');; from = at + 1, at = text.find(':', from)) {
    const std::string piece = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
    if (!piece.empty()) chain.emplace_back(piece);
    // The last piece ends the loop here, before the step expression would compute a start from
    // npos.
    if (at == std::string::npos) break;
  }
  return chain;
}

// Prepares the rules, then either answers --exists or lets ZOTBRFamily solve the opening into one
// of three receivers. The chosen scripts are brought into one list, so the output code does not
// depend on the receiver.
void Select(const Options& o, Outcome& r) {
  const ZOTUnicodeString opening(o.opening);
  if (!ZOTKlPrepareSelection(o, r)) return;

  if (o.exists) {
    // As the host asks: the opening with a fact type, else whether the index knows it.
    const ZOTIBRExecutionServices_var services = ZOTBRGlobalFunctions::GetBRExecutionServicesLevel1();
    if (!services) {
      r.ok = false;
      r.error.message = "no business-rule execution services";
      return;
    }
    // "no" is an answer and not a failure: r.ok stays true, and so does the "ok" of the JSON.
    const bool yes = o.factType.empty()
                         ? services->TestOpening(opening) != 0
                         : SUCCEEDED(services->HasOpening(opening, ZOTTestTypes::DeclareChain(Chain(o.factType)),
                                                          nullptr));
    r.out.push_back(yes ? "yes" : "no");
    r.members["exists"] = yes;
    return;
  }
  // Without a fact type or conditions, null handles are passed on instead of an empty type or
  // instance.
  const ZOTIType_var factType = o.factType.empty() ? ZOTIType_var() : ZOTTestTypes::DeclareChain(Chain(o.factType));
  std::vector<std::pair<ZOTUnicodeString, ZOTUnicodeString>> values;
  for (const auto& [name, value] : o.conditions) values.emplace_back(name, value);
  const ZOTIInstance_var context = values.empty() ? ZOTIInstance_var() : ZOTTestTypes::Context(values);

  // All three receivers exist, but only the one that receiver points to is handed to Solve.
  // ParseOptions refuses --all with --kind-of, so the order of the two tests does not matter.
  execution_structure_single single;
  execution_structure_all all;
  execution_structure_all_kindof kindOf;
  ZOTBRFamily::execution_structure* receiver = &single;
  if (o.kindOf) receiver = &kindOf;
  else if (o.all) receiver = &all;
  ZOTBRInternalServices services(opening, ZOTIJubObject_var(), context, factType, ZOTBRInternalServices::Execution,
                                 ZOTIType_var());
  // The report, the services and the receivers are declared outside the block below because front
  // works through pointers to them and their results are read after front is gone.
  ZOTGoxBRError errors(opening);
  {
    ZOTBRFamily front(&services);
    // Only ZOTErrorException ends here. Any other exception leaves Select and reaches the
    // ZOTKlGuarded call of ZOTKlRulesMain.
    try {
      front.Solve(factType, receiver, &errors);
    } catch (const ZOTErrorException&) {
      // An error thrown by the selection: nothing selected, as the execution services take it.
    }
  }
  std::vector<execution_structure_all::Received> chosen;
  // The single receiver has a null script when nothing was chosen, which leaves the list empty,
  // like a collecting receiver that got nothing.
  if (receiver == &single) {
    if (single.script()) chosen.push_back({single.script(), single.direct()});
  } else {
    // The cast gives both branches the same type, so the scripts are read from the receiver itself
    // and not from a sliced copy.
    chosen = (o.kindOf ? static_cast<execution_structure_all&>(kindOf) : all).scripts();
  }
  json scripts = json::array();
  for (const auto& c : chosen) {
    r.out.push_back(Utf8(c.script->get_name()));
    scripts.push_back({{"name", r.out.back()}, {"origin", c.script->is_VND_cache() ? "file" : "customer"},
                       {"direct", c.direct}});
  }
  // Written before the test for an empty choice, so that a failed selection also carries its
  // report, and its dumps reach r.err.
  r.members["report"] = ZOTKlRulesReport(errors, r.err);
  if (chosen.empty()) {
    r.ok = false;
    r.error = ZOTKlNothingChosen(errors, o.opening);
    return;
  }
  r.members["scripts"] = scripts;
}

// Lists what ParseFamilies leaves in the static index. Customer rules and the solution are made
// absent first, and no services are passed because no opening is solved here.
void Index(Outcome& r) {
  ZOTTestCustomerRules::Install();
  ZOTTestCustomerRules::MakeAbsent();
  ZOTTestPLMSolution::MakeAbsent();
  ZOTBRFamily front(nullptr);
  front.ParseFamilies("");
  json families = json::array();
  // Without an index the listing is just the line of refused elements, and "families" is an empty
  // array.
  if (ZOTBRFamily::_brids_root)
    for (const ZOTUnicodeString& opening : ZOTBRFamily::_brids_root->openings())
      for (ZOTBRFamily::brid_type_scripts* family : *ZOTBRFamily::_brids_root->families(opening)) {
        // The line holds only the parts that are present, such as "O type T solution S" or just
        // "O". The JSON entry has both members in any case, with empty texts for the absent ones.
        std::string head = Utf8(opening);
        if (!family->typeName().IsEmpty()) head += " type " + Utf8(family->typeName());
        if (!family->solution().IsEmpty()) head += " solution " + Utf8(family->solution());
        r.out.push_back(head);
        json rules = json::array();
        for (ZOTBRFamily::brid_rule* rule : family->rules()) {
          ZOTUnicodeString condition;
          rule->toString(condition, nullptr);
          const std::string name = Utf8(rule->script()->get_name());
          r.out.push_back("  " + name + (condition.IsEmpty() ? "" : "  " + Utf8(condition)));
          rules.push_back({{"script", name}, {"condition", Utf8(condition)}});
        }
        families.push_back({{"opening", Utf8(opening)},
                            {"type", Utf8(family->typeName())},
                            {"solution", Utf8(family->solution())},
                            {"rules", rules}});
      }
  // Refused elements are only counted; they do not make the command fail.
  r.out.push_back("refused elements: " + std::to_string(ZOTBRFamily::getNbErrors()));
  r.members["families"] = families;
  r.members["errors"] = ZOTBRFamily::getNbErrors();
}

// S_FALSE is kept apart from S_OK although SUCCEEDED accepts both. Every other code is written as
// E_FAIL, whatever its exact value.
const char* ResultText(HRESULT hr) { return hr == S_OK ? "S_OK" : hr == S_FALSE ? "S_FALSE" : "E_FAIL"; }

// Writes the build path into the settings, then asks the directory services for the list of
// folders and for their concatenation. The settings come first so that both questions are asked
// with them in place; if the component cannot be created, the listing goes on without this step.
void Knowledge(const Options& o, Outcome& r) {
  ZOTYolLanguageSheetSettingCtrl::RegisterClasses();
  void* out = nullptr;
  if (SUCCEEDED(ZOTInstantiateComponent("ZOTYolLanguageSheetSettingCtrl", IID_ZOTIYolLanguageSheetSettingAtt, &out)) && out) {
    const auto settings = ZOTIYolLanguageSheetSettingAtt_var::Adopt(static_cast<ZOTIYolLanguageSheetSettingAtt*>(out));
    settings->SetKnowledgeBuildPath(ZOTUnicodeString(o.buildPath.value_or("")));
  }
  // Taken before the two calls, so that ZOTKlLastError can be asked about errors from this point
  // on.
  const std::size_t mark = ZOTKlErrorMark();
  ZOTListValZOTUnicodeString folders;
  const HRESULT listed = ZOTKnowledgeDirectoryServices::GetListOfKnowledgePathes(folders, o.existing ? 1 : 0, 0);
  ZOTUnicodeString concatenation;
  const HRESULT joined = ZOTKnowledgeDirectoryServices::GetConcatenationOfKnowledgePathes(concatenation);
  // The command fails only when both calls fail. If just the list fails, the heading shows E_FAIL
  // and the concatenation is still printed; if just the concatenation fails, its line and its JSON
  // member are left out.
  if (FAILED(listed) && FAILED(joined)) {
    r.ok = false;
    if (!ZOTKlLastError(mark, ZOTKlError::Host, r.error)) r.error.message = "the knowledge folders cannot be read";
    return;
  }
  std::vector<std::string> names;
  r.out.push_back(std::string("knowledge folders (") + ResultText(listed) + "):");
  for (const ZOTUnicodeString& f : folders) {
    names.push_back(Utf8(f));
    r.out.push_back("  " + names.back());
  }
  r.members["folders"] = names;
  r.members["result"] = ResultText(listed);
  if (SUCCEEDED(joined)) {
    r.out.push_back("concatenation: " + Utf8(concatenation));
    r.members["concatenation"] = Utf8(concatenation);
  }
}

}  // namespace

// Must agree with CommandOf, which takes each word other than "knowledge" as "rules", so a new
// command word has to be added in both.
bool ZOTKlIsRulesCommand(const std::string& word) { return word == "rules" || word == "knowledge"; }

// Parses the options, runs one command inside a Run, and prints the outcome after that Run has
// ended. The commands write only into r, so the plain and JSON renderings are both produced here,
// at the end.
int ZOTKlRulesMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options o;
  std::string error;
  // A refused command line and --help both return before the engine is started.
  if (!ParseOptions(args, o, error)) {
    err << "zotkl: " << error << "\n" << Usage();
    return kUsageStatus;
  }
  if (o.help) {
    out << Usage();
    return 0;
  }
  ZOTKlInitEngine();
  // Declared outside the block because it is printed after the Run is destroyed, and the callback
  // writes into its notes until then.
  Outcome r;
  {
    // "--knowledge A --knowledge B" becomes "A;B". Only the knowledge command can arrive here
    // without a folder, and it then uses the process environment.
    Run run(o.knowledge.empty() ? std::nullopt : std::optional<std::string>(Joined(o.knowledge, ";")));
    // A family file that does not parse is reported on stderr, or among the notes.
    myXMLtraversal::SetParseFailureOutput([&](const std::string& text) {
      // With --json the text is kept for the "notes" member. Otherwise it goes to err at once,
      // ahead of the lines collected in r.err, and gets a line feed only if it does not end with
      // one.
      if (o.json) r.notes.push_back(text);
      else err << text << (text.empty() || text.back() != '\n' ? "\n" : "");
    });
    ZOTKlResult guarded;
    // The command writes into r through the reference; guarded serves only to bring back the error
    // when the call does not complete. That error then replaces the one in r, while lines already
    // collected in r.out stay and are printed.
    const bool done = ZOTKlGuarded(guarded, ZOTKlError::Host, [&] {
      switch (o.command) {
        case Options::Select: Select(o, r); break;
        case Options::Index: Index(r); break;
        case Options::Knowledge: Knowledge(o, r); break;
        case Options::Run:
        case Options::Validate:
        // The three share one function, which tells them apart by o.command.
        case Options::Consolidate: ZOTKlExecuteRules(o, r); break;
      }
    });
    if (!done) {
      r.ok = false;
      r.error = guarded.error;
    }
  }
  // ZOTKlExitStatus takes a ZOTKlResult, so the two fields that tell success from failure are
  // copied into one.
  ZOTKlResult status;
  status.ok = r.ok;
  status.error = r.error;
  if (o.json) {
    json j = {{"ok", r.ok}};
    if (!r.ok) j["error"] = ZOTKlToJson(r.error);
    // The members sit beside "ok" at the top level, so a command must not use "ok", "error" or
    // "notes" as a member name, or one value would overwrite the other.
    for (auto& [key, value] : r.members.items()) j[key] = value;
    if (!r.notes.empty()) j["notes"] = r.notes;
    // The object is written on one line. The replace handler turns bytes that are not valid UTF-8
    // into the replacement character, where the default would throw, outside the guarded part.
    out << j.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
  } else {
    for (const std::string& line : r.out) out << line << "\n";
    for (const std::string& line : r.err) err << line << "\n";
    // The error comes last, after the report dumps in r.err; lines on out are printed for a failed
    // command too.
    if (!r.ok) err << "error: " << r.error.message << "\n";
  }
  return ZOTKlExitStatus(status);
}
