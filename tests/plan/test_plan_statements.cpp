// Statements under the compiled plan: each program of the table runs twice with the plan and twice
// with the tree walk alone, on two objects made from the same text, and both sides must agree on
// everything a caller can see: the values of the arguments (Reals bit for bit, unset included),
// the first error recorded or thrown (catalog, key, line), the context's line and the loop state
// left behind. The plan's counters tell that it really completed, or bailed, or refused the
// program where it must, so that the table fails when the plan silently never engages.
#include "PlanCheck.h"
#include "ZOTError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTIJubFunction.h"
#include "ZOTIWibUIServices.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubPlan.h"
#include "ZOTParmDictionary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Text = ZOTUnicodeString;

void InitEngine() {
  static const bool done = [] {
    ZOTJubRegisterTypeLibraries();
    ZOTJubExpressionVolatileFactory::Get()->Init();
    ZOTJubMethodDictionary::GetMethodDictionary()->Methods();
    return true;
  }();
  (void)done;
}

// An argument as the caller hands it over: its type and, unless unset, its value.
struct Arg {
  char kind;   // 'R' Real, 'I' Integer, 'S' String, 'B' Boolean
  bool set;
  double real;
  int integer;
  const char* text;
};
Arg R(double v) { return {'R', true, v, 0, ""}; }
Arg I(int v) { return {'I', true, 0.0, v, ""}; }
Arg S(const char* v) { return {'S', true, 0.0, 0, v}; }
Arg B(bool v) { return {'B', true, 0.0, v ? 1 : 0, ""}; }
Arg Unset(char kind) { return {kind, false, 0.0, 0, ""}; }

ZOTIJubParm_var MakeParm(const Arg& a, int rank) {
  ZOTPlanFuzz::ArgumentValue value{a.kind, a.set, a.integer, a.real, a.text};
  return ZOTPlanFuzz::MakeArgument(value, rank);
}

// An argument's value as a caller reads it: kind and contents, a Real by its bits.
std::string Seen(const ZOTIJubParm_var& parm) { return ZOTPlanFuzz::ValueText(parm); }

// Everything a caller sees of one run.
struct Outcome {
  std::vector<std::string> arguments;
  std::string error;   // "catalog/key@line", empty without error
  int contextLine = 0;
  std::string loops;
  int looping = 0;

  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  for (const std::string& a : o.arguments) out << a << " ";
  return out << "error '" << o.error << "' line " << o.contextLine << " loops '" << o.loops << "' looping "
             << o.looping;
}

std::string Describe(const ZOTError* error) {
  if (!error) return "null error";
  int line = 0;
  if (const auto* evaluation = dynamic_cast<const ZOTGoxEvaluationError*>(error)) line = evaluation->GetLineno();
  return error->GetCatalog().str() + "/" + error->GetKey().str() + "@" + std::to_string(line);
}

Outcome RunOnce(const ZOTIJubExpression_var& program, const std::vector<Arg>& args) {
  Outcome o;
  std::vector<ZOTIJubParm_var> parms;
  ZOTListValZOTBaseUnknown_var list;
  for (std::size_t i = 0; i < args.size(); ++i) {
    parms.push_back(MakeParm(args[i], static_cast<int>(i) + 1));
    list.Append(ZOTBaseUnknown_var(parms.back()));
  }
  ZOTIJubFunction_var function;
  function = ZOTBaseUnknown_var(program);
  ZOTJubEvalContextSimple context;
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  const std::size_t mark = manager ? manager->LastErrorsMark() : 0;
  try {
    function->Run(&list, nullptr, &context);
  } catch (const ZOTErrorException& e) {
    o.error = "thrown " + Describe(e.Error());
  }
  if (o.error.empty() && manager)
    for (const ZOTWIBError_var& e : manager->LastErrorsSince(mark))
      if (e && e->GetSeverity() >= ZOTWIBErrorSeverity::Error) {
        o.error = Describe(e.get());
        break;
      }
  for (const ZOTIJubParm_var& p : parms) o.arguments.push_back(Seen(p));
  o.contextLine = context.GetLineno();
  o.loops = ZOTJubExprServices::ComputeLoopIdentifier().ConvertToUTF8();
  o.looping = context.IsLooping();
  return o;
}

// One program of the table: its arguments, its body, the runs, what the walk must give (a part
// of its error or of its arguments as Seen shows them, so that the case tests what it says), and
// what the plan must do with each argument set: C completes, B bails, R the program is refused.
struct Case {
  const char* name;
  const char* params;
  const char* body;
  std::vector<std::vector<Arg>> runs;
  std::string walkGives;
  std::string plan;
};

ZOTIJubExpression_var Make(const Case& c) {
  return ZOTJubExpressionVolatileFactory::Get()->CreateProgram("P", "", c.params, c.body);
}

class PlanStatements : public ::testing::Test {
protected:
  void SetUp() override {
    InitEngine();
    ZOTGoxErrorManager::ResetForTests();
    ZOTJubPlan::ResetStats();
  }
  void TearDown() override {
    ZOTJubPlan::ResetEnabled();
    ZOTGoxErrorManager::ResetForTests();
  }

  // Runs every argument set twice on each side, expecting the same outcomes; answers what the
  // plan did on each plan-side run (C completed, B bailed, R the program was refused) and the
  // walk's first outcome.
  std::string Compare(const Case& c, Outcome& firstWalk) {
    ZOTIJubExpression_var walked = Make(c), planned = Make(c);
    const bool parsed = walked && walked->CanBeEvaluated() && planned && planned->CanBeEvaluated();
    EXPECT_TRUE(parsed) << c.body;
    if (!parsed) return std::string();
    std::string did;
    bool refused = false;
    for (std::size_t r = 0; r < c.runs.size(); ++r)
      for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(testing::Message() << "arguments " << r << " pass " << pass);
        ZOTJubPlan::SetEnabled(false);
        const Outcome walk = RunOnce(walked, c.runs[r]);
        ZOTJubPlan::SetEnabled(true);
        const ZOTJubPlan::Stats before = ZOTJubPlan::Counters();
        const Outcome plan = RunOnce(planned, c.runs[r]);
        const ZOTJubPlan::Stats& after = ZOTJubPlan::Counters();
        EXPECT_EQ(plan, walk) << c.body;
        if (r == 0 && pass == 0) {
          refused = after.refused > before.refused;
          firstWalk = walk;
        }
        did += after.runs > before.runs ? 'C' : refused ? 'R' : 'B';
      }
    return did;
  }

  // Compare, and what the case says of the plan and of the walk.
  void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.plan.size(), c.runs.size());
    Outcome walk;
    const std::string did = Compare(c, walk);
    std::string expected;
    for (char e : c.plan) expected += std::string(2, e);
    EXPECT_EQ(did, expected);
    std::string shown = walk.error;
    for (const std::string& a : walk.arguments) shown += " " + a;
    EXPECT_NE(shown.find(c.walkGives), std::string::npos) << walk;
  }
};

// ---- loops ----------------------------------------------------------------------------------------

TEST_F(PlanStatements, CountingLoops) {
  const Case cases[] = {
      {"sum of a Real", "(s : #Out #Real) : #Void", "let i = 0\ns = 0.0\nfor i = 1 while i <= 1000 {\ns = s + i\n}",
       {{Unset('R')}}, "R:500500/", "C"},
      {"without initialisation", "(s : #Out #Real) : #Void",
       "let i = 1\ns = 0.0\nfor i while i <= 10 {\ns = s + i * 0.5\n}", {{Unset('R')}}, "R:27.5/", "C"},
      {"no pass", "(n : #Out #Integer) : #Void", "let i = 0\nn = 7\nfor i = 5 while i < 5 {\nn = n + 1\n}",
       {{Unset('I')}}, "I:7", "C"},
      {"the body doubles the counter", "(n : #Out #Integer) : #Void",
       "let i = 0\nn = 0\nfor i = 1 while i <= 100 {\nn = n + i\ni = i * 2\n}", {{Unset('I')}}, "I:127", "C"},
      {"the body jumps once", "(n : #Out #Integer) : #Void",
       "let i = 0\nn = 0\nfor i = 1 while i <= 10 {\nn = n + i\nif i == 4 {\ni = 8\n}\n}", {{Unset('I')}}, "I:37", "C"},
      {"the body sets the counter to itself", "(n : #Out #Integer) : #Void",
       "let i = 0\nn = 0\nfor i = 1 while i <= 5 {\ni = i\nn = n + i\n}", {{Unset('I')}}, "I:15", "C"},
      {"the counter read after the loop", "(n : #Out #Integer) : #Void",
       "let i = 0\nn = 0\nfor i = 1 while i * i < 50 {\nn = n + 1\n}\nn = n * 100 + i", {{Unset('I')}}, "I:708", "C"},
      {"nested", "(n : #Out #Integer) : #Void",
       "let i = 0\nlet j = 0\nn = 0\nfor i = 1 while i <= 10 {\nfor j = i while j <= 10 {\nn = n + i * j\n}\n}",
       {{Unset('I')}}, "I:1705", "C"},
      {"nested loops on one counter", "(n : #Out #Integer) : #Void",
       "let i = 0\nn = 0\nfor i = 1 while i <= 3 {\nfor i = 1 while i <= 2 {\nn = n + 1\n}\n}", {{Unset('I')}}, "I:4",
       "C"},
      {"a bound the body lowers", "(n : #Out #Integer) : #Void",
       "let i = 0\nlet k = 10\nn = 0\nfor i = 1 while i <= k {\nk = k - 1\nn = n + 1\n}", {{Unset('I')}}, "I:5", "C"},
      {"a condition without the counter", "(n : #Out #Integer) : #Void",
       "let i = 0\nn = 0\nfor i = 1 while n < 10 {\nn = n + i\n}", {{Unset('I')}}, "I:10", "C"},
      {"a Real condition", "(s : #Out #Real) : #Void",
       "let i = 0\ns = 0.0\nfor i = 1 while s < 10.5 {\ns = s + 0.75\n}", {{Unset('R')}}, "R:", "C"},
      {"a counter going down", "(n : #Out #Integer) : #Void",
       "let i = 0\nn = 0\nfor i = 10 while i > 0 {\nn = n * 10 + i\ni = i - 3\n}", {{Unset('I')}}, "I:10741", "C"},
      {"an in-out argument as the counter", "(k : #InOut #Integer, n : #Out #Integer) : #Void",
       "n = 0\nfor k while k < 5 {\nn = n + 1\n}", {{I(2), Unset('I')}, {I(7), Unset('I')}}, "I:3", "CC"},
      {"a counter that wraps", "(n : #Out #Integer) : #Void",
       "let i = 0\nn = 0\nfor i = 2147483640 while i > 0 {\nn = n + 1\n}", {{Unset('I')}}, "I:8", "C"},
      {"Integer arithmetic wraps", "(n : #Out #Integer) : #Void",
       "n = 2147483647\nn = n + 1\nn = n * 3 - 2147483647", {{Unset('I')}}, "I:", "C"},
      {"an in-out argument", "(n : #InOut #Integer, k : #In #Integer) : #Void",
       "let i = 0\nfor i = 1 while i <= k {\nn = n * 2 + i\n}", {{I(5), I(3)}, {I(-1), I(0)}, {I(1), I(40)}}, "I:", "CCC"},
      {"an out argument read before it is written", "(s : #Out #Real) : #Void", "s = s + 1", {{R(5.0)}, {Unset('R')}},
       "R:6/", "CB"},
      {"an out argument written on one path only", "(x : #In #Integer, r : #Out #Integer) : #Void",
       "if x > 0 {\nr = x\n}", {{I(3), Unset('I')}, {I(-3), Unset('I')}, {I(-3), I(9)}}, "I:3", "BBC"},
      {"Real snapping", "(s : #Out #Real, t : #Out #Real) : #Void",
       "let i = 0\ns = 0.0\nt = 1.0\nfor i = 1 while i <= 10 {\ns = s + 0.1\nt = t - 0.1\n}",
       {{Unset('R'), Unset('R')}}, "R:", "C"},
      {"a Boolean", "(b : #Out #Boolean) : #Void",
       "let i = 0\nb = false\nfor i = 1 while i <= 3 {\nb = i == 2 or b\n}", {{Unset('B')}}, "B:true", "C"},
  };
  for (const Case& c : cases) Check(c);
}

// A failing step: the plan gives up and the walk reports, with the outputs the walk leaves.
TEST_F(PlanStatements, LoopsThatFail) {
  const Case cases[] = {
      {"division by zero on the third pass", "(s : #Out #Real) : #Void",
       "let i = 0\ns = 0.0\nfor i = 1 while i <= 5 {\ns = s + 1 / (3 - i)\n}", {{Unset('R')}}, "DividedBy0", "B"},
      {"an in-out argument changed before the failure", "(n : #InOut #Real) : #Void",
       "let i = 0\nfor i = 1 while i <= 5 {\nn = n + 1\nn = n + 1 / (3 - i)\n}", {{R(10.0)}}, "DividedBy0", "B"},
      {"a condition that fails", "(n : #Out #Integer) : #Void",
       "let i = 0\nn = 0\nfor i = 1 while 1 / (3 - i) > 0 {\nn = n + 1\n}", {{Unset('I')}}, "DividedBy0", "B"},
      {"an unset operand", "(s : #Out #Real) : #Void", "let i = 0\nfor i = 1 while i <= 3 {\ns = s + 1\n}",
       {{Unset('R')}}, "unset", "B"},
  };
  for (const Case& c : cases) Check(c);
}

// ---- conditions, blocks, assignments ---------------------------------------------------------------

TEST_F(PlanStatements, ConditionsAndAssignments) {
  const Case cases[] = {
      {"an if chain", "(x : #In #Integer, r : #Out #String) : #Void",
       "if x < 0 {\nr = \"negative\"\n} else if x == 0 {\nr = \"zero\"\n} else if x < 10 {\nr = \"small\"\n} else "
       "{\nr = \"large\"\n}",
       {{I(-5), Unset('S')}, {I(0), Unset('S')}, {I(3), Unset('S')}, {I(42), Unset('S')}}, "S:negative", "CCCC"},
      {"if without else", "(x : #In #Real, r : #Out #Real) : #Void", "r = x\nif x < 0 {\nr = -x\n}",
       {{R(-2.5), Unset('R')}, {R(4.0), Unset('R')}}, "R:2.5/", "CC"},
      {"a Boolean input", "(b : #In #Boolean, r : #Out #Integer) : #Void", "r = 1\nif b and r > 0 {\nr = 2\n}",
       {{B(true), Unset('I')}, {B(false), Unset('I')}}, "I:2", "CC"},
      {"let in an inner block", "(r : #Out #Integer) : #Void",
       "let a = 1\nr = 0\nif r == 0 {\nlet b = 10\nr = r + b + a\n}\nr = r + a", {{Unset('I')}}, "I:12", "C"},
      {"a Real local of a loop body starts at 0 each pass", "(s : #Out #Real) : #Void",
       "let i = 0\ns = 0.0\nfor i = 1 while i <= 3 {\nlet r (Real)\nr = r + i\ns = s + r\n}", {{Unset('R')}},
       "R:6/", "C"},
      {"an Integer local of a loop body starts at 0 each pass", "(n : #Out #Integer) : #Void",
       "let i = 0\nn = 0\nfor i = 1 while i <= 4 {\nlet k (Integer)\nk = k + i\nn = n * 10 + k\n}", {{Unset('I')}},
       "I:1234", "C"},
      {"single-line if-else", "(x : #In #Integer, r : #Out #Real) : #Void", "r = x > 0 ? x ; 2.5",
       {{I(4), Unset('R')}, {I(-4), Unset('R')}}, "R:4/", "CC"},
      {"set of a number into a String", "(r : #Out #String) : #Void", "set r = 3", {{S("old")}}, "unset", "R"},
      {"set", "(s : #Out #Real, n : #Out #Integer) : #Void", "set s = 2\nset n = 3", {{Unset('R'), Unset('I')}}, "R:2/", "C"},
      {"an Integer to a Real", "(s : #Out #Real) : #Void", "let k = 7\ns = k", {{Unset('R')}}, "R:7/", "C"},
      {"numbers and Booleans to a String", "(a : #Out #String, b : #Out #String, c : #Out #String) : #Void",
       "a = 0.1 + 0.2\nb = 3\nc = true", {{Unset('S'), Unset('S'), Unset('S')}}, "S:0.3 S:3 S:true", "C"},
      {"not of an unset in-out argument after a run with it set", "(b : #InOut #Boolean) : #Void",
       "b = not (not (not (b)))", {{B(true)}, {Unset('B')}}, "B:false", "CB"},
      {"a function out of its domain in the second run, its result read on", "(v : #InOut #Real, s : #Out #Real) : #Void",
       "s = sinh(ln(v - 3.0))", {{R(5.0), Unset('R')}, {R(1.0), Unset('R')}}, "R:0.75/", "CB"},
      {"single-line if-else whose last branch converts an Integer", "(k : #In #Integer, s : #Out #Real) : #Void",
       "s = 0.5\ns = k > 0 ? 1.5 ; k", {{I(1), Unset('R')}, {I(-2), Unset('R')}}, "R:1.5/", "CC"},
      {"an unset in-out argument read by the branch not taken", "(m : #InOut #Integer, s : #Out #Real) : #Void",
       "s = 0.5\ns = (1 == 2) ? (-s) ; (m - 3)", {{I(5), Unset('R')}, {Unset('I'), Unset('R')}}, "R:2/", "CB"},
  };
  for (const Case& c : cases) Check(c);
}

// ---- texts ----------------------------------------------------------------------------------------

TEST_F(PlanStatements, Texts) {
  const Case cases[] = {
      {"appending", "(s : #Out #String) : #Void", "let i = 0\ns = \"\"\nfor i = 1 while i <= 100 {\ns = s + \"ab\"\n}",
       {{Unset('S')}}, "S:abababab", "C"},
      {"prepending", "(s : #Out #String) : #Void", "let i = 0\ns = \"\"\nfor i = 1 while i <= 5 {\ns = \"<\" + s + \">\"\n}",
       {{Unset('S')}}, "S:<<<<<>>>>>", "C"},
      {"doubling", "(s : #Out #String) : #Void", "let i = 0\ns = \"é\"\nfor i = 1 while i <= 4 {\ns = s + s\n}",
       {{Unset('S')}}, "S:éééééééééééééééé", "C"},
      {"numbers and Booleans appended", "(s : #Out #String) : #Void",
       "let i = 0\ns = \"\"\nfor i = 1 while i <= 3 {\ns = s + i + \",\" + (i * 0.5) + (i == 2)\n}", {{Unset('S')}},
       "S:1,", "C"},
      {"numbers in front", "(s : #Out #String) : #Void", "s = 1.5 + \"x\"\ns = false + s", {{Unset('S')}}, "S:false", "C"},
      {"Reals in their display text", "(s : #Out #String) : #Void",
       "s = \"x\" + (1.0 / 3) + \",\" + 1e20 + \",\" + (0.1 * 3) + \",\" + (0.0 * (0.0 - 1)) + \",\" + 0.00001",
       {{Unset('S')}}, "S:x0.333333333333333,1e+20,0.3,0,1e-05", "C"},
      {"an in-out text", "(s : #InOut #String, t : #Out #String) : #Void",
       "let i = 0\nfor i = 1 while i <= 3 {\ns = s + \"-\"\n}\nt = s + s", {{S("a"), Unset('S')}, {S(""), Unset('S')}},
       "S:a---", "CC"},
      {"comparing texts", "(t : #In #String, r : #Out #Integer, b : #Out #Boolean) : #Void",
       "if t == \"abc\" {\nr = 1\n} else if t < \"abc\" {\nr = 2\n} else if t >= \"b\" {\nr = 3\n} else {\nr = 4\n}\n"
       "if t <> \"x\" and t <= \"zz\" {\nr = r * 10\n}\nb = t > \"m\"",
       {{S("abc"), Unset('I'), Unset('B')}, {S("ab"), Unset('I'), Unset('B')}, {S("b"), Unset('I'), Unset('B')},
        {S("abd"), Unset('I'), Unset('B')}, {S("x"), Unset('I'), Unset('B')}, {S("\xc3\xa9"), Unset('I'), Unset('B')}},
       "I:10", "CCCCCC"},
      {"a String local keeps its value from pass to pass", "(s : #Out #String) : #Void",
       "let i = 0\nfor i = 1 while i <= 3 {\nlet u (String)\nif i == 1 {\nu = \"a\"\n} else {\nu = u + \"b\"\n}\ns = u\n}",
       {{Unset('S')}}, "S:abb", "R"},
      {"String and Boolean locals keep their values from run to run", "(s : #Out #String, b : #Out #Boolean) : #Void",
       "let u (String)\nlet v (Boolean)\ns = u\nb = v\nu = \"later\"\nv = true", {{Unset('S'), Unset('B')}}, "unset", "R"},
  };
  for (const Case& c : cases) Check(c);
}

// ---- break, continue and exit -------------------------------------------------------------------------

// break and continue of a counting loop compile to jumps: the rest of the pass is skipped and the
// counter steps as after any pass (after a break too, then the loop ends), as the walk does it.
// exit is the walk's.
TEST_F(PlanStatements, BreakContinueAndExit) {
  const Case cases[] = {
      {"break", "(n : #Out #Integer) : #Void",
       "let i = 0\nn = 0\nfor i = 1 while i <= 10 {\nif i == 4 {\nbreak\n}\nn = n + i\n}", {{Unset('I')}}, "I:6", "C"},
      {"the counter after a break has stepped", "(n : #Out #Integer) : #Void",
       "let i = 0\nn = 0\nfor i = 1 while i <= 10 {\nif i == 4 {\nbreak\n}\nn = n + i\n}\nn = n * 100 + i",
       {{Unset('I')}}, "I:605", "C"},
      {"continue", "(n : #Out #Integer) : #Void",
       "let i = 0\nn = 0\nfor i = 1 while i <= 5 {\nif i == 2 {\ncontinue\n}\nn = n + i\n}", {{Unset('I')}}, "I:13", "C"},
      {"continue as the last statement", "(n : #Out #Integer) : #Void",
       "let i = 0\nn = 0\nfor i = 1 while i <= 3 {\nn = n + i\ncontinue\n}", {{Unset('I')}}, "I:6", "C"},
      {"continue after the body set the counter", "(n : #Out #Integer) : #Void",
       "let i = 0\nn = 0\nfor i = 1 while i <= 10 {\nif i == 3 {\ni = 7\ncontinue\n}\nn = n + i\n}", {{Unset('I')}},
       "I:37", "C"},
      {"break after the body set the counter", "(n : #Out #Integer) : #Void",
       "let i = 0\nn = 0\nfor i = 1 while i <= 10 {\nn = n + i\nif i == 3 {\ni = 7\nbreak\n}\n}\nn = n * 100 + i",
       {{Unset('I')}}, "I:607", "C"},
      {"break of the inner loop", "(n : #Out #Integer) : #Void",
       "let i = 0\nlet j = 0\nn = 0\nfor i = 1 while i <= 3 {\nfor j = 1 while j <= 3 {\nif j == 2 {\nbreak\n}\n"
       "n = n + 10 * i + j\n}\n}",
       {{Unset('I')}}, "I:63", "C"},
      {"break in a block with a local", "(n : #Out #Integer) : #Void",
       "let i = 0\nn = 0\nfor i = 1 while i <= 5 {\nlet k (Integer)\nk = k + i * 2\nif k > 6 {\nbreak\n}\nn = n + k\n}", {{Unset('I')}},
       "I:12", "C"},
      {"a Real condition", "(s : #Out #Real) : #Void",
       "let i = 0\ns = 0.0\nfor i = 1 while s < 100.5 {\ns = s + i\nif i == 5 {\nbreak\n}\n}", {{Unset('R')}}, "R:15/",
       "C"},
      {"an out argument written after the break only", "(n : #Out #Integer) : #Void",
       "let i = 0\nfor i = 1 while i <= 3 {\nbreak\nn = 5\n}", {{I(9)}, {Unset('I')}}, "I:9", "CB"},
      {"break under a condition with a function", "(n : #Out #Integer) : #Void",
       "let i = 0\nn = 0\nfor i = 1 while sqrt(i) < 3.5 {\nif i == 4 {\nbreak\n}\nn = n + i\n}", {{Unset('I')}}, "I:6",
       "R"},
      {"exit", "(n : #Out #Integer) : #Void", "n = 1\nexit\nn = 2", {{Unset('I')}}, "I:1", "R"},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace

// ---- what the plan must leave to the walk ----------------------------------------------------------

// One parameter handed over for two arguments: the walk's write through one is read through the
// other.
TEST_F(PlanStatements, OneParameterForTwoArguments) {
  const Case c{"aliased", "(a : #InOut #Integer, b : #InOut #Integer) : #Void", "a = a + 1\nb = b + a", {}, "", ""};
  int seen[2] = {0, 0};
  for (bool plan : {false, true}) {
    ZOTJubPlan::SetEnabled(plan);
    ZOTIJubExpression_var program = Make(c);
    ASSERT_TRUE(program && program->CanBeEvaluated());
    ZOTIJubParm_var p = MakeParm(I(5), 1);
    ZOTListValZOTBaseUnknown_var list;
    list.Append(ZOTBaseUnknown_var(p));
    list.Append(ZOTBaseUnknown_var(p));
    ZOTIJubFunction_var function;
    function = ZOTBaseUnknown_var(program);
    ZOTJubEvalContextSimple context;
    function->Run(&list, nullptr, &context);
    ASSERT_TRUE(p->Value());
    seen[plan] = p->Value()->AsInteger();
  }
  EXPECT_EQ(seen[0], 12);
  EXPECT_EQ(seen[1], seen[0]);
}

// The host hands two parameters, then one for both arguments while it is unset (the plan gives
// up on reading it), then the same list once it is set: the plan must see the parameter shared
// although nothing in the list changed since the run before.
TEST_F(PlanStatements, OneParameterForTwoArgumentsAfterARunThatGaveUp) {
  // The plan reads b alone, which it gives up on while unset.
  const Case c{"aliased", "(a : #Out #Integer, b : #InOut #Integer) : #Void", "a = 1\nb = b + a", {}, "", ""};
  std::string seen[2];
  for (bool plan : {false, true}) {
    ZOTJubPlan::SetEnabled(plan);
    ZOTIJubExpression_var program = Make(c);
    ASSERT_TRUE(program && program->CanBeEvaluated());
    ZOTIJubFunction_var function;
    function = ZOTBaseUnknown_var(program);
    ZOTJubEvalContextSimple context;
    ZOTIJubParm_var first = MakeParm(I(5), 1), second = MakeParm(I(7), 2);
    ZOTListValZOTBaseUnknown_var distinct;
    distinct.Append(ZOTBaseUnknown_var(first));
    distinct.Append(ZOTBaseUnknown_var(second));
    function->Run(&distinct, nullptr, &context);
    ZOTIJubParm_var shared = MakeParm(Unset('I'), 1);
    ZOTListValZOTBaseUnknown_var list;
    list.Append(ZOTBaseUnknown_var(shared));
    list.Append(ZOTBaseUnknown_var(shared));
    function->Run(&list, nullptr, &context);
    shared->Valuate(10);
    function->Run(&list, nullptr, &context);
    seen[plan] = Seen(first) + " " + Seen(second) + " " + Seen(shared);
  }
  EXPECT_EQ(seen[0], "I:1 I:8 I:2");
  EXPECT_EQ(seen[1], seen[0]);
}

// With a host's display to refresh, a loop runs in the walk, which refreshes it; a program
// without a loop still runs its plan.
TEST_F(PlanStatements, LoopsLeaveTheHostsDisplayToTheWalk) {
  class Services : public ZOTIWibUIServices {
  public:
    HRESULT CommitVisuEvents(const ZOTBaseUnknown_var&) override { return S_OK; }
  };
  struct Installed {
    Installed() { ZOTGlobalFunctions2::SetUIServices(ZOTIWibUIServices_var(ZOTMakeNew<Services>().get())); }
    ~Installed() { ZOTGlobalFunctions2::SetUIServices(nullptr); }
  } installed;
  const Case loop{"a loop", "(n : #Out #Integer) : #Void", "let i = 0\nn = 0\nfor i = 1 while i <= 3 {\nn = n + i\n}",
                  {{Unset('I')}}, "I:6", "B"};
  const Case straight{"no loop", "(n : #Out #Integer) : #Void", "n = 1\nn = n * 6", {{Unset('I')}}, "I:6", "C"};
  for (const Case* c : {&loop, &straight}) {
    SCOPED_TRACE(c->name);
    ZOTJubPlan::SetEnabled(true);
    ZOTIJubExpression_var program = Make(*c);
    ASSERT_TRUE(program && program->CanBeEvaluated());
    const long runs = ZOTJubPlan::Counters().runs;
    const Outcome o = RunOnce(program, c->runs.front());
    EXPECT_EQ(o.arguments.front(), c->walkGives);
    EXPECT_EQ(ZOTJubPlan::Counters().runs > runs, c->plan == "C");
  }
}

// ---- generated programs ----------------------------------------------------------------------------

// Small programs put together from the statements and operations the plan compiles (nested loops and
// conditions, Integer, Real and text arithmetic, divisions that may meet a zero), each run with the
// plan and by the walk.
class ProgramMaker {
public:
  explicit ProgramMaker(unsigned seed) : state_(seed) {}

  std::string Program() {
    return Joined({"let i = 0\nlet j = 0\nlet a = 3\nlet b = -2\nlet x (Real)\nn = 0\ns = 0.5\nu = \"\"\n", Statements(0, 4)});
  }

private:
  // Texts joined by appending (an optimiser's false alarm on "a" + text is kept out of the way).
  static std::string Joined(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& part : parts) out += part;
    return out;
  }
  unsigned Next(unsigned n) {
    state_ = state_ * 1103515245u + 12345u;
    return (state_ >> 16) % n;
  }
  const char* Pick(std::initializer_list<const char*> items) { return items.begin()[Next(static_cast<unsigned>(items.size()))]; }

  std::string Integer(int depth) {
    if (depth > 2 || Next(3) == 0) return Pick({"a", "b", "n", "i", "j", "k", "1", "7", "2147483647"});
    const std::string l = Integer(depth + 1), r = Integer(depth + 1);
    return Joined({"(", l, Pick({" + ", " - ", " * "}), r, ")"});
  }
  std::string Real(int depth) {
    if (depth > 2 || Next(3) == 0) return Next(2) ? Pick({"s", "x", "0.5", "1.25"}) : Integer(depth + 1);
    const std::string l = Real(depth + 1), r = Next(4) ? Real(depth + 1) : Joined({"(", Integer(depth + 1), " - 3)"});
    return Joined({"(", l, Pick({" + ", " - ", " * ", " / "}), r, ")"});
  }
  std::string Condition(int depth) {
    if (depth < 1 && Next(4) == 0)
      return Joined({"(", Condition(depth + 1), Pick({" and ", " or "}), Condition(depth + 1), ")"});
    if (Next(6) == 0) return Joined({"u", Pick({" == ", " <> ", " < ", " >= "}), Pick({"\"zz\"", "\"z7\"", "u"})});
    if (Next(2)) return Joined({Integer(1), Pick({" < ", " <= ", " > ", " >= ", " == ", " <> "}), Integer(1)});
    return Joined({Real(1), Pick({" < ", " > ", " == "}), Real(1)});
  }
  std::string Statement(int depth) {
    switch (Next(depth < 2 ? 7 : 4)) {
      case 0: return Joined({Pick({"n", "a", "b"}), " = ", Integer(0), "\n"});
      case 1: return Joined({Pick({"s", "x"}), " = ", Real(0), "\n"});
      case 2: return Joined({"u = u + ", Pick({"\"z\"", "a", "x", "(a > b)"}), "\n"});
      case 3: return Joined({Pick({"n", "a"}), " = ", Condition(1), " ? ", Integer(1), " ; ", Integer(1), "\n"});
      case 4: {
        std::string text = Joined({"if ", Condition(0), " {\n", Statements(depth + 1, 2), "}"});
        if (Next(2)) text += Joined({" else {\n", Statements(depth + 1, 2), "}"});
        return text + "\n";
      }
      default: {
        // Counters only grow, towards bounds no statement assigns: the body may add one more to its own.
        const char* counter = depth == 0 ? "i" : "j";
        std::string body = Statements(depth + 1, 2);
        if (Next(3) == 0) body += Joined({counter, " = ", counter, " + 1\n"});
        return Joined({"for ", counter, " = ", Pick({"1", "-2", "0"}), " while ", counter, Pick({" <= ", " < "}),
                       Pick({"3", "k"}), " {\n", body, "}\n"});
      }
    }
  }
  std::string Statements(int depth, int most) {
    std::string text;
    for (unsigned n = 1 + Next(static_cast<unsigned>(most)); n > 0; --n) text += Statement(depth);
    return text;
  }

  unsigned state_;
};

TEST_F(PlanStatements, GeneratedProgramsGiveWhatTheWalkGives) {
  ProgramMaker maker(20261227u);
  std::string did;
  for (int p = 0; p < 120; ++p) {
    const std::string body = maker.Program();
    const Case c{"generated", "(k : #In #Integer, n : #Out #Integer, s : #Out #Real, u : #Out #String) : #Void",
                 body.c_str(), {{I(p % 5), Unset('I'), Unset('R'), Unset('S')}}, "", ""};
    SCOPED_TRACE(body);
    Outcome walk;
    did += Compare(c, walk);
    if (HasFailure()) return;
  }
  // Both ways out of a plan were taken.
  EXPECT_NE(did.find('C'), std::string::npos);
  EXPECT_NE(did.find('B'), std::string::npos);
}

// The programs of the plan's fuzz target (without its library), from seeds: nested conditions and
// loops, locals of every kind, the mathematical functions, texts, each over two argument sets of
// its own.
TEST_F(PlanStatements, FuzzTargetProgramsGiveWhatTheWalkGives) {
  std::string did;
  int parsed = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    ZOTPlanFuzz::SeededChoices choices(seed);
    ZOTPlanFuzz::PlanProgramMaker maker(choices, false);
    const std::string body = maker.Program();
    const std::vector<ZOTPlanFuzz::ArgumentValue> sets[] = {maker.Arguments(), maker.Arguments()};
    Case c{"fuzz target program", ZOTPlanFuzz::kProgramParameters, body.c_str(), {}, "", ""};
    for (const std::vector<ZOTPlanFuzz::ArgumentValue>& set : sets) {
      std::vector<Arg> arguments;
      for (const ZOTPlanFuzz::ArgumentValue& v : set) arguments.push_back({v.kind, v.set, v.real, v.integer, v.text.c_str()});
      c.runs.push_back(arguments);
    }
    SCOPED_TRACE(body);
    // Some choices make no program (a break outside a loop, a text where a number goes).
    ZOTIJubExpression_var program = Make(c);
    if (!program || !program->CanBeEvaluated()) continue;
    ++parsed;
    Outcome walk;
    did += Compare(c, walk);
    if (HasFailure()) return;
  }
  EXPECT_GE(parsed, 20);
  EXPECT_NE(did.find('C'), std::string::npos);
  EXPECT_NE(did.find('B'), std::string::npos);
}
