// Calls of user functions under the compiled plan: every program of the table runs twice, once by
// the tree walk alone and once with the plan, each time over a fresh copy of its libraries, and
// both runs must leave the same outputs (Reals bit for bit), the same raised error and the same
// errors kept by the run. The plan's counters show that it really ran, or really gave up, where
// it must: a table whose plan never engages fails.
#include "ZOTJubPlan.h"

#include "MethodDictionaryTestSupport.h"
#include "PlanCheck.h"
#include "ZOTEnv.h"
#include "ZOTFatalError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTIJubExpression.h"
#include "ZOTIJubFunction.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibFolderFunctionsProvider.h"
#include "ZOTWibIncludesSourceGeneric.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Text = ZOTUnicodeString;

struct Fatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One argument of a program: its kind ('i' Integer, 'r' Real, 'b' Boolean, 's' String) and its
// value's text, or null for an argument that starts unset.
struct Arg {
  char kind;
  const char* value;
};

// A library file of the row's folder.
struct Library {
  const char* name;
  const char* text;
};

// What the plan's counters must show after the run with the plan.
enum class Engages {
  Ran,       // plans ran and completed, none gave up
  Bailed,    // a plan gave up and the walk did the work
  Refused,   // the program is not compilable, no plan gave up (the plan of a function the walk
             // calls may run)
  Any,       // not pinned: the row checks only that both runs agree
  CalleesRan,   // the program is not compilable, and the plans of the functions it calls ran:
                // the walk calls them with their arguments alone
};

struct Case {
  const char* what;
  std::vector<Library> libraries;
  const char* parameters;
  const char* body;
  std::vector<Arg> arguments;
  Engages engages;
  int sourceKind = 0;
};

// Everything a run leaves that a host can see.
struct Outcome {
  std::vector<std::string> outputs;
  std::string raised;
  std::vector<std::string> kept;
  bool exited = false;
  int line = 0;   // the context's line after the run
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  out << "outputs:";
  for (const std::string& s : o.outputs) out << " [" << s << "]";
  out << " raised: [" << o.raised << "] kept:";
  for (const std::string& s : o.kept) out << " [" << s << "]";
  return out << (o.exited ? " exited" : "") << " line " << o.line;
}

using ZOTPlanFuzz::ErrorText;

std::string ValueText(const ZOTIJubParm_var& parm, char kind) {
  if (!parm || !parm->IsSet() || !parm->Value()) return "unset";
  ZOTIJubInst_var value = parm->Value();
  switch (kind) {
    case 'i': return "i " + std::to_string(value->AsInteger());
    case 'r': {
      char bits[32];
      std::snprintf(bits, sizeof bits, "%016llx",
                    static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value->AsReal())));
      return "r " + std::string(bits) + " (" + std::to_string(value->AsReal()) + ")";
    }
    case 'b': return value->AsBoolean() ? "b true" : "b false";
    default: return "s \"" + value->AsString().ConvertToUTF8() + "\"";
  }
}

class PlanCalls : public ::testing::Test {
protected:
  void SetUp() override {
    UseFreshEngineWithBuiltins();
    ZOTJubPlan::ResetEnabled();
    previous_ = ZOTSetFatalHandler([](const ZOTFatalReport& r) { throw Fatal(r.message); });
    root_ = fs::path(::testing::TempDir()) /
            ("zotkl_plan_calls_" + std::to_string(getpid()) + "_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    ZOTWibFolderLibraries::Uninstall();
    std::error_code ec;
    fs::remove_all(root_, ec);
    ZOTJubPlan::ResetEnabled();
    ZOTSetFatalHandler(previous_);
    ZOTSetEnvProvider(nullptr);
    ZOTCachedSwitch::ResetForTests();
    ZOTGoxErrorManager::ResetForTests();
    ZOTJubMethodDictionary::DeleteStaticMethodDictionary();
  }

  // The folder of one run, with the libraries written into it.
  fs::path Folder(const std::vector<Library>& libraries, int run) {
    const fs::path folder = root_ / ("run" + std::to_string(run));
    fs::create_directories(folder);
    for (const Library& l : libraries) std::ofstream(folder / (std::string(l.name) + ".zlib"), std::ios::binary) << l.text;
    return folder;
  }

  static ZOTIJubParm_var MakeArgument(const Arg& a) {
    ZOTIJubParmFactory_var parms = ZOTJubGlobalFunctions::GetVolatileFactory();
    const char* name = "a";
    if (!a.value) {
      ZOTIJubType_var type;
      switch (a.kind) {
        case 'i': type = ZOTIJubType_var(ZOTParmDictionary::IntegerType); break;
        case 'r': type = ZOTIJubType_var(ZOTParmDictionary::RealType); break;
        case 'b': type = ZOTIJubType_var(ZOTParmDictionary::BooleanType); break;
        default: type = ZOTIJubType_var(ZOTParmDictionary::StringType); break;
      }
      return parms->CreateParm(type, name);
    }
    switch (a.kind) {
      case 'i': return parms->CreateInteger(name, std::stoi(a.value));
      case 'r': return parms->CreateReal(name, std::stod(a.value));
      case 'b': return parms->CreateBoolean(name, ZOTJub::FromBool(std::string(a.value) == "true"));
      default: return parms->CreateString(name, Text(a.value));
    }
  }

  // Runs the row's program over a fresh installation of its libraries, `times` times in a row
  // over the same program and arguments.
  Outcome Run(const Case& c, bool plan, int times = 1) {
    ZOTJubPlan::SetEnabled(plan);
    ZOTWibFolderLibraries::Install(Folder(c.libraries, ++runs_));
    ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
    const std::size_t mark = manager->LastErrorsMark();
    Outcome outcome;
    ZOTJubEvalContextSimple context(0, 0, c.sourceKind);
    ZOTListValZOTBaseUnknown_var list;
    std::vector<ZOTIJubParm_var> arguments;
    for (const Arg& a : c.arguments) {
      arguments.push_back(MakeArgument(a));
      list.Append(ZOTBaseUnknown_var(arguments.back()));
    }
    try {
      ZOTIJubExpression_var program =
          ZOTJubExpressionVolatileFactory::Get()->CreateProgram("P", "", Text(c.parameters), Text(c.body));
      if (!program || !program->CanBeEvaluated()) {
        outcome.raised = "the program does not parse";
      } else {
        ZOTIJubFunction_var function;
        function = ZOTBaseUnknown_var(program);
        for (int k = 0; k < times; ++k) function->Run(&list, nullptr, &context);
      }
    } catch (const ZOTErrorException& e) {
      outcome.raised = ErrorText(e.Error());
    }
    for (std::size_t i = 0; i < arguments.size(); ++i)
      outcome.outputs.push_back(ValueText(arguments[i], c.arguments[i].kind));
    for (const ZOTWIBError_var& e : manager->LastErrorsSince(mark)) outcome.kept.push_back(ErrorText(e.get()));
    outcome.exited = context.ShouldJumpInstruction();
    outcome.line = context.GetLineno();
    ZOTWibFolderLibraries::Uninstall();
    return outcome;
  }

  // The walk's outcome, then the plan's, which must be the same; then the counters.
  void Check(const Case& c, int times = 1) {
    SCOPED_TRACE(c.what);
    const Outcome walk = Run(c, false, times);
    ZOTJubPlan::ResetStats();
    const Outcome planned = Run(c, true, times);
    const ZOTJubPlan::Stats stats = ZOTJubPlan::Counters();
    EXPECT_EQ(planned, walk);
    EXPECT_NE(walk.raised, "the program does not parse");
    switch (c.engages) {
      case Engages::Ran:
        EXPECT_GT(stats.runs, 0);
        EXPECT_EQ(stats.bails, 0);
        break;
      case Engages::Bailed:
        EXPECT_GT(stats.bails, 0);
        break;
      case Engages::Refused:
        EXPECT_GT(stats.refused, 0);
        EXPECT_EQ(stats.bails, 0);
        break;
      case Engages::CalleesRan:
        EXPECT_GT(stats.refused, 0);
        EXPECT_GT(stats.runs, 0);
        EXPECT_EQ(stats.bails, 0);
        break;
      case Engages::Any: break;
    }
  }

  fs::path root_;
  int runs_ = 0;

private:
  ZOTFatalHandler previous_ = nullptr;
};

const Library kRec{"Rec",
                   "Fib(n : #In #Integer) : #Integer {\n"
                   "  if n < 2 {\n    ToReturn = n\n  } else {\n    ToReturn = ::Fib(n - 1) + ::Fib(n - 2)\n  }\n}\n"
                   "FibThis(n : #In #Integer) : #Integer {\n  include \"Rec\"\n"
                   "  if (n < 2) { ToReturn = n } else { ToReturn = this::FibThis(n - 1) + Rec::FibThis(n - 2) }\n}\n"
                   "IsEven(n : #In #Integer) : #Boolean {\n"
                   "  if n == 0 {\n    ToReturn = true\n  } else {\n    ToReturn = ::IsOdd(n - 1)\n  }\n}\n"
                   "IsOdd(n : #In #Integer) : #Boolean {\n"
                   "  if n == 0 {\n    ToReturn = false\n  } else {\n    ToReturn = ::IsEven(n - 1)\n  }\n}\n"
                   "Fact(n : #In #Integer) : #Integer {\n"
                   "  if n < 1 { ToReturn = 1 } else { ToReturn = n * ::Fact(n - 1) }\n}\n"
                   "Count(n : #In #Integer) : #Integer {\n"
                   "  if n == 0 { ToReturn = 0 } else { ToReturn = 1 + ::Count(n - 1) }\n}\n"};

const Library kGeo{"Geo",
                   "Hypotenuse(a : #In #Real, b : #In #Real) : #Real {\n  ToReturn = sqrt(a * a + b * b)\n}\n"
                   "Twice(x : #In #Real) : #Real {\n  ToReturn = 2 * x\n}\n"
                   "Mean(a : #In #Real, b : #In #Integer) : #Real {\n  ToReturn = (a + b) / 2\n}\n"};

const Library kOut{"Out",
                   "MinMax(a : #In #Integer, b : #In #Integer, low : #Out #Integer, high : #Out #Integer) : #Void {\n"
                   "  if a < b {\n    low = a\n    high = b\n  } else {\n    low = b\n    high = a\n  }\n}\n"
                   "Bump(k : #InOut #Integer) : #Void {\n  k = k + 1\n}\n"
                   "Peek(v : #Out #Integer) : #Integer {\n  ToReturn = v + 1\n  v = 0\n}\n"
                   "Split(x : #In #Real, whole : #Out #Integer) : #Real {\n"
                   "  whole = 0\n  ToReturn = x\n  if x >= 1.0 {\n    whole = ::Split(x - 1.0, whole) * 0 + 1\n  }\n}\n"
                   "Twist(a : #In #Integer, b : #Out #Integer) : #Void {\n  b = a + 1\n  b = a + b\n}\n"};

const Library kFail{"Fail",
                    "Down(n : #In #Integer) : #Real {\n"
                    "  if n == 0 {\n    ToReturn = 10.0 / n\n  } else {\n    ToReturn = ::Down(n - 1)\n  }\n}\n"
                    "Deep(n : #In #Integer) : #Integer {\n  ToReturn = ::Deep(n + 1)\n}\n"
                    "Both(n : #In #Integer) : #Integer {\n  ToReturn = ::Both(n + 1) + ::Both(n + 2)\n}\n"
                    "Tick(n : #In #Integer) : #Integer {\n  ToReturn = ::Tock(n) + ::Tock(n)\n}\n"
                    "Tock(n : #In #Integer) : #Integer {\n  ToReturn = ::Tick(n) + ::Tick(n)\n}\n"
                    "Maybe(n : #In #Integer) : #Integer {\n  if n > 0 {\n    ToReturn = n\n  }\n}\n"};

// A function whose body holds a magnitude, which no plan compiles, next to plain ones.
const Library kUnits{"Units",
                     "Scaled(x : #In #Real) : #Real {\n  let w = 120mm\n  ToReturn = x * 2\n}\n"
                     "Halve(x : #InOut #Real) : #Void {\n  x = x / 2\n}\n"};

// A library whose functions call those of another one.
const Library kUser{"User",
                    "Quad(x : #In #Real) : #Real {\n  include \"Geo\"\n  ToReturn = Geo::Twice(Geo::Twice(x))\n}\n"};

const Library kBig{"Big",
                   // Each product and each constant takes a register: more than a small frame holds.
                   "Wide(n : #In #Integer) : #Integer {\n"
                   "  if n == 0 { ToReturn = 0 } else { ToReturn = ::Wide(n - 1) + n * 1 + n * 2 + n * 3 + n * 4 + n * 5 + n * 6 + n * 7 + n * 8 + n * 9 + n * 10 + n * 11 + n * 12 + n * 13 + n * 14 + n * 15 + n * 16 + n * 17 + n * 18 + n * 19 + n * 20 }\n}\n"};

const Library kText{"Text", "Greet(name : #In #String) : #String {\n  ToReturn = \"Hello \" + name\n}\n"};

TEST_F(PlanCalls, ProgramsCallingUserFunctionsGiveWhatTheWalkGives) {
  const Case cases[] = {
      {"fib", {kRec}, "(n : #In #Integer, s : #Out #Integer) : #Void", "include \"Rec\"\ns = Rec::Fib(n)",
       {{'i', "15"}, {'i', nullptr}}, Engages::Ran},
      {"fib by this:: and by the library's own name", {kRec}, "(n : #In #Integer, s : #Out #Integer) : #Void",
       "include \"Rec\"\ns = Rec::FibThis(n)", {{'i', "12"}, {'i', nullptr}}, Engages::Ran},
      {"two functions calling each other", {kRec}, "(n : #In #Integer, b : #Out #Boolean) : #Void",
       "include \"Rec\"\nb = Rec::IsEven(n)", {{'i', "21"}, {'b', nullptr}}, Engages::Ran},
      {"integer products wrap through the calls", {kRec}, "(n : #In #Integer, s : #Out #Integer) : #Void",
       "include \"Rec\"\ns = Rec::Fact(n)", {{'i', "20"}, {'i', nullptr}}, Engages::Ran},
      {"reals and a mixed signature", {kGeo}, "(a : #In #Real, b : #In #Real, x : #Out #Real) : #Void",
       "include \"Geo\"\nx = Geo::Hypotenuse(a, b) + Geo::Mean(a, 3)", {{'r', "3.1"}, {'r', "4.7"}, {'r', nullptr}},
       Engages::Ran},
      {"a function of a library calling another library", {kGeo, kUser}, "(a : #In #Real, x : #Out #Real) : #Void",
       "include \"Geo\"\ninclude \"User\"\nx = User::Quad(a)", {{'r', "0.3"}, {'r', nullptr}}, Engages::Ran},
      {"out arguments of a procedure", {kOut},
       "(a : #In #Integer, b : #In #Integer, lo : #Out #Integer, hi : #Out #Integer) : #Void",
       "include \"Out\"\nOut::MinMax(a, b, lo, hi)", {{'i', "9"}, {'i', "-4"}, {'i', "0"}, {'i', "0"}},
       Engages::Ran},
      {"out arguments of a procedure, unset before the call", {kOut},
       "(a : #In #Integer, b : #In #Integer, lo : #Out #Integer, hi : #Out #Integer) : #Void",
       "include \"Out\"\nOut::MinMax(a, b, lo, hi)", {{'i', "9"}, {'i', "-4"}, {'i', nullptr}, {'i', nullptr}},
       Engages::Any},
      {"an in-out argument, twice", {kOut}, "(k : #InOut #Integer) : #Void",
       "include \"Out\"\nk = k * 2\nOut::Bump(k)\nOut::Bump(k)", {{'i', "20"}}, Engages::Ran},
      {"an out argument read before the callee writes it", {kOut},
       "(v : #Out #Integer, s : #Out #Integer) : #Void", "include \"Out\"\nv = 41\ns = Out::Peek(v)",
       {{'i', nullptr}, {'i', nullptr}}, Engages::Ran},
      {"a recursive function with an out argument", {kOut}, "(x : #In #Real, w : #Out #Integer, s : #Out #Real) : #Void",
       "include \"Out\"\ns = Out::Split(x, w)", {{'r', "3.5"}, {'i', nullptr}, {'r', nullptr}}, Engages::Any},
      {"one variable given as input and output", {kOut}, "(x : #InOut #Integer) : #Void",
       "include \"Out\"\nOut::Twist(x, x)", {{'i', "5"}}, Engages::Any},
      {"a text function", {kText}, "(n : #In #String, s : #Out #String) : #Void",
       "include \"Text\"\ns = Text::Greet(n) + Text::Greet(\"\")", {{'s', "you"}, {'s', nullptr}}, Engages::Any},
      {"a recursive callee with a large frame", {kBig}, "(n : #In #Integer, s : #Out #Integer) : #Void",
       "include \"Big\"\ns = Big::Wide(n) + Big::Wide(2)", {{'i', "6"}, {'i', nullptr}}, Engages::Ran},
      {"nesting up to the limit", {kRec}, "(n : #In #Integer, s : #Out #Integer) : #Void",
       "include \"Rec\"\ns = Rec::Count(n)", {{'i', "30"}, {'i', nullptr}}, Engages::Ran},
      {"a callee dividing by zero at depth 5", {kFail}, "(s : #Out #Real) : #Void", "include \"Fail\"\ns = 1.5\ns = Fail::Down(4)",
       {{'r', nullptr}}, Engages::Bailed},
      {"a callee whose ToReturn stays unset on one path", {kFail}, "(s : #Out #Integer) : #Void",
       "include \"Fail\"\ns = Fail::Maybe(3)\ns = s + Fail::Maybe(0)", {{'i', nullptr}}, Engages::Any},
      {"a callee that is not compilable", {kUnits}, "(a : #In #Real, x : #Out #Real) : #Void",
       "include \"Units\"\nx = Units::Scaled(a)\nUnits::Halve(x)", {{'r', "1.25"}, {'r', nullptr}}, Engages::Refused},
  };
  for (const Case& c : cases) Check(c, 2);
}

// A program the plan refuses (here for its magnitude) is walked, and the walk calls
// each library function with its arguments alone: the function's own plan runs it all the same,
// with "ToReturn" given for the time of the call as the walk gives it.
TEST_F(PlanCalls, FunctionsCalledByTheWalkRunTheirPlans) {
  const char* refused = "let w = 120mm\n";
  const std::string fib = std::string("include \"Rec\"\n") + refused + "s = Rec::Fib(n) + Rec::Fact(n)";
  const std::string geo = std::string("include \"Geo\"\n") + refused + "x = Geo::Hypotenuse(a, 4.5)";
  const std::string maybe = std::string("include \"Fail\"\n") + refused + "s = Fail::Maybe(3)\ns = s + Fail::Maybe(0)";
  const std::string down = std::string("include \"Fail\"\n") + refused + "s = 1.5\ns = Fail::Down(3)";
  const std::string deep = std::string("include \"Rec\"\n") + refused + "s = Rec::Count(n)";
  const std::string text = std::string("include \"Text\"\n") + refused + "s = Text::Greet(n)";
  const std::string minmax = std::string("include \"Out\"\n") + refused + "Out::MinMax(a, b, lo, hi)";
  const std::string bump = std::string("include \"Out\"\n") + refused + "k = k * 2\nOut::Bump(k)\nOut::Bump(k)";
  const std::string peek = std::string("include \"Out\"\n") + refused + "v = 41\ns = Out::Peek(v)";
  const std::string twist = std::string("include \"Out\"\n") + refused + "Out::Twist(k, k)";
  const std::string after = std::string("include \"Rec\"\n") + refused + "s = Rec::Fib(n)\nx = 1.0 / (s - 377)";
  const Case cases[] = {
      {"recursive functions", {kRec}, "(n : #In #Integer, s : #Out #Integer) : #Void", fib.c_str(),
       {{'i', "14"}, {'i', nullptr}}, Engages::CalleesRan},
      {"reals", {kGeo}, "(a : #In #Real, x : #Out #Real) : #Void", geo.c_str(), {{'r', "3.1"}, {'r', nullptr}},
       Engages::CalleesRan},
      {"ToReturn left unset on one path keeps the previous call's value", {kFail},
       "(s : #Out #Integer) : #Void", maybe.c_str(), {{'i', nullptr}}, Engages::Any},
      {"a division by zero deep down", {kFail}, "(s : #Out #Real) : #Void", down.c_str(), {{'r', nullptr}},
       Engages::Bailed},
      {"nesting beyond the limit", {kRec}, "(n : #In #Integer, s : #Out #Integer) : #Void", deep.c_str(),
       {{'i', "31"}, {'i', nullptr}}, Engages::Bailed},
      {"a text", {kText}, "(n : #In #String, s : #Out #String) : #Void", text.c_str(), {{'s', "you"}, {'s', nullptr}},
       Engages::Any},
      {"an error of the caller's after a call its plan ran", {kRec},
       "(n : #In #Integer, s : #Out #Integer, x : #Out #Real) : #Void", after.c_str(),
       {{'i', "14"}, {'i', nullptr}, {'r', nullptr}}, Engages::CalleesRan},
      {"a procedure with out arguments", {kOut},
       "(a : #In #Integer, b : #In #Integer, lo : #Out #Integer, hi : #Out #Integer) : #Void", minmax.c_str(),
       {{'i', "2"}, {'i', "-7"}, {'i', "0"}, {'i', "0"}}, Engages::CalleesRan},
      {"an in-out argument, twice", {kOut}, "(k : #InOut #Integer) : #Void", bump.c_str(), {{'i', "20"}},
       Engages::CalleesRan},
      {"an out argument read before the callee writes it", {kOut}, "(v : #Out #Integer, s : #Out #Integer) : #Void",
       peek.c_str(), {{'i', nullptr}, {'i', nullptr}}, Engages::CalleesRan},
      {"one variable given as input and output", {kOut}, "(k : #InOut #Integer) : #Void", twist.c_str(),
       {{'i', "5"}}, Engages::Any},
  };
  for (const Case& c : cases) Check(c, 2);
}

// Beyond the nesting limit of one function the walk keeps "EvaluationCycle" and ends the run; the
// plan gives up before the limit, so the walk does exactly that, and quickly also when every
// level calls twice.
TEST_F(PlanCalls, RecursionBeyondTheLimitIsTheWalksEvaluationCycle) {
  const Case cases[] = {
      {"one level beyond the limit", {kRec}, "(n : #In #Integer, s : #Out #Integer) : #Void",
       "include \"Rec\"\ns = 5\ns = Rec::Count(n)\ns = 7", {{'i', "31"}, {'i', nullptr}}, Engages::Bailed},
      {"without end", {kFail}, "(s : #Out #Integer) : #Void", "include \"Fail\"\ns = 5\ns = Fail::Deep(1)\ns = 7",
       {{'i', nullptr}}, Engages::Bailed},
      {"without end, two calls a level", {kFail}, "(s : #Out #Integer) : #Void",
       "include \"Fail\"\ns = 5\ns = Fail::Both(1)\ns = 7", {{'i', nullptr}}, Engages::Bailed},
      {"without end, two functions", {kFail}, "(s : #Out #Integer) : #Void",
       "include \"Fail\"\ns = 5\ns = Fail::Tick(1)\ns = 7", {{'i', nullptr}}, Engages::Bailed},
      // A context of source kind 17 allows twice as many nested evaluations.
      {"source kind 17, within its limit", {kRec}, "(n : #In #Integer, s : #Out #Integer) : #Void",
       "include \"Rec\"\ns = Rec::Count(n)", {{'i', "45"}, {'i', nullptr}}, Engages::Ran, 17},
      {"source kind 17, beyond its limit", {kRec}, "(n : #In #Integer, s : #Out #Integer) : #Void",
       "include \"Rec\"\ns = 5\ns = Rec::Count(n)", {{'i', "61"}, {'i', nullptr}}, Engages::Bailed, 17},
  };
  for (const Case& c : cases) {
    Check(c);
    // The walk alone reports the cycle: the table above compares the plan with it.
    EXPECT_EQ(Run(c, false).kept.size(), c.engages == Engages::Bailed ? 1u : 0u) << c.what;
  }
}

// The same program run again and again over the same libraries: the functions' state between
// calls (what a previous call left) is the walk's.
TEST_F(PlanCalls, RepeatedRunsAgreeWithTheWalk) {
  const Case cases[] = {
      {"fib", {kRec}, "(n : #In #Integer, s : #Out #Integer) : #Void", "include \"Rec\"\ns = Rec::Fib(n)",
       {{'i', "10"}, {'i', nullptr}}, Engages::Ran},
      {"a ToReturn left from the previous call", {kFail}, "(s : #InOut #Integer) : #Void",
       "include \"Fail\"\ns = Fail::Maybe(s - 10)", {{'i', "11"}}, Engages::Any},
      // The second run goes beyond the nesting limit: the call's result is left without value,
      // not with the one of the first run.
      {"a call beyond the nesting limit in the second run", {kRec}, "(k : #InOut #Integer, s : #Out #Real) : #Void",
       "include \"Rec\"\ns = 0.5\ns = Rec::IsEven(k) ? 1.5 ; 2.5\nk = k + 60", {{'i', "1"}, {'r', nullptr}},
       Engages::Bailed},
  };
  for (const Case& c : cases) Check(c, 3);
}

// A Real as a text that reads back to the same number ("nan" and "inf" included).
std::string RealText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The programs of the plan's fuzz target that call its library, from seeds, each run twice in a row.
TEST_F(PlanCalls, FuzzTargetProgramsCallingItsLibraryGiveWhatTheWalkGives) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    ZOTPlanFuzz::SeededChoices choices(seed);
    ZOTPlanFuzz::PlanProgramMaker maker(choices, true);
    const std::string body = maker.Program();
    const std::string text = ZOTPlanFuzz::LibraryText(body);
    const Library library{ZOTPlanFuzz::kLibraryName, text.c_str()};
    const std::vector<ZOTPlanFuzz::ArgumentValue> values = maker.Arguments();
    // The values as texts, which the row's arguments point at.
    std::vector<std::string> texts;
    for (const ZOTPlanFuzz::ArgumentValue& v : values)
      texts.push_back(v.kind == 'R' ? RealText(v.real)
                      : v.kind == 'S' ? v.text
                      : v.kind == 'B' ? (v.integer ? "true" : "false")
                                      : std::to_string(v.integer));
    Case c{"fuzz target program", {library}, ZOTPlanFuzz::kProgramParameters, body.c_str(), {}, Engages::Any};
    for (std::size_t i = 0; i < values.size(); ++i)
      c.arguments.push_back({static_cast<char>(std::tolower(values[i].kind)), values[i].set ? texts[i].c_str() : nullptr});
    SCOPED_TRACE(body);
    Check(c, 2);
    if (HasFailure()) return;
  }
}

// A program (a : #In #Real, x : #Out #Real) with this body, run again and again with a = 1.5 over
// the same parameters.
class RealProgram {
public:
  explicit RealProgram(const char* body) {
    ZOTIJubExpression_var program = ZOTJubExpressionVolatileFactory::Get()->CreateProgram(
        "P", "", "(a : #In #Real, x : #Out #Real) : #Void", Text(body));
    EXPECT_TRUE(program && program->CanBeEvaluated());
    ZOTIJubParmFactory_var parms = ZOTJubGlobalFunctions::GetVolatileFactory();
    a_ = parms->CreateReal("a", 1.5);
    x_ = parms->CreateParm(ZOTIJubType_var(ZOTParmDictionary::RealType), "x");
    list_.Append(ZOTBaseUnknown_var(a_));
    list_.Append(ZOTBaseUnknown_var(x_));
    function_ = ZOTBaseUnknown_var(program);
  }
  // x after a run; -1 when the program did not run or left x unset.
  double Run() {
    if (!function_) return -1;
    function_->Run(&list_, nullptr, &context_);
    return x_->Value() ? x_->Value()->AsReal() : -1;
  }

private:
  ZOTIJubParm_var a_, x_;
  ZOTListValZOTBaseUnknown_var list_;
  ZOTIJubFunction_var function_;
  ZOTJubEvalContextSimple context_;
};

// A library read again with another body: the calls of a program parsed before find the new
// function, with the plan as without it.
TEST_F(PlanCalls, AReloadedLibraryIsCalledInItsNewForm) {
  auto scenario = [&](bool plan) {
    ZOTJubPlan::SetEnabled(plan);
    const fs::path folder = root_ / (plan ? "reload_plan" : "reload_walk");
    fs::create_directories(folder);
    auto write = [&](const char* factor) {
      std::ofstream(folder / "Scale.zlib", std::ios::binary)
          << "By(x : #In #Real) : #Real {\n  ToReturn = " << factor << " * x\n}\n";
    };
    write("2");
    ZOTWibFolderLibraries_var libraries = ZOTWibFolderLibraries::Install(folder);
    RealProgram first("include \"Scale\"\nx = Scale::By(a)");
    std::vector<double> seen;
    seen.push_back(first.Run());
    // Another size, so that the library sees the change whatever the clock's resolution.
    write("30");
    RealProgram second("include \"Scale\"\nx = Scale::By(a)");
    seen.push_back(first.Run());
    ZOTWibFolderLibraries::Uninstall();
    return seen;
  };
  const std::vector<double> walk = scenario(false);
  EXPECT_EQ(walk, (std::vector<double>{3.0, 45.0}));
  ZOTJubPlan::ResetStats();
  EXPECT_EQ(scenario(true), walk);
  // Both runs by the plan: the second one's call found the new function and bound itself to it.
  EXPECT_EQ(ZOTJubPlan::Counters().runs, 2);
  EXPECT_EQ(ZOTJubPlan::Counters().bails, 0);
}


// A library served by a provider of the host that is not a folder of files: it answers its
// functions from a folder library, and may answer a name with another function at any time. The
// plan asks it at every call, as the walk does, and follows its answer.
class RelayProvider : public ZOTIWibFunctionsProvider {
public:
  explicit RelayProvider(ZOTIWibFunctionsProvider_var inner) : inner_(std::move(inner)) {}
  HRESULT Parse() override { return inner_->Parse(); }
  ZOTUnicodeString GetIdentifier() override { return inner_->GetIdentifier(); }
  HRESULT Clean() override { return S_OK; }
  ZOTBaseUnknown_var GetFunction(const ZOTUnicodeString& name) override {
    if (failing) ZOTRaiseNullHandle("ZOTIJubSignature");
    return inner_->GetFunction(swapped && name == "Twice" ? ZOTUnicodeString("Thrice") : name);
  }
  bool swapped = false;
  bool failing = false;   // the look-up raises

private:
  ZOTIWibFunctionsProvider_var inner_;
};

class RelayFinder : public ZOTISetupDataFinder {
public:
  HRESULT Find(const ZOTUnicodeString& identifier, const ZOTBaseUnknown_var&, ZOTBaseUnknown_var& found) override {
    found = identifier == "Relay" && relay ? ZOTBaseUnknown_var(ZOTIWibFunctionsProvider_var(relay.get())) : nullptr;
    return found ? S_OK : E_FAIL;
  }
  HRESULT ListLibraries(std::vector<ZOTUnicodeString>& names) override {
    names = {ZOTUnicodeString("Relay")};
    return S_OK;
  }
  ZOTVar<RelayProvider> relay;
};

// Runs the program «x = Relay::Twice(a)» four times over a relay of the library Two (Twice and
// Thrice) with the plan on or off; before each run, change may alter the relay. What each run
// left in x, or the key of the error it raised.
std::vector<std::string> RelayRuns(const fs::path& root, bool plan, const std::function<void(int, RelayProvider&)>& change) {
  ZOTJubPlan::SetEnabled(plan);
  const fs::path folder = root / (plan ? "relay_plan" : "relay_walk");
  fs::create_directories(folder);
  std::ofstream(folder / "Two.zlib", std::ios::binary)
      << "Twice(x : #In #Real) : #Real {\n  ToReturn = 2 * x\n}\nThrice(x : #In #Real) : #Real {\n  ToReturn = 3 * x\n}\n";
  ZOTWibFolderLibraries_var libraries = ZOTMakeNew<ZOTWibFolderLibraries>(folder);
  ZOTBaseUnknown_var found;
  EXPECT_EQ(libraries->Find("Two", nullptr, found), S_OK);
  ZOTVar<RelayFinder> finder = ZOTMakeNew<RelayFinder>();
  finder->relay = ZOTMakeNew<RelayProvider>(ZOTIWibFunctionsProvider_var(found));
  ZOTSetupDataGlobalFunctions::SetSetupDataFinder(ZOTWibFolderLibraries::FinderName, ZOTISetupDataFinder_var(finder.get()));
  ZOTWibIncludesSourceGeneric::CleanStatic(0);
  std::vector<std::string> seen;
  {
    RealProgram program("include \"Relay\"\nx = Relay::Twice(a)");
    for (int run = 0; run < 4; ++run) {
      change(run, *finder->relay);
      try {
        seen.push_back(std::to_string(program.Run()));
      } catch (const ZOTErrorException& e) {
        seen.push_back(ErrorText(e.Error()));
      }
    }
  }
  ZOTSetupDataGlobalFunctions::SetSetupDataFinder(ZOTWibFolderLibraries::FinderName, nullptr);
  ZOTWibIncludesSourceGeneric::CleanStatic(0);
  return seen;
}

TEST_F(PlanCalls, AProviderOfTheHostIsAskedAtEveryCall) {
  auto swap = [](int run, RelayProvider& relay) { relay.swapped = run >= 2; };
  const std::vector<std::string> walk = RelayRuns(root_, false, swap);
  EXPECT_EQ(walk, (std::vector<std::string>{"3.000000", "3.000000", "4.500000", "4.500000"}));
  ZOTJubPlan::ResetStats();
  EXPECT_EQ(RelayRuns(root_, true, swap), walk);
  // The plan ran before the answer changed and again once the new function's body was compiled.
  EXPECT_GE(ZOTJubPlan::Counters().runs, 3);
}

// A look-up that raises in the middle of a plan's run: the plan gives up, and the walk raises
// (or keeps) the error as it does without the plan.
TEST_F(PlanCalls, ALookUpThatRaisesIsTheWalksError) {
  auto fail = [](int run, RelayProvider& relay) { relay.failing = run == 2; };
  const std::vector<std::string> walk = RelayRuns(root_, false, fail);
  ASSERT_EQ(walk.size(), 4u);
  EXPECT_NE(walk[2], walk[1]);
  ZOTJubPlan::ResetStats();
  EXPECT_EQ(RelayRuns(root_, true, fail), walk);
  EXPECT_GT(ZOTJubPlan::Counters().bails, 0);
}


}  // namespace
