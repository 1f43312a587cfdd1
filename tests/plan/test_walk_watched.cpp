// The tree walk with and without something watching it: while an evaluation trace or the
// recording of execution steps watches, the walk takes none of its shortcuts (the unwatched calls
// of the operator evaluator and of blocks; blocks show in no trace, so only the steps make them
// take the full way), so that running the fuzz target's programs each way, the compiled plan off,
// shows that the shortcuts leave exactly what the full bookkeeping leaves: the arguments' values,
// the error raised, the context's line.
#include "MethodDictionaryTestSupport.h"
#include "PlanCheck.h"
#include "PlanProgramMaker.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTIJubExpression.h"
#include "ZOTIJubFunction.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExecutionManager.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubPlan.h"
#include "ZOTJubStream.h"
#include "ZOTWibDebugServices.h"
#include "ZOTWibFolderFunctionsProvider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ZOTPlanFuzz::ArgumentValue;

struct Outcome {
  std::vector<std::string> values;
  std::string raised;
  // Of an evaluation error raised: the function it names as emitting it and its call stack.
  std::string emitting;
  std::string stack;
  int line = 0;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  for (const std::string& v : o.values) out << " [" << v << "]";
  return out << " raised [" << o.raised << "] from [" << o.emitting << "] stack [" << o.stack << "] line " << o.line;
}

// An error raised out of the run, or recorded by the error manager while it ran.
void NoteRaised(const ZOTError* error, Outcome& o) {
  o.raised += ZOTPlanFuzz::ErrorText(error) + ";";
  const auto* evaluation = dynamic_cast<const ZOTGoxEvaluationError*>(error);
  if (!evaluation) return;
  o.emitting += evaluation->GetEmittingFunction().ConvertToUTF8() + ";";
  for (const ZOTUnicodeString& name : evaluation->GetStackNames()) o.stack += name.ConvertToUTF8() + ";";
}

class WalkWatched : public ::testing::Test {
protected:
  void SetUp() override {
    UseFreshEngineWithBuiltins();
    ZOTJubPlan::SetEnabled(false);
    folder_ = fs::path(::testing::TempDir()) / ("zotkl_walk_watched_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    ZOTWibFolderLibraries::Uninstall();
    ZOTJubExprFactory::Current().ResetForTests();
    std::error_code ec;
    fs::remove_all(folder_, ec);
    ZOTJubPlan::ResetEnabled();
    ZOTGoxErrorManager::ResetForTests();
    ZOTJubMethodDictionary::DeleteStaticMethodDictionary();
  }

  enum class Watch { Nothing, Trace, Steps };

  // The program over the argument sets in a row, over a fresh installation of its library;
  // watched under an evaluation trace (written nowhere) or with its execution steps recorded.
  std::vector<Outcome> Run(const std::string& body, const std::vector<std::vector<ArgumentValue>>& sets, Watch watch) {
    std::ofstream(folder_ / (std::string(ZOTPlanFuzz::kLibraryName) + ".zlib"), std::ios::binary | std::ios::trunc)
        << ZOTPlanFuzz::LibraryText(body);
    ZOTWibFolderLibraries::Install(folder_);
    ZOTJubOstrStream trace;
    ZOTJubStream* previous = ZOTJubOStream::out.Redirect(&trace);
    ZOTJubExprFactory::Current().EvaluationTrace(watch == Watch::Trace ? 1 : 0);
    if (watch == Watch::Steps) {
      ZOTJubExecutionManagerInternal::SetLevelOfdetails(2);
      ZOTWibDebugServices::SetRelationsRecorded(1);
    }
    std::vector<Outcome> outcomes;
    ZOTIJubExpression_var program = ZOTJubExpressionVolatileFactory::Get()->CreateProgram(
        "P", "", ZOTUnicodeString(ZOTPlanFuzz::kProgramParameters), ZOTUnicodeString(body));
    ZOTIJubFunction_var function;
    function = ZOTBaseUnknown_var(program);
    if (program && program->CanBeEvaluated() && function) {
      for (const std::vector<ArgumentValue>& set : sets) {
        Outcome o;
        std::vector<ZOTIJubParm_var> arguments;
        ZOTListValZOTBaseUnknown_var list;
        for (std::size_t i = 0; i < set.size(); ++i) {
          arguments.push_back(ZOTPlanFuzz::MakeArgument(set[i], static_cast<int>(i) + 1));
          list.Append(ZOTBaseUnknown_var(arguments.back()));
        }
        ZOTJubEvalContextSimple context;
        const std::size_t mark = ZOTGoxErrorManager::Instance()->LastErrorsMark();
        try {
          function->Run(&list, nullptr, &context);
        } catch (const ZOTErrorException& e) {
          NoteRaised(e.Error(), o);
        }
        for (const ZOTWIBError_var& error : ZOTGoxErrorManager::Instance()->LastErrorsSince(mark))
          NoteRaised(error.get(), o);
        for (const ZOTIJubParm_var& p : arguments) o.values.push_back(ZOTPlanFuzz::ValueText(p));
        o.line = context.GetLineno();
        outcomes.push_back(o);
      }
    }
    ZOTJubExprFactory::Current().EvaluationTrace(0);
    if (watch == Watch::Steps) {
      ZOTWibDebugServices::SetRelationsRecorded(0);
      ZOTJubExecutionManagerInternal::Flush();
    }
    ZOTJubOStream::out.Redirect(previous);
    ZOTWibFolderLibraries::Uninstall();
    return outcomes;
  }

  fs::path folder_;
};

TEST_F(WalkWatched, TheWalkGivesTheSameWhetherWatchedOrNot) {
  int compared = 0;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    ZOTPlanFuzz::SeededChoices choices(seed);
    ZOTPlanFuzz::PlanProgramMaker maker(choices, seed % 3 != 0);
    const std::string body = maker.Program();
    const std::vector<std::vector<ArgumentValue>> sets = {maker.Arguments(), maker.Arguments()};
    SCOPED_TRACE(body);
    const std::vector<Outcome> unwatched = Run(body, sets, Watch::Nothing);
    EXPECT_EQ(unwatched, Run(body, sets, Watch::Trace));
    EXPECT_EQ(unwatched, Run(body, sets, Watch::Steps));
    if (!unwatched.empty()) ++compared;
    if (HasFailure()) return;
  }
  EXPECT_GE(compared, 15);
}

// Operators whose operands are other operators' calls, which the unwatched walk computes
// without their frames on the call stack: the values, and the errors raised in an operand (with
// the function they name and the stack), are those of the full bookkeeping.
TEST_F(WalkWatched, OperatorsOverCallsGiveTheSameWatchedOrNot) {
  const char* const bodies[] = {
      "n = k + 1\nm = n * 2 - k",
      "s = (r + r) * (r - 1.0)\nb = s > r",
      "s = r + 1.0 / (k - k)",
      "v = (v + 2.0) / (r - r) + 1.0",
      "s = s + 1.0\nn = n + k",
      "u = t + \"x\" + t\nb = u == t + \"x\" + t",
      // Integer and Real operations over two numbers, read in place when nothing watches: the
      // wrap of Integers, the snapping of Real sums, an Integer against a Real, an unset operand.
      "m = k * 1000000000\nn = m * k + 7\nb = n < m",
      "s = r - 2.5 + 0.000000001\nb = s <= 0.0\nv = s * r - k",
      "b = r > k\nv = v * r - k\nb = v >= r\nm = m - k * m",
      "s = n + r\nb = n < k\nm = s * 2.0 - n",
      "let i = 0\nfor i = 1 while i <= 3 {\nv = v + 1.0 / (i - 2)\n}",
      "let i = 0\nfor i = 1 while i * 1.0 / (i - 3) < 5.0 {\nm = m + i\n}",
      // Loops whose conditions compare formal variables, which a pass that nothing watches
      // computes in place: nested, left by break and continue, failing in the condition or the
      // body, assigning a value of another type, stepping their own counter.
      "let i = 0\nlet j = 0\nfor i = 1 while i <= k {\nfor j = i while j <= k {\nm = m + i * j\n}\n}",
      "let i = 0\nfor i = 1 while i <= 10 {\nif i == k {\nbreak\n}\nm = m + i\n}",
      "let i = 0\nfor i = 1 while i <= 6 {\nif i == k {\ncontinue\n}\nm = m + i\n}",
      "let i = 0\nlet d = 0.0\nfor i = 1 while i <= k {\nd = 1.0 / (i - 2)\nv = v + d\n}",
      "let i = 0\nlet z = 0\nfor i = 1 while i <= k {\nz = i / (i - 2)\nm = m + z\n}",
      "let i = 0\nlet x = 0.0\nfor i = 1 while i <= k * 1.0 / (i - 2) {\nm = m + i\n}",
      "let i = 0\nlet w = 0.0\nfor i = 1 while i <= k {\nw = r\nn = i\ns = w + n\nm = n\n}",
      "let i = 0\nfor i = 1 while i <= 9 {\ni = i + 2\nm = m + i\n}",
      "let i = 0\nfor i = 1 while t <> u + t {\nu = u + \"y\"\nif i >= k {\nbreak\n}\n}",
      "let i = 0\nfor i = k while v < r * 4.0 {\nv = v + r\n}",
      "let i = 0\nfor i = 1 while i <= n {\nm = m + i\n}",
      // Numbers assigned to Strings (their texts), Integers and Reals across, an unset value, a
      // variable to itself.
      "let i = 0\nfor i = 1 while i <= k {\nu = i\np = r\nn = s\ns = i\nv = v\nm = r * i\n}",
      // Bodies whose statements a pass that nothing watches runs with one test of what watches:
      // an empty body, a statement that is not an assignment between two that are, blocks nested
      // in the branches, an operand failing after statements computed in place.
      "let i = 0\nfor i = 1 while i <= k {\n}\nm = i",
      "let i = 0\nfor i = 1 while i <= k {\nm = m + i\nif i > 1 {\nv = v + r\n}\nn = n + i * 2\n}",
      "let i = 0\nfor i = 1 while i <= k {\nif i > 1 {\nm = m + i\n} else {\nv = v + r\n}\ns = s + 1.0\n}",
      "let i = 0\nfor i = 1 while i <= k {\nif i > 1 {\n}\nm = m + i\nv = v + 1.0 / (i - 2)\nn = m\n}",
  };
  std::vector<ArgumentValue> set;
  for (const char* kind = ZOTPlanFuzz::kProgramArgumentKinds; *kind; ++kind) {
    ArgumentValue v;
    v.kind = *kind;
    const bool input = ZOTPlanFuzz::kProgramArgumentIsInput[set.size()];
    v.set = input;
    v.integer = 3;
    v.real = 2.5;
    v.text = "ab";
    set.push_back(v);
  }
  int raised = 0;
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    const std::vector<Outcome> unwatched = Run(body, {set}, Watch::Nothing);
    ASSERT_EQ(unwatched.size(), 1u) << "the program parses";
    EXPECT_EQ(unwatched, Run(body, {set}, Watch::Trace));
    EXPECT_EQ(unwatched, Run(body, {set}, Watch::Steps));
    if (!unwatched[0].emitting.empty()) ++raised;
  }
  EXPECT_GE(raised, 3) << "the divisions by zero in operands raise";
}

}  // namespace
