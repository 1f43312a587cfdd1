// The base of the engine's instance classes: an instance class derived from it answers
// ZOTIInstance through its forwarding adapter, with the values, types, descriptions and notices
// the base gives; and the look-up of interfaces by name.
#include <gtest/gtest.h>

#include "ZOTFillDictionary.h"
#include "ZOTIHostFeatures.h"
#include "ZOTJubDescribedType.h"
#include "ZOTJubUsrFactory.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibInstanceAdapter.h"

#include <map>
#include <string>
#include <vector>

namespace {

// An instance class as the engine writes one: values in a map, one extension type, two
// components.
class ZOTTestGadget : public ZOTWibInstanceAdapter {
  ZOT_DECLARE_CLASS(ZOTTestGadget);
  ZOTIType_var TypeInternal() override { return type; }
  // Lists only the types beyond the main one; the base puts the result of TypeInternal in front,
  // so with an extension set ListSupportedTypes gives two entries.
  HRESULT ListSupportedTypesInternal(std::vector<ZOTIType_var>& types) override {
    if (extension) types.push_back(extension);
    return S_OK;
  }
  // A name that was never set gives a null value, not an error; callers test the handle before
  // using it.
  ZOTIValue_var GetValueInternal(const ZOTUnicodeString& name) override {
    auto found = values.find(name.ConvertToUTF8());
    return found == values.end() ? nullptr : ZOTIValue_var(found->second);
  }
  HRESULT SetValueInternal(const ZOTUnicodeString& name, const ZOTIValue_var& value) override {
    // Stored before the notice goes out, so a listener that reads the attribute back gets the new
    // value.
    values[name.ConvertToUTF8()] = ZOTIJubInst_var(value);
    return AdviseAttributeChanged(name, value);
  }
  // A failure from the visitor ends the walk early but is not passed on: the result is S_OK either
  // way. RetrieveDirectChildren gets the components in the order of this vector.
  HRESULT VisitComponents(const ZOTIVisitor_var& visitor, int) override {
    for (const ZOTBaseUnknown_var& c : components)
      if (FAILED(visitor->Visit(c))) break;
    return S_OK;
  }
  // Null in a new gadget. SetUp gives the main type, while the extension stays null until a test
  // sets it.
  ZOTIType_var type, extension;
  std::map<std::string, ZOTIJubInst_var> values;
  std::vector<ZOTBaseUnknown_var> components;
};
// These two macros supply what SetUp registers: the class's meta object and the function that
// creates its ZOTIInstance adapter.
ZOT_DEFINE_CLASS(ZOTTestGadget, ZOTMetaClass::Implementation, ZOTWibInstanceAdapter::MetaObject(), "ZOTNull", "ZOTTest")
ZOT_DEFINE_CREATE_TIE(ZOTIInstance, ZOTTestGadget, TIEZOTIInstance<ZOTTestGadget>)

class RecordingListener : public ZOTIInstanceListener {
public:
  void Notify(ZOTIInstance* instance, const ZOTInstanceNotice& notice) override {
    heard.push_back(notice.kind);
    names.push_back(notice.name.ConvertToUTF8());
    from = instance;
  }
  // Entry i of this list and entry i of names belong to the same notice.
  std::vector<int> heard;
  std::vector<std::string> names;
  // Not owned and only compared, so it must not be followed once the instance is gone.
  ZOTIInstance* from = nullptr;
};

// Builds one gadget of type Box and reaches it two ways: through gadget for its fields and the
// base's own methods, and through instance as the engine would. The interface and its row have to
// be registered before instance is made, because that conversion looks the adapter up in the
// dictionary.
class InstanceAdapter : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTParmDictionary::ResetForTests();
    ZOTFillDictionary::RegisterInterface(IID_ZOTIInstance, "ZOTIInstance");
    ZOTFillDictionary::RegisterRow(ZOTTestGadget::MetaObject(), IID_ZOTIInstance,
                                   CreateTIEZOTIInstanceZOTTestGadget, ZOTFillDictionary::TIE);
    // The triple is type, internal name and display name; FindByName goes by the second and
    // FindByNLSName by the third.
    box = ZOTJubDescribedType::Declare("Box", nullptr, {{ZOTParmDictionary::LengthType, "Width", "Largeur"}});
    gadget = ZOTMakeNew<ZOTTestGadget>();
    gadget->type = ZOTIType_var(box);
    instance = ZOTIInstance_var(static_cast<ZOTBaseUnknown*>(gadget.get()));
  }
  // Registrations are shared by the whole process. Left in place, they would spoil tests that
  // expect an interface to be still unknown.
  void TearDown() override { ZOTFillDictionary::Reset(); }
  ZOTIJubType_var box;
  ZOTVar<ZOTTestGadget> gadget;
  ZOTIInstance_var instance;
};

TEST_F(InstanceAdapter, AnswersTheInstanceInterfaceWithWhatTheClassSupplies) {
  ASSERT_TRUE(instance);
  // instance points to the adapter, not to the gadget; GetImpl leads back to the object behind it.
  EXPECT_EQ(instance->GetImpl(1), static_cast<ZOTBaseUnknown*>(gadget.get()));
  // Both sides are taken as ZOTIType pointers, since pointers to different interfaces of one
  // object need not be equal.
  EXPECT_EQ(instance->Type().get(), ZOTIType_var(box).get());
  EXPECT_EQ(instance->SetValue("Width", ZOTIValue_var(ZOTJubUsrFactory::Current()->Bind(3))), S_OK);
  ZOTIValue_var read = instance->GetValue("Width");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->AsInteger(), 3);
  EXPECT_FALSE(instance->GetValue("Depth"));
  // The gadget overrides none of what follows, so the owner, the public flag and the logical name
  // come from the base.
  EXPECT_TRUE(instance->GetOwner().IsNull());
  EXPECT_FALSE(instance->IsPublic());
  EXPECT_EQ(instance->SetLogicalName("Gadget.1"), S_OK);
  EXPECT_EQ(instance->GetLogicalName(), "Gadget.1");
}

TEST_F(InstanceAdapter, SupportsItsMainTypeItsOtherTypesAndTheirParents) {
  ZOTIType_var feature(ZOTParmDictionary::FeatureType);
  ZOTIType_var length(ZOTParmDictionary::LengthType);
  EXPECT_TRUE(instance->IsSupporting(feature));   // Box derives from Feature
  // Having an attribute of type Length does not make Box support Length.
  EXPECT_FALSE(instance->IsSupporting(length));
  gadget->extension = length;
  // Dimension is neither Box nor the extension itself; it is found as a parent of Length.
  EXPECT_TRUE(instance->IsSupporting(ZOTIType_var(ZOTParmDictionary::DimensionType)));
  std::vector<ZOTIType_var> types;
  ASSERT_EQ(instance->ListSupportedTypes(types), S_OK);
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(types[0].get(), ZOTIType_var(box).get());
  EXPECT_EQ(types[1].get(), length.get());
  EXPECT_FALSE(instance->IsSupporting(nullptr));
}

TEST_F(InstanceAdapter, ListenersHearTheNoticesUntilTheyAreRemoved) {
  ZOTVar<RecordingListener> listener = ZOTMakeNew<RecordingListener>();
  const ZOTIInstanceListener_var handle(listener.get());
  EXPECT_EQ(instance->AddInstanceListener(nullptr), E_INVALIDARG);
  ASSERT_EQ(instance->AddInstanceListener(handle), S_OK);
  // The notice takes the full path: SetValue, SetValueInternal, AdviseAttributeChanged, then
  // Notify. The next two calls announce a change without storing a value.
  instance->SetValue("Width", ZOTIValue_var(ZOTJubUsrFactory::Current()->Bind(1)));
  instance->AdviseDynamicAttributeAdded("Depth");
  gadget->PropagateV_disciplineChange("Mechanical");
  EXPECT_EQ(listener->heard, (std::vector<int>{ZOTInstanceNotice::AttributeChanged,
                                               ZOTInstanceNotice::DynamicAttributeAdded,
                                               ZOTInstanceNotice::DisciplineChanged}));
  // For a discipline change the name field carries the new discipline, not an attribute.
  EXPECT_EQ(listener->names, (std::vector<std::string>{"Width", "Depth", "Mechanical"}));
  EXPECT_EQ(listener->from, instance.get());
  EXPECT_EQ(instance->RemoveInstanceListener(handle), S_OK);
  // Removing a listener that is no longer there is S_FALSE, not a failure.
  EXPECT_EQ(instance->RemoveInstanceListener(handle), S_FALSE);
  // Sent after the removal, so the count stays at the three notices already heard.
  instance->AdviseRemoved();
  EXPECT_EQ(listener->heard.size(), 3u);
}

TEST_F(InstanceAdapter, DescriptionsAndDirectChildren) {
  ZOTAttributeInfos* infos = nullptr;
  ASSERT_EQ(gadget->FindByName("Width", infos), S_OK);
  ASSERT_NE(infos, nullptr);
  EXPECT_EQ(infos->displayName, "Largeur");
  // The description found belongs to the caller, who deletes it before the variable is used again.
  delete infos;
  ASSERT_EQ(gadget->FindByNLSName("Largeur", infos), S_OK);
  EXPECT_EQ(infos->name, "Width");
  delete infos;
  EXPECT_EQ(gadget->FindByName("Largeur", infos), E_FAIL);
  // A failed search sets the pointer to null, so the description deleted above is not left
  // dangling in it.
  EXPECT_EQ(infos, nullptr);
  EXPECT_EQ(gadget->List(nullptr, 1), E_FAIL);

  ZOTIJubParm_var a = ZOTParmDictionary::GetVolatileFactory()->CreateInteger("a", 1);
  gadget->components = {ZOTBaseUnknown_var(a), ZOTBaseUnknown_var(box)};
  ZOTListValZOTBaseUnknown_var children;
  ASSERT_EQ(gadget->RetrieveDirectChildren(children), S_OK);
  ASSERT_EQ(children.Size(), 2);
  // The list counts from 1, so index 2 is the second component.
  EXPECT_EQ(children[2].get(), ZOTBaseUnknown_var(box).get());
}

TEST_F(InstanceAdapter, TheWrappedInstanceIsReadAndWrittenThroughTheGlobalAccess) {
  const ZOTBaseUnknown_var wrapped(static_cast<ZOTBaseUnknown*>(gadget.get()));
  const ZOTIValue_var two(ZOTJubUsrFactory::Current()->Bind(2));
  EXPECT_EQ(ZOTWibInstanceAdapter::SetValueThroughAccessGlobal(nullptr, "Width", two, wrapped), S_OK);
  ZOTIValue_var read = ZOTWibInstanceAdapter::GetValueThroughAccessGlobal(nullptr, "Width", wrapped);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->AsInteger(), 2);
  // Box is a type and does not answer ZOTIInstance, so there is nothing to write to. Reading from
  // a null object likewise gives a null value.
  EXPECT_EQ(ZOTWibInstanceAdapter::SetValueThroughAccessGlobal(nullptr, "Width", two, ZOTBaseUnknown_var(box)), E_FAIL);
  EXPECT_FALSE(ZOTWibInstanceAdapter::GetValueThroughAccessGlobal(nullptr, "Width", nullptr));
}

// A host feature that the engine asks for by name only answers once the host registered the
// interface under that name.
class ZOTTestStoredThing : public ZOTISpecObject {
  // Derives from the interface itself, so its row is registered as BOA, whereas the gadget's
  // adapter is registered as TIE.
  ZOT_DECLARE_CLASS(ZOTTestStoredThing);
};
ZOT_DEFINE_CLASS(ZOTTestStoredThing, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTTest")
ZOT_DEFINE_CREATE_BOA(ZOTISpecObject, ZOTTestStoredThing)

TEST_F(InstanceAdapter, InterfacesAskedForByNameNeedTheirRegisteredName) {
  ZOTVar<ZOTTestStoredThing> thing = ZOTMakeNew<ZOTTestStoredThing>();
  void* out = nullptr;
  // Two things are needed, the name and a row for the class; the steps below add them one at a
  // time, and the query succeeds only with both.
  EXPECT_EQ(ZOTQueryInterfaceByName(thing.get(), "ZOTISpecObject", &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  ZOTFillDictionary::RegisterInterface(IID_ZOTISpecObject, "ZOTISpecObject");
  EXPECT_EQ(ZOTQueryInterfaceByName(thing.get(), "ZOTISpecObject", &out), E_NOINTERFACE);   // no row yet
  ZOTFillDictionary::RegisterRow(ZOTTestStoredThing::MetaObject(), IID_ZOTISpecObject,
                                 CreateBOAZOTISpecObjectZOTTestStoredThing, ZOTFillDictionary::BOA);
  ASSERT_EQ(ZOTQueryInterfaceByName(thing.get(), "ZOTISpecObject", &out), S_OK);
  // A void pointer carries no type, so it has to be cast to exactly the interface that was asked
  // for.
  ZOTISpecObject_var answered = ZOTISpecObject_var::Adopt(static_cast<ZOTISpecObject*>(out));
  EXPECT_EQ(answered->GetImpl(1), static_cast<ZOTBaseUnknown*>(thing.get()));
  EXPECT_EQ(ZOTQueryInterfaceByName(nullptr, "ZOTISpecObject", &out), E_NOINTERFACE);
}

}  // namespace
