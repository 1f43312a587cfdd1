// Runs programs and formulas with the compiled plan and by the tree walk alone, and stops at the
// first difference a caller could see: the arguments' values (Reals bit for bit, unset
// included), the error raised and the errors kept (catalog, key, parameters, line), the
// context's line, loop and jump state. Each side works on objects of its own, made from the same
// text over a fresh installation of the library folder, and runs them over two argument sets in
// a row, then once more over the second set's parameters given other values, so that what a run
// leaves for the next one is compared too.
//
// Input: one selector byte, then the choices of the program maker (PlanProgramMaker.h) or the text
// of a formula.
//   bits 0-1   0, 1: a generated program; 2: a generated formula; 3: a formula of the given text
//   bit 2      programs include the library and call its functions
//   bit 3      programs get one parameter for two of their arguments (n and m)
//   bits 4-5   the formula's kind: Real, Integer, Boolean, String
//   bit 6      programs end with an Angle, which the plan refuses: the walk runs them
#include "PlanCheck.h"
#include "PlanProgramMaker.h"
#include "ProcessFolder.h"

#include "ZOTError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTIJubFunction.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubLightFormulaFactory.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubParseActions.h"
#include "ZOTJubPlan.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibFolderFunctionsProvider.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ZOTPlanFuzz::ArgumentValue;
using ZOTPlanFuzz::ErrorText;
using ZOTPlanFuzz::MakeArgument;
using ZOTPlanFuzz::ValueText;

// ---- set-up ------------------------------------------------------------------------------------------

// The library folder of the process, removed at exit; each program writes the library it calls.
const fs::path& LibraryFolder() {
  static const ZOTFuzz::ProcessFolder folder("zotkl_fuzz_plan_");
  return folder.Path();
}

void InitEngine() {
  static const bool done = [] {
    ZOTJubRegisterTypeLibraries();
    ZOTJubExpressionVolatileFactory::Get()->Init();
    ZOTJubMethodDictionary::GetMethodDictionary()->Methods();
    (void)LibraryFolder();
    return true;
  }();
  (void)done;
}

// ---- what a caller sees ----------------------------------------------------------------------------

struct Outcome {
  std::vector<std::string> values;   // the arguments (and a formula's output)
  std::string raised;
  std::vector<std::string> kept;
  int line = 0;
  std::string loops;
  int looping = 0;
  bool jumping = false;
  bool operator==(const Outcome&) const = default;
};

std::string Shown(const Outcome& o) {
  std::string text = "values:";
  for (const std::string& v : o.values) text += " [" + v + "]";
  text += "\nraised: [" + o.raised + "]\nkept:";
  for (const std::string& k : o.kept) text += " [" + k + "]";
  return text + "\nline " + std::to_string(o.line) + " loops '" + o.loops + "' looping " + std::to_string(o.looping) +
         (o.jumping ? " jumping" : "");
}

// The difference found: both sides, then the trap.
[[noreturn]] void Differ(const std::string& what, const std::string& text, const Outcome& walk, const Outcome& plan) {
  std::fprintf(stderr, "\n==== the plan differs from the walk (%s) ====\n%s\n---- walk ----\n%s\n---- plan ----\n%s\n",
               what.c_str(), text.c_str(), Shown(walk).c_str(), Shown(plan).c_str());
  __builtin_trap();
}

// Runs function over arguments; output is the result parameter (null for a program).
Outcome RunOnce(const ZOTIJubFunction_var& function, ZOTListValZOTBaseUnknown_var& list,
                const std::vector<ZOTIJubParm_var>& arguments, const ZOTIJubParm_var& output) {
  Outcome o;
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  const std::size_t mark = manager ? manager->LastErrorsMark() : 0;
  ZOTJubEvalContextSimple context;
  try {
    function->Run(&list, output, &context);
  } catch (const ZOTErrorException& e) {
    o.raised = ErrorText(e.Error());
  }
  for (const ZOTIJubParm_var& p : arguments) o.values.push_back(ValueText(p));
  if (output) o.values.push_back(ValueText(output));
  if (manager)
    for (const ZOTWIBError_var& e : manager->LastErrorsSince(mark)) o.kept.push_back(ErrorText(e.get()));
  o.line = context.GetLineno();
  o.loops = ZOTJubExprServices::ComputeLoopIdentifier().ConvertToUTF8();
  o.looping = context.IsLooping();
  o.jumping = context.ShouldJumpInstruction();
  return o;
}

// ---- programs --------------------------------------------------------------------------------------

// One side: a fresh library installation, the program made from body, run over each argument set.
std::vector<Outcome> ProgramSide(bool plan, bool library, bool aliased, const std::string& body,
                                 const std::vector<std::vector<ArgumentValue>>& sets, bool& parsed) {
  ZOTJubPlan::SetEnabled(plan);
  if (library) ZOTWibFolderLibraries::Install(LibraryFolder());
  std::vector<Outcome> outcomes;
  try {
    ZOTIJubExpression_var program = ZOTJubExpressionVolatileFactory::Get()->CreateProgram(
        "P", "", ZOTUnicodeString(ZOTPlanFuzz::kProgramParameters), ZOTUnicodeString(body));
    parsed = program && program->CanBeEvaluated();
    if (parsed) {
      ZOTIJubFunction_var function;
      function = ZOTBaseUnknown_var(program);
      std::vector<ZOTIJubParm_var> arguments;
      ZOTListValZOTBaseUnknown_var list;
      for (const std::vector<ArgumentValue>& set : sets) {
        arguments.clear();
        list = ZOTListValZOTBaseUnknown_var();
        for (std::size_t i = 0; i < set.size(); ++i) {
          // Aliased: the host hands n's parameter for m too (both Integers, m read and written).
          arguments.push_back(aliased && i == 8 ? arguments[4] : MakeArgument(set[i], static_cast<int>(i) + 1));
          list.Append(ZOTBaseUnknown_var(arguments.back()));
        }
        outcomes.push_back(RunOnce(function, list, arguments, nullptr));
      }
      // Once more over the same parameters, as a host runs a program again: its inputs take the
      // first set's values, its outputs keep what the last run left.
      for (std::size_t i = 0; i < arguments.size(); ++i)
        if (ZOTPlanFuzz::kProgramArgumentIsInput[i]) ZOTPlanFuzz::ValuateArgument(arguments[i], sets.front()[i]);
      outcomes.push_back(RunOnce(function, list, arguments, nullptr));
    }
  } catch (const ZOTErrorException& e) {
    // A program that does not parse may raise; both sides must raise the same.
    Outcome o;
    o.raised = "parse: " + ErrorText(e.Error());
    outcomes.push_back(o);
    parsed = false;
  }
  if (library) ZOTWibFolderLibraries::Uninstall();
  return outcomes;
}

void FuzzProgram(ZOTPlanFuzz::ByteChoices& choices, bool library, bool aliased, bool walked) {
  ZOTPlanFuzz::PlanProgramMaker maker(choices, library);
  // An Angle at the end makes the program one the plan refuses: the walk runs it, and the plans
  // of the functions it calls run under the walk.
  const std::string body = maker.Program() + (walked ? "x = asin(0.25)\n" : "");
  std::vector<std::vector<ArgumentValue>> sets;
  sets.push_back(maker.Arguments());
  sets.push_back(maker.Arguments());
  if (library)
    std::ofstream(LibraryFolder() / (std::string(ZOTPlanFuzz::kLibraryName) + ".zlib"), std::ios::binary | std::ios::trunc)
        << ZOTPlanFuzz::LibraryText(body);
  bool walkParsed = false, planParsed = false;
  const std::vector<Outcome> walk = ProgramSide(false, library, aliased, body, sets, walkParsed);
  const std::vector<Outcome> plan = ProgramSide(true, library, aliased, body, sets, planParsed);
  for (std::size_t r = 0; r < walk.size() && r < plan.size(); ++r)
    if (!(walk[r] == plan[r])) Differ("program, argument set " + std::to_string(r), body, walk[r], plan[r]);
  if (walk.size() != plan.size() || walkParsed != planParsed)
    Differ("program, parse", body, walk.empty() ? Outcome() : walk[0], plan.empty() ? Outcome() : plan[0]);
}

// ---- formulas --------------------------------------------------------------------------------------

// The host parameters of the formulas, named as ZOTPlanFuzz::FormulaVocabulary names them; u is
// never set.
ZOTListValZOTBaseUnknown_var FormulaCandidates(std::vector<ZOTIJubParm_var>& made) {
  ZOTIJubParmFactory_var f = ZOTJubGlobalFunctions::GetVolatileFactory();
  made = {f->CreateReal("a", 1.5),
          f->CreateReal("b", -2.25),
          f->CreateReal("c", 0.5),
          f->CreateReal("z", 0.0),
          f->CreateReal("big", 1e300),
          f->CreateReal("tiny", 1e-300),
          f->CreateParm(ZOTParmDictionary::RealType, "u"),
          f->CreateInteger("i", 7),
          f->CreateInteger("j", -3),
          f->CreateInteger("k", 0),
          f->CreateInteger("imax", std::numeric_limits<int>::max()),
          f->CreateInteger("imin", std::numeric_limits<int>::min()),
          f->CreateParmFromText(ZOTParmDictionary::BooleanType, "p", "true"),
          f->CreateParmFromText(ZOTParmDictionary::BooleanType, "f", "false"),
          f->CreateString("sw", ZOTUnicodeString("abc")),
          f->CreateString("se", ZOTUnicodeString(""))};
  ZOTListValZOTBaseUnknown_var list;
  for (const ZOTIJubParm_var& p : made)
    if (p) list.Append(ZOTBaseUnknown_var(p));
  return list;
}

const ZOTJubTypeConstant& FormulaType(char kind) {
  switch (kind) {
    case 'I': return ZOTParmDictionary::IntegerType;
    case 'B': return ZOTParmDictionary::BooleanType;
    case 'S': return ZOTParmDictionary::StringType;
    default: return ZOTParmDictionary::RealType;
  }
}

// One side: fresh host parameters, the formula made from text, run three times.
std::vector<Outcome> FormulaSide(bool plan, const std::string& text, char kind) {
  ZOTJubPlan::SetEnabled(plan);
  std::vector<ZOTIJubParm_var> made;
  ZOTListValZOTBaseUnknown_var candidates = FormulaCandidates(made), used;
  ZOTListValZOTBaseUnknown_var* in = &candidates;
  ZOTListValZOTBaseUnknown_var* out = &used;
  ZOTIType_var expected;
  expected = ZOTIJubType_var(FormulaType(kind));
  ZOTIJubExpression_var formula;
  std::vector<Outcome> outcomes;
  HRESULT made_ok = E_FAIL;
  try {
    made_ok = ZOTJubLightFormulaFactory::CreateFormula(in, expected, ZOTUnicodeString(text), formula, out);
  } catch (const ZOTErrorException& e) {
    Outcome o;
    o.raised = "parse: " + ErrorText(e.Error());
    outcomes.push_back(o);
    return outcomes;
  }
  if (made_ok != S_OK || !formula) {
    outcomes.emplace_back();
    outcomes.back().raised = "not made";
    return outcomes;
  }
  ZOTIJubFunction_var function;
  function = ZOTBaseUnknown_var(formula);
  if (!function) return outcomes;
  for (int pass = 0; pass < 3; ++pass) {
    // The third pass over other values of the same parameters: a and i change, u is set.
    if (pass == 2) {
      made[0]->Valuate(-0.75);
      made[6]->Valuate(2.0);
      made[7]->Valuate(-9);
    }
    ZOTIJubParm_var output = ZOTJubGlobalFunctions::GetVolatileFactory()->CreateParm(FormulaType(kind), "out");
    outcomes.push_back(RunOnce(function, used, made, output));
  }
  return outcomes;
}

void FuzzFormula(const std::string& text, char kind) {
  const std::vector<Outcome> walk = FormulaSide(false, text, kind);
  const std::vector<Outcome> plan = FormulaSide(true, text, kind);
  const std::string shown = text + "  (of kind " + kind + ")";
  for (std::size_t r = 0; r < walk.size() && r < plan.size(); ++r)
    if (!(walk[r] == plan[r])) Differ("formula, pass " + std::to_string(r), shown, walk[r], plan[r]);
  if (walk.size() != plan.size())
    Differ("formula, made", shown, walk.empty() ? Outcome() : walk[0], plan.empty() ? Outcome() : plan[0]);
}

}  // namespace

// Every run of this target goes through much of the engine, and libFuzzer's entropic schedule
// then spends most of the time weighing rare features: it is turned off unless the command line
// asks for it (a later flag wins).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<char*> arguments;
  static char entropic[] = "-entropic=0";
  arguments.assign(*argv, *argv + *argc);
  arguments.insert(arguments.begin() + (*argc > 0 ? 1 : 0), entropic);
  arguments.push_back(nullptr);
  *argc = static_cast<int>(arguments.size()) - 1;
  *argv = arguments.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 512) return 0;
  InitEngine();
  ZOTGoxErrorManager::ResetForTests();
  ZOTJubParseActions::ResetParseNesting();
  const std::uint8_t selector = data[0];
  const bool library = (selector & 4) != 0;
  static const char kinds[] = {'R', 'I', 'B', 'S'};
  const char kind = kinds[(selector >> 4) & 3];
  ZOTPlanFuzz::ByteChoices choices(data + 1, size - 1);
  switch (selector & 3) {
    case 0:
    case 1: FuzzProgram(choices, library, (selector & 8) != 0, (selector & 64) != 0); break;
    case 2: {
      ZOTPlanFuzz::PlanProgramMaker maker(choices, false);
      FuzzFormula(maker.Formula(kind), kind);
      break;
    }
    default: {
      // A formula's text as given, short: no loop can be written in it. A text repeated a number
      // of times may take hundreds of megabytes, which the library allows: no such formula.
      const std::string text(reinterpret_cast<const char*>(data + 1), std::min<std::size_t>(size - 1, 160));
      const bool repeats = text.find('*') != std::string::npos &&
                           (text.find('"') != std::string::npos || text.find("sw") != std::string::npos ||
                            text.find("se") != std::string::npos);
      if (!repeats) FuzzFormula(text, kind);
      break;
    }
  }
  ZOTJubPlan::ResetEnabled();
  ZOTGoxErrorManager::ResetForTests();
  return 0;
}
