// The host's product structure: objects with children in order and one father, geometry shown
// in 3D when marked, the lists objects store, and the look-up by name.
#include <gtest/gtest.h>

#include "ZOTFillDictionary.h"
#include "ZOTJubDescribedType.h"
#include "ZOTModelObject.h"
#include "ZOTParmDictionary.h"

namespace {

// Asks for an interface by its name and wraps the result. The raw pointer is cast without a check,
// so the name passed must be that of I. A failed query gives a null result, which the tests use to
// see that an object lacks an interface.
template <class I>
ZOTVar<I> ByName(const ZOTBaseUnknown_var& object, const char* name) {
  void* out = nullptr;
  if (FAILED(ZOTQueryInterfaceByName(object.get(), name, &out))) return nullptr;
  return ZOTVar<I>::Adopt(static_cast<I*>(out));
}

class Model : public ::testing::Test {
protected:
  // The part type is declared again after the reset because types belong to the current
  // dictionary. Its single attribute is a list named "Holes" with the alias "Trous".
  void SetUp() override {
    ZOTParmDictionary::ResetForTests();
    part = ZOTJubDescribedType::Declare("ModelPart", nullptr, {{ZOTParmDictionary::ListType, "Holes", "Trous"}});
  }
  // Makes an object and keeps it in the model under the same name, which is what lets Find reach
  // it later. A name must be new in the model, as Keep refuses a second one.
  ZOTModelObject_var Object(const char* name, bool geometry = false) {
    ZOTModelObject_var made = ZOTMakeNew<ZOTModelObject>(name, ZOTIType_var(part), geometry);
    model.Keep(ZOTBaseUnknown_var(static_cast<ZOTIInstance*>(made.get())), name);
    return made;
  }
  static ZOTBaseUnknown_var Of(const ZOTModelObject_var& object) {
    return ZOTBaseUnknown_var(static_cast<ZOTIInstance*>(object.get()));
  }
  ZOTIJubType_var part;
  ZOTModel model;
};

TEST_F(Model, ChildrenKeepTheirOrderAndHaveOneFather) {
  ZOTModelObject_var top = Object("Top"), a = Object("A"), b = Object("B");
  // B is added before A, so a list sorted by name or by creation would show up in the check of the
  // first child.
  EXPECT_EQ(top->AddComponent(Of(b)), S_OK);
  EXPECT_EQ(top->AddComponent(Of(a)), S_OK);
  EXPECT_EQ(top->AddComponent(Of(a)), E_FAIL);
  EXPECT_EQ(b->AddComponent(Of(a)), E_FAIL);   // it has a father
  ASSERT_EQ(top->Children().size(), 2u);
  // Compares the implementations behind the handles, since two interfaces of one object need not
  // have the same address.
  EXPECT_EQ(top->Children()[0]->GetImpl(0), Of(b)->GetImpl(0));
  EXPECT_EQ(a->GetOwner()->GetImpl(0), Of(top)->GetImpl(0));
  ZOTListValZOTBaseUnknown_var visited;
  ZOTVar<ZOTJubStandardVisitor> visitor = ZOTJubCreateStandardVisitor<ZOTIInstance>();
  ZOTIChildrenAccess_var(Of(top))->VisitComponents(ZOTIVisitor_var(visitor.get()), 0);
  // The two children were visited; the object the visit started from is not among the collected
  // ones.
  EXPECT_EQ(visitor->Collected().size(), 2u);
  EXPECT_EQ(top->RemoveComponent(Of(a)), S_OK);
  // Removal also clears the link back to the father, not just the entry in the children.
  EXPECT_TRUE(a->GetOwner().IsNull());
}

TEST_F(Model, OnlyMarkedObjectsAreShownAsGeometry) {
  ZOTModelObject_var sketch = Object("Sketch", true), plain = Object("Plain");
  const ZOTI3DGeoVisu_var shown = ByName<ZOTI3DGeoVisu>(Of(sketch), "ZOTI3DGeoVisu");
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->GetKind(), "GeometricalElement");
  EXPECT_FALSE(ByName<ZOTI3DGeoVisu>(Of(plain), "ZOTI3DGeoVisu"));
}

TEST_F(Model, AListAttributeIsAListTheObjectStores) {
  ZOTModelObject_var top = Object("Top");
  // The path is the object's name, one backslash (doubled for C++) and the attribute's name.
  const ZOTBaseUnknown_var holes = model.Find("Top\\Holes");
  ASSERT_TRUE(holes);
  EXPECT_TRUE(ZOTIList_var(holes));
  EXPECT_FALSE(ZOTIParmVariable_var(holes)->IsVolatile());
  EXPECT_TRUE(ByName<ZOTISpecObject>(holes, "ZOTISpecObject"));
  EXPECT_EQ(ByName<ZOTIAlias>(holes, "ZOTIAlias")->GetAlias(), "Trous");
  // The path and the attribute access lead to one list object, so a change made through either is
  // seen through both.
  EXPECT_EQ(holes->GetImpl(0), ZOTIInstance_var(Of(top))->GetValue("Holes")->GetImpl(0));
  EXPECT_FALSE(model.Find("Top\\Nothing"));
  EXPECT_FALSE(model.Find("Nobody"));
  EXPECT_FALSE(model.Keep(Of(top), "Top"));   // a name once
  EXPECT_EQ(model.Objects().size(), 1u);
}

}  // namespace
