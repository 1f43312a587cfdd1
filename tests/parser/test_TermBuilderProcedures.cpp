// The procedures the term builders make around an edit-form body: the body is given at once, so
// the procedure has no "ToReturn" variable and its evaluator binds exactly the signature's
// arguments and writes the body's value into the caller's result.
#include "EngineParseTestSupport.h"

#include "ZOTIJubParmFactory.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubMajordome.h"
#include "ZOTJubMajordomeParm2.h"
#include "ZOTJubMethodFactory.h"
#include "ZOTJubProc.h"
#include "ZOTJubTermFactory.h"
#include "ZOTParmDictionary.h"

#include <memory>

namespace {

// Deduces a signature without arguments returning the expected type, as a light formula over
// no host parameter would.
class NoArgumentMajordome : public ZOTJubMajordome {
public:
  ZOTIJubSignature_var DeduceSignature(const ZOTIJubTerm_var&, const ZOTIJubType_var& type) override {
    ZOTIJubSignature_var sig = ZOTJubMethodFactory::Instance().CreateExpressionSignature("");
    sig->SetReturnedArg(ZOTJubExprFactory::Current().CreateArg(type, "rc", ZOTIJubArg::Out));
    return sig;
  }
  ZOTUnicodeString TextRenamed() override { return ZOTUnicodeString(); }
};

class TermBuilderProcedures : public EngineParseTest {};

TEST_F(TermBuilderProcedures, EditFormProceduresReturnTheBodyValueWithoutToReturn) {
  struct Case {
    const char* label;
    bool formula;   // ParseFormula (a value) or ParseRule (a program)
    const char* body;
  } cases[] = {{"Formula", true, "2.5 * 2 + 2"}, {"Program", false, "let i = 0\ni = i + 1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    NoArgumentMajordome majordome;
    ZOTIJubTerm_var term;
    ZOTJubTermFactory& factory = ZOTJubTermFactory::myFactory();
    std::unique_ptr<ZOTJubParseError> error(
        c.formula ? factory.ParseFormula(majordome, ZOTIJubType_var(ZOTParmDictionary::RealType), c.body, term)
                  : factory.ParseRule(majordome, c.body, term));
    ASSERT_FALSE(error) << error->GetMessage().ConvertToUTF8();
    ASSERT_TRUE(term);
    auto* procedure = dynamic_cast<ZOTJubProc*>(term->GetImpl(1));
    ASSERT_TRUE(procedure);
    EXPECT_FALSE(procedure->HasToReturn());

    // The evaluator takes the (empty) argument list as it is: one entry more would be refused.
    ZOTIJubParm_var result = ZOTParmDictionary::GetVolatileFactory()->CreateParm(ZOTParmDictionary::RealType, "r");
    ZOTListValZOTBaseUnknown_var arguments;
    ZOTJubEvalContextSimple context;
    term->Signature()->Run(&arguments, result, &context);
    EXPECT_EQ(arguments.Size(), 0);
    EXPECT_TRUE(ZOTGoxErrorManager::Instance()->LastErrors().empty());
    if (c.formula) {
      ASSERT_TRUE(result->Value());
      EXPECT_DOUBLE_EQ(result->Value()->AsReal(), 7.0);
    }
  }
}

// The same over host parameters, which become the signature's arguments: the evaluator binds
// the caller's arguments, no more, whether the procedure returns a value or not.
TEST_F(TermBuilderProcedures, EditFormProceduresOverArgumentsBindTheCallersArgumentsOnly) {
  ZOTIJubParm_var p1 = ZOTJubGlobalFunctions::GetVolatileFactory()->CreateParm(ZOTParmDictionary::RealType, "p1");
  p1->SetUserAccess(3);
  p1->Valuate(1.5);
  ZOTListValZOTBaseUnknown_var candidates;
  candidates.Append(ZOTBaseUnknown_var(p1));
  struct Case {
    const char* label;
    bool formula;
    const char* body;
  } cases[] = {{"Formula", true, "p1 * 2 + 1"}, {"Program", false, "let i = 0\ni = p1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ZOTJubMajordomeParm2 majordome(&candidates, ZOTJub::True, nullptr, nullptr);
    ZOTIJubTerm_var term;
    ZOTJubTermFactory& factory = ZOTJubTermFactory::myFactory();
    std::unique_ptr<ZOTJubParseError> error(
        c.formula ? factory.ParseFormula(majordome, ZOTIJubType_var(ZOTParmDictionary::RealType), c.body, term)
                  : factory.ParseRule(majordome, c.body, term));
    ASSERT_FALSE(error) << error->GetMessage().ConvertToUTF8();
    ASSERT_TRUE(term);
    ASSERT_EQ(term->Signature()->PrototypeSize(), 1);
    ZOTIJubParm_var result = ZOTParmDictionary::GetVolatileFactory()->CreateParm(ZOTParmDictionary::RealType, "r");
    ZOTListValZOTBaseUnknown_var arguments;
    arguments.Append(ZOTBaseUnknown_var(p1));
    ZOTJubEvalContextSimple context;
    EXPECT_NO_THROW(term->Signature()->Run(&arguments, result, &context));
    EXPECT_EQ(arguments.Size(), 1);
    EXPECT_TRUE(ZOTGoxErrorManager::Instance()->LastErrors().empty());
    if (c.formula) {
      ASSERT_TRUE(result->Value());
      EXPECT_DOUBLE_EQ(result->Value()->AsReal(), 4.0);
    }
  }
}

}  // namespace
