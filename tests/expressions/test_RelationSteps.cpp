// The execution steps of an expression evaluated for a relation: the relation's input and
// output parameters as debug informations of the HTML trace, at entry and after the evaluation.
#include "ZOTGoxErrorManager.h"
#include "ZOTIJubEvalFunction.h"
#include "ZOTIJubFunction.h"
#include "ZOTJubContext.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExecutionManager.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubHTMLTrace.h"
#include "ZOTJubStream.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibDebugServices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TestRelation : public ZOTIJubNaming, public ZOTIJubRelation {
public:
  ZOTUnicodeString Name() const override { return "R"; }
  ZOTListValZOTBaseUnknown_var InputParameters() const override { return inputs; }
  ZOTListValZOTBaseUnknown_var OutputParameters() const override { return outputs; }
  ZOTIJubType_var RelationType() const override { return type; }
  ZOTListValZOTBaseUnknown_var inputs, outputs;
  ZOTIJubType_var type;
};

// A context whose evaluated source is the relation.
class RelationContext : public ZOTJubEvalContextSimple {
public:
  explicit RelationContext(const ZOTIJubNaming_var& source) : source_(source) {}
  ZOTIJubNaming_var Source() override { return source_; }
private:
  ZOTIJubNaming_var source_;
};

ZOTIJubParm_var Real(const char* name, double value) {
  ZOTIJubParm_var p = ZOTJubGlobalFunctions::GetVolatileFactory()->CreateParm(ZOTParmDictionary::RealType, name);
  if (value >= 0) p->Valuate(value);
  return p;
}

class RelationSteps : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTJubRegisterTypeLibraries();
    ZOTGoxErrorManager::ResetForTests();
    ZOTWibDebugServices::StartDebugSession();
    ZOTJubExecutionManagerInternal::SetLevelOfdetails(2);
    ZOTWibDebugServices::SetRelationsRecorded(1);
    relation_ = ZOTMakeNew<TestRelation>();
    relation_->inputs.Append(ZOTBaseUnknown_var(Real("a", 1)));
    relation_->inputs.Append(ZOTBaseUnknown_var(Real("b", 2)));
    relation_->outputs.Append(ZOTBaseUnknown_var(Real("r", -1)));
  }
  void TearDown() override {
    ZOTWibDebugServices::SetRelationsRecorded(0);
    ZOTWibDebugServices::EndDebugSession();
    // The trace's indentation and the engine's output margin, as the steps left them.
    ZOTWibDebugServices::SetMargin(-1);
    ZOTJubOStream::out.SetMargin(0);
  }

  // Runs the formula a + b on the relation's inputs into another parameter than the relation's
  // output (which keeps its value); the trace it leaves.
  std::string Run() {
    ZOTIJubExpression_var formula = ZOTJubExpressionVolatileFactory::Get()->CreateFunctionalExpression(
        "F", "", "(a : #In #Real, b : #In #Real) : #Real", "a + b");
    ZOTIJubFunction_var function = formula;
    EXPECT_TRUE(function);
    RelationContext context{ZOTIJubNaming_var(static_cast<ZOTIJubNaming*>(relation_.get()))};
    ZOTListValZOTBaseUnknown_var inputs = relation_->inputs;
    function->Run(&inputs, Real("s", -1), &context);
    return ZOTJubExecutionManagerInternal::Controller()->GetTrace().ConvertToUTF8();
  }

  ZOTVar<TestRelation> relation_;
};

// The body of the debug information titled title, the first after from.
std::string Body(const std::string& trace, const std::string& title, std::size_t& from) {
  const std::size_t at = trace.find(title, from);
  if (at == std::string::npos) return "<none>";
  const std::size_t open = trace.find("POSITION: relative'>\n", at);
  const std::size_t close = trace.find("</div>", open);
  from = close;
  return trace.substr(open + 21, close - open - 21);
}

TEST_F(RelationSteps, TheInputsAndOutputsOfTheRelationAtEntryAndTheResultAfter) {
  relation_->type = ZOTJubContext::RelationExpFctType;
  const std::string trace = Run();
  std::size_t from = 0;
  EXPECT_EQ(Body(trace, "Input parameters", from), "a = 1<BR>b = 2<BR>") << trace;
  EXPECT_EQ(Body(trace, "Output parameters", from), "r = NULL<BR>") << trace;
  // A formula shows its first output with the expression's result.
  EXPECT_EQ(Body(trace, "Output parameters", from), "r = 3<BR>") << trace;
}

TEST_F(RelationSteps, AnotherRelationShowsItsOutputsAsTheyAre) {
  relation_->outputs.Append(ZOTBaseUnknown_var(Real("", 7)));   // no name: not shown
  const std::string trace = Run();
  std::size_t from = 0;
  EXPECT_EQ(Body(trace, "Input parameters", from), "a = 1<BR>b = 2<BR>") << trace;
  EXPECT_EQ(Body(trace, "Output parameters", from), "r = NULL<BR>") << trace;
  // Its outputs with their own values.
  EXPECT_EQ(Body(trace, "Output parameters", from), "r = NULL<BR>") << trace;
}

TEST_F(RelationSteps, NothingOfTheRelationWhenRelationsAreNotRecorded) {
  ZOTWibDebugServices::SetRelationsRecorded(0);
  EXPECT_EQ(Run().find("Input parameters"), std::string::npos);
}

}  // namespace
