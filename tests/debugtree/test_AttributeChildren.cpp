// The children of an element as records (items of a list, attributes of an instance) and the
// value at a path below an element.
#include "DebugTreeTestSupport.h"

using namespace zot_debug_test;

namespace {

class AttributeChildren : public DebugTreeTest {
protected:
  ZOTIJubParm_var Holding(const char* name, const ZOTBaseUnknown_var& object) {
    return factory->CreateObjectParm(ZOTParmDictionary::FeatureType, name, object);
  }
  static std::string Children(const ZOTBaseUnknown_var& element, const char* path) {
    return NamesOf(ZOTWibDebugTreeServices::GetChildrenOfElement(element, path));
  }
  static std::string At(const ZOTBaseUnknown_var& element, const char* path) {
    ZOTWibAttributeDebugInfoBase_var record = ZOTWibDebugTreeServices::GetSpecificAttribute(element, path);
    return record ? record->GetName().ConvertToUTF8() + "=" + record->GetType().ConvertToUTF8() : "null";
  }
};

TEST_F(AttributeChildren, AListParametersItemsAreNumbered) {
  ZOTIList_var list = List("L", {ZOTBaseUnknown_var(Int("a", 1)), nullptr, ZOTBaseUnknown_var(Text("b", "x"))});
  list->SetItem(2, ZOTBaseUnknown_var(Int("c", 2)));
  const ZOTBaseUnknown_var element(list);
  EXPECT_EQ(Children(element, "L"), "L[1],L[2],L[3]");
  // The prefix is the path, and the part after its last "->" again when there is one.
  EXPECT_EQ(Children(element, "p->L"), "p->L->L[1],p->L->L[2],p->L->L[3]");
  EXPECT_EQ(Children(element, ""), "[1],[2],[3]");
  list->SetItem(2, nullptr);   // an empty position is left out, the others keep their numbers
  EXPECT_EQ(Children(element, "L"), "L[1],L[3]");
  EXPECT_TRUE(ZOTWibDebugTreeServices::HasElementChildren(element));
  EXPECT_FALSE(ZOTWibDebugTreeServices::HasElementChildren(ZOTBaseUnknown_var(List("E", {}))));
  // The items' records: their kind, their parent, no strong reference of their own.
  ZOTListPtrZOTWibAttributeDebugInfoBase records = ZOTWibDebugTreeServices::GetChildrenOfElement(element, "L");
  ASSERT_EQ(records.Size(), 2);
  EXPECT_EQ(records[2]->GetType(), "String");
  EXPECT_EQ(records[2]->GetParent()->GetImpl(), element->GetImpl());
  NamesOf(records);
}

TEST_F(AttributeChildren, AnInstancesAttributesByRelativeName) {
  ZOTIInstance_var inner = Instance("Inner", {Int("n", 1)});
  ZOTIInstance_var box = Instance("Box", {Length("w", 0.01), Holding("inner", ZOTBaseUnknown_var(inner))});
  const ZOTBaseUnknown_var element(box);
  EXPECT_EQ(Children(element, ""), "w,inner");
  EXPECT_EQ(Children(element, "p"), "p->w,p->inner");
  // A parameter holding the instance shows the instance's attributes.
  ZOTIJubParm_var holder = Holding("h", element);
  EXPECT_EQ(Children(ZOTBaseUnknown_var(holder), "h"), "h->w,h->inner");
  EXPECT_TRUE(ZOTWibDebugTreeServices::HasElementChildren(ZOTBaseUnknown_var(holder)));
  EXPECT_FALSE(ZOTWibDebugTreeServices::HasElementChildren(ZOTBaseUnknown_var(Int("i", 1))));
  EXPECT_FALSE(ZOTWibDebugTreeServices::HasElementChildren(ZOTBaseUnknown_var(Instance("Empty"))));
  EXPECT_FALSE(ZOTWibDebugTreeServices::HasElementChildren(nullptr));
  EXPECT_EQ(Children(ZOTBaseUnknown_var(Int("i", 1)), "i"), "");
  EXPECT_EQ(Children(nullptr, ""), "");
  // Each record holds its attribute alive.
  ZOTListPtrZOTWibAttributeDebugInfoBase records = ZOTWibDebugTreeServices::GetChildrenOfElement(element, "");
  ZOTBaseUnknown* w = records[1]->GetConnectedElement()->GetImpl();
  box = nullptr;
  inner = nullptr;
  EXPECT_EQ(records[1]->GetConnectedElement()->GetImpl(), w);
  EXPECT_EQ(ZOTDynamicCast<ZOTWibAttributeDebugInfoValue>(records[1])->GetValue(), "10mm");
  NamesOf(records);
}

TEST_F(AttributeChildren, AValueByItsPath) {
  ZOTIList_var list = List("items", {ZOTBaseUnknown_var(Int("a", 1)), ZOTBaseUnknown_var(Text("b", "x"))});
  ZOTVar<DescribedObject> inner = ZOTMakeNew<DescribedObject>("Inner");
  inner->Set("n", ZOTBaseUnknown_var(Int("n", 1)));
  inner->Set("items", ZOTBaseUnknown_var(list));
  ZOTIInstance_var box =
      Instance("Box", {Length("w", 0.01), Holding("inner", ZOTBaseUnknown_var(static_cast<ZOTIInstance*>(inner.get())))});
  const ZOTBaseUnknown_var element(box);
  EXPECT_EQ(At(element, "w"), "w=Length");
  EXPECT_EQ(At(element, "inner->n"), "n=Integer");
  // A list item: the list's attribute, then the item's position.
  EXPECT_EQ(At(element, "inner->items->items[2]"), "b=String");
  EXPECT_EQ(At(ZOTBaseUnknown_var(list), "L[1]"), "a=Integer");
  for (const char* missing : {"v", "inner->m", "inner->items->items[3]", "inner->items->items[0]",
                              "inner->items->items", "w->x", ""})
    EXPECT_EQ(At(element, missing), "null") << missing;
  EXPECT_EQ(At(nullptr, "w"), "null");
  // The record reached holds its value alive.
  ZOTWibAttributeDebugInfoBase_var w = ZOTWibDebugTreeServices::GetSpecificAttribute(element, "w");
  box = nullptr;
  EXPECT_TRUE(w->GetConnectedElement());
}

TEST_F(AttributeChildren, TheWalkStopsAtTheFirstAttributeWithoutValue) {
  ZOTVar<DescribedObject> object = ZOTMakeNew<DescribedObject>("Obj");
  object->Set("first", nullptr);
  object->Set("second", ZOTBaseUnknown_var(Int("second", 2)));
  const ZOTBaseUnknown_var element(object.get());
  EXPECT_EQ(At(element, "second"), "null");
  EXPECT_EQ(Children(element, ""), "second");   // the children leave it out and go on
  EXPECT_TRUE(ZOTWibDebugTreeServices::HasElementChildren(element));
  ZOTVar<DescribedObject> valued = ZOTMakeNew<DescribedObject>("Valued");
  valued->Set("first", ZOTBaseUnknown_var(Int("first", 1)));
  valued->Set("second", ZOTBaseUnknown_var(Int("second", 2)));
  EXPECT_EQ(At(ZOTBaseUnknown_var(valued.get()), "second"), "second=Integer");
}

}  // namespace
