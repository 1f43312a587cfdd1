// The children of a parameter publisher by interface: direct children or the whole tree, by
// identifier or by name, and what leaves the caller's list as it was.
#include "ZOTFillDictionary.h"
#include "ZOTIJubModelServices.h"
#include "ZOTJubMigrateServices.h"
#include "ZOTJubParmAttr.h"
#include "ZOTParmDictionary.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A host container of parameters and objects whose children can be visited.
class Publisher : public ZOTIParmPublisher, public ZOTIJubVisitable {
public:
  ZOTUnicodeString RelativeName(const ZOTUnicodeString& fullName) const override { return fullName; }
  // Visits a child before what lies below it. Depth 0 stops at the direct children, a positive
  // depth loses one per level, and a negative depth is passed on unchanged, so it has no limit.
  // From the root of this fixture, depth 0 gives attribute_ and inner_, and depth -1 adds
  // grandchild_ after inner_.
  HRESULT VisitChildren(const ZOTIJubVisitor_var& visitor, int depth) override {
    for (const ZOTBaseUnknown_var& child : children) {
      // A failing visitor ends the whole walk, since each level above returns the failure too.
      if (FAILED(visitor->Visit(child))) return E_FAIL;
      ZOTIJubVisitable_var below = child;
      if (below && depth != 0 && FAILED(below->VisitChildren(visitor, depth < 0 ? depth : depth - 1))) return E_FAIL;
    }
    return S_OK;
  }
  std::vector<ZOTBaseUnknown_var> children;
};

// A publisher that cannot be visited.
class ClosedPublisher : public ZOTIParmPublisher {
public:
  ZOTUnicodeString RelativeName(const ZOTUnicodeString& fullName) const override { return fullName; }
};

// Builds a tree of two levels: the root holds attribute_ and inner_, and inner_ holds grandchild_.
// Only the two attributes are parameters, so a listing by ZOTIParmVariable passes through inner_
// without naming it.
class MigrateServices : public ::testing::Test {
protected:
  void SetUp() override {
    attribute_ = ZOTBaseUnknown_var(ZOTMakeNew<ZOTJubParmAttr>(ZOTParmDictionary::RealType).get());
    grandchild_ = ZOTBaseUnknown_var(ZOTMakeNew<ZOTJubParmAttr>(ZOTParmDictionary::IntegerType).get());
    ZOTVar<Publisher> inner = ZOTMakeNew<Publisher>();
    inner->children = {grandchild_};
    // Publisher has two interface bases, so the cast states which one the generic handle is made
    // from.
    inner_ = ZOTBaseUnknown_var(static_cast<ZOTIParmPublisher*>(inner.get()));
    ZOTVar<Publisher> root = ZOTMakeNew<Publisher>();
    root->children = {attribute_, inner_};
    root_ = ZOTIParmPublisher_var(static_cast<ZOTIParmPublisher*>(root.get()));
  }

  // Reduces each handle to its implementation pointer. Handles to one object may point at
  // different interfaces, so comparing them directly could report a difference where there is
  // none. Of() does the same for the expected side.
  static std::vector<ZOTBaseUnknown*> Objects(const ZOTListValZOTBaseUnknown_var& list) {
    std::vector<ZOTBaseUnknown*> out;
    for (const ZOTBaseUnknown_var& o : list) out.push_back(o.get()->GetImpl(0));
    return out;
  }
  ZOTBaseUnknown* Of(const ZOTBaseUnknown_var& o) const { return o.get()->GetImpl(0); }

  ZOTBaseUnknown_var attribute_, grandchild_, inner_;
  ZOTIParmPublisher_var root_;
};

TEST_F(MigrateServices, DirectChildrenOrTheWholeTree) {
  ZOTListValZOTBaseUnknown_var direct, all;
  ZOTJubMigrateServices::GetDirectChildren(root_, IID_ZOTIParmVariable, direct);
  ZOTJubMigrateServices::GetAllChildren(root_, IID_ZOTIParmVariable, all);
  EXPECT_EQ(Objects(direct), std::vector<ZOTBaseUnknown*>{Of(attribute_)});
  EXPECT_EQ(Objects(all), (std::vector<ZOTBaseUnknown*>{Of(attribute_), Of(grandchild_)}));
  // Every object answers the root interface: the publisher below is listed too.
  ZOTListValZOTBaseUnknown_var everything;
  ZOTJubMigrateServices::GetAllChildren(root_, IID_ZOTBaseUnknown, everything);
  EXPECT_EQ(Objects(everything), (std::vector<ZOTBaseUnknown*>{Of(attribute_), Of(inner_), Of(grandchild_)}));
}

TEST_F(MigrateServices, ByTheNameOfTheInterface) {
  ZOTListValZOTBaseUnknown_var direct, all;
  // The existing entry is a publisher and not a parameter, so its survival also shows that the
  // filter is applied to newly found children only.
  direct.Append(inner_);   // appended to, not replaced
  ZOTJubMigrateServices::GetDirectChildrenByIntfName(root_, "ZOTIParmVariable", direct);
  ZOTJubMigrateServices::GetAllChildrenByIntfName(root_, "ZOTIParmVariable", all);
  EXPECT_EQ(Objects(direct), (std::vector<ZOTBaseUnknown*>{Of(inner_), Of(attribute_)}));
  EXPECT_EQ(Objects(all), (std::vector<ZOTBaseUnknown*>{Of(attribute_), Of(grandchild_)}));
}

TEST_F(MigrateServices, NothingIsListedForAnUnknownNameOrPublisher) {
  ZOTListValZOTBaseUnknown_var list;
  // The list starts with one entry so that each call below could be caught either adding to it or
  // emptying it. The cases are an unknown name, a null name, a null publisher twice, and a
  // publisher that cannot be visited.
  list.Append(attribute_);
  ZOTJubMigrateServices::GetAllChildrenByIntfName(root_, "ZOTINoSuchInterface", list);
  ZOTJubMigrateServices::GetDirectChildrenByIntfName(root_, nullptr, list);
  ZOTJubMigrateServices::GetAllChildren(nullptr, IID_ZOTIParmVariable, list);
  ZOTJubMigrateServices::GetDirectChildrenByIntfName(nullptr, "ZOTIParmVariable", list);
  ZOTJubMigrateServices::GetAllChildren(ZOTIParmPublisher_var(ZOTMakeNew<ClosedPublisher>().get()), IID_ZOTBaseUnknown,
                                        list);
  EXPECT_EQ(Objects(list), std::vector<ZOTBaseUnknown*>{Of(attribute_)});
}

TEST_F(MigrateServices, TheDictionaryNamesTheInterfacesOfTheRows) {
  ZOTIID iid{};
  ASSERT_EQ(QueryDicoIIDNameByName("ZOTIParmVariable", iid), S_OK);
  EXPECT_TRUE(iid == IID_ZOTIParmVariable);
  EXPECT_EQ(QueryDicoIIDNameByName("ZOTINoSuchInterface", iid), E_FAIL);
  // A failed lookup leaves the output as it was, so the return code has to be checked before the
  // identifier is used.
  EXPECT_TRUE(iid == IID_ZOTIParmVariable);
  // The answer made for a test is let go again: no adapter stays on the object.
  const unsigned long references = attribute_->RefCount();
  EXPECT_TRUE(ZOTAnswersInterface(attribute_.get(), IID_ZOTIParmVariable));
  EXPECT_FALSE(ZOTAnswersInterface(attribute_.get(), IID_ZOTIJubVisitable));
  EXPECT_EQ(attribute_->RefCount(), references);
}

}  // namespace
