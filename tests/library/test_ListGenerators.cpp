// The list generators and the nested item accesses: Group, Init, NumbersBetween,
// NumbersBetweenByStep, QuickGetItem and QuickSetItem, through programs and called directly.
#include "ListQueryTestSupport.h"

#include "ZOTIWibResources.h"
#include "ZOTListQueries.h"
#include "ZOTWibLightList.h"

#include <cmath>
#include <set>
#include <tuple>

using namespace zotlib;

namespace {

constexpr const char* kWib = "ZOTWibEvaluationErrors";

// A list the host stores: it answers the linkable-object interface.
class StoredList : public ZOTWibLightList, public ZOTILinkableObject {
public:
  StoredList() : ZOTWibLightList("Stored") {}
  ZOTBaseUnknown_var GetLinkedObject() override { return nullptr; }
};

class ListGenerators : public BuiltinTest {
protected:
  // The value a program of the given output type leaves in r after body.
  static std::string Value(const char* type, const std::string& body, Raised* raised = nullptr) {
    ZOTIJubParm_var r = Unset(std::string(type) == "Integer" ? ZOTParmDictionary::IntegerType : ZOTParmDictionary::RealType);
    const Raised first = RunRaising((std::string("(r : #Out #") + type + ") : #Void").c_str(), body, {r});
    if (raised) *raised = first;
    return r->IsSet() == ZOTJub::True ? r->Content().ConvertToUTF8() : "unset";
  }
  // The list r after body, and the first error.
  static std::string Listed(const std::string& body, Raised* raised = nullptr) {
    ZOTIJubParm_var out = ZOTJubExprFactory::Current().CreateParm(ZOTParmDictionary::ListType, "r", 1);
    const Raised first = RunRaising("(r : #Out List) : #Void", body, {out});
    if (raised) *raised = first;
    return ListText(out);
  }
};

TEST_F(ListGenerators, GroupCutsAListIntoSubLists) {
  const char* five = "List(\"a\", \"b\", \"c\", \"d\", \"e\")";
  struct Case {
    const char* list;
    int nb;
    bool adjacent, loop;
    const char* expected;
  };
  const Case cases[] = {
      {five, 2, false, false, "((\"a\", \"b\"), (\"c\", \"d\"), (\"e\"))"},
      {five, 2, false, true, "((\"a\", \"b\"), (\"c\", \"d\"), (\"e\", \"a\"))"},
      {five, 2, true, false, "((\"a\", \"b\"), (\"b\", \"c\"), (\"c\", \"d\"), (\"d\", \"e\"))"},
      {five, 2, true, true, "((\"a\", \"b\"), (\"b\", \"c\"), (\"c\", \"d\"), (\"d\", \"e\"), (\"e\", \"a\"))"},
      {"List(\"a\", \"b\", \"c\", \"d\")", 2, false, true, "((\"a\", \"b\"), (\"c\", \"d\"), (\"a\"))"},
      {"List(\"a\", \"b\", \"c\")", 1, true, false, "((\"a\"), (\"b\"), (\"c\"))"},
      {"List(\"a\", \"b\")", 5, false, true, "((\"a\", \"b\", \"a\"))"},
      {"List(\"a\", \"b\")", 0, false, false, "()"},
  };
  for (const Case& c : cases) {
    const std::string body = std::string("r = ") + c.list + "->Group(" + std::to_string(c.nb) + ", " +
                             (c.adjacent ? "true" : "false") + ", " + (c.loop ? "true" : "false") + ")";
    EXPECT_EQ(Listed(body), c.expected) << body;
  }
}

TEST_F(ListGenerators, InitFillsAListWithCopiesOfOneValue) {
  EXPECT_EQ(Listed("r = List(9)\nr->Init(3, 2.5)"), "(2.5, 2.5, 2.5)");
  EXPECT_EQ(Listed("r = List(9)\nr->Init(0, 2.5)"), "()");
  EXPECT_EQ(Listed("let M(List)\nM = List(1, 2)\nr->Init(3, M)"), "((1, 2), (1, 2), (1, 2))");
  // Three lists of their own, none of them the value.
  const ZOTIList_var filled = ZOTListQueries::NewList(), value = ZOTListQueries::NewList();
  value->SetItem(0, ZOTBaseUnknown_var(Int(1)));
  ZOTListValZOTBaseUnknown_var three = Args({ZOTIJubParm_var(filled), Int(3), ZOTIJubParm_var(value)});
  InitListMethod(&three, nullptr, nullptr);
  ASSERT_EQ(filled->Size(), 3);
  std::set<const void*> distinct{value->GetImpl(0)};
  for (int i = 1; i <= 3; ++i) distinct.insert(filled->Item(i)->GetImpl(0));
  EXPECT_EQ(distinct.size(), 4u);
  ZOTVar<StoredList> stored = ZOTMakeNew<StoredList>();
  stored->SetItem(0, ZOTBaseUnknown_var(Int(4)));
  ZOTListValZOTBaseUnknown_var args = Args({ZOTIJubParm_var(stored.get()), Int(2), Int(1)});
  ZOTJubEvalContextSimple context;
  EXPECT_EQ(KeptKey([&] { InitListMethod(&args, nullptr, &context); }), "InitPersist");
  EXPECT_EQ(ItemText(ZOTBaseUnknown_var(static_cast<ZOTIList*>(stored.get()))), "(4)");
}

TEST_F(ListGenerators, NumbersBetweenSpreadsValuesOverTheBounds) {
  struct Case {
    const char* call;
    const char* expected;
  };
  const Case cases[] = {
      {"NumbersBetween(0, 10, 5)", "(0, 2.5, 5, 7.5, 10)"},
      {"NumbersBetween(0, 10, 4, false)", "(2, 4, 6, 8)"},
      {"NumbersBetween(10, 0, 3)", "(10, 5, 0)"},
      {"NumbersBetween(0, 10, 0)", "()"},
      {"NumbersBetween(0, 10, 1)", "(0)"},
      {"NumbersBetween(0, 10, 1, false)", "(5)"},
      {"NumbersBetweenByStep(0, 10, 3)", "(0, 3, 6, 9)"},
      {"NumbersBetweenByStep(10, 0, 3)", "(10, 7, 4, 1)"},
      {"NumbersBetweenByStep(0, 10, 20)", "()"},
      {"NumbersBetweenByStep(0, 10, 3, false)", "(3, 6)"},
      // The step goes from the lower bound to the upper one whatever its sign.
      {"NumbersBetweenByStep(0, 10, -3)", "(0, 3, 6, 9)"},
      {"NumbersBetweenByStep(10, 0, -3)", "(10, 7, 4, 1)"},
      // No tolerance on the last value.
      {"NumbersBetweenByStep(0, 0.3, 0.1)", "(0, 0.1, 0.2)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Listed(std::string("r = ") + c.call), c.expected) << c.call;
  // A length gives lengths; an integer bound gives reals.
  EXPECT_EQ(Listed("r = NumbersBetween(0mm, 10mm, 3)"), "(0mm, 5mm, 10mm)");
  EXPECT_EQ(Value("Real", "r = NumbersBetween(0, 10, 5)->GetItem(2)"), "2.5");
}

TEST_F(ListGenerators, NumbersThatNeverEndAreRefused) {
  const char* cases[][2] = {
      {"NumbersBetween(0, 10, -1)", "NumbersBetweenWrongNumber"},
      {"NumbersBetween(0, 10, 20000000)", "NumbersBetweenWrongNumber"},
      {"NumbersBetweenByStep(0, 10, 0)", "NumbersBetweenWrongStep"},
      {"NumbersBetweenByStep(0, 1000, 0.00001)", "NumbersBetweenWrongStep"},
  };
  for (const auto& c : cases) {
    Raised raised;
    Listed(std::string("r = ") + c[0], &raised);
    EXPECT_EQ(raised.key, c[1]) << c[0];
  }
  // Bounds and steps that are not finite numbers (a host may hand them over).
  const double nan = std::nan(""), infinite = HUGE_VAL;
  for (auto [a, b, step] : {std::tuple{0.0, 10.0, nan}, std::tuple{0.0, infinite, 1.0}, std::tuple{nan, 1.0, 1.0},
                            std::tuple{-infinite, 0.0, 1.0}}) {
    ZOTIJubParm_var result = ZOTIJubParm_var(ZOTListQueries::NewList());
    ZOTListValZOTBaseUnknown_var args = Args({Real(a), Real(b), Real(step)});
    EXPECT_EQ(KeptKey([&] { NumbersBetweenByStepListMethod(&args, result, nullptr); }), "NumbersBetweenWrongStep");
    EXPECT_EQ(ZOTIList_var(result)->Size(), 0);
  }
}

TEST_F(ListGenerators, QuickGetItemReadsThroughNestedLists) {
  const std::string nested = "let L(List)\nlet Empty(List)\nL = List(1, List(5, 6, 7), Empty)\n";
  EXPECT_EQ(Value("Integer", nested + "r = L->QuickGetItem(2, 3)"), "7");
  EXPECT_EQ(Value("Integer", nested + "r = L->QuickGetItem(1)"), "1");
  struct Case {
    const char* call;
    Raised raised;
  };
  const Case cases[] = {
      {"L->QuickGetItem(1, 2)", {kWib, "QuickSet", {}}},
      {"L->QuickGetItem(2, 4)", {kWib, "UnableToGetItemIndexOutOfRange", {"4", "3"}}},
      {"L->QuickGetItem(3, 1)", {kWib, "ListEmpty", {}}},
      // An index out of range at an inner level stops there.
      {"L->QuickGetItem(5, 1)", {kWib, "UnableToGetItemIndexOutOfRange", {"5", "3"}}},
      {"L->QuickGetItem(3, 1, 1)", {kWib, "ListEmpty", {}}},
  };
  for (const Case& c : cases) {
    Raised raised;
    EXPECT_EQ(Value("Integer", nested + "r = " + c.call, &raised), "unset") << c.call;
    EXPECT_EQ(raised, c.raised) << c.call;
  }
}

TEST_F(ListGenerators, QuickSetItemReplacesThroughNestedLists) {
  const std::string nested = "r = List(1, List(5, 6, 7))\n";
  EXPECT_EQ(Listed(nested + "r->QuickSetItem(9, 2, 3)"), "(1, (5, 6, 9))");
  EXPECT_EQ(Listed(nested + "r->QuickSetItem(9, 2, 4)"), "(1, (5, 6, 7, 9))");
  EXPECT_EQ(Listed(nested + "r->QuickSetItem(\"t\", 2, 1)"), "(1, (\"t\", 6, 7))");
  // A value set twice in the same place: the literal of the first call is left alone.
  EXPECT_EQ(Listed(nested + "r->QuickSetItem(8.5, 2, 1)\nr->QuickSetItem(4.5, 2, 1)\nr->QuickSetItem(8.5, 2, 2)"),
            "(1, (4.5, 8.5, 7))");
  struct Case {
    const char* call;
    Raised raised;
  };
  const Case cases[] = {
      {"r->QuickSetItem(9, 1, 1)", {kWib, "QuickSet", {}}},
      {"r->QuickSetItem(9, 2, 5)", {kWib, "UnableToSetItemToListBecauseOfIndex", {"5", "3"}}},
      {"r->QuickSetItem(9, 2, 0)", {kWib, "UnableToSetItemToListBecauseOfIndex", {"0", "3"}}},
      // An index out of range at an inner level: the enclosing list is left as it was.
      {"r->QuickSetItem(9, 3, 1)", {kWib, "UnableToGetItemIndexOutOfRange", {"3", "2"}}},
  };
  for (const Case& c : cases) {
    Raised raised;
    EXPECT_EQ(Listed(nested + c.call, &raised), "(1, (5, 6, 7))") << c.call;
    EXPECT_EQ(raised, c.raised) << c.call;
  }
}

// A target that is a plain value of a fitting type takes the value in place: the list keeps the
// very parameter. A target of another kind is replaced.
TEST_F(ListGenerators, QuickSetItemKeepsAPlainValueTarget) {
  const ZOTIJubParm_var target = Real(1.0);
  const ZOTIList_var inner = ZOTListQueries::NewList();
  inner->SetItem(0, ZOTBaseUnknown_var(target));
  inner->SetItem(0, ZOTBaseUnknown_var(Text("t")));
  const ZOTIList_var outer = ZOTListQueries::NewList();
  outer->SetItem(0, ZOTBaseUnknown_var(inner));
  ZOTJubEvalContextSimple context;
  ZOTListValZOTBaseUnknown_var args = Args({ZOTIJubParm_var(outer), Real(4.5), Int(1), Int(1)});
  QuickSetItemMethod(&args, nullptr, &context);
  EXPECT_EQ(inner->Item(1)->GetImpl(0), target->GetImpl(0));
  EXPECT_EQ(target->Content().ConvertToUTF8(), "4.5");
  args = Args({ZOTIJubParm_var(outer), Real(2.5), Int(1), Int(2)});   // a String target
  QuickSetItemMethod(&args, nullptr, &context);
  EXPECT_EQ(ItemText(ZOTBaseUnknown_var(outer)), "((4.5, 2.5))");
}

}  // namespace
