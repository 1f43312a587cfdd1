// The attribute read and write by name for attributes that a type serves by a provider: the
// provider made by the name the description gives, asked as ZOTIAttributeAccess first, else as
// ZOTIAttributeComputed with the attribute's type; the stored attributes beside them; and the
// sub-characteristics a computed value hands on, and the first delivered type of a type.
#include <gtest/gtest.h>

#include "ZOTFillDictionary.h"
#include "ZOTIAttributeAccess.h"
#include "ZOTIParmManipulator.h"
#include "ZOTJubDescribedType.h"
#include "ZOTJubHostInstance.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubType.h"
#include "ZOTJubTypeProtectedServices.h"
#include "ZOTParmDictionary.h"
#include "ZOTTie.h"
#include "ZOTWibAccessorsMgt.h"

#include <string>
#include <vector>

namespace {

// What the providers of these tests were asked, in order.
std::vector<std::string>& Asked() {
  // The services make the providers themselves, so a test has no handle on them and learns of the
  // calls through this shared log. It is built on first use and emptied by SetUp, because it
  // outlives each test.
  static std::vector<std::string> asked;
  return asked;
}

// Stands for a provider that reads and writes by name alone. Its answers can't come from storage:
// a read gives "served " and the name, and a write keeps nothing.
class EchoAccess : public ZOTIAttributeAccess {
  ZOT_DECLARE_CLASS(EchoAccess);
public:
  ZOTIValue_var Read(const ZOTBaseUnknown_var&, const ZOTUnicodeString& name) override {
    Asked().push_back("read " + name.ConvertToUTF8());
    return ZOTIValue_var(ZOTParmDictionary::GetVolatileFactory()->CreateString("", "served " + name.ConvertToUTF8()));
  }
  HRESULT Write(const ZOTBaseUnknown_var&, const ZOTUnicodeString& name, const ZOTIValue_var& value) override {
    Asked().push_back("write " + name.ConvertToUTF8() + " " + value->AsString().ConvertToUTF8());
    // An unusual success code, so that the test can see the provider's own result reach the caller
    // unchanged rather than turned into S_OK.
    return S_FALSE;
  }

protected:
  // A protected destructor stops code outside the class from deleting a provider directly or
  // putting one on the stack.
  ~EchoAccess() override = default;
};

// Stands for a provider that needs the attribute's type. Only Compute and the typed Write leave a
// trace in the log.
class TypedComputation : public ZOTIAttributeComputed {
  ZOT_DECLARE_CLASS(TypedComputation);
public:
  // These untyped members refuse or answer null, so if the service called them in place of Compute
  // and Write, the values and codes expected below would not come out.
  bool Accepts(const ZOTBaseUnknown_var&) override { return false; }
  ZOTIValue_var GetValue(const ZOTBaseUnknown_var&, const ZOTUnicodeString&, const ZOTBaseUnknown_var&) override {
    return nullptr;
  }
  HRESULT SetValue(const ZOTBaseUnknown_var&, const ZOTUnicodeString&, const ZOTIValue_var&,
                   const ZOTBaseUnknown_var&) override {
    return E_NOTIMPL;
  }
  ZOTIValue_var Compute(const ZOTBaseUnknown_var&, const ZOTUnicodeString& name, const ZOTIJubType_var& type) override {
    Asked().push_back("compute " + name.ConvertToUTF8() + " " + type->Name().ConvertToUTF8());
    return ZOTIValue_var(ZOTParmDictionary::GetVolatileFactory()->CreateReal("", 2.5));
  }
  HRESULT Write(const ZOTBaseUnknown_var&, const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                const ZOTIValue_var&) override {
    Asked().push_back("write " + name.ConvertToUTF8() + " " + type->Name().ConvertToUTF8());
    // A failure that differs from the E_NOTIMPL of SetValue, so the code that reaches the caller
    // shows which of the two was called.
    return E_INVALIDARG;
  }

protected:
  ~TypedComputation() override = default;
};

// These macros supply the meta objects and the two CreateBOA functions that SetUp enters in the
// registry.
ZOT_DEFINE_CLASS(EchoAccess, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTTest")
ZOT_DEFINE_CLASS(TypedComputation, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTTest")
ZOT_DEFINE_CREATE_BOA(ZOTIAttributeAccess, EchoAccess)
ZOT_DEFINE_CREATE_BOA(ZOTIAttributeComputed, TypedComputation)

class AttributeProviders : public ::testing::Test {
protected:
  // A provider has to be known in two ways: by a registry row, so that the object made answers its
  // interface, and by a creation function under the name that the descriptions use.
  void SetUp() override {
    ZOTParmDictionary::ResetForTests();
    Asked().clear();
    // The two providers answer their interfaces once they have their rows, as the library's do
    // (other tests of this executable empty the registry).
    Row(EchoAccess::MetaObject(), ZOTIAttributeAccess::ClassIID(), CreateBOAZOTIAttributeAccessEchoAccess);
    Row(TypedComputation::MetaObject(), ZOTIAttributeComputed::ClassIID(),
        CreateBOAZOTIAttributeComputedTypedComputation);
    // The string has to match the access text given to Attribute below. The cast makes the lambda
    // return the base pointer and not the provider's own type.
    ZOTFillDictionary::RegisterFunctionCreation("TestEchoAccess", [] { return static_cast<ZOTBaseUnknown*>(new EchoAccess()); });
    ZOTFillDictionary::RegisterFunctionCreation("TestTypedComputation",
                                                [] { return static_cast<ZOTBaseUnknown*>(new TypedComputation()); });
  }
  // SetUp runs before each test while the registry lives on, so a row already there is left alone.
  // The search compares both the class and the interface, since a class may have rows for several
  // interfaces.
  static void Row(const ZOTMetaClass* meta, const ZOTIID& iid, ZOTCreateFunction create) {
    for (const ZOTFillDictionary::RowRecord& r : ZOTFillDictionary::Rows())
      if (r.meta == meta && r.iid == iid) return;
    ZOTFillDictionary::RegisterRow(meta, iid, create, ZOTFillDictionary::BOA);
  }
  // Builds a description entry by hand, because the short form with type, name and display name
  // has no place for a provider. The display name simply repeats the name.
  static ZOTAttributeInfos Attribute(const char* name, const ZOTIJubType_var& type, const char* access) {
    ZOTAttributeInfos infos;
    infos.type = type;
    infos.name = infos.displayName = name;
    infos.flags[2] = 1;
    // The name under which a creation function was registered, not the name of a class.
    infos.access = access;
    return infos;
  }
};

// The four attributes take one route each: stored in the instance, served by name, computed with
// the type, and bound to a provider that nobody registered.
TEST_F(AttributeProviders, EachProvidedAttributeGoesToItsProviderAndTheOthersToTheInstance) {
  const ZOTIJubType_var real(ZOTParmDictionary::RealType), text(ZOTParmDictionary::StringType);
  const ZOTIType_var type(ZOTJubDescribedType::Declare(
      "ProvidedThing", nullptr,
      ZOTListValZOTAttributeInfos{Attribute("Stored", real, ""), Attribute("Echoed", text, "TestEchoAccess"),
                                  Attribute("Computed", ZOTIJubType_var(ZOTParmDictionary::LengthType),
                                            "TestTypedComputation"),
                                  Attribute("Missing", real, "NoProviderOfThisName")}));
  ASSERT_TRUE(type);
  const ZOTVar<ZOTJubHostInstance> thing = ZOTMakeNew<ZOTJubHostInstance>("thing", type);
  const ZOTBaseUnknown_var object(static_cast<ZOTIInstance*>(thing.get()));
  const ZOTIValue_var two(ZOTParmDictionary::GetVolatileFactory()->CreateReal("", 2));

  // The stored attribute makes the round trip through the instance and leaves nothing in the log
  // checked below.
  EXPECT_EQ(ZOTJubSharedServices::SetValue(object, "Stored", two), S_OK);
  EXPECT_DOUBLE_EQ(ZOTJubSharedServices::GetValue(object, "Stored")->AsReal(), 2.0);
  EXPECT_EQ(ZOTJubSharedServices::GetValue(object, "Echoed")->AsString().ConvertToUTF8(), "served Echoed");
  // The provider's S_FALSE and, for Computed, its E_INVALIDARG come back as they are. Callers have
  // to expect codes other than S_OK and E_FAIL from a write.
  EXPECT_EQ(ZOTJubSharedServices::SetValue(object, "Echoed", two), S_FALSE);
  EXPECT_DOUBLE_EQ(ZOTJubSharedServices::GetValue(object, "Computed")->AsReal(), 2.5);
  EXPECT_EQ(ZOTJubSharedServices::SetValue(object, "Computed", two), E_INVALIDARG);
  // The log proves the order and the arguments. Echoed receives the value 2, whereas Computed
  // receives Length, the type in the description, although the value written is a Real.
  EXPECT_EQ(Asked(), (std::vector<std::string>{"read Echoed", "write Echoed 2", "compute Computed Length",
                                                "write Computed Length"}));
  // The instance's own parameters of provided attributes are left alone.
  EXPECT_FALSE(thing->Attribute("Echoed")->IsSet());
  // A provider that cannot be made serves nothing; the stored parameter is not read instead.
  EXPECT_EQ(ZOTJubSharedServices::GetValue(object, "Missing"), nullptr);
  // A missing provider makes the write fail outright. Storing the value in the instance would hide
  // it, since the read above does not look there.
  EXPECT_EQ(ZOTJubSharedServices::SetValue(object, "Missing", two), E_FAIL);
  EXPECT_FALSE(thing->Attribute("Missing")->IsSet());
}

// The last argument chooses what is handed on: Range carries the bounds only, All carries the
// authorized values too. The source has both, so that anything left out shows.
TEST_F(AttributeProviders, TheRangeAndTheAuthorizedValuesAreHandedOnAsAsked) {
  const ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  const ZOTIJubParm_var from = factory->CreateReal("", 1);
  // Both bounds are present, and the current value 1 and the authorized values 1 and 2 all lie
  // between 0.5 and 9.
  from->SetRange(ZOTJub::True, 0.5, ZOTJub::True, 9);
  ZOTRawColldouble values;
  values.Append(1);
  values.Append(2);
  from->CreateManipulator()->SetAuthorizedValues(values);
  // Packs the two presence flags and both bounds into one text so that a single comparison covers
  // them all. For the source it ends in "0.500000 9.000000".
  const auto range = [](const ZOTIJubParm_var& parm) {
    ZOTJub::Boolean low = ZOTJub::False, high = ZOTJub::False;
    double inferior = 0, superior = 0;
    parm->GetRange(low, inferior, high, superior);
    return std::to_string(low) + std::to_string(high) + " " + std::to_string(inferior) + " " + std::to_string(superior);
  };
  // Only the number of authorized values is compared. It is 0 for a parameter that never received
  // any.
  const auto authorized = [](const ZOTIJubParm_var& parm) {
    ZOTRawColldouble reals;
    parm->CreateManipulator()->GetAuthorizedValues(reals);
    return reals.Size();
  };
  // Two fresh parameters without bounds or authorized values, so whatever they show afterwards
  // came from the source.
  const ZOTIJubParm_var all = factory->CreateReal("", 1), onlyRange = factory->CreateReal("", 1);
  ZOTJubSharedServices::PropagateParameterSubCharacteristics(from, all, ZOTJubSharedServices::All);
  ZOTJubSharedServices::PropagateParameterSubCharacteristics(from, onlyRange, ZOTJubSharedServices::Range);
  EXPECT_EQ(range(all), range(from));
  EXPECT_EQ(authorized(all), 2);
  EXPECT_EQ(range(onlyRange), range(from));
  EXPECT_EQ(authorized(onlyRange), 0);
  // A null source is tolerated and hands on nothing; the call only has to return.
  ZOTJubSharedServices::PropagateParameterSubCharacteristics(nullptr, all, ZOTJubSharedServices::All);
}

// The search begins at the type itself and climbs parent by parent until it meets one marked as
// delivered.
TEST_F(AttributeProviders, TheFirstDeliveredTypeIsTheTypeItselfOrItsNearestDeliveredParent) {
  const ZOTIJubType_var top = ZOTJubDescribedType::Declare("DeliveredTop", nullptr, {});
  const ZOTIJubType_var middle = ZOTJubDescribedType::Declare("DeliveredMiddle", top, {});
  const ZOTIJubType_var custom = ZOTJubDescribedType::Declare("CustomerLeaf", middle, {});
  ASSERT_TRUE(top && middle && custom);
  ZOTIType_var vnd;
  // No type in the chain is marked yet, so the climb ends without a result and the output stays
  // null.
  EXPECT_EQ(ZOTJubTypeProtectedServices::FindFirstVNDType(ZOTIType_var(custom), vnd), E_FAIL);
  EXPECT_FALSE(vnd);
  ZOTJubPLMMarks delivered;
  delivered.delivered = true;
  // Top is marked as well as Middle, so that the search from CustomerLeaf has two candidates. It
  // must stop at Middle, the nearer one.
  ZOTJubAsTypeImpl(top.get())->SetPLMMarks(delivered);
  ZOTJubAsTypeImpl(middle.get())->SetPLMMarks(delivered);
  ASSERT_EQ(ZOTJubTypeProtectedServices::FindFirstVNDType(ZOTIType_var(custom), vnd), S_OK);
  EXPECT_EQ(vnd->Name().ConvertToUTF8(), "DeliveredMiddle");
  // Top carries the mark itself, so it is its own answer and no parent is needed.
  ASSERT_EQ(ZOTJubTypeProtectedServices::FindFirstVNDType(ZOTIType_var(top), vnd), S_OK);
  EXPECT_EQ(vnd->Name().ConvertToUTF8(), "DeliveredTop");
  EXPECT_EQ(ZOTJubTypeProtectedServices::FindFirstVNDType(nullptr, vnd), E_FAIL);
}

}  // namespace
