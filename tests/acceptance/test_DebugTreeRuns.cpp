// The example programs run while the debug tree records: a node per call of a user function,
// with its text, lines and inputs; failing calls ended with a failure and their error on the
// caller's node; the compiled plan standing aside while the walk is watched.
#include "../debugtree/DebugTreeRecording.h"

#include "ZOTKlBind.h"
#include "ZOTKlCommands.h"

#include "ZOTIJubExpression.h"
#include "ZOTIJubFunction.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubPlan.h"
#include "ZOTJubStream.h"
#include "ZOTWibFolderFunctionsProvider.h"
#include "ZOTWibRecordingDebugContext.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class DebugTreeRuns : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTKlInitEngine();
    ZOTWibFolderLibraries::Install(ZOTKL_EXAMPLES_DIR);
    previous_ = ZOTJubOStream::out.Redirect(&output_);
  }
  void TearDown() override {
    ZOTWibDebugTreeServices::DestroyDebugContext();
    ZOTWibRecordingDebugContext::Unregister();
    ZOTJubOStream::out.Redirect(previous_);
    ZOTWibFolderLibraries::Uninstall();
  }
  // Runs the example program file with the --param texts given, in context.
  static void Run(const char* file, const std::vector<std::string>& texts, ZOTJubEvalContextSimple& context) {
    ZOTIJubExpression_var program;
    const std::string path = std::string(ZOTKL_EXAMPLES_DIR) + "/" + file;
    ASSERT_EQ(ZOTJubExpressionVolatileFactory::Get()->CreateProgramFromFile(ZOTUnicodeString(path), program), S_OK);
    std::vector<ZOTKlParam> params;
    std::string error;
    for (const std::string& text : texts) {
      ZOTKlParam p;
      ASSERT_TRUE(ZOTKlDecodeParam(text, p, error)) << error;
      params.push_back(p);
    }
    std::vector<ZOTIJubArg_var> args;
    std::vector<ZOTIJubParm_var> parms;
    ASSERT_TRUE(ZOTKlBindSignature(program->Signature(), params, args, parms, error)) << error;
    ZOTListValZOTBaseUnknown_var list;
    for (const ZOTIJubParm_var& p : parms) list.Append(ZOTBaseUnknown_var(p));
    ZOTIJubFunction_var function;
    function = ZOTBaseUnknown_var(program);
    ASSERT_TRUE(function);
    try {
      function->Run(&list, nullptr, &context);
    } catch (const ZOTErrorException&) {
      // the run's failure is the tree's concern here
    }
  }
  // The recording live debugger, as a client of a peer.
  static ZOTWibRecordingDebugContext* Live() {
    ZOTWibRecordingDebugContext::Register();
    ZOTIWibDebugContext_var context;
    EXPECT_EQ(ZOTWibDebugTreeServices::CreateDebugContextClient(context, "peer"), S_OK);
    return ZOTWibRecordingDebugContext::From(context);
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  ZOTJubOstrStream output_;
  ZOTJubStream* previous_ = nullptr;
};

TEST_F(DebugTreeRuns, EveryCallOfARecursiveFunctionHasItsNode) {
  ZOTJubEvalContextSimple context;
  DebugTreeRecording tree({&context});
  Run("fib.zkl", {"n=3"}, context);
  EXPECT_TRUE(tree.Valid()) << output_.bytes();
  EXPECT_TRUE(tree.Closed());
  const std::string text = tree.Text({"BODY", "LineNumber"});
  // Fib(3) calls Fib(2) and Fib(1), Fib(2) calls Fib(1) and Fib(0): five calls of the library
  // function. Each call has the node of the call to the library, the call term's node below it
  // with its text and line, and the evaluator's node of the call below that.
  EXPECT_EQ(Count(text, "Fib BODY=Fib("), 5) << text;
  EXPECT_EQ(Count(text, "Fib BODY=Fib(n - 1) LineNumber=4"), 2) << text;
  EXPECT_EQ(Count(text, "Fib BODY=Fib(n - 2) LineNumber=4"), 2) << text;
  EXPECT_EQ(Count(text, " this::Fib LineNumber=4\n"), 4) << text;
  // The first call from the program, with the input it was given.
  EXPECT_NE(text.find("  Recursion::Fib LineNumber=9\n    Fib BODY=Fib(n) LineNumber=9 <n>\n"), std::string::npos)
      << text;
  EXPECT_EQ(Count(text, " !"), 0) << text;
}

TEST_F(DebugTreeRuns, ThePlanRunsOnlyWhileNothingRecords) {
  ZOTJubPlan::SetEnabled(true);
  for (const bool recorded : {true, false}) {
    SCOPED_TRACE(recorded);
    ZOTJubPlan::ResetStats();
    ZOTJubEvalContextSimple context;
    {
      std::optional<DebugTreeRecording> tree;
      if (recorded) tree.emplace(std::initializer_list<const ZOTJubEvalContext*>{&context});
      Run("fib.zkl", {"n=3"}, context);
      Run("fib.zkl", {"n=3"}, context);   // the steady entry too
    }
    if (recorded) {
      EXPECT_EQ(ZOTJubPlan::Counters().runs, 0);
    } else {
      EXPECT_GT(ZOTJubPlan::Counters().runs, 0);
    }
  }
  ZOTJubPlan::ResetEnabled();
}

TEST_F(DebugTreeRuns, AFailingCallEndsWithAFailureAndItsCallerKeepsTheError) {
  ZOTJubEvalContextSimple context;
  DebugTreeRecording tree({&context});
  Run("divide_error.zkl", {}, context);
  EXPECT_TRUE(tree.Valid()) << output_.bytes();
  EXPECT_TRUE(tree.Closed());
  // The division fails: its evaluator's node holds the error, the call term above it and the
  // assignment that called it end with a failure too; the run goes on to the end.
  EXPECT_EQ(tree.Text(),
            "= <total>\n  =\n"
            "= <people>\n  =\n"
            "= ! <each>\n"
            "  / ! <total> <people>\n"
            "    / ! \"Error during the evaluation: Line 5: Evaluation error\nDivision by zero\"\n"
            "  =\n");
}

TEST_F(DebugTreeRuns, AConnectedDebuggerKeepsOnlyWhatRuns) {
  ZOTJubEvalContextSimple context;
  DebugTreeRecording tree({&context});
  ZOTWibDebugTreeServices::AllowDebugging(1);
  Live()->SetConnected(true);
  Run("fib.zkl", {"n=3"}, context);
  ZOTWibDebugTreeServices::AllowDebugging(0);
  EXPECT_TRUE(tree.Valid());
  EXPECT_TRUE(tree.Closed());
  EXPECT_EQ(tree.Text(), "") << "every node ended was taken out";
}

TEST_F(DebugTreeRuns, AStopRequestEndsTheRunAsExitDoes) {
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop);
    ZOTJubEvalContextSimple context;
    DebugTreeRecording tree({&context});
    Live()->SetStopRequested(stop);
    ZOTIJubExpression_var program;
    const std::string path = std::string(ZOTKL_EXAMPLES_DIR) + "/loop.zkl";
    ASSERT_EQ(ZOTJubExpressionVolatileFactory::Get()->CreateProgramFromFile(ZOTUnicodeString(path), program), S_OK);
    std::vector<ZOTIJubArg_var> args;
    std::vector<ZOTIJubParm_var> parms;
    std::string error;
    ASSERT_TRUE(ZOTKlBindSignature(program->Signature(), {}, args, parms, error)) << error;
    ZOTListValZOTBaseUnknown_var list;
    for (const ZOTIJubParm_var& p : parms) list.Append(ZOTBaseUnknown_var(p));
    ZOTIJubFunction_var function;
    function = ZOTBaseUnknown_var(program);
    function->Run(&list, nullptr, &context);
    // sum is set to 0 by the third statement; the first call stops the run before it.
    EXPECT_EQ(parms[0]->IsSet() == ZOTJub::True, !stop);
    EXPECT_TRUE(tree.Closed());
    EXPECT_TRUE(tree.Valid());
    ZOTWibDebugTreeServices::DestroyDebugContext();
  }
}

}  // namespace
