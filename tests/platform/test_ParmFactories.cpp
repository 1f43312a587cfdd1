// The factories: function signatures through the installed provider, the user-factory
// component and its code extensions, the standard magnitude check.
#include <gtest/gtest.h>

#include "ZOTFillDictionary.h"
#include "ZOTJubContext.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubUsrFactory.h"
#include "ZOTParmDictionary.h"
#include "ZOTTie.h"

#include <cstdio>
#include <unistd.h>
#include <string>

namespace {

// A stand-in for the engine's function factory: records what it was asked and answers a
// parameter in place of a signature.
struct RecordingProvider : ZOTJubFunctionProvider {
  // Keeps each argument for the test to compare, and returns a string parameter so that the caller
  // gets something that is not null.
  ZOTBaseUnknown_var CreateFunction(const ZOTUnicodeString& name, const ZOTIJubType_var& resultType,
                                    BuiltinEvaluationFunction evaluate, BuiltinMagnitudeCheck check,
                                    int notation) override {
    lastName = name;
    lastType = resultType;
    lastEvaluate = evaluate;
    lastCheck = check;
    lastNotation = notation;
    return ZOTBaseUnknown_var(ZOTParmDictionary::GetVolatileFactory()->CreateString("signature", name));
  }
  // The mode goes into lastNotation, the same field CreateFunction uses, so a check of it must
  // follow the call it is about.
  ZOTBaseUnknown_var CreateArg(const ZOTUnicodeString& name, const ZOTIJubType_var& type, int mode) override {
    lastName = name;
    lastType = type;
    lastNotation = mode;
    return ZOTBaseUnknown_var(ZOTParmDictionary::GetVolatileFactory()->CreateParm(type, name));
  }
  // Returns null, so a test can see that an event arrived by its name alone.
  ZOTBaseUnknown_var CreateEvent(const ZOTUnicodeString& name) override {
    lastName = name;
    return nullptr;
  }
  ZOTUnicodeString lastName;
  ZOTIJubType_var lastType;
  BuiltinEvaluationFunction lastEvaluate = nullptr;
  BuiltinMagnitudeCheck lastCheck = nullptr;
  int lastNotation = 0;
};

// Does nothing; the test compares its address to see that the pointer was passed through.
void Evaluate(ZOTListValZOTBaseUnknown_var*, const ZOTIJubParm_var&, const ZOTJubEvalContext*) {}

class ParmFactories : public ::testing::Test {
protected:
  void SetUp() override { ZOTParmDictionary::ResetForTests(); }
  // The provider is global and the tests install a local object, so it must be taken out before
  // the next test can reach a destroyed one.
  void TearDown() override { ZOTParmDictionary::SetFunctionProvider(nullptr); }
};

TEST_F(ParmFactories, FunctionsAndArgumentsGoThroughTheProvider) {
  // With no provider installed, a function request gives null even though its type is valid.
  EXPECT_TRUE(ZOTParmDictionary::CreateFunction("f", ZOTParmDictionary::RealType, Evaluate, nullptr, 1).IsNull());
  RecordingProvider provider;
  ZOTParmDictionary::SetFunctionProvider(&provider);
  // This form names the result type by text. The provider receives the type object found for it,
  // whose name is checked below.
  ZOTBaseUnknown_var sig =
      ZOTParmDictionary::CreateFunction("Length", "Integer", Evaluate, ZOTJubStandardCheckMagnitude, 2);
  ASSERT_FALSE(sig.IsNull());
  EXPECT_EQ(provider.lastName, "Length");
  EXPECT_EQ(provider.lastType->Name(), "Integer");
  EXPECT_EQ(provider.lastEvaluate, &Evaluate);
  EXPECT_EQ(provider.lastCheck, &ZOTJubStandardCheckMagnitude);
  EXPECT_EQ(provider.lastNotation, 2);
  // An unknown type name ends in null, although this provider would have answered a non-null
  // object.
  EXPECT_TRUE(ZOTParmDictionary::CreateFunction("g", "NoSuchType", Evaluate, nullptr, 1).IsNull());
  ZOTIJubParm_var arg(ZOTParmDictionary::CreateArg("x", ZOTParmDictionary::LengthType, 1));
  ASSERT_FALSE(arg.IsNull());
  EXPECT_EQ(arg->Type()->Name(), "Length");
  // A missing type gives null here too, while the provider answers a parameter for the Length
  // argument above.
  EXPECT_TRUE(ZOTParmDictionary::CreateArg("y", nullptr, 1).IsNull());
  ZOTParmDictionary::CreateEvent("OnChange");
  EXPECT_EQ(provider.lastName, "OnChange");
}

TEST_F(ParmFactories, StandardCheckGivesTheResultItsTypeUnit) {
  ZOTIJubParm_var result = ZOTParmDictionary::GetVolatileFactory()->CreateParm(ZOTParmDictionary::LengthType, "r");
  ZOTIJubMKS_var mks(result);
  // A Length result is given a unit of time on purpose, so that the check has something to change:
  // afterwards the unit must be "m".
  mks->SetMKS(ZOTParmDictionary::GetVolatileFactory()->CreateMKSUnit(ZOTJubMKSTime, 1));
  EXPECT_TRUE(ZOTJubStandardCheckMagnitude(nullptr, result, nullptr));
  EXPECT_EQ(mks->GetMKS()->Name(), "m");
  // A missing result is accepted and answered with true, so the check may run before there is a
  // result to adjust.
  EXPECT_TRUE(ZOTJubStandardCheckMagnitude(nullptr, nullptr, nullptr));
}

// A code extension of the user factory's late type, as the engine's factories are.
class ZOTITestFactory : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTITestFactory);
  virtual int Answer() = 0;
};
ZOT_DEFINE_IID(ZOTITestFactory, 0x5a4f5445, 0x0003, 0x00ff, 0, 0, 0, 0, 0, 0, 0, 1)

class TestFactoryExtension : public ZOTITestFactory {
  ZOT_DECLARE_CLASS(TestFactoryExtension);
  int Answer() override { return 42; }
};
// Declares the class as a code extension of "ZOTJubUsrFactory", which is how a query on the
// factory can arrive at an interface the factory itself does not implement.
ZOT_DEFINE_CREATABLE_CLASS(TestFactoryExtension, ZOTMetaClass::CodeExtension, ZOTBaseUnknownMetaObject(),
                           "ZOTJubUsrFactory", "ZOTParmCoreTests")

TEST_F(ParmFactories, TheUserFactoryAnswersItsCodeExtensions) {
  // Ties the extension class and the interface to the function that creates the object. It has to
  // run before the first query below, which depends on this row.
  ZOTFillDictionary::RegisterRow(TestFactoryExtension::MetaObject(), ZOTITestFactory::ClassIID(),
                                 ZOTCreateBOA<ZOTITestFactory, TestFactoryExtension>, ZOTFillDictionary::BOA);
  // Assigning the factory to a handle of another interface performs the query; the handle stays
  // null if the factory does not answer it.
  ZOTVar<ZOTITestFactory> viaFunctions = ZOTJubGlobalFunctions::GetFunctionFactory();
  ASSERT_FALSE(viaFunctions.IsNull());
  EXPECT_EQ(viaFunctions->Answer(), 42);
  ZOTVar<ZOTITestFactory> viaParms = ZOTParmDictionary::GetVolatileFactory();
  ASSERT_FALSE(viaParms.IsNull());
  // The function factory and the parameter factory lead to the same extension object, so state
  // kept in an extension is shared by both paths.
  EXPECT_EQ(viaParms.get(), viaFunctions.get());   // one extension object per component
  EXPECT_TRUE(ZOTJubUsrFactory::Current()->IsAKindOf("ZOTJubUsrFactory"));
  EXPECT_TRUE(ZOTJubGlobalFunctions::GetModelServices().IsNull());   // none until a host installs them
  EXPECT_EQ(ZOTJubGlobalFunctions::GetParmDictionary(), ZOTParmDictionary::GetParmDictionary());
}

}  // namespace

namespace {

// Answers the attribute's name as its value, so the test can read from the result which name
// arrived.
ZOTIValue_var StubGet(const ZOTBaseUnknown_var&, const ZOTUnicodeString& name) {
  return ZOTIValue_var(ZOTJubUsrFactory::Current()->Bind(name));
}
// Refuses one name with a code of its own, to show that the caller gets this code and not a
// general failure.
HRESULT StubSet(const ZOTBaseUnknown_var&, const ZOTUnicodeString& name, const ZOTIValue_var&) {
  return name == "ReadOnly" ? E_ACCESSDENIED : S_OK;
}

TEST(SharedServicesAttributes, GoThroughTheInstalledAccess) {
  ZOTBaseUnknown_var object(ZOTParmDictionary::GetVolatileFactory()->CreateInteger("o", 1));
  // With no access installed, reading gives null and writing fails. These two lines rely on no
  // earlier test having left an access behind.
  EXPECT_TRUE(ZOTJubSharedServices::GetValue(object, "Length").IsNull());
  EXPECT_EQ(ZOTJubSharedServices::SetValue(object, "Length", nullptr), E_FAIL);
  ZOTJubSharedServices::SetAttributeAccess(StubGet, StubSet);
  ZOTIValue_var v = ZOTJubSharedServices::GetValue(object, "Length");
  ASSERT_FALSE(v.IsNull());
  EXPECT_EQ(v->AsString(), "Length");
  EXPECT_EQ(ZOTJubSharedServices::SetValue(object, "ReadOnly", v), E_ACCESSDENIED);
  // The installed getter ignores its object and would have answered, so the null object is turned
  // away before it is called.
  EXPECT_TRUE(ZOTJubSharedServices::GetValue(nullptr, "Length").IsNull());
  // The access is global; clearing it restores the state this test started from.
  ZOTJubSharedServices::SetAttributeAccess(nullptr, nullptr);
}

}  // namespace

namespace {

TEST(SharedServicesFiles, LoadScriptFromFileMapsBackslashes) {
  const std::string dir = ::testing::TempDir();
  // The process number keeps test processes that run at the same time from writing to one file.
  const std::string file = dir + "zot_script_test_" + std::to_string(getpid()) + ".ZOTRule";
  {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("#Prog r() {\n  x = \"\xc3\xa9\"\n}\n", f);
    std::fclose(f);
  }
  // Old content shows whether a load replaces the text or adds to it.
  ZOTUnicodeString text("stale");
  ZOTUnicodeString withBackslashes = ZOTUnicodeString(file).ReplaceAll("/", "\\");
  ASSERT_EQ(ZOTJubSharedServices::LoadScriptFromFile(withBackslashes, text), S_OK);
  // Line ends and the two UTF-8 bytes of the accented letter come back unchanged.
  EXPECT_EQ(text, "#Prog r() {\n  x = \"\xc3\xa9\"\n}\n");
  EXPECT_EQ(ZOTJubSharedServices::LoadScriptFromFile(ZOTUnicodeString(dir + "no_such_file"), text), E_FAIL);
  // A failed load empties the text, so the script read just before is gone and cannot be mistaken
  // for the new result.
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(ZOTJubSharedServices::LoadScriptFromFile("", text), E_FAIL);
  std::remove(file.c_str());

  ZOTBaseUnknown_var object(ZOTParmDictionary::GetVolatileFactory()->CreateString("s", "x"));
  // The answer is the object itself when it supports the type and null when it does not, so it
  // serves as both test and value.
  EXPECT_EQ(ZOTJubSharedServices::IsSupporting(object, ZOTParmDictionary::StringType).get(), object.get());
  EXPECT_TRUE(ZOTJubSharedServices::IsSupporting(object, ZOTParmDictionary::RealType).IsNull());
  std::vector<ZOTIJubType_var> types = ZOTJubSharedServices::ListSupportedTypes(object);
  // Just the type String is listed; its supertypes are not.
  ASSERT_EQ(types.size(), 1u);
  EXPECT_EQ(types[0]->Name(), "String");
  EXPECT_TRUE(ZOTJubSharedServices::ListSupportedTypes(nullptr).empty());
}

}  // namespace
