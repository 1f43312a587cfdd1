// Helpers of the debug-tree tests: a fresh platform with the types "VolatileInstance",
// "Pointer" and "ValuePointer", parameters, light lists and instances to record, a host object
// whose described attributes may have no value, and the texts of records.
#pragma once

#include "../instance/InstanceTestSupport.h"

#include "ZOTIAttributesDescription.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubParmPointerVolatile.h"
#include "ZOTWibDebugTreeServices.h"

#include <string>
#include <utility>
#include <vector>

namespace zot_debug_test {

// An object of the host: its attributes are described in order, and an attribute may have no
// value (null); a parameter's name relative to it is the name itself.
class DescribedObject : public ZOTIInstance, public ZOTIAttributesDescription, public ZOTIParmPublisher {
public:
  explicit DescribedObject(const char* name) : name_(name) {}
  void Set(const char* attribute, const ZOTBaseUnknown_var& value) { attributes_.emplace_back(attribute, value); }

  ZOTIType_var Type() override { return ZOTIType_var(ZOTParmDictionary::FeatureType); }
  ZOTIValue_var GetValue(const ZOTUnicodeString& name) override {
    for (const auto& [n, v] : attributes_)
      if (n == name) return ZOTIValue_var(v);
    return nullptr;
  }
  HRESULT SetValue(const ZOTUnicodeString&, const ZOTIValue_var&) override { return E_NOTIMPL; }
  ZOTUnicodeString GetLogicalName() override { return name_; }
  HRESULT List(ZOTListValZOTAttributeInfos* list, int) override {
    for (const auto& a : attributes_) {
      ZOTAttributeInfos infos;
      infos.name = a.first;
      list->push_back(infos);
    }
    return S_OK;
  }
  HRESULT FindByName(const ZOTUnicodeString&, ZOTAttributeInfos*& infos) override {
    infos = nullptr;
    return E_FAIL;
  }
  HRESULT FindByNLSName(const ZOTUnicodeString&, ZOTAttributeInfos*& infos) override {
    infos = nullptr;
    return E_FAIL;
  }
  ZOTUnicodeString RelativeName(const ZOTUnicodeString& fullName) const override { return fullName; }

protected:
  ~DescribedObject() override = default;

private:
  ZOTUnicodeString name_;
  std::vector<std::pair<ZOTUnicodeString, ZOTBaseUnknown_var>> attributes_;
};

class DebugTreeTest : public InstanceTest {
protected:
  void SetUp() override {
    InstanceTest::SetUp();
    ZOTJubRegisterPointerTypes();
  }
  void TearDown() override {
    ZOTWibDebugTreeServices::DestroyDebugContext();
    ZOTJubExprServices::FlushDictionaries();
    InstanceTest::TearDown();
  }

  ZOTIJubParm_var Int(const char* name, int value) { return factory->CreateInteger(name, value); }
  ZOTIJubParm_var Text(const char* name, const char* value) { return factory->CreateString(name, value); }
  ZOTIJubParm_var Length(const char* name, double metres) {
    return factory->CreateDimension(ZOTParmDictionary::LengthType, name, metres);
  }
  ZOTIJubParm_var Pointer(const ZOTBaseUnknown_var& target, const char* name) {
    return ZOTJubExprFactory::ExprFactory->CreatePointer(target, name);
  }
  // A light list named name holding items.
  static ZOTIList_var List(const char* name, std::vector<ZOTBaseUnknown_var> items) {
    ZOTIList_var list = ZOTJubExprServices::CreateLightList(name);
    for (const ZOTBaseUnknown_var& item : items) list->SetItem(0, item);
    return list;
  }
  // An in-memory instance named name whose attributes are the parameters given, in order
  // (each attribute takes the type, name and value of its parameter).
  static ZOTIInstance_var Instance(const char* name, std::vector<ZOTIJubParm_var> attributes = {}) {
    ZOTIInstance_var instance = NewInstance(name);
    ZOTIDynamicAttributes_var add(instance);
    for (const ZOTIJubParm_var& a : attributes)
      EXPECT_EQ(add->Add(a->Name(), ZOTIType_var(a->Type()), ZOTIValue_var(a), 0), S_OK) << a->Name().ConvertToUTF8();
    return instance;
  }
};

// The text of a record written alone; force writes every child.
inline std::string Xml(const ZOTWibAttributeDebugInfoBase_var& record, unsigned char force = 0,
                       const char* path = "") {
  return record ? record->Serialize(nullptr, nullptr, path, force).ConvertToUTF8() : "null";
}

// The names of the records, one text ("a,b"); the records are released.
inline std::string NamesOf(ZOTListPtrZOTWibAttributeDebugInfoBase records) {
  std::string names;
  for (int i = 1; i <= records.Size(); ++i) {
    names += (i > 1 ? "," : "") + records[i]->GetName().ConvertToUTF8();
    records[i]->Release();
  }
  return names;
}

}  // namespace zot_debug_test
