// The plan's table of constructs (ZOTJubPlanConstructs.h) against the compiler and against the
// makers of the fuzz target: every example of the table compiles, runs to its end under the plan
// and gives what the walk gives, in a program and, where a formula's body may hold it, as a
// formula; and the makers write every construct in every place the table gives it.
#include "ZOTJubPlanConstructs.h"

#include "MethodDictionaryTestSupport.h"
#include "PlanCheck.h"
#include "PlanProgramMaker.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTIJubExpression.h"
#include "ZOTIJubFunction.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubLightFormulaFactory.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubPlan.h"
#include "ZOTWibFolderFunctionsProvider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ZOTJubPlan::Construct;
using ZOTJubPlan::ConstructInfo;
using ZOTJubPlan::kConstructs;
using ZOTPlanFuzz::ArgumentValue;

// Every argument of kProgramParameters set, so that no example bails on an unset one.
std::vector<ArgumentValue> ProgramArguments() {
  std::vector<ArgumentValue> values;
  const char* texts[] = {"ab", "x", "y"};
  int text = 0;
  for (const char* kind = ZOTPlanFuzz::kProgramArgumentKinds; *kind; ++kind) {
    ArgumentValue v;
    v.kind = *kind;
    v.set = true;
    v.integer = v.kind == 'B' ? 1 : 2 + static_cast<int>(values.size());
    v.real = 0.5 + static_cast<double>(values.size());
    if (v.kind == 'S') v.text = texts[text++];
    values.push_back(v);
  }
  values[0].integer = 2;   // k bounds loops
  values[1].real = 0.5;    // r
  return values;
}

// The program's body for a construct: a value's example assigned to a target of its kind, a
// statement's example as it is, after the local the examples count with.
std::string ProgramBody(const ConstructInfo& info) {
  std::string body = "include \"Lib\"\nlet i = 0\n";
  switch (info.kind) {
    case 'I': return body + "n = " + info.example + "\n";
    case 'R': return body + "s = " + info.example + "\n";
    case 'B': return body + "b = " + info.example + "\n";
    case 'S': return body + "u = " + info.example + "\n";
    default: return body + info.example + "\n";
  }
}

const ZOTJubTypeConstant& TypeOf(char kind) {
  switch (kind) {
    case 'I': return ZOTParmDictionary::IntegerType;
    case 'R': return ZOTParmDictionary::RealType;
    case 'B': return ZOTParmDictionary::BooleanType;
    default: return ZOTParmDictionary::StringType;
  }
}

// What a run leaves: every argument's value and the error, as texts.
struct Outcome {
  std::vector<std::string> values;
  std::string raised;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  for (const std::string& v : o.values) out << " [" << v << "]";
  return out << " raised [" << o.raised << "]";
}

class PlanConstructs : public ::testing::Test {
protected:
  void SetUp() override {
    UseFreshEngineWithBuiltins();
    ZOTJubPlan::ResetEnabled();
    folder_ = fs::path(::testing::TempDir()) / ("zotkl_plan_constructs_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    std::string library;
    for (const ZOTPlanFuzz::LibraryFunction& f : ZOTPlanFuzz::kLibraryFunctions) library += f.text;
    std::ofstream(folder_ / (std::string(ZOTPlanFuzz::kLibraryName) + ".zlib"), std::ios::binary) << library;
  }
  void TearDown() override {
    ZOTWibFolderLibraries::Uninstall();
    std::error_code ec;
    fs::remove_all(folder_, ec);
    ZOTJubPlan::ResetEnabled();
    ZOTGoxErrorManager::ResetForTests();
    ZOTJubMethodDictionary::DeleteStaticMethodDictionary();
  }

  // The program of body over fresh arguments, with the plan on or off, over a fresh
  // installation of the library.
  Outcome RunProgram(const std::string& body, bool plan) {
    ZOTJubPlan::SetEnabled(plan);
    ZOTWibFolderLibraries::Install(folder_);
    Outcome o;
    std::vector<ZOTIJubParm_var> arguments;
    ZOTListValZOTBaseUnknown_var list;
    const std::vector<ArgumentValue> values = ProgramArguments();
    for (std::size_t i = 0; i < values.size(); ++i) {
      arguments.push_back(ZOTPlanFuzz::MakeArgument(values[i], static_cast<int>(i) + 1));
      list.Append(ZOTBaseUnknown_var(arguments.back()));
    }
    try {
      ZOTIJubExpression_var program = ZOTJubExpressionVolatileFactory::Get()->CreateProgram(
          "P", "", ZOTUnicodeString(ZOTPlanFuzz::kProgramParameters), ZOTUnicodeString(body));
      ZOTIJubFunction_var function;
      function = ZOTBaseUnknown_var(program);
      if (!program || !program->CanBeEvaluated() || !function) {
        o.raised = "not made";
      } else {
        ZOTJubEvalContextSimple context;
        function->Run(&list, nullptr, &context);
      }
    } catch (const ZOTErrorException& e) {
      o.raised = ZOTPlanFuzz::ErrorText(e.Error());
    }
    for (const ZOTIJubParm_var& p : arguments) o.values.push_back(ZOTPlanFuzz::ValueText(p));
    ZOTWibFolderLibraries::Uninstall();
    return o;
  }

  // The example as a formula's whole body over host parameters k, r, t and q.
  Outcome RunFormula(const ConstructInfo& info, bool plan) {
    ZOTJubPlan::SetEnabled(plan);
    ZOTIJubParmFactory_var f = ZOTJubGlobalFunctions::GetVolatileFactory();
    ZOTListValZOTBaseUnknown_var candidates, used;
    for (const ZOTIJubParm_var& p : {f->CreateInteger("k", 2), f->CreateReal("r", 0.5),
                                     f->CreateString("t", ZOTUnicodeString("ab")),
                                     f->CreateParmFromText(ZOTParmDictionary::BooleanType, "q", "true")})
      candidates.Append(ZOTBaseUnknown_var(p));
    ZOTListValZOTBaseUnknown_var* in = &candidates;
    ZOTListValZOTBaseUnknown_var* out = &used;
    ZOTIType_var expected;
    expected = ZOTIJubType_var(TypeOf(info.kind));
    ZOTIJubExpression_var formula;
    Outcome o;
    if (ZOTJubLightFormulaFactory::CreateFormula(in, expected, ZOTUnicodeString(info.example), formula, out) != S_OK ||
        !formula) {
      o.raised = "not made";
      return o;
    }
    ZOTIJubFunction_var function;
    function = ZOTBaseUnknown_var(formula);
    ZOTIJubParm_var result = f->CreateParm(TypeOf(info.kind), "out");
    try {
      ZOTJubEvalContextSimple context;
      function->Run(&used, result, &context);
    } catch (const ZOTErrorException& e) {
      o.raised = ZOTPlanFuzz::ErrorText(e.Error());
    }
    o.values.push_back(ZOTPlanFuzz::ValueText(result));
    return o;
  }

  fs::path folder_;
};

TEST_F(PlanConstructs, EveryExampleCompilesAndGivesWhatTheWalkGives) {
  for (const ConstructInfo& info : kConstructs) {
    SCOPED_TRACE(info.name);
    const std::string body = ProgramBody(info);
    const Outcome walked = RunProgram(body, false);
    ZOTJubPlan::ResetStats();
    const Outcome planned = RunProgram(body, true);
    const ZOTJubPlan::Stats stats = ZOTJubPlan::Counters();
    EXPECT_EQ(walked.raised, "");
    EXPECT_EQ(planned, walked);
    EXPECT_EQ(stats.refused, 0) << body;
    EXPECT_GE(stats.compiled, 1);
    EXPECT_EQ(stats.runs, 1) << body;
    EXPECT_EQ(stats.bails, 0);
    if (!(info.places & ZOTJubPlan::Body)) continue;
    // The same as a formula's whole body.
    const Outcome formulaWalked = RunFormula(info, false);
    ZOTJubPlan::ResetStats();
    EXPECT_EQ(RunFormula(info, true), formulaWalked);
    EXPECT_EQ(formulaWalked.raised, "");
    EXPECT_EQ(ZOTJubPlan::Counters().runs, 1) << info.example;
  }
}

// The program makers (with and without the library) and the formula makers of every kind, from
// seeds, between them write each construct in each of its places.
TEST(PlanConstructMakers, WriteEveryConstructInEveryPlace) {
  unsigned written[ZOTJubPlan::kConstructCount] = {};
  auto note = [&](const ZOTPlanFuzz::PlanProgramMaker& maker) {
    for (const ConstructInfo& info : kConstructs) written[static_cast<std::size_t>(info.id)] |= maker.Written(info.id);
  };
  for (unsigned seed = 1; seed <= 1000; ++seed) {
    ZOTPlanFuzz::SeededChoices choices(seed);
    ZOTPlanFuzz::PlanProgramMaker maker(choices, seed % 2 == 0);
    (void)maker.Program();
    for (char kind : {'I', 'R', 'B', 'S'}) (void)maker.Formula(kind);
    note(maker);
  }
  for (const ConstructInfo& info : kConstructs) {
    SCOPED_TRACE(info.name);
    EXPECT_EQ(written[static_cast<std::size_t>(info.id)], info.places);
  }
}

}  // namespace
