// Attribute accesses in texts: an object of a host type that describes its attributes, reached
// through a declared variable (the type is known) or through a light formula's host parameter
// (the Majordome settles the type from the object), read and written, and the refusals.
#include "EngineParseTestSupport.h"
#include "ParseContextTextsSupport.h"

#include "ZOTIJubFunction.h"
#include "ZOTJubArg.h"
#include "ZOTJubDescribedType.h"
#include "ZOTJubHostInstance.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubLightFormulaFactory.h"
#include "ZOTJubMajordomeParm2.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Text = ZOTUnicodeString;

// The host's types: a box with a width and a label, a crate (a kind of box) with a count.
struct HostTypes {
  HostTypes() {
    box = ZOTJubDescribedType::Declare("AttrBox", nullptr,
                                       {{ZOTParmDictionary::LengthType, "Width", "Largeur"},
                                        {ZOTParmDictionary::StringType, "Label", "Etiquette"}});
    crate = ZOTJubDescribedType::Declare("AttrCrate", box, {{ZOTParmDictionary::IntegerType, "Count", "Nombre"}});
  }
  ZOTIJubType_var box, crate;
};

// ---- a declared variable of a described type ----------------------------------------------------

class DeclaredOwner : public TextsTest {
protected:
  void SetUp() override {
    TextsTest::SetUp();
    types_ = std::make_unique<HostTypes>();
  }
  void TearDown() override {
    ZOTJubTermFactory::ParseOption_ = 0;
    types_.reset();
    TextsTest::TearDown();
  }
  std::unique_ptr<HostTypes> types_;
};

TEST_F(DeclaredOwner, AnAttributeOfTheVariablesTypeParsesToAnAttributeTerm) {
  ZOTIJubFvar_var b = Declare("b", types_->box);
  ZOTIJubFvar_var c = Declare("c", types_->crate);
  struct Case {
    const char* text;
    std::uint32_t options;
    const char* type;   // the attribute's
    ZOTIJubFvar_var owner;
  } cases[] = {
      {"b.Width", 0, "Length", b},
      {"b->Label", 0, "String", b},
      {"c.Width", 0, "Length", c},   // inherited from the box
      {"c.Count", 0, "Integer", c},
      {"c.Largeur", ZOTJubTermFactory::ZOTJubParseOptionAttributesNLS, "Length", c},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ZOTJubTermFactory::ParseOption_ = c.options;
    ASSERT_TRUE(Edit("#ExpEd", c.text)) << errorClass_;
    EXPECT_EQ(TypeName(term_), c.type);
    ASSERT_EQ(SubCount(term_), 1);
    EXPECT_TRUE(Same(Sub(term_, 1), c.owner));
    ZOTIJubSignature_var s = term_->Signature();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Notation(), ZOTIJubSignature::AttributeMode);
  }
  // The name given in the user's language becomes the attribute's own name.
  EXPECT_EQ(SignatureName(term_), "Width");
}

TEST_F(DeclaredOwner, AnAttributeNoTypeDescribesIsANonExistingAttribute) {
  Declare("b", types_->box);
  Declare("r", ZOTParmDictionary::RealType);
  struct Case {
    const char* text;
    std::uint32_t options;
    const char* attribute;
  } cases[] = {
      {"b.Count", 0, "Count"},   // the subtype's, not the box's
      {"b.Height", 0, "Height"},
      {"b.Largeur", 0, "Largeur"},   // a display name outside the user's language option
      {"b.Width", ZOTJubTermFactory::ZOTJubParseOptionAttributesNLS, "Width"},
      {"r.Width", 0, "Width"},   // a type that describes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ZOTJubTermFactory::ParseOption_ = c.options;
    EXPECT_FALSE(Edit("#ExpEd", c.text));
    EXPECT_FALSE(term_);
    EXPECT_EQ(errorClass_, "ZOTJubNonExistingAttribute");
    EXPECT_EQ(LastErrorParams(), std::vector<std::string>{c.attribute});
  }
}

// ---- a light formula's host parameter ------------------------------------------------------------

class HostObjectFormula : public EngineParseTest {
protected:
  void SetUp() override {
    EngineParseTest::SetUp();
    types_ = std::make_unique<HostTypes>();
    crate_ = ZOTMakeNew<ZOTJubHostInstance>("Crate.1", ZOTIType_var(types_->crate));
    crate_->Attribute("Width")->Valuate(0.125);
    crate_->Attribute("Count")->Valuate(3);
    // The parameter is declared a box; the object it holds is a crate.
    b_ = ZOTJubGlobalFunctions::GetVolatileFactory()->CreateObjectParm(types_->box, "b",
                                                                        ZOTBaseUnknown_var(crate_.get()));
    w_ = ZOTJubGlobalFunctions::GetVolatileFactory()->CreateParm(ZOTParmDictionary::LengthType, "w");
    w_->Valuate(0.5);
    candidates_.Append(ZOTBaseUnknown_var(b_));
    candidates_.Append(ZOTBaseUnknown_var(w_));
  }
  void TearDown() override {
    types_.reset();
    EngineParseTest::TearDown();
  }
  static ZOTIType_var AsType(const ZOTIJubType_var& type) {
    ZOTIType_var t;
    t = type;
    return t;
  }
  // The formula's value in a parameter of type, or null when it does not parse.
  ZOTIJubParm_var Evaluate(const char* text, const ZOTIJubType_var& type) {
    ZOTIJubExpression_var formula;
    ZOTListValZOTBaseUnknown_var* candidates = &candidates_;
    ZOTListValZOTBaseUnknown_var* used = &used_;
    if (ZOTJubLightFormulaFactory::CreateFormula(candidates, AsType(type), Text(text), formula, used) != S_OK)
      return nullptr;
    ZOTIJubParm_var out = ZOTJubGlobalFunctions::GetVolatileFactory()->CreateParm(type, "out");
    Run(formula, out);
    return out;
  }
  void Run(const ZOTIJubExpression_var& expression, const ZOTIJubParm_var& out) {
    ZOTIJubFunction_var function;
    function = ZOTBaseUnknown_var(expression);
    ASSERT_TRUE(function);
    function->Run(&used_, out, &context_);
  }

  std::unique_ptr<HostTypes> types_;
  ZOTVar<ZOTJubHostInstance> crate_;
  ZOTIJubParm_var b_, w_;
  ZOTListValZOTBaseUnknown_var candidates_, used_;
  ZOTJubEvalContextSimple context_;
};

TEST_F(HostObjectFormula, AnAttributeReadsTheObjectsValue) {
  struct Case {
    const char* text;
    ZOTIJubType_var type;
    double value;
  } cases[] = {
      {"b.Width", ZOTParmDictionary::LengthType, 0.125},
      {"b.Width + w", ZOTParmDictionary::LengthType, 0.625},
      // The object is a crate: its own attributes are reachable although b is declared a box.
      {"b.Count * 2", ZOTParmDictionary::IntegerType, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ZOTIJubParm_var out = Evaluate(c.text, c.type);
    ASSERT_TRUE(out);
    ASSERT_TRUE(out->IsSet());
    EXPECT_DOUBLE_EQ(out->Value()->AsReal(), c.value);
    EXPECT_EQ(ZOTIJubParm_var(used_[1]).get(), b_.get());
  }
}

TEST_F(HostObjectFormula, ARuleWritesTheAttribute) {
  ZOTIJubExpression_var rule;
  ZOTListValZOTBaseUnknown_var* candidates = &candidates_;
  ZOTListValZOTBaseUnknown_var* used = &used_;
  ASSERT_EQ(ZOTJubLightFormulaFactory::CreateRule(candidates, Text("b.Width = w * 2"), rule, used), S_OK);
  Run(rule, nullptr);
  EXPECT_DOUBLE_EQ(crate_->Attribute("Width")->Value()->AsReal(), 1.0);
  // The other attributes are left alone.
  EXPECT_EQ(crate_->Attribute("Count")->Value()->AsInteger(), 3);
}

TEST_F(HostObjectFormula, AnAttributeTheObjectDoesNotHaveIsRefused) {
  for (const char* text : {"b.Height", "w.Width"}) {
    SCOPED_TRACE(text);
    ZOTGoxErrorManager::ResetForTests();
    EXPECT_FALSE(Evaluate(text, ZOTParmDictionary::LengthType));
    const auto& last = ZOTGoxErrorManager::Instance()->LastErrors();
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(std::string(last.back()->ErrorClassName()), "ZOTJubNonExistingAttribute");
  }
}

// The Majordome settles the variable's type from the object and, after language version 3,
// refuses a description of a type that does not fit the one the variable already has.
TEST_F(HostObjectFormula, TheMajordomeSettlesTheTypeOfTheVariable) {
  for (int version : {3, 4}) {
    SCOPED_TRACE(version);
    ZOTJubExprServices::LanguageVersion = version;
    ZOTJubMajordomeParm2 majordome(&candidates_, ZOTJub::True, nullptr, nullptr);
    ZOTIJubFvar_var b = majordome.FindParameter(Text("b"), 0, 1);
    ASSERT_TRUE(b);
    ZOTIJubArg_var argument(majordome.CreatedArguments()[1]);
    EXPECT_EQ(argument->Type().get(), ZOTJubContext::UndeterminedType.get());

    ZOTAttributeInfos* infos = nullptr;
    Text message;
    ZOTIAttributesDescription_var description = majordome.FindAttributesDescription(b, Text("Count"), infos, &message);
    std::unique_ptr<ZOTAttributeInfos> owned(infos);
    ASSERT_TRUE(description);
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->type->Name(), "Integer");
    EXPECT_EQ(ZOTIJubType_var(description).get(), types_->crate.get());
    EXPECT_EQ(argument->Type().get(), types_->crate.get());

    // Now typed a real number, the variable no longer fits the crate after version 3.
    const ZOTIJubType_var real = ZOTParmDictionary::RealType;
    dynamic_cast<ZOTJubArg&>(*argument->GetImpl(1)).SetType(real);
    infos = nullptr;
    description = majordome.FindAttributesDescription(b, Text("Width"), infos, &message);
    if (version > 3) {
      EXPECT_FALSE(description);
      EXPECT_EQ(infos, nullptr);
      EXPECT_EQ(message, ZOTGetNlsString("ZOTWibParseErrors", "AttributesOnIncompatibleTypes"));
    } else {
      owned.reset(infos);
      EXPECT_TRUE(description);
      EXPECT_TRUE(owned);
    }
    // An attribute nothing describes is no description, and no message.
    message = Text();
    infos = nullptr;
    EXPECT_FALSE(majordome.FindAttributesDescription(b, Text("Height"), infos, &message));
    EXPECT_EQ(infos, nullptr);
    EXPECT_TRUE(message.IsEmpty());
  }
}

}  // namespace
