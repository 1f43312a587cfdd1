// _jubattrval_: reading and writing an attribute of an object through the attribute signature's
// evaluation function.
#include "StatementTestSupport.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTEnv.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubParm.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubStatements.h"

#include <map>

namespace {

// An attribute as the host hands it out: a parameter (which reads as a value).
class AttributeParm : public ZOTJubParm {
public:
  // The parameter is named "attr" whatever the attribute is; the real name is the key in the Box's
  // map. A null value gives an attribute that exists but is unset, as "Label" is in SetUp.
  AttributeParm(const ZOTIJubType_var& type, const ZOTIJubInst_var& value) : ZOTJubParm(type, "attr", ZOTJub::False, value) {}
};

// A volatile instance that stands in for a host object. GetValue and SetValue find it by dynamic
// cast, and the code under test asks it for its alias and its protection.
class Box : public ZOTIJubObject, public ZOTIAlias, public ZOTIVolatileInstance {
public:
  // Name and alias differ so that the expected error parameters and traces, which hold "Box" and
  // not "Box.1", show that messages use the alias.
  ZOTUnicodeString Name() const override { return "Box.1"; }
  ZOTUnicodeString GetAlias() override { return "Box"; }
  int ShouldBeProtected() override { return protectedInstance; }
  std::map<std::string, ZOTVar<AttributeParm>> attributes;
  // Protected from the start, yet that refuses a write only in a protecting context: the default
  // context still lets Width go from 12 to 30.
  int protectedInstance = 1;
};

// Read callback. Null means that there is no such attribute, which the caller reports as
// AttributeNotAccessible. An unset attribute still comes back as a parameter, just one without a
// value, and is no error.
ZOTIValue_var GetValue(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name) {
  auto* box = dynamic_cast<Box*>(object.get());
  if (!box) return nullptr;
  auto it = box->attributes.find(name.ConvertToUTF8());
  return it == box->attributes.end() ? nullptr : ZOTIValue_var(it->second.get());
}

// Write callback. It changes an attribute that is already in the map and adds none, so writing
// "Depth" fails just as reading it does.
HRESULT SetValue(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name, const ZOTIValue_var& value) {
  auto* box = dynamic_cast<Box*>(object.get());
  if (!box) return E_FAIL;
  auto it = box->attributes.find(name.ConvertToUTF8());
  if (it == box->attributes.end()) return E_FAIL;
  // The value written is the value parameter itself, or a value of the language.
  const ZOTIJubParm_var parm(value);
  // A parameter is unwrapped to its value, so the attribute stores the value and not the caller's
  // parameter. Anything else is taken as an instance of the language.
  it->second->Valuate(parm ? parm->Value() : ZOTIJubInst_var(value));
  return S_OK;
}

class AttributeTest : public ::testing::Test {
protected:
  // The access functions are shared by the whole process, so they are installed for each test here
  // and taken out again in TearDown.
  void SetUp() override {
    ZOTGoxErrorManager::ResetForTests();
    ZOTJubSharedServices::SetAttributeAccess(GetValue, SetValue);
    box = ZOTMakeNew<Box>();
    box->attributes["Width"] = ZOTMakeNew<AttributeParm>(ZOTParmDictionary::IntegerType, ZOTJubUsrFactory::Current()->Bind(12));
    box->attributes["Label"] = ZOTMakeNew<AttributeParm>(ZOTParmDictionary::StringType, nullptr);
    object = ZOTJubVolatileParmFactory::Instance()->CreateObjectParm(nullptr, "b", ZOTBaseUnknown_var(box.get()));
  }
  void TearDown() override {
    ZOTJubSharedServices::SetAttributeAccess(nullptr, nullptr);
    ZOTGoxErrorManager::ResetForTests();
  }
  // Runs the evaluation function as the language would. The attribute name and the access mode (0
  // reads, 1 writes) travel in the context and not in the arguments, so a null context loses both.
  // The argument order is fixed: the object first, then the value parameter, which is the output
  // of a read and the input of a write.
  void Access(const char* name, int access, const ZOTIJubParm_var& value, const ZOTJubEvalContext* context) {
    if (context) ZOTJubEvalContextSimple::From(context)->SetAttrInfo(name, access);
    ZOTListValZOTBaseUnknown_var arguments;
    arguments.Append(ZOTBaseUnknown_var(object));
    arguments.Append(ZOTBaseUnknown_var(value));
    _jubattrval_(&arguments, nullptr, context);
  }
  ZOTVar<Box> box;
  ZOTIJubParm_var object;
  ZOTJubEvalContextSimple context;
};

TEST_F(AttributeTest, ReadAndWriteThroughTheObject) {
  // Starts unset, so that IsSet can turn true only through the read.
  ZOTIJubParm_var value = UnsetParm(ZOTParmDictionary::IntegerType);
  Access("Width", 0, value, &context);
  ASSERT_TRUE(value->IsSet());
  EXPECT_EQ(value->Value()->AsInteger(), 12);

  value->Valuate(30);
  Access("Width", 1, value, &context);
  EXPECT_EQ(box->attributes["Width"]->Value()->AsInteger(), 30);

  // An unset attribute leaves the value parameter unset.
  ZOTIJubParm_var label = ZOTJubVolatileParmFactory::Instance()->CreateString("v", "old");
  Access("Label", 0, label, &context);
  EXPECT_FALSE(label->IsSet());
}

TEST_F(AttributeTest, MissingAttributeIsNotAccessible) {
  ZOTIJubParm_var value = IntParm(5);
  try {
    Access("Depth", 0, value, &context);
    FAIL() << "no error";
  } catch (const ZOTErrorException& e) {
    EXPECT_EQ(e.Error()->GetKey().str(), "AttributeNotAccessible");
    // The attribute name comes first, then the alias of the object.
    EXPECT_EQ(e.Error()->GetParameters(), (std::vector<ZOTUnicodeString>{"Depth", "Box"}));
  }
  EXPECT_EQ(ThrownKey([&] { Access("Depth", 1, value, &context); }), "AttributeNotAccessible");
  // Kept by a scope: the value parameter is left empty.
  ZOTGoxErrorManager::Instance()->BeginErrorScope();
  // With an error scope open the same failure no longer throws, so the call returns and its effect
  // on the value parameter can be checked.
  Access("Depth", 0, value, &context);
  EXPECT_FALSE(value->IsSet());
  ZOTGoxErrorManager::Instance()->EndErrorScope(ZOTGoxErrorManager::CloseDiscard);
}

TEST_F(AttributeTest, NullObjectReadAndWrite) {
  // A string parameter carries no object. Reading and writing then give different keys, so both
  // modes are tried.
  object = ZOTJubVolatileParmFactory::Instance()->CreateString("s", "no object");
  ZOTIJubParm_var value = IntParm(1);
  EXPECT_EQ(ThrownKey([&] { Access("Width", 0, value, &context); }), "ReadAttributeOnNullObject");
  EXPECT_EQ(ThrownKey([&] { Access("Width", 1, value, &context); }), "WriteAttributeOnNullObject");
  // An object parameter without any value: the null-handle error.
  object = UnsetParm(ZOTParmDictionary::FeatureType);
  // Checks only that some error is raised and leaves its key open.
  EXPECT_NE(ThrownKey([&] { Access("Width", 0, value, &context); }), "");
}

TEST_F(AttributeTest, WithoutContextOrParametersItRaisesInsteadOfStopping) {
  ZOTIJubParm_var value = IntParm(1);
  EXPECT_EQ(ThrownKey([&] { Access("Width", 0, value, nullptr); }), "raised:4");
  ZOTListValZOTBaseUnknown_var one;
  // The object alone, without the value parameter, is one argument too few.
  one.Append(ZOTBaseUnknown_var(object));
  EXPECT_EQ(ThrownKey([&] { _jubattrval_(&one, nullptr, &context); }), "raised:4");
}

TEST_F(AttributeTest, ProtectedObjectsRefuseWritesInAProtectingContext) {
  // The constructor argument 1 makes the context a protecting one; the fixture's default context
  // is not.
  ZOTJubEvalContextSimple protecting(1);
  ZOTIJubParm_var value = IntParm(40);
  EXPECT_EQ(ThrownKey([&] { Access("Width", 1, value, &protecting); }), "ObjectModificationInfringement");
  // The refusal comes before the write, so Width still has its first value of 12.
  EXPECT_EQ(box->attributes["Width"]->Value()->AsInteger(), 12);
  box->protectedInstance = 0;   // an unprotected volatile instance may always be modified
  Access("Width", 1, value, &protecting);
  EXPECT_EQ(box->attributes["Width"]->Value()->AsInteger(), 40);
}

TEST_F(AttributeTest, TracesTellWhatWasReadAndWritten) {
  ZOTSetEnvProvider(ZOTMapEnvProvider({{"JUB_EVAL_TRACES", "1"}}));
  // Switches keep their first answer, so the cache is reset after the provider changes and before
  // anything reads JUB_EVAL_TRACES.
  ZOTCachedSwitch::ResetForTests();
  ZOTJubExprFactory::Current().ResetForTests();
  ZOTJubOstrStream out;
  // Redirect returns the stream used so far. It has to be put back before the local stream goes
  // out of scope.
  ZOTJubStream* previous = ZOTJubOStream::out.Redirect(&out);
  ZOTIJubParm_var value = IntParm(30);
  Access("Width", 1, value, &context);
  ZOTIJubParm_var read = UnsetParm(ZOTParmDictionary::IntegerType);
  Access("Width", 0, read, &context);
  ZOTJubOStream::out.Redirect(previous);
  ZOTSetEnvProvider({});
  ZOTCachedSwitch::ResetForTests();
  ZOTJubExprFactory::Current().ResetForTests();
  // A write shows the value going in, a read the value coming out. The read gives 30, which was
  // written just before, and not the initial 12.
  EXPECT_EQ(out.bytes(),
            "> solving: \n"
            "   writing attribute Width on object Box with value 30\n"
            "  > Operation succeeded \n\n"
            "> solving: \n"
            "   reading attribute Width on object Box\n"
            "  < output   : <30>\n\n");
}

TEST(AttemptToModifyObject, Answers) {
  ZOTJubEvalContextSimple open, protecting(1);
  auto box = ZOTMakeNew<Box>();
  ZOTIJubObject_var object(box.get());
  EXPECT_EQ(ZOTJubExprServices::AttemptToModifyObject(object, "a", &open), S_OK);
  EXPECT_EQ(ZOTJubExprServices::AttemptToModifyObject(object, "a", nullptr), S_OK);
  EXPECT_EQ(ZOTJubExprServices::AttemptToModifyObject(nullptr, "a", &open), E_FAIL);
  // A null object fails with E_FAIL before protection is considered, so even the protecting
  // context does not throw here.
  EXPECT_EQ(ZOTJubExprServices::AttemptToModifyObject(nullptr, "a", &protecting), E_FAIL);
  try {
    ZOTJubExprServices::AttemptToModifyObject(object, "a", &protecting);
    FAIL() << "no error";
  } catch (const ZOTErrorException& e) {
    EXPECT_EQ(e.Error()->GetKey().str(), "ObjectModificationInfringement");
    EXPECT_EQ(e.Error()->GetParameters(), (std::vector<ZOTUnicodeString>{"Box", "a"}));
  }
  ZOTGoxErrorManager::Instance()->BeginErrorScope();
  // The call that threw above returns E_FAIL once a scope keeps the error, so callers must also
  // check the result.
  EXPECT_EQ(ZOTJubExprServices::AttemptToModifyObject(object, "a", &protecting), E_FAIL);
  ZOTGoxErrorManager::Instance()->EndErrorScope(ZOTGoxErrorManager::CloseDiscard);
}

}  // namespace
