// Types: the predefined hierarchy and its kind-of rules, the type dictionary and packages,
// re-registration, type libraries loaded by name, and the shared type services.
#include <gtest/gtest.h>

#include "ZOTFillDictionary.h"
#include "ZOTTie.h"
#include "ZOTJubContext.h"
#include "ZOTJubDictionary.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubType.h"
#include "ZOTJubValueServices.h"
#include "ZOTParmDictionary.h"

#include <vector>

namespace {

// Gives each test a newly reset dictionary and holds it through the type dictionary interface. The
// tests register types through that interface and often read them back through other entry points,
// to check that they share the same content.
class ParmTypes : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTParmDictionary::ResetForTests();
    dico = ZOTGlobalFunctions::GetTypeDictionary();
  }
  ZOTITypeDictionary_var dico;
};

TEST_F(ParmTypes, KindOfRulesOfThePredefinedTypes) {
  struct Case {
    ZOTJubTypeConstant type;
    ZOTJubTypeConstant of;
    bool kindOf;
  };
  // A row reads "type is a kind of of". The relation has a direction, so some pairs appear with
  // true one way and false the other.
  const Case cases[] = {
      {ZOTParmDictionary::IntegerType, ZOTParmDictionary::RealType, true},   // an Integer passes for a Real
      {ZOTParmDictionary::RealType, ZOTParmDictionary::IntegerType, false},
      {ZOTParmDictionary::LengthType, ZOTParmDictionary::DimensionType, true},
      {ZOTParmDictionary::LengthType, ZOTParmDictionary::RealType, true},
      {ZOTParmDictionary::AngleType, ZOTParmDictionary::LengthType, false},
      {ZOTParmDictionary::StringType, ZOTParmDictionary::RealType, false},
      {ZOTParmDictionary::BooleanType, ZOTParmDictionary::LiteralType, true},
      {ZOTParmDictionary::ListType, ZOTParmDictionary::FeatureType, true},
      {ZOTParmDictionary::BaseConceptType, ZOTParmDictionary::FeatureType, true},
      {ZOTParmDictionary::IntegerType, ZOTJubContext::ObjectType, true},
      {ZOTParmDictionary::FeatureType, ZOTJubContext::ObjectType, true},
      {ZOTParmDictionary::IntegerType, ZOTJubContext::AtomType, true},
      {ZOTParmDictionary::FeatureType, ZOTJubContext::AtomType, false},
      {ZOTParmDictionary::VoidType, ZOTJubContext::ObjectType, true},   // a call statement expects an Object
      {ZOTJubContext::ConstantType, ZOTJubContext::FormalVarType, true},
      {ZOTJubContext::FunctionType, ZOTJubContext::SignatureType, true},
      {ZOTJubContext::BlockType, ZOTJubContext::ExprType, true},
      {ZOTJubContext::ExprType, ZOTJubContext::SignatureType, false},
      {ZOTJubContext::UndefinedType, ZOTJubContext::ObjectType, true},
  };
  for (const Case& c : cases) {
    // Converting the constant to a handle fetches the type object it stands for in the current
    // dictionary.
    ZOTIJubType_var t = c.type;
    // Asked twice, by type and by the type's name, as both forms must agree. The type names in the
    // message tell which row failed.
    EXPECT_EQ(static_cast<bool>(t->IsaKindOf(c.of)), c.kindOf) << t->Name().c_str() << " of " << c.of->Name().c_str();
    EXPECT_EQ(static_cast<bool>(t->IsaKindOf(c.of->Name())), c.kindOf) << t->Name().c_str();
  }
  // The supertype chain ends at a root.
  ZOTIJubType_var t = ZOTParmDictionary::IntegerType;
  int steps = 0;
  // The loop stops at the first root and counts the steps on the way, so a level added to or taken
  // from the chain changes the number.
  while (!t->IsRootType()) {
    t = t->SuperType();
    ++steps;
  }
  EXPECT_EQ(t->Name(), "ObjectType");
  EXPECT_EQ(steps, 4);   // Integer > Real > Literal > AtomType > ObjectType
  // The four predicates are identities.
  EXPECT_TRUE(ZOTParmDictionary::RealType->IsRealType());
  // Integer is a kind of Real in the table above, yet it is not the Real type: use IsaKindOf to
  // ask for compatibility.
  EXPECT_FALSE(ZOTParmDictionary::IntegerType->IsRealType());
  EXPECT_TRUE(ZOTParmDictionary::IntegerType->IsIntegerType());
  EXPECT_TRUE(ZOTParmDictionary::StringType->IsStringType());
  EXPECT_TRUE(ZOTParmDictionary::BooleanType->IsBooleanType());
  // The parameter dictionary and the context expose one type object under two constants, so
  // comparing pointers works across them.
  EXPECT_TRUE(ZOTParmDictionary::EnumType == ZOTJubContext::EnumType);
  EXPECT_TRUE(ZOTParmDictionary::ListType == ZOTJubContext::ListType.get());
}

TEST_F(ParmTypes, ArgumentRuleAndSharedServices) {
  // The expected type comes first, the given one second: an Integer may be passed where a Real is
  // expected, but not the other way round.
  EXPECT_TRUE(ZOTJubVolatileType::FulfillArgumentType(ZOTParmDictionary::RealType, ZOTParmDictionary::IntegerType));
  EXPECT_FALSE(ZOTJubVolatileType::FulfillArgumentType(ZOTParmDictionary::IntegerType, ZOTParmDictionary::RealType));
  // Undefined is accepted as a given type and Undetermined as an expected one, although neither is
  // related to String. A null expected type accepts nothing here.
  EXPECT_TRUE(ZOTJubVolatileType::FulfillArgumentType(ZOTParmDictionary::StringType, ZOTJubContext::UndefinedType));
  EXPECT_TRUE(ZOTJubVolatileType::FulfillArgumentType(ZOTJubContext::UndeterminedType, ZOTParmDictionary::StringType));
  EXPECT_FALSE(ZOTJubVolatileType::FulfillArgumentType(nullptr, ZOTParmDictionary::StringType));

  ZOTIJubParmFactory_var f = ZOTParmDictionary::GetVolatileFactory();
  ZOTIJubParm_var i = f->CreateInteger("i", 3);
  // The answer is an int, 1 or 0, and a null object gives 0 rather than an error.
  EXPECT_EQ(ZOTJubSharedServices::IsaKindOf(i, ZOTParmDictionary::RealType, 0), 1);
  EXPECT_EQ(ZOTJubSharedServices::IsaKindOf(i, ZOTParmDictionary::StringType, 0), 0);
  EXPECT_EQ(ZOTJubSharedServices::IsaKindOf(nullptr, ZOTParmDictionary::RealType, 0), 0);
  ZOTIJubParm_var unsetLength = f->CreateParm(ZOTParmDictionary::LengthType, "l");
  EXPECT_EQ(ZOTJubSharedServices::IsaKindOf(unsetLength, ZOTParmDictionary::RealType, 0), 1);   // by its type

  ZOTIList_var list = f->CreateList("l");
  EXPECT_EQ(ZOTJubSharedServices::IsaKindOfObject(ZOTBaseUnknown_var(list), ZOTParmDictionary::ListType, 0), 1);
  ZOTBaseUnknown_var typeObject = ZOTParmDictionary::RealType;
  // A type is an object too, with a type of its own named "Type", which passes for a Feature.
  EXPECT_EQ(ZOTJubSharedServices::Type(typeObject)->Name(), "Type");
  EXPECT_EQ(ZOTJubSharedServices::IsaKindOfObject(typeObject, ZOTParmDictionary::FeatureType, 0), 1);
  EXPECT_TRUE(ZOTJubSharedServices::IsaList(ZOTBaseUnknown_var(list)));
  EXPECT_FALSE(ZOTJubSharedServices::IsaList(ZOTBaseUnknown_var(i)));
  // Starts with a value other than the expected one, so that the change to Volatile proves the
  // output was written.
  ZOTIParmVariable::ParameterIdentification id = ZOTIParmVariable::Attribute;
  EXPECT_EQ(ZOTJubSharedServices::IdentifyParameter(i, id), S_OK);
  EXPECT_EQ(id, ZOTIParmVariable::Volatile);
  EXPECT_EQ(ZOTJubSharedServices::IdentifyParameter(nullptr, id), E_FAIL);
  EXPECT_FALSE(ZOTJubSharedServices::IsDuringOpen());
}

TEST_F(ParmTypes, ReRegistrationAfterAFlushKeepsTheTypes) {
  ZOTIType_var feature = ZOTParmDictionary::FeatureType;
  ZOTIType_var regex, again;
  ASSERT_EQ(dico->CreateType("Regex", "Regular expression", feature, regex, nullptr, nullptr), S_OK);
  ASSERT_FALSE(regex.IsNull());
  EXPECT_EQ(regex->DisplayName(), "Regular expression");
  EXPECT_TRUE(regex->IsaKindOfType(feature));
  // The registration runs again (after the engine flushed its dictionaries).
  EXPECT_EQ(dico->CreateType("Regex", "Regular expression", feature, again, nullptr, nullptr), S_FALSE);
  // S_FALSE reports that the type was there already, but the output is still filled with the
  // existing object. Code that registers twice can therefore go on with it, and handles taken
  // earlier stay equal to it.
  EXPECT_EQ(again.get(), regex.get());
  EXPECT_EQ(dico->AddTypeToPackage(regex, "Regex", 1), S_OK);
  EXPECT_EQ(dico->AddTypeToPackage(regex, "Regex", 1), S_FALSE);
  // The refused second addition left one entry, not two.
  EXPECT_EQ(dico->ListTypesOfPackage("Regex").size(), 1u);
  EXPECT_EQ(dico->DeclarePackage("ZOTPackageMethodString", {}), S_OK);
  EXPECT_EQ(dico->DeclarePackage("ZOTPackageMethodString", {}), S_FALSE);
  // An Integer parameter serves as the signature; what matters here is that the same object is
  // added twice and listed once.
  ZOTBaseUnknown_var signature = ZOTParmDictionary::GetVolatileFactory()->CreateInteger("sig", 1);
  EXPECT_EQ(dico->AddSignatureToPackage(signature, "ZOTPackageMethodString"), S_OK);
  EXPECT_EQ(dico->AddSignatureToPackage(signature, "ZOTPackageMethodString"), S_FALSE);
  EXPECT_EQ(dico->ListSignaturesOfPackage("ZOTPackageMethodString").size(), 1u);
  // A type needs a name; the empty one is an invalid argument, not an existing type.
  EXPECT_EQ(dico->CreateType("", "", nullptr, again, nullptr, nullptr), E_INVALIDARG);

  ZOTIType_var found;
  EXPECT_EQ(dico->FindType("TIME", found), S_OK);
  EXPECT_EQ(dico->FindType("Type", found), S_OK);
  EXPECT_EQ(dico->FindType("NoSuchType", found), E_FAIL);
  // The handle held the type "Type" from the line before. A failed look-up clears it, so a caller
  // that must keep the earlier type needs a second handle.
  EXPECT_TRUE(found.IsNull());
  ZOTITypeDictionaryInternal_var internal(dico);
  ASSERT_FALSE(internal.IsNull());
  ZOTIType_var positioned;
  // Made through the internal interface, then found through ZOTJubDictionary: both work on the
  // same set of types.
  EXPECT_EQ(internal->CreateType("Positioned3DObject", "", feature, positioned, nullptr), S_OK);
  EXPECT_EQ(ZOTJubDictionary::GetDictionary()->FindType("Positioned3DObject")->Name(), "Positioned3DObject");
  // A package name narrows the search: this type exists but was not added to "Regex", so it is not
  // found there, while the type Regex is.
  EXPECT_TRUE(ZOTJubDictionary::GetDictionary()->FindType("Positioned3DObject", "Regex").IsNull());
  EXPECT_FALSE(ZOTJubDictionary::GetDictionary()->FindType("Regex", "Regex").IsNull());

  // The constants answer the types of the current dictionary across a reset.
  ZOTIJubType_var before = ZOTParmDictionary::RealType;
  ZOTParmDictionary::ResetForTests();
  ZOTIJubType_var after = ZOTParmDictionary::RealType;
  // The handle to the earlier type keeps that object alive, so its address cannot be reused and
  // the comparison means something.
  EXPECT_NE(before.get(), after.get());
  // Types registered by a client disappear with the reset, while predefined ones such as Real are
  // there again as new objects.
  EXPECT_TRUE(ZOTParmDictionary::GetParmDictionary()->FindType("Regex").IsNull());
  EXPECT_EQ(ZOTParmDictionary::GetParmDictionary()->FindType("Real").get(), after.get());
}

// A constant answers the type of the dictionary in use, asked once or many times, and another
// one after every reset, while the types of the one before are still held.
TEST_F(ParmTypes, EveryConstantAnswersTheCurrentDictionarysTypeAcrossResets) {
  std::vector<ZOTIJubType_var> before;
  // The first round has nothing to compare with; the second and third each check against the types
  // held from the round before.
  for (int round = 0; round < 3; ++round) {
    std::vector<ZOTIJubType_var> now;
    // Relies on the predefined types being numbered from 0 without gaps up to ZOTJubPredefCount.
    for (int id = 0; id < ZOTJubPredefCount; ++id) {
      const ZOTJubTypeConstant constant{static_cast<ZOTJubPredefinedType>(id)};
      const ZOTIJubType_var current = ZOTParmDictionary::GetPredefinedType(static_cast<ZOTJubPredefinedType>(id));
      ASSERT_FALSE(current.IsNull()) << id;
      EXPECT_EQ(constant.get(), current.get()) << id;
      // The second question may be answered from what the first one remembered, and must still
      // give the current type.
      EXPECT_EQ(constant.get(), current.get()) << id;   // asked again
      if (!before.empty()) {
        EXPECT_NE(constant.get(), before[static_cast<std::size_t>(id)].get()) << id;
      }
      now.push_back(current);
    }
    // The handles are moved out before the reset, so the old types outlive it and cannot share an
    // address with the new ones.
    before = std::move(now);
    ZOTParmDictionary::ResetForTests();
  }
}

TEST_F(ParmTypes, ManyTypesAreEachFoundByTheirNameAndMadeOnce) {
  // More types than the dictionary is sized for at first, with the predefined ones among them.
  ZOTIType_var feature = ZOTParmDictionary::FeatureType;
  // Holds the objects in creation order, so that index i is the type named "Many" followed by i.
  std::vector<ZOTIType_var> made;
  for (int i = 0; i < 600; ++i) {
    ZOTIType_var type;
    ASSERT_EQ(dico->CreateType("Many" + ZOTUnicodeString::BuildFromNum(i), "", feature, type, nullptr, nullptr), S_OK);
    made.push_back(type);
  }
  // A second pass, after the last insertion, checks that growing the dictionary lost or mixed up
  // none of the earlier entries.
  for (int i = 0; i < 600; ++i) {
    const ZOTUnicodeString name = "Many" + ZOTUnicodeString::BuildFromNum(i);
    ZOTIType_var found, again;
    ASSERT_EQ(dico->FindType(name, found), S_OK) << name.c_str();
    EXPECT_EQ(found.get(), made[static_cast<std::size_t>(i)].get());
    EXPECT_EQ(dico->CreateType(name, "", feature, again, nullptr, nullptr), S_FALSE);
    EXPECT_EQ(again.get(), found.get());
  }
  ZOTIType_var real;
  EXPECT_EQ(dico->FindType("Real", real), S_OK);
  EXPECT_EQ(real.get(), ZOTIType_var(ZOTParmDictionary::RealType).get());
  // The names run from Many0 to Many599, so this is the first one not made.
  EXPECT_EQ(dico->FindType("Many600", real), E_FAIL);
}

TEST_F(ParmTypes, UnknownTypeOnDemandAndAddType) {
  ZOTParmDictionary* pd = ZOTParmDictionary::GetParmDictionary();
  ASSERT_TRUE(pd->FindType("Unknown").IsNull());
  // A null supertype makes it a root type.
  ZOTIJubType_var unknown = ZOTJubVolatileType::Create("Unknown", nullptr, "", ZOTJub::True);
  ASSERT_FALSE(unknown.IsNull());
  EXPECT_TRUE(unknown->IsRootType());
  EXPECT_EQ(pd->AddType(unknown).get(), unknown.get());
  ZOTIJubType_var second = ZOTJubVolatileType::Create("Unknown", nullptr, "", ZOTJub::True);
  // AddType returns the type the dictionary holds for that name, which may not be the one passed
  // in. Callers should go on with the result.
  EXPECT_EQ(pd->AddType(second).get(), unknown.get());   // the first one stays
  EXPECT_EQ(pd->FindType("Unknown").get(), unknown.get());
  EXPECT_TRUE(ZOTJubVolatileType::Create("", nullptr, "", ZOTJub::True).IsNull());
}

// A type library created by name.
class TestTypeLibrary : public ZOTIAddTypeLibrary {
  ZOT_DECLARE_CLASS(TestTypeLibrary);
  // Counts its runs and registers one type, so the test can see both how often the library ran and
  // that its type arrived.
  void Add() override {
    ++runs;
    ZOTIType_var t;
    ZOTGlobalFunctions::GetTypeDictionary()->CreateType("FromLibrary", "", nullptr, t, nullptr, nullptr);
  }
  // Static because the dictionary creates the library object from its name, and the test has no
  // handle to that object.
  static int runs;
};
int TestTypeLibrary::runs = 0;
ZOT_DEFINE_CREATABLE_CLASS(TestTypeLibrary, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                           "ZOTParmCoreTests")

struct CountingContext : ZOTJubContext {
  // The method is const in the base class, so the counter it raises has to be mutable.
  void InitMethods() const override { ++calls; }
  mutable int calls = 0;
};

TEST_F(ParmTypes, TypeLibrariesLoadOnceByName) {
  // Makes the class able to answer the type library interface; this must be in place before it is
  // loaded by name.
  ZOTFillDictionary::RegisterRow(TestTypeLibrary::MetaObject(), ZOTIAddTypeLibrary::ClassIID(),
                                 ZOTCreateBOA<ZOTIAddTypeLibrary, TestTypeLibrary>, ZOTFillDictionary::BOA);
  ZOTJubDictionary* d = ZOTJubDictionary::GetDictionary();
  CountingContext context;
  // The dictionary now points to a local object, which is why the pointer is set back to null once
  // the loads are done.
  d->SetMethodContext(&context);
  TestTypeLibrary::runs = 0;
  EXPECT_EQ(d->LoadLibraryWhithoutInitMethods("TestTypeLibrary"), S_OK);
  // This form adds the types but leaves the method initialisation out.
  EXPECT_EQ(context.calls, 0);
  EXPECT_EQ(d->LoadLibrary("TestTypeLibrary"), S_OK);   // already loaded: runs once
  // The second load does not run the library again, yet it does call InitMethods: the two counters
  // move separately.
  EXPECT_EQ(context.calls, 1);
  EXPECT_EQ(TestTypeLibrary::runs, 1);
  EXPECT_TRUE(d->IsLibraryLoaded("TestTypeLibrary"));
  EXPECT_FALSE(d->FindType("FromLibrary").IsNull());
  // An unknown name is a failure, whereas a null name is a success with nothing to do.
  EXPECT_EQ(d->LoadLibrary("NoSuchLibrary"), E_FAIL);
  EXPECT_EQ(d->LoadLibrary(nullptr), S_FALSE);
  d->SetMethodContext(nullptr);

  d->SetInitMethods(1);
  EXPECT_EQ(d->GetInitMethods(), 1);
  d->SetDynamicLibrairies(1);
  d->SetLoadLibrary("ALL");
  ZOTJubDictionary::ResetForTests();
  // The pointer taken before the reset is still used: the reset clears the settings and the list
  // of loaded libraries.
  EXPECT_EQ(d->GetInitMethods(), 0);
  EXPECT_EQ(d->GetDynamicLibrairies(), 0);
  EXPECT_FALSE(d->IsLibraryLoaded("TestTypeLibrary"));

  ZOTIJubUnit_var unit;
  ZOTIJubMagnitude_var magnitude;
  EXPECT_EQ(d->FindUnit("deg", unit, magnitude), S_OK);
  // A unit look-up also gives the magnitude the unit belongs to: "deg" leads to Angle.
  EXPECT_EQ(magnitude->Name(), "Angle");
  EXPECT_EQ(d->FindUnit("nope", unit, magnitude), E_FAIL);
  // A failed look-up clears both outputs, which still held the degree and Angle.
  EXPECT_TRUE(unit.IsNull());
  EXPECT_TRUE(magnitude.IsNull());
}

TEST_F(ParmTypes, NumberReadersIgnoreTheLocaleAndRefuseGarbage) {
  struct Case {
    const char* text;
    bool converts;
    double value;
  };
  // The whole text has to be a finite number in plain notation. Spaces around it and a missing
  // digit before or after the point are accepted; a decimal comma, trailing letters, "inf", "nan"
  // and a number too large for a double are not.
  const Case cases[] = {{"12", true, 12},       {" 1.5e3 ", true, 1500}, {"+2", true, 2},     {"-0.25", true, -0.25},
                        {"1,5", false, 0},      {"12abc", false, 0},     {"", false, 0},      {"inf", false, 0},
                        {"nan", false, 0},      {"1e999", false, 0},     {".5", true, 0.5},   {"3.", true, 3}};
  for (const Case& c : cases) {
    double v = -1;
    EXPECT_EQ(ZOTJubContext::Convert(c.text, v), c.converts) << c.text;
    // The value is compared just for texts that convert, so nothing is said about what a refused
    // text leaves in v.
    if (c.converts) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  double unused = 0;
  EXPECT_FALSE(ZOTJubContext::Convert(nullptr, unused));
  // Unlike Convert, AtoI reads the leading number and ignores what follows. Text with no number
  // gives 0, which cannot be told from a real 0.
  EXPECT_EQ(ZOTJubContext::AtoI("42abc"), 42);
  EXPECT_EQ(ZOTJubContext::AtoI("  -7"), -7);
  EXPECT_EQ(ZOTJubContext::AtoI("x"), 0);
  // A number beyond the range of int stops at the nearest limit instead of wrapping round.
  EXPECT_EQ(ZOTJubContext::AtoI("99999999999"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot be
  // written as one int literal.
  EXPECT_EQ(ZOTJubContext::AtoI("-99999999999"), -2147483647 - 1);
  ZOTJub::Boolean ok = ZOTJub::False;
  // AtoR also stops at the first character that is not part of the number, here "mm". Its flag
  // tells a text without a number from one that really says 0.
  EXPECT_EQ(ZOTJubContext::AtoR("2.5mm", &ok), 2.5);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ZOTJubContext::AtoR("mm", &ok), 0.0);
  EXPECT_FALSE(ok);
}

}  // namespace
