// Overload resolution of attribute accesses: the owner's type describes the attribute, or the
// Majordome does for an owner whose type is not known yet; the result is a fresh attribute
// signature that reads the attribute of the object.
#include "MethodDictionaryTestSupport.h"

#include "ZOTJubDescribedType.h"
#include "ZOTJubHostInstance.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubMajordome.h"
#include "ZOTJubMethodFactory.h"
#include "ZOTJubSignatureFromExprTree.h"
#include "ZOTJubTermFactory.h"

#include <memory>

namespace {

using Text = ZOTUnicodeString;

class AttributeResolution : public DictionaryTest {
protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    box = ZOTJubDescribedType::Declare("Box", nullptr, {{ZOTParmDictionary::LengthType, "Width", "Largeur"}});
    crate = ZOTJubDescribedType::Declare("Crate", box, {{ZOTParmDictionary::IntegerType, "Count", "Nombre"}});
    plain = MakeType("Plain");
  }
  void TearDown() override {
    ZOTJubTermFactory::ParseOption_ = 0;
    DictionaryTest::TearDown();
  }
  // The call the parser describes for owner.name.
  static ZOTIJubSignature_var Access(const char* name, const ZOTIJubType_var& owner) {
    return ZOTJubMethodFactory::Instance().CreateAttribute(Text(name), ZOTJubContext::ObjectType, owner);
  }
  ZOTIJubSignature_var Resolve(const char* name, const ZOTIJubType_var& owner,
                               ZOTJubSignatureFromExprTree* actuals = nullptr, Text* text = nullptr) {
    return d->FindBestMethod(Access(name, owner), ZOTJub::False, actuals, text);
  }
  static std::string Shape(const ZOTIJubSignature_var& s) {
    if (!s) return "null";
    ZOTIJubArg_var owner((*s->Prototype())[1]);
    return s->Name().ConvertToUTF8() + ":" + s->ReturnedArg()->Type()->Name().ConvertToUTF8() + " of " +
           owner->Type()->Name().ConvertToUTF8() + " notation " + std::to_string(s->Notation());
  }
  ZOTIJubType_var box, crate, plain;
};

TEST_F(AttributeResolution, TheOwnersTypeDescribesTheAttribute) {
  struct Case {
    const char* name;
    ZOTIJubType_var owner;
    std::uint32_t options;
    std::string shape;
  } cases[] = {
      {"Width", box, 0, "Width:Length of Box notation 5"},
      {"Width", crate, 0, "Width:Length of Crate notation 5"},   // inherited; the owner stays the subtype
      {"Count", crate, 0, "Count:Integer of Crate notation 5"},
      {"Count", box, 0, "null"},                                 // the parent does not know its subtype's
      {"Height", box, 0, "null"},
      {"Width", plain, 0, "null"},                               // a type that describes nothing
      // In the user's language the display name is looked up; the signature keeps the name.
      {"Largeur", crate, ZOTJubTermFactory::ZOTJubParseOptionAttributesNLS, "Width:Length of Crate notation 5"},
      {"Width", box, ZOTJubTermFactory::ZOTJubParseOptionAttributesNLS, "null"},
      {"Largeur", box, 0, "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(" on ") + c.owner->Name().ConvertToUTF8());
    ZOTJubTermFactory::ParseOption_ = c.options;
    EXPECT_EQ(Shape(Resolve(c.name, c.owner)), c.shape);
  }
}

TEST_F(AttributeResolution, EachAccessGetsAFreshSignatureThatReadsTheObject) {
  const ZOTIJubSignature_var first = Resolve("Width", box);
  const ZOTIJubSignature_var second = Resolve("Width", box);
  ASSERT_TRUE(first);
  EXPECT_NE(first.get(), second.get());
  // Nothing was registered on the way.
  EXPECT_FALSE(d->FindMethodByName(Text("Width")));

  auto instance = ZOTMakeNew<ZOTJubHostInstance>("Box.1", ZOTIType_var(box));
  instance->Attribute("Width")->Valuate(0.125);
  ZOTListValZOTBaseUnknown_var arguments;
  arguments.Append(ZOTBaseUnknown_var(ZOTJubGlobalFunctions::GetVolatileFactory()->CreateObjectParm(
      box, "b", ZOTBaseUnknown_var(instance.get()))));
  ZOTIJubParm_var value = ZOTJubGlobalFunctions::GetVolatileFactory()->CreateParm(ZOTParmDictionary::LengthType, "v");
  arguments.Append(ZOTBaseUnknown_var(value));
  ZOTJubEvalContextSimple context;
  context.SetAttrInfo("Width", 0);
  first->Run(&arguments, nullptr, &context);
  ASSERT_TRUE(value->IsSet());
  EXPECT_DOUBLE_EQ(value->Value()->AsReal(), 0.125);
}

TEST_F(AttributeResolution, ARegisteredAttributeSignatureStillServesWhatNoTypeDescribes) {
  d->AddMethod(ZOTJubMethodFactory::Instance().CreateAttribute(Text("Height"), ZOTParmDictionary::LengthType, plain));
  const ZOTIJubSignature_var found = Resolve("Height", plain);
  ASSERT_TRUE(found);
  EXPECT_EQ(found.get(), d->FindMethodByName(Text("Height")).get());
}

// Describes the attributes of its one undetermined variable through the type it is given, or
// refuses with a reason.
class DescribingMajordome : public ZOTJubMajordome {
public:
  ZOTIAttributesDescription_var FindAttributesDescription(const ZOTIJubFvar_var&, const Text& attribute,
                                                         ZOTAttributeInfos*& infos, Text* text) override {
    asked.push_back(attribute.ConvertToUTF8());
    ZOTIAttributesDescription_var description(type);
    if (!description || FAILED(description->FindByName(attribute, infos))) {
      if (text) *text = "refused";
      return nullptr;
    }
    return description;
  }
  ZOTIJubType_var type;
  std::vector<std::string> asked;
};

TEST_F(AttributeResolution, AnUndeterminedOwnerAsksTheMajordome) {
  DescribingMajordome majordome;
  majordome.type = crate;
  const ZOTIJubType_var undetermined = ZOTJubContext::UndeterminedType;
  ZOTIJubFvar_var owner = ZOTJubExprFactory::Current().CreateFormalVar(undetermined, Text("o"), ZOTJub::False);
  ZOTJubSignatureFromExprTree actuals(ZOTIJubTerm_var(owner), nullptr, nullptr, &majordome);

  // The owner of the signature is the type that described the attribute.
  Text text;
  EXPECT_EQ(Shape(Resolve("Width", undetermined, &actuals, &text)), "Width:Length of Crate notation 5");
  EXPECT_TRUE(text.IsEmpty());
  // The option of the user's language does not change what the Majordome is asked.
  ZOTJubTermFactory::ParseOption_ = ZOTJubTermFactory::ZOTJubParseOptionAttributesNLS;
  EXPECT_EQ(Shape(Resolve("Count", undetermined, &actuals, &text)), "Count:Integer of Crate notation 5");
  EXPECT_EQ(majordome.asked, (std::vector<std::string>{"Width", "Count"}));

  // A refusal comes back with its reason.
  EXPECT_FALSE(Resolve("Depth", undetermined, &actuals, &text));
  EXPECT_EQ(text, "refused");
  // Without actual arguments there is nobody to ask.
  majordome.asked.clear();
  EXPECT_FALSE(Resolve("Width", undetermined));
  EXPECT_TRUE(majordome.asked.empty());
}

}  // namespace
