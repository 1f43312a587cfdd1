// The look-up candidates of operators and calls, which parses share: later parses, parses over a
// rebuilt type dictionary and failing look-ups see the same resolutions as a first parse does.
#include "ParseContextTestSupport.h"

namespace {

class LookupCandidates : public ParseContextTest {
protected:
  // The shape "a1,a2->rc" of the signature chosen for the body of a formula text; "" on failure.
  std::string ParsedShape(const std::string& text) {
    BodyContext context(terms_, majordome_);
    ZOTIJubTerm_var term;
    if (context.ParseEdit(ZOTUnicodeString("#ExpEd"), ZOTUnicodeString(text), term) == ZOTJub::False || !term)
      return "";
    std::string shape;
    for (const ZOTBaseUnknown_var& item : *term->Signature()->Prototype()) {
      if (!shape.empty()) shape += ",";
      shape += ZOTIJubArg_var(item)->Type()->Name().ConvertToUTF8();
    }
    return shape + "->" + term->Signature()->ReturnedArg()->Type()->Name().ConvertToUTF8();
  }
  void RegisterAndDeclare() {
    Operator("+", ZOTParmDictionary::RealType, ZOTParmDictionary::RealType, ZOTParmDictionary::RealType);
    Operator("+", ZOTParmDictionary::StringType, ZOTParmDictionary::StringType, ZOTParmDictionary::StringType);
    ZOTIJubSignature_var twice = factory_->CreateFunction(ZOTUnicodeString("twice"), ZOTParmDictionary::RealType,
                                                          NoEvaluation, ZOTJubStandardCheckMagnitude,
                                                          ZOTIJubSignature::FunctionMode);
    twice->AddArgument(factory_->CreateArg(ZOTUnicodeString("v"), ZOTParmDictionary::RealType, ZOTIJubArg::In));
    majordome_.Declare("x", ZOTParmDictionary::RealType);
    majordome_.Declare("s", ZOTParmDictionary::StringType);
    majordome_.Declare("p", ZOTIJubType_var(ZOTParmDictionary::FeatureType));
  }
};

TEST_F(LookupCandidates, LaterParsesAndARebuiltTypeDictionaryResolveAsTheFirstParse) {
  const struct {
    const char* text;
    const char* shape;
  } cases[] = {{"x + x", "Real,Real->Real"}, {"s + s", "String,String->String"}, {"twice(x)", "Real->Real"},
               {"p + x", ""}, {"twice(p)", ""}, {"x + x", "Real,Real->Real"}};
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 2) {
      // Every type, operator and function made again: none of the first round's may serve.
      TearDown();
      SetUp();
    }
    RegisterAndDeclare();
    for (const auto& c : cases) {
      SCOPED_TRACE(c.text);
      EXPECT_EQ(ParsedShape(c.text), c.shape);
    }
    // A failed look-up names the operand types of its own parse.
    EXPECT_EQ(ParsedShape("p + x"), "");
    EXPECT_EQ(LastErrorParams(), (std::vector<std::string>{"+", "Feature", "Real"}));
  }
}

}  // namespace
