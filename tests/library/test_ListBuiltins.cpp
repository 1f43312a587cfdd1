// The basic list built-ins called as the evaluator of a call term calls them, on light lists and
// on the platform's lists: positions and their errors, what a list stores for an argument,
// removing duplicates, swapping, building, summing with units, temporary geometry going into a
// stored list; and their registration rows.
#include "LibraryTestSupport.h"

#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubDescribedType.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubParm.h"
#include "ZOTJubSignature.h"
#include "ZOTJubType.h"
#include "ZOTJubUsrFactory.h"
#include "ZOTListMethods.h"
#include "ZOTModelObject.h"
#include "ZOTWIBError.h"

#include <map>

using namespace zotlib;

namespace {

// Runs every case with light lists on and off.
class ListBuiltins : public ::testing::TestWithParam<bool> {
protected:
  static void SetUpTestSuite() {
    ZOTJubRegisterTypeLibraries();
    ZOTJubMethodDictionary::GetMethodDictionary()->Methods();
  }
  void SetUp() override {
    ZOTGoxErrorManager::ResetForTests();
    ZOTJubExprServices::SetCreateLightList(GetParam());
  }
  void TearDown() override {
    ZOTJubExprServices::SetCreateLightList(false);
    ZOTGoxErrorManager::ResetForTests();
  }

  // A list parameter as a program's variable holds it, with integer items.
  static ZOTIJubParm_var NewList(std::initializer_list<int> items = {}) {
    ZOTIJubParm_var list = ZOTJubExprFactory::Current().CreateParm(ZOTParmDictionary::ListType, "L", 1);
    for (int item : items) ZOTIList_var(list)->SetItem(0, ZOTBaseUnknown_var(Int(item)));
    return list;
  }
  static ZOTIList_var L(const ZOTIJubParm_var& list) { return ZOTIList_var(list); }
  // The items' values ("-" for an item that is no set parameter).
  static std::string Items(const ZOTIJubParm_var& list) {
    std::string out;
    for (int i = 1; i <= L(list)->Size(); ++i) {
      ZOTIJubParm_var p(L(list)->Item(i));
      out += (i > 1 ? "," : "") + (p && p->IsSet() ? p->Content().ConvertToUTF8() : std::string("-"));
    }
    return out;
  }
  // Calls fn with the arguments; answers the key of the error it raised, "" when none.
  // The error's parameters are kept for LastParameters.
  std::string Call(BuiltinEvaluationFunction fn, std::initializer_list<ZOTIJubParm_var> arguments,
                   const ZOTIJubParm_var& result = nullptr) {
    ZOTListValZOTBaseUnknown_var args = Args(arguments);
    parameters.clear();
    try {
      fn(&args, result, &context);
    } catch (const ZOTErrorException& e) {
      for (const ZOTUnicodeString& p : e.Error()->GetParameters()) parameters.push_back(p.ConvertToUTF8());
      return e.Error()->GetKey().str();
    }
    return {};
  }
  // The same inside an error-silencing scope: the function goes on after what it raises.
  std::string Kept(BuiltinEvaluationFunction fn, std::initializer_list<ZOTIJubParm_var> arguments) {
    ZOTListValZOTBaseUnknown_var args = Args(arguments);
    return KeptKey([&] { fn(&args, nullptr, &context); });
  }
  // The parameters of the error the last Call raised.
  const std::vector<std::string>& LastParameters() const { return parameters; }
  ZOTJubEvalContextSimple context;
  std::vector<std::string> parameters;
};

INSTANTIATE_TEST_SUITE_P(LightAndClassic, ListBuiltins, ::testing::Bool());

TEST_P(ListBuiltins, AddItemAppendsAtZeroAndPastTheEndAndReplacesInBetween) {
  ZOTIJubParm_var list = NewList({1, 2, 3});
  EXPECT_EQ(Call(AddToListMethod, {list, Int(9), Int(2)}), "");
  EXPECT_EQ(Items(list), "1,9,3");
  EXPECT_EQ(Call(AddToListMethod, {list, Int(4), Int(0)}), "");
  EXPECT_EQ(Call(AddToListMethod, {list, Int(5), Int(5)}), "");
  EXPECT_EQ(Items(list), "1,9,3,4,5");
  list = NewList({1, 2, 3});
  EXPECT_EQ(Call(AddToListMethod, {list, Int(9), Int(-1)}), "UnableToAddItemToListBecauseOfIndex");
  EXPECT_EQ(LastParameters(), (std::vector<std::string>{"-1", "3"}));
  EXPECT_EQ(Items(list), "1,2,3");
}

TEST_P(ListBuiltins, InsertSetAndRemoveCheckTheirIndexes) {
  ZOTIJubParm_var list = NewList({1, 2, 3});
  EXPECT_EQ(Call(InsertToListMethod, {list, Int(0), Int(1)}), "");
  EXPECT_EQ(Items(list), "0,1,2,3");
  EXPECT_EQ(Call(InsertToListMethod, {list, Int(9), Int(0)}), "UnableToInsertItemToListBecauseOfIndex");
  EXPECT_EQ(LastParameters(), (std::vector<std::string>{"0", "4"}));
  EXPECT_EQ(Call(SetItemMethod, {list, Int(7), Int(5)}), "");   // Size + 1 appends
  EXPECT_EQ(Call(SetItemMethod, {list, Int(8), Int(1)}), "");
  EXPECT_EQ(Items(list), "8,1,2,3,7");
  EXPECT_EQ(Call(SetItemMethod, {list, Int(9), Int(0)}), "UnableToSetItemToListBecauseOfIndex");
  EXPECT_EQ(Call(RemoveFromListMethod, {list, Int(6)}), "UnableToRemoveItem");   // passes the index check
  EXPECT_EQ(Call(RemoveFromListMethod, {list, Int(7)}), "UnableToRemoveItemFromListBecauseOfIndex");
  EXPECT_EQ(Call(RemoveFromListMethod, {list, Int(1)}), "");
  EXPECT_EQ(Items(list), "1,2,3,7");
  EXPECT_EQ(Call(RemoveFromListMethod, {NewList(), Int(1)}), "ListEmpty");
  EXPECT_EQ(Call(RemoveAllMethod, {list}), "");
  EXPECT_EQ(L(list)->Size(), 0);
}

TEST_P(ListBuiltins, AListAddedToItselfIsRefusedAndLeftAsItWas) {
  ZOTIJubParm_var list = NewList({1, 2});
  EXPECT_EQ(Kept(AppendToListMethod, {list, list}), "SelfAddedListError");
  EXPECT_EQ(Items(list), "1,2");
  EXPECT_EQ(Call(AddToListMethod, {list, list, Int(1)}), "SelfAddedListError");
  EXPECT_EQ(Call(InsertToListMethod, {list, list, Int(1)}), "SelfAddedListError");
  EXPECT_EQ(Items(list), "1,2");
}

TEST_P(ListBuiltins, VolatileValuesAreStoredAsCopiesAndStoredParametersAsThemselves) {
  ZOTIJubParm_var list = NewList();
  ZOTIJubParm_var other = NewList({1});
  ZOTIJubParm_var real = Real(2.5);
  ZOTVar<ZOTJubParm> stored = ZOTMakeNew<ZOTJubParm>(ZOTParmDictionary::IntegerType, "stored");
  stored->SetVolatile(false);
  stored->Valuate(4);
  EXPECT_EQ(Call(AppendToListMethod, {list, other}), "");
  EXPECT_EQ(Call(AppendToListMethod, {list, real}), "");
  EXPECT_EQ(Call(AppendToListMethod, {list, ZOTIJubParm_var(static_cast<ZOTIJubParm*>(stored.get()))}), "");
  L(other)->SetItem(0, ZOTBaseUnknown_var(Int(2)));
  real->Valuate(7.0);
  const ZOTIList_var nested(L(list)->Item(1));
  ASSERT_TRUE(nested);
  EXPECT_NE(nested->GetImpl(1), other->GetImpl(1));
  EXPECT_EQ(nested->Size(), 1);
  EXPECT_DOUBLE_EQ(ZOTIJubParm_var(L(list)->Item(2))->AsReal(), 2.5);
  EXPECT_EQ(L(list)->Item(3)->GetImpl(1), static_cast<ZOTBaseUnknown*>(stored.get()));
  // An object is stored itself, whatever parameter carries it.
  ZOTIJubParm_var carrier = ZOTJubExprFactory::Current().CreateParm(ZOTParmDictionary::FeatureType, "o", 1);
  carrier->ValuateObject(ZOTBaseUnknown_var(stored.get()));
  EXPECT_EQ(Call(AppendToListMethod, {list, carrier}), "");
  EXPECT_EQ(L(list)->Item(4)->GetImpl(1), static_cast<ZOTBaseUnknown*>(stored.get()));
}

TEST_P(ListBuiltins, RemoveDuplicatesKeepsTheFirstOfEachValue) {
  ZOTIJubParm_var list = NewList({1, 2, 1, 1, 3});
  EXPECT_EQ(Call(RemoveDuplicatesMethod, {list}), "");
  EXPECT_EQ(Items(list), "1,2,3");
  // Two distinct objects stay; the same object twice does not.
  ZOTIJubParm_var objects = NewList();
  const ZOTBaseUnknown_var a(Int(1)), b(ZOTParmDictionary::LengthType), c(ZOTParmDictionary::AngleType);
  L(objects)->SetItem(0, b);
  L(objects)->SetItem(0, c);
  L(objects)->SetItem(0, b);
  Call(RemoveDuplicatesMethod, {objects});
  EXPECT_EQ(L(objects)->Size(), 2);
}

TEST_P(ListBuiltins, SwapReorderAndTheirErrors) {
  ZOTIJubParm_var list = NewList({1, 2, 3});
  EXPECT_EQ(Call(SwapListMethod, {list, Int(2), Int(2)}), "");
  EXPECT_EQ(Call(SwapListMethod, {list, Int(1), Int(3)}), "");
  EXPECT_EQ(Items(list), "3,2,1");
  EXPECT_EQ(Call(SwapListMethod, {list, Int(1), Int(4)}), "UnableToSwap");
  EXPECT_EQ(LastParameters(), (std::vector<std::string>{"1", "4"}));
  EXPECT_EQ(Call(ReorderListMethod, {list, Int(1), Int(3)}), "");
  EXPECT_EQ(Items(list), "2,1,3");
  EXPECT_EQ(Call(ReorderListMethod, {list, Int(0), Int(1)}), "UnableToReorder");
}

TEST_P(ListBuiltins, BuildingCopyingAndLocating) {
  ZOTIJubParm_var result = NewList();
  ZOTIJubParm_var a = Int(1), b = Text("x");
  EXPECT_EQ(Call(CreateListMethod, {a, b}, result), "");
  EXPECT_EQ(Items(result), "1,x");
  EXPECT_NE(L(result)->Item(1).get(), ZOTBaseUnknown_var(a).get());   // copies
  EXPECT_EQ(Call(CreateListMethod, {}, result), "NoItemToAddToNewList");
  ZOTIJubParm_var copy = NewList();
  EXPECT_EQ(Call(CopyListMethod, {result}, copy), "");
  EXPECT_EQ(Items(copy), "1,x");
  L(result)->RemoveAll();
  EXPECT_EQ(Items(copy), "1,x");
  ZOTIJubParm_var at = Int(-1);
  ZOTIJubParm_var list = NewList({4, 5, 4});
  Call(IndexOfListMethod, {list, Int(4), Int(0)}, at);
  EXPECT_EQ(at->AsInteger(), 1);
  Call(IndexOfListMethod, {list, Int(4), Int(2)}, at);
  EXPECT_EQ(at->AsInteger(), 3);
  Call(IndexOfListMethod, {list, Int(6), Int(1)}, at);
  EXPECT_EQ(at->AsInteger(), 0);
  Call(SizeListMethod, {list}, at);
  EXPECT_EQ(at->AsInteger(), 3);
}

TEST_P(ListBuiltins, SumKeepsTheUnitOfItsItems) {
  ZOTIJubParm_var lengths = NewList();
  L(lengths)->SetItem(0, ZOTBaseUnknown_var(Dim(ZOTParmDictionary::LengthType, 0.001)));
  L(lengths)->SetItem(0, ZOTBaseUnknown_var(Dim(ZOTParmDictionary::LengthType, 0.002)));
  ZOTIJubParm_var sum = Unset(ZOTParmDictionary::RealType);
  EXPECT_EQ(Call(SumListMethod, {lengths}, sum), "");
  EXPECT_DOUBLE_EQ(sum->AsReal(), 0.003);
  EXPECT_TRUE(ZOTIJubMKS_var(sum)->GetMKS()->IsSameUnit(ZOTIJubMKS_var(L(lengths)->Item(1))->GetMKS().get()));
  // A length and an angle: the unit mismatch goes to the error manager, as the unit checks'.
  L(lengths)->SetItem(0, ZOTBaseUnknown_var(Dim(ZOTParmDictionary::AngleType, 1.0)));
  EXPECT_EQ(Call(SumListMethod, {lengths}, sum), "");
  const auto& last = ZOTGoxErrorManager::Instance()->LastErrors();
  ASSERT_FALSE(last.empty());
  EXPECT_STREQ(last.back()->IsA(), "ZOTJubCompareMKS");
  EXPECT_EQ(last.back()->GetParameters().at(1), "SumList");
  EXPECT_EQ(Call(SumListMethod, {NewList()}, sum), "ListEmpty");
}

// A light list answers success and no item for an empty position: Sum reports the empty position.
TEST_P(ListBuiltins, SumReportsAnEmptyPosition) {
  ZOTIJubParm_var list = NewList({1});
  L(list)->SetItem(0, nullptr);
  ZOTIJubParm_var sum = Unset(ZOTParmDictionary::RealType);
  EXPECT_EQ(Call(SumListMethod, {list}, sum), "ListItemNULL");
  EXPECT_EQ(LastParameters(), (std::vector<std::string>{"2"}));
}

// Geometry the host shows in 3D without an owner is temporary: it may not go into a stored list.
TEST_P(ListBuiltins, TemporaryGeometryIntoAStoredList) {
  const ZOTIJubType_var part = ZOTJubDescribedType::Declare("GeoPart", nullptr, {{ZOTParmDictionary::ListType, "Holes", "Holes"}});
  ZOTModelObject_var bolt = ZOTMakeNew<ZOTModelObject>("Bolt", ZOTIType_var(part));
  ZOTModelObject_var sketch = ZOTMakeNew<ZOTModelObject>("Sketch", nullptr, true);
  ZOTModelObject_var plain = ZOTMakeNew<ZOTModelObject>("Plain", nullptr, false);
  const ZOTIJubParm_var stored(ZOTIInstance_var(static_cast<ZOTIInstance*>(bolt.get()))->GetValue("Holes"));
  ASSERT_TRUE(stored);
  ZOTIJubParm_var geometry = ZOTJubExprFactory::Current().CreateParm(ZOTParmDictionary::FeatureType, "g", 1);
  geometry->ValuateObject(ZOTBaseUnknown_var(static_cast<ZOTIInstance*>(sketch.get())));
  ZOTIJubParm_var other = ZOTJubExprFactory::Current().CreateParm(ZOTParmDictionary::FeatureType, "p", 1);
  other->ValuateObject(ZOTBaseUnknown_var(static_cast<ZOTIInstance*>(plain.get())));

  EXPECT_EQ(Call(AppendToListMethod, {stored, geometry}), "TempGeometryInPersistentList");
  EXPECT_EQ(LastParameters(), (std::vector<std::string>{"Holes"}));
  EXPECT_EQ(Kept(AppendToListMethod, {stored, geometry}), "TempGeometryInPersistentList");
  EXPECT_EQ(L(stored)->Size(), 0);   // refused, also when the error is kept
  EXPECT_EQ(Kept(InsertToListMethod, {stored, geometry, Int(1)}), "TempGeometryInPersistentList");
  EXPECT_EQ(L(stored)->Size(), 1);   // inserted, then raised
  EXPECT_EQ(Call(AppendToListMethod, {stored, other}), "");
  EXPECT_EQ(L(stored)->Size(), 2);
  // Into a volatile list, geometry goes.
  ZOTIJubParm_var list = NewList();
  EXPECT_EQ(Call(AppendToListMethod, {list, geometry}), "");
}

TEST_P(ListBuiltins, OptimizeComputationPerformancesMarksTheContext) {
  EXPECT_FALSE(context.IsPerformanceMode());
  EXPECT_EQ(Call(OptimizeComputationPerformancesMethod, {}), "");
  EXPECT_TRUE(context.IsPerformanceMode());
  ZOTListValZOTBaseUnknown_var none;
  OptimizeComputationPerformancesMethod(&none, nullptr, nullptr);   // without a context: nothing
}

TEST_P(ListBuiltins, AnArgumentThatIsNoListDoesNothing) {
  ZOTIJubParm_var at = Int(5);
  EXPECT_EQ(Call(AppendToListMethod, {Int(1), Int(2)}), "");
  EXPECT_EQ(Call(SumListMethod, {Int(1)}, at), "");
  Call(IndexOfListMethod, {Int(1), Int(1), Int(1)}, at);
  EXPECT_EQ(at->AsInteger(), 0);
}

}  // namespace
