// A product structure for the tests of paths, attributes and queries: reference Root with
// instances Prd1 and Prd2 of Prd1Ref; Prd1Ref holds representation instance Rep1 of Rep1Ref,
// which holds part Part1 (Real "Mass" 2.5, read-only String "Code", Real "Driven" driven by the
// relation "R1"; features Hole.1, Hole.2, Hole.3 of type Hole with "Diameter" 3, 6 and 8mm and
// a Length "Depth", and "`Hole 4`" of type Slot, 10mm wide); publication "MainHole" of Prd1Ref gives Hole.3. Volatile
// instances A > B > C.
#pragma once

#include "BuiltinTestSupport.h"

#include "ZOTJubDescribedType.h"
#include "ZOTModelObject.h"
#include "ZOTProductStructure.h"
#include "ZOTWibPathVisitor.h"

namespace zotlib {

class StructureTest : public BuiltinTest {
protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    ZOTProductStructure::ResetForTests();
    ZOTProductStructure::Install();
    holeType = ZOTJubDescribedType::Declare(
        "Hole", nullptr, {{ZOTParmDictionary::LengthType, "Diameter", ""}, {ZOTParmDictionary::LengthType, "Depth", ""}});
    root = ZOTMakeNew<IpxMemVYXReference>("Root");
    prd1Ref = ZOTMakeNew<IpxMemVYXReference>("Prd1Ref");
    prd1 = ZOTMakeNew<IpxMemVYXInstance>("Prd1", Of(prd1Ref));
    prd2 = ZOTMakeNew<IpxMemVYXInstance>("Prd2", Of(prd1Ref));
    root->AddComponent(Of(prd1));
    root->AddComponent(Of(prd2));
    rep1Ref = ZOTMakeNew<IpxMemVYXRepReference>("Rep1Ref", "Design", "Shape", "Usual");
    rep1 = ZOTMakeNew<IpxMemVYXRepInstance>("Rep1", Of(rep1Ref));
    prd1Ref->AddComponent(Of(rep1));
    part1 = ZOTMakeNew<MechanicalPart>("Part1");
    rep1Ref->AddComponent(Of(part1));
    part1->AddParameter(ZOTParmDictionary::RealType, "Mass")->Valuate(2.5);
    const ZOTIJubParm_var code = part1->AddParameter(ZOTParmDictionary::StringType, "Code");
    code->Valuate(ZOTUnicodeString("P-1"));
    code->SetUserAccess(ZOTIJubParm::ReadOnly);
    driven = part1->AddParameter(ZOTParmDictionary::RealType, "Driven");
    driven->Valuate(1.0);
    ZOTDynamicCast<ZOTJubParm>(driven->GetImpl(0))->SetRelation(ZOTProductStructure::MakeRelation("R1"));
    const double diameters[] = {0.003, 0.006, 0.008};
    for (int i = 0; i < 3; ++i) {
      holes[i] = ZOTMakeNew<ZOTModelObject>("Hole." + ZOTUnicodeString::BuildFromNum(i + 1), ZOTIType_var(holeType));
      holes[i]->Attribute("Diameter")->Valuate(diameters[i]);
      part1->AddFeature(Of(holes[i]));
    }
    slotType = ZOTJubDescribedType::Declare("Slot", nullptr, {{ZOTParmDictionary::LengthType, "Diameter", ""}});
    hole4 = ZOTMakeNew<ZOTModelObject>("`Hole 4`", ZOTIType_var(slotType));
    hole4->Attribute("Diameter")->Valuate(0.01);
    part1->AddFeature(Of(hole4));
    ZOTProductStructure::Publish(Of(prd1Ref), "MainHole", Of(holes[2]));
    a = ZOTJubExprServices::CreateInternalVolatileInstance("A", nullptr, 0);
    b = ZOTJubExprServices::CreateInternalVolatileInstance("B", nullptr, 0);
    c = ZOTJubExprServices::CreateInternalVolatileInstance("C", nullptr, 0);
    ZOTIChildrenAccess_var(a)->AddComponent(ZOTBaseUnknown_var(b));
    ZOTIChildrenAccess_var(b)->AddComponent(ZOTBaseUnknown_var(c));
  }
  void TearDown() override {
    ZOTProductStructure::ResetForTests();
    BuiltinTest::TearDown();
  }

  template <class T>
  static ZOTBaseUnknown_var Of(const ZOTVar<T>& object) {
    return ZOTBaseUnknown_var(static_cast<ZOTIJubObject*>(object.get()));
  }
  static const ZOTBaseUnknown* Impl(const ZOTBaseUnknown_var& object) { return object ? object->GetImpl(0) : nullptr; }
  // The name of the object a path reached ("" for none).
  static std::string NameOf(const ZOTBaseUnknown_var& object) {
    if (const ZOTIJubObject_var named(object); named) return named->Name().ConvertToUTF8();
    if (const ZOTIJubParm_var parm(object); parm) return parm->Name().ConvertToUTF8();
    return object ? "?" : "";
  }
  static ZOTIJubParm_var ObjectParm(const ZOTBaseUnknown_var& object) {
    return Factory()->CreateObjectParm(ZOTParmDictionary::FeatureType, "o", object);
  }

  ZOTIJubType_var holeType, slotType;
  ZOTVar<IpxMemVYXReference> root, prd1Ref;
  ZOTVar<IpxMemVYXInstance> prd1, prd2;
  ZOTVar<IpxMemVYXRepReference> rep1Ref;
  ZOTVar<IpxMemVYXRepInstance> rep1;
  ZOTVar<MechanicalPart> part1;
  ZOTIJubParm_var driven;
  ZOTModelObject_var holes[3], hole4;
  ZOTIInstance_var a, b, c;
};

}  // namespace zotlib
