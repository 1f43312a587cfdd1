// The term factory's edit forms refusing what parsed: a check whose body is no predicate answers
// its own parse error (no exception reaches the caller), as does a body whose signature cannot be
// deduced, and a light formula of the wrong type is thrown through the error manager without
// leaking what it made.
// The bodies are inputs found by fuzzing the text entry points.
#include "ParseContextTestSupport.h"

#include "ZOTError.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubMajordomeParm2.h"
#include "ZOTJubParseErrors.h"
#include "ZOTMsgCatalog.h"

#include <memory>
#include <string>

namespace {

using Text = ZOTUnicodeString;

class TermFactoryRefusals : public ParseContextTest {
protected:
  static std::size_t Reported() { return ZOTGoxErrorManager::Instance()->LastErrors().size(); }
};

// The check form's grammar accepts any operand; one that is no predicate cannot make the
// constraint, and the form answers "ExprIsNotACheck", also handed to the error manager.
TEST_F(TermFactoryRefusals, ACheckOverNoPredicateIsAParseError) {
  const std::string expected = ZOTGetNlsString(ZOTWibParseErrorsCatalog, "ExprIsNotACheck").ConvertToUTF8();
  for (const char* body : {"\" 1x=s\" + \"t\"", "1 + 2"}) {
    SCOPED_TRACE(body);
    ZOTGoxErrorManager::ResetForTests();
    ZOTJubMajordomeParm2 majordome(nullptr, ZOTJub::False, nullptr, nullptr);
    ZOTIJubTerm_var term;
    std::unique_ptr<ZOTJubParseError> error;
    ASSERT_NO_THROW(error.reset(terms_.ParseCheck(majordome, Text(body), term)));
    ASSERT_TRUE(error);
    EXPECT_FALSE(term);
    EXPECT_EQ(error->GetMessage().ConvertToUTF8(), expected);
    EXPECT_EQ(error->GetLine(), 0);
    EXPECT_EQ(Reported(), 1u);
  }
  // A predicate still makes the check.
  ZOTJubMajordomeParm2 majordome(nullptr, ZOTJub::False, nullptr, nullptr);
  ZOTIJubTerm_var term;
  std::unique_ptr<ZOTJubParseError> error(terms_.ParseCheck(majordome, Text("1 < 2"), term));
  EXPECT_FALSE(error) << error->GetMessage().ConvertToUTF8();
  EXPECT_TRUE(term);
}

// A set of equations whose later equation is a bare host parameter: the block holds more
// statements than its one declared argument, and the mode of the parameter cannot be read.
TEST_F(TermFactoryRefusals, ABodyWhoseSignatureCannotBeDeducedIsAParseError) {
  ZOTJubRegisterTypeLibraries();
  ZOTIJubParm_var parameter = ZOTJubGlobalFunctions::GetVolatileFactory()->CreateParm(ZOTParmDictionary::RealType, "p");
  parameter->SetUserAccess(3);
  ZOTListValZOTBaseUnknown_var candidates;
  candidates.Append(ZOTBaseUnknown_var(parameter));
  for (const char* body : {"3;a1", "3;3;a1"}) {
    SCOPED_TRACE(body);
    ZOTJubMajordomeParm2 majordome(&candidates, ZOTJub::False, nullptr, nullptr);
    ZOTJUBExpressionParseContext context(terms_, majordome);
    ZOTIJubTerm_var term;
    std::unique_ptr<ZOTJubParseError> error;
    ASSERT_NO_THROW(error.reset(terms_.ParseSetOfEquations(majordome, Text(body), &context, term)));
    ASSERT_TRUE(error);
    EXPECT_FALSE(term);
    EXPECT_FALSE(error->GetMessage().IsEmpty());
  }
}

// A light formula that is one host parameter or one constant: the body lists no variables of
// its own, and the Majordome takes the lone parameter as the only argument, read.
TEST_F(TermFactoryRefusals, ALightFormulaOfOneNameOrConstantGetsItsSignature) {
  ZOTJubRegisterTypeLibraries();
  ZOTIJubParm_var parameter = ZOTJubGlobalFunctions::GetVolatileFactory()->CreateParm(ZOTParmDictionary::RealType, "p");
  parameter->SetUserAccess(3);
  ZOTListValZOTBaseUnknown_var candidates;
  candidates.Append(ZOTBaseUnknown_var(parameter));
  struct Case {
    const char* body;
    const ZOTJubTypeConstant* expected;
    int arguments;
  } cases[] = {{"a1", &ZOTParmDictionary::RealType, 1},
               {"1.5", &ZOTParmDictionary::RealType, 0},
               {"1", &ZOTParmDictionary::IntegerType, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ZOTJubMajordomeParm2 majordome(&candidates, ZOTJub::False, nullptr, nullptr);
    ZOTIJubTerm_var term;
    std::unique_ptr<ZOTJubParseError> error;
    ASSERT_NO_THROW(error.reset(terms_.ParseFormula(majordome, *c.expected, Text(c.body), term)));
    ASSERT_FALSE(error) << error->GetMessage().ConvertToUTF8();
    ASSERT_TRUE(term);
    ZOTIJubSignature_var signature = term->Signature();
    ASSERT_TRUE(signature);
    ASSERT_EQ(signature->PrototypeSize(), c.arguments);
    if (c.arguments) {
      ZOTIJubArg_var argument((*signature->Prototype())[1]);
      EXPECT_EQ(argument->GetMode(), ZOTIJubArg::In);
    }
  }
}

// Without an error scope the refusal unwinds to the caller; the sanitized build's leak check
// sees whether the refusal and its copy were freed on the way.
TEST_F(TermFactoryRefusals, ALightFormulaOfTheWrongTypeIsThrownOrKept) {
  for (const char* body : {"\"s\"", "9"}) {
    SCOPED_TRACE(body);
    {
      ZOTJubMajordomeParm2 majordome(nullptr, ZOTJub::False, nullptr, nullptr);
      ZOTIJubTerm_var term;
      EXPECT_THROW(delete terms_.ParseFormula(majordome, ZOTParmDictionary::BooleanType, Text(body), term),
                   ZOTErrorException);
      EXPECT_FALSE(term);
    }
    ZOTGoxErrorManager::ResetForTests();
    ZOTGoxErrorScope scope(ZOTGoxErrorManager::CloseForward);
    ZOTJubMajordomeParm2 majordome(nullptr, ZOTJub::False, nullptr, nullptr);
    ZOTIJubTerm_var term;
    std::unique_ptr<ZOTJubParseError> error;
    ASSERT_NO_THROW(error.reset(terms_.ParseFormula(majordome, ZOTParmDictionary::BooleanType, Text(body), term)));
    ASSERT_TRUE(error);
    EXPECT_FALSE(term);
    EXPECT_EQ(error->GetLine(), 0);
    EXPECT_FALSE(error->GetMessage().IsEmpty());
  }
}

}  // namespace
