// Parameters and values: every value kind set, unset, copied and shown; conversions on
// valuation; flags; lists; the volatile factory.
#include <gtest/gtest.h>

#include "ZOTGoxErrorManager.h"
#include "ZOTJubContext.h"
#include "ZOTJubType.h"
#include "ZOTJubParm.h"
#include "ZOTJubUsrAny.h"
#include "ZOTJubUsrFactory.h"
#include "ZOTJubValueServices.h"
#include "ZOTParmDictionary.h"
#include "ZOTParmManipulator.h"
#include "ZOTWeakRef.h"

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

class ParmValues : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTParmDictionary::ResetForTests();
    ZOTGoxErrorManager::ResetForTests();
  }
  ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
};

struct KindCase {
  const char* label;
  ZOTJubTypeConstant type;
  std::function<void(ZOTIJubParm*)> set;
  const char* shown;
  ZOTJubValueKind kind;
};

TEST_F(ParmValues, EveryKindIsSetShownCopiedAndUnset) {
  ZOTIJubType_var colour = ZOTJubVolatileType::Create("Colour", ZOTParmDictionary::EnumType, "Colour", ZOTJub::False);
  const KindCase cases[] = {
      {"Boolean", ZOTParmDictionary::BooleanType, [](ZOTIJubParm* p) { p->Valuate(ZOTJub::True); }, "true",
       ZOTJubValueKind::Boolean},
      {"Integer", ZOTParmDictionary::IntegerType, [](ZOTIJubParm* p) { p->Valuate(-42); }, "-42",
       ZOTJubValueKind::Integer},
      {"Real", ZOTParmDictionary::RealType, [](ZOTIJubParm* p) { p->Valuate(0.1); }, "0.1", ZOTJubValueKind::Real},
      {"String", ZOTParmDictionary::StringType, [](ZOTIJubParm* p) { p->Valuate(ZOTUnicodeString("caf\xc3\xa9")); },
       "caf\xc3\xa9", ZOTJubValueKind::String},
      {"Date", ZOTParmDictionary::DateType, [](ZOTIJubParm* p) { p->Valuate(86400 + 3661); }, "1970/01/02 01:01:01",
       ZOTJubValueKind::Date},
      {"TIME", ZOTParmDictionary::TimeType, [](ZOTIJubParm* p) { p->Valuate(90.0); }, "90s",
       ZOTJubValueKind::Dimension},
      {"Length", ZOTParmDictionary::LengthType, [](ZOTIJubParm* p) { p->Valuate(0.0125); }, "12.5mm",
       ZOTJubValueKind::Dimension},
      {"Angle", ZOTParmDictionary::AngleType, [](ZOTIJubParm* p) { p->Valuate(3.141592653589793 / 2); }, "90deg",
       ZOTJubValueKind::Dimension},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.label);
    ZOTIJubParm_var p = factory->CreateParm(c.type, "p");
    ASSERT_FALSE(p.IsNull());
    EXPECT_FALSE(p->IsSet());
    EXPECT_EQ(p->Show(), "NULL");
    EXPECT_EQ(p->Content(), "");
    c.set(p.get());
    ASSERT_TRUE(p->IsSet());
    EXPECT_EQ(p->Value()->Kind(), c.kind);
    EXPECT_EQ(p->Show(), c.shown);
    EXPECT_TRUE(p->Value()->Type()->IsaKindOf(c.type));

    ZOTIJubParm_var copy = factory->CreateParmFromValue(p->Type(), "q", ZOTJubUsrFactory::Current()->CopyValue(p->Value()));
    EXPECT_NE(copy->Value().get(), p->Value().get());   // a copy, not the same value
    EXPECT_EQ(copy->Show(), c.shown);
    EXPECT_EQ(ZOTJubValueServices::CompareParametersValues(p, copy), 0);

    p->Unset();
    EXPECT_FALSE(p->IsSet());
    EXPECT_TRUE(copy->IsSet());   // the copy keeps its own value
  }
  // Enumeration: by value name, then by rank.
  ZOTJubTypeImpl* impl = ZOTJubAsTypeImpl(colour.get());
  ASSERT_NE(impl, nullptr);
  impl->SetEnumValues({"red", "green", "blue"});
  ZOTIJubParm_var e = factory->CreateEnum(colour, "e", "green");
  ASSERT_TRUE(e->IsSet());
  EXPECT_EQ(e->Show(), "green");
  EXPECT_EQ(e->Value()->EnumRank(), 2);
  e->Valuate(3);
  EXPECT_EQ(e->Show(), "blue");
  e->Valuate(7);   // no such rank: unchanged
  EXPECT_EQ(e->Show(), "blue");
  EXPECT_FALSE(factory->CreateEnum(colour, "f", "purple")->IsSet());
}

TEST_F(ParmValues, ObjectAndListValues) {
  ZOTIList_var list = factory->CreateList("items");
  ZOTIJubParm_var listParm(list);
  ASSERT_FALSE(listParm.IsNull());
  EXPECT_TRUE(listParm->Type()->IsaKindOf(ZOTParmDictionary::ListType));
  ZOTIJubParm_var a = factory->CreateInteger("a", 1);
  ZOTIJubParm_var b = factory->CreateString("b", "x");
  EXPECT_EQ(list->SetItem(0, ZOTBaseUnknown_var(a)), S_OK);
  EXPECT_EQ(list->SetItem(2, ZOTBaseUnknown_var(b)), S_OK);   // Size + 1 appends too
  EXPECT_EQ(list->Size(), 2);
  EXPECT_EQ(listParm->Show(), "List(2)");
  ZOTBaseUnknown_var item;
  EXPECT_EQ(list->GetItem(3, item), E_FAIL);
  EXPECT_TRUE(item.IsNull());
  EXPECT_EQ(list->GetItem(0, item), E_FAIL);
  ASSERT_EQ(list->GetItem(2, item), S_OK);
  EXPECT_EQ(ZOTIJubParm_var(item).get(), b.get());
  EXPECT_EQ(list->Locate(ZOTBaseUnknown_var(b), 1), 2);

  // A second list valuated from the first copies its items.
  ZOTIList_var other = factory->CreateList("other");
  ZOTIJubParm_var(other)->Valuate(listParm->Value());
  EXPECT_EQ(other->Size(), 2);
  EXPECT_EQ(list->RemovePosition(1), S_OK);
  EXPECT_EQ(list->Size(), 1);
  EXPECT_EQ(other->Size(), 2);

  // A Feature parameter holds an object; a reference parameter identifies itself as such.
  ZOTIJubParm_var feature = factory->CreateObjectParm(nullptr, "f", ZOTBaseUnknown_var(a));
  ASSERT_TRUE(feature->IsSet());
  EXPECT_EQ(feature->Value()->AsObject().get(), static_cast<ZOTBaseUnknown*>(a.get()));
  ZOTIJubParm_var ref = factory->CreateObjectReference(ZOTBaseUnknown_var(a));
  ZOTIParmVariable::ParameterIdentification id = ZOTIParmVariable::Datum;
  ASSERT_EQ(ZOTIParmVariable_var(ref)->IdentifyParameter(id), S_OK);
  EXPECT_EQ(id, ZOTIParmVariable::ObjectReference);
  EXPECT_TRUE(factory->CreateObjectReference(nullptr).IsNull());
}

TEST_F(ParmValues, ValuationConvertsToTheParameterType) {
  struct Case {
    const char* label;
    ZOTJubTypeConstant type;
    std::function<void(ZOTIJubParm*)> set;
    const char* shown;
  };
  const Case cases[] = {
      {"int into Real", ZOTParmDictionary::RealType, [](ZOTIJubParm* p) { p->Valuate(2); }, "2"},
      {"real into Integer truncates", ZOTParmDictionary::IntegerType, [](ZOTIJubParm* p) { p->Valuate(-2.7); }, "-2"},
      {"huge real into Integer clamps", ZOTParmDictionary::IntegerType, [](ZOTIJubParm* p) { p->Valuate(1e300); },
       "2147483647"},
      {"NaN into Integer gives 0", ZOTParmDictionary::IntegerType,
       [](ZOTIJubParm* p) { p->Valuate(std::nan("")); }, "0"},
      {"Boolean into String", ZOTParmDictionary::StringType, [](ZOTIJubParm* p) { p->Valuate(ZOTJub::False); },
       "false"},
      {"real into String", ZOTParmDictionary::StringType, [](ZOTIJubParm* p) { p->Valuate(2.5); }, "2.5"},
      {"text into Integer", ZOTParmDictionary::IntegerType,
       [](ZOTIJubParm* p) { p->Valuate(ZOTUnicodeString(" 12 ")); }, "12"},
      {"text into Length reads the own unit", ZOTParmDictionary::LengthType,
       [](ZOTIJubParm* p) { p->Valuate(ZOTUnicodeString("3")); }, "3mm"},
      {"text with unit into Length", ZOTParmDictionary::LengthType,
       [](ZOTIJubParm* p) { p->Valuate(ZOTUnicodeString("2in")); }, "50.8mm"},
      {"text TRUE into Boolean", ZOTParmDictionary::BooleanType,
       [](ZOTIJubParm* p) { p->Valuate(ZOTUnicodeString("TRUE")); }, "true"},
      {"Integer value into Length", ZOTParmDictionary::LengthType,
       [](ZOTIJubParm* p) { p->Valuate(ZOTJubUsrAny::MakeInteger(2)); }, "2000mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ZOTIJubParm_var p = factory->CreateParm(c.type, "p");
    c.set(p.get());
    EXPECT_EQ(p->Show(), c.shown);
    EXPECT_TRUE(p->Value()->Type()->IsaKindOf(c.type));
  }
  // Texts that do not fit leave the parameter as it was.
  ZOTIJubParm_var i = factory->CreateInteger("i", 5);
  i->Valuate(ZOTUnicodeString("12abc"));
  EXPECT_EQ(i->Show(), "5");
  ZOTIJubParm_var b = factory->CreateBoolean("b", ZOTJub::True);
  b->Valuate(ZOTUnicodeString("yes"));
  EXPECT_EQ(b->Show(), "true");
  // A String value cannot meet a Real parameter.
  ZOTIJubParm_var r = factory->CreateReal("r", 1.5);
  r->Valuate(ZOTJubUsrAny::MakeString("abc"));
  EXPECT_EQ(r->Show(), "1.5");
}

// A parameter may give the value it alone holds a new number, but a value seen elsewhere (a
// handle, a weak reference) keeps its number, and the parameter's type still rules.
TEST_F(ParmValues, ValuesSeenElsewhereKeepTheirNumber) {
  struct Case {
    const char* label;
    ZOTJubTypeConstant type;
    std::function<void(ZOTIJubParm*, int)> set;   // valuates the n-th number
    std::function<std::string(int)> shown;
    ZOTJubTypeConstant valueType;
  };
  const Case cases[] = {
      {"reals", ZOTParmDictionary::RealType, [](ZOTIJubParm* p, int n) { p->Valuate(n + 0.5); },
       [](int n) { return std::to_string(n) + ".5"; }, ZOTParmDictionary::RealType},
      {"integers", ZOTParmDictionary::IntegerType, [](ZOTIJubParm* p, int n) { p->Valuate(n); },
       [](int n) { return std::to_string(n); }, ZOTParmDictionary::IntegerType},
      {"integers into Real", ZOTParmDictionary::RealType, [](ZOTIJubParm* p, int n) { p->Valuate(n); },
       [](int n) { return std::to_string(n); }, ZOTParmDictionary::RealType},
      {"reals into Integer", ZOTParmDictionary::IntegerType, [](ZOTIJubParm* p, int n) { p->Valuate(n + 0.75); },
       [](int n) { return std::to_string(n); }, ZOTParmDictionary::IntegerType},
      {"booleans", ZOTParmDictionary::BooleanType,
       [](ZOTIJubParm* p, int n) { p->Valuate(n % 2 ? ZOTJub::True : ZOTJub::False); },
       [](int n) { return std::string(n % 2 ? "true" : "false"); }, ZOTParmDictionary::BooleanType},
      {"reals into a Literal", ZOTParmDictionary::LiteralType, [](ZOTIJubParm* p, int n) { p->Valuate(n + 0.5); },
       [](int n) { return std::to_string(n) + ".5"; }, ZOTParmDictionary::RealType},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ZOTIJubParm_var p = factory->CreateParm(c.type, "p");
    ZOTIParmEvents_var events(p);
    ASSERT_FALSE(events.IsNull());
    c.set(p.get(), 1);
    ZOTIJubInst_var seen = p->Value();
    c.set(p.get(), 2);
    EXPECT_EQ(seen->AsDisplayString(), c.shown(1));
    EXPECT_EQ(p->Show(), c.shown(2));
    seen = nullptr;
    const int changes = events->ChangeCount();
    for (int n = 3; n <= 5; ++n) {   // held by the parameter alone
      c.set(p.get(), n);
      EXPECT_EQ(p->Show(), c.shown(n));
      EXPECT_EQ(p->Value()->Type().get(), c.valueType.get());
    }
    EXPECT_EQ(events->ChangeCount(), changes + 3);
    ZOTBaseUnknown_WR weak(p->Value().get());
    c.set(p.get(), 6);
    EXPECT_EQ(p->Show(), c.shown(6));
    if (ZOTBaseUnknown_var old = weak.Lock()) {
      EXPECT_EQ(ZOTIJubInst_var(old)->AsDisplayString(), c.shown(5));
    }
  }
}

// A value renewed in place run after run stays the parameter's alone: once it is seen elsewhere,
// given a number of another kind, or the predefined types are made anew, the next number makes
// a new value of the current predefined type, as the first renewal would.
TEST_F(ParmValues, ValuesRenewedInPlaceRunAfterRun) {
  ZOTIJubParm_var p = factory->CreateParm(ZOTParmDictionary::LiteralType, "p");
  for (double x : {1.5, 2.5, 3.5}) p->Valuate(x);
  ZOTIJubInst_var seen = p->Value();
  p->Valuate(4.5);
  EXPECT_EQ(seen->AsReal(), 3.5);
  EXPECT_EQ(p->Value()->AsReal(), 4.5);
  seen = nullptr;

  for (double x : {5.5, 6.5}) p->Valuate(x);
  p->Valuate(7);
  EXPECT_EQ(p->Value()->Kind(), ZOTJubValueKind::Integer);
  EXPECT_EQ(p->Value()->AsInteger(), 7);
  for (double x : {8.5, 9.5}) p->Valuate(x);
  EXPECT_EQ(p->Value()->Kind(), ZOTJubValueKind::Real);
  EXPECT_EQ(p->Value()->AsReal(), 9.5);

  const ZOTIJubType* before = p->Value()->Type().get();
  ZOTParmDictionary::ResetForTests();
  p->Valuate(10.5);
  EXPECT_NE(ZOTParmDictionary::RealType.get(), before);
  EXPECT_EQ(p->Value()->Type().get(), ZOTParmDictionary::RealType.get());
  EXPECT_EQ(p->Value()->AsReal(), 10.5);
}

// A parameter given another's number value shows that number and stays apart from it: later
// numbers of either parameter (renewed in place when held alone) never reach the other.
TEST_F(ParmValues, NumberValuesTakenFromAnotherParameterStayApart) {
  struct Case {
    const char* label;
    ZOTJubTypeConstant taker, giver;
    std::function<void(ZOTIJubParm*, int)> set;
    const char* first;   // the taker's text once given the giver's 7
  };
  const Case cases[] = {
      {"reals", ZOTParmDictionary::RealType, ZOTParmDictionary::RealType,
       [](ZOTIJubParm* p, int n) { p->Valuate(n + 0.5); }, "7.5"},
      {"integers", ZOTParmDictionary::IntegerType, ZOTParmDictionary::IntegerType,
       [](ZOTIJubParm* p, int n) { p->Valuate(n); }, "7"},
      {"booleans", ZOTParmDictionary::BooleanType, ZOTParmDictionary::BooleanType,
       [](ZOTIJubParm* p, int n) { p->Valuate(n % 2 ? ZOTJub::True : ZOTJub::False); }, "true"},
      {"an integer into Real", ZOTParmDictionary::RealType, ZOTParmDictionary::IntegerType,
       [](ZOTIJubParm* p, int n) { p->Valuate(n); }, "7"},
      {"a real into a Literal", ZOTParmDictionary::LiteralType, ZOTParmDictionary::RealType,
       [](ZOTIJubParm* p, int n) { p->Valuate(n + 0.5); }, "7.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ZOTIJubParm_var taker = factory->CreateParm(c.taker, "taker");
    ZOTIJubParm_var giver = factory->CreateParm(c.giver, "giver");
    c.set(taker.get(), 2);
    c.set(giver.get(), 7);
    taker->Valuate(giver->Value());
    EXPECT_EQ(taker->Show(), c.first);
    EXPECT_EQ(giver->Show(), c.first);
    c.set(giver.get(), 8);
    EXPECT_EQ(taker->Show(), c.first);
    c.set(taker.get(), 4);
    c.set(giver.get(), 7);
    taker->Valuate(giver->Value());
    c.set(taker.get(), 8);
    EXPECT_EQ(giver->Show(), c.first);
  }
}

// A parameter that renews its number in place, given a value, takes it as its type converts
// it: a number of its own kind goes into the value it holds, any other value is converted first.
TEST_F(ParmValues, ARenewedNumberTakesAValueAsItsTypeConvertsIt) {
  struct Case {
    const char* label;
    ZOTJubTypeConstant type;
    std::function<void(ZOTIJubParm*)> renew;   // a number of the parameter's kind, twice
    std::function<ZOTIJubInst_var()> given;
    ZOTJubValueKind kind;
    const char* shown;
  };
  const Case cases[] = {
      {"a real into Real", ZOTParmDictionary::RealType, [](ZOTIJubParm* p) { p->Valuate(1.5); },
       [] { return ZOTJubUsrAny::MakeReal(2.25); }, ZOTJubValueKind::Real, "2.25"},
      {"an integer into Real", ZOTParmDictionary::RealType, [](ZOTIJubParm* p) { p->Valuate(1.5); },
       [] { return ZOTJubUsrAny::MakeInteger(7); }, ZOTJubValueKind::Real, "7"},
      {"a real into Integer", ZOTParmDictionary::IntegerType, [](ZOTIJubParm* p) { p->Valuate(3); },
       [] { return ZOTJubUsrAny::MakeReal(7.75); }, ZOTJubValueKind::Integer, "7"},
      {"a boolean into Integer", ZOTParmDictionary::IntegerType, [](ZOTIJubParm* p) { p->Valuate(3); },
       [] { return ZOTJubUsrAny::MakeBoolean(ZOTJub::True); }, ZOTJubValueKind::Integer, "1"},
      {"a length into Real", ZOTParmDictionary::RealType, [](ZOTIJubParm* p) { p->Valuate(1.5); },
       [] { return ZOTJubUsrAny::MakeDimension(ZOTIJubType_var(ZOTParmDictionary::LengthType.get()), 0.5); },
       ZOTJubValueKind::Real, "0.5"},
      {"a real into a Literal", ZOTParmDictionary::LiteralType, [](ZOTIJubParm* p) { p->Valuate(1.5); },
       [] { return ZOTJubUsrAny::MakeReal(-4.5); }, ZOTJubValueKind::Real, "-4.5"},
      {"an integer into a Literal holding a real", ZOTParmDictionary::LiteralType,
       [](ZOTIJubParm* p) { p->Valuate(1.5); }, [] { return ZOTJubUsrAny::MakeInteger(9); },
       ZOTJubValueKind::Integer, "9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ZOTIJubParm_var p = factory->CreateParm(c.type, "p");
    c.renew(p.get());
    c.renew(p.get());
    ZOTIJubInst_var given = c.given();
    const std::string before = given->AsDisplayString().ConvertToUTF8();
    p->Valuate(given);
    EXPECT_EQ(p->Value()->Kind(), c.kind);
    EXPECT_EQ(p->Show(), c.shown);
    // The given value is left as it was, and the parameter's next number does not reach it.
    c.renew(p.get());
    EXPECT_EQ(given->AsDisplayString().ConvertToUTF8(), before);
  }
}

// A parameter dropped for reuse and made as new (the value layers of a recursion) takes its
// next number as a new parameter of its new type would: the number value it let go, kept aside,
// never shows, never reaches anyone who saw it, and never gives its kind or type to a number
// that a new parameter would hold in a value of another kind or type.
TEST_F(ParmValues, ANumberIntoAParameterMadeAsNewIsValuatedAsNew) {
  struct Case {
    const char* label;
    ZOTJubTypeConstant before, after;
    std::function<void(ZOTIJubParm*)> first, next;
    ZOTJubValueKind kind;
    const char* shown;
  };
  const auto integer = [](int n) { return [n](ZOTIJubParm* p) { p->Valuate(n); }; };
  const auto real = [](double x) { return [x](ZOTIJubParm* p) { p->Valuate(x); }; };
  const auto boolean = [](bool b) { return [b](ZOTIJubParm* p) { p->Valuate(ZOTJub::FromBool(b)); }; };
  const Case cases[] = {
      {"an integer again", ZOTParmDictionary::IntegerType, ZOTParmDictionary::IntegerType, integer(5), integer(7),
       ZOTJubValueKind::Integer, "7"},
      {"a real again", ZOTParmDictionary::RealType, ZOTParmDictionary::RealType, real(1.5), real(-2.25),
       ZOTJubValueKind::Real, "-2.25"},
      {"a boolean again", ZOTParmDictionary::BooleanType, ZOTParmDictionary::BooleanType, boolean(true),
       boolean(false), ZOTJubValueKind::Boolean, "false"},
      {"an integer into Real", ZOTParmDictionary::IntegerType, ZOTParmDictionary::RealType, integer(5), integer(7),
       ZOTJubValueKind::Real, "7"},
      {"a real into Integer", ZOTParmDictionary::RealType, ZOTParmDictionary::IntegerType, real(1.5), real(7.75),
       ZOTJubValueKind::Integer, "7"},
      {"a boolean into Integer", ZOTParmDictionary::BooleanType, ZOTParmDictionary::IntegerType, boolean(true),
       boolean(true), ZOTJubValueKind::Integer, "1"},
      {"a real into a length", ZOTParmDictionary::RealType, ZOTParmDictionary::LengthType, real(1.5), real(0.5),
       ZOTJubValueKind::Dimension, ""},
      {"an integer after a real into a Literal", ZOTParmDictionary::RealType, ZOTParmDictionary::LiteralType,
       real(1.5), integer(9), ZOTJubValueKind::Integer, "9"},
      {"a text dropped, then a real", ZOTParmDictionary::StringType, ZOTParmDictionary::RealType,
       [](ZOTIJubParm* p) { p->Valuate(ZOTUnicodeString("text")); }, real(3.5), ZOTJubValueKind::Real, "3.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ZOTVar<ZOTJubParm> p = ZOTMakeNew<ZOTJubParm>(ZOTIJubType_var(c.before.get()), "");
    c.first(p.get());
    c.first(p.get());
    ASSERT_TRUE(p->DropForReuse());
    p->RenewDropped(ZOTIJubType_var(c.after.get()), ZOTJub::False);
    EXPECT_FALSE(p->IsSet());
    EXPECT_TRUE(p->Value().IsNull());
    const std::uint64_t changes = p->Changes();
    c.next(p.get());
    EXPECT_EQ(p->Changes(), changes + 1);
    ASSERT_FALSE(p->Value().IsNull());
    EXPECT_EQ(p->Value()->Kind(), c.kind);
    if (*c.shown) {
      EXPECT_EQ(p->Show(), c.shown);
    }
    // A new parameter of the new type given the same number holds a value of the same type.
    ZOTVar<ZOTJubParm> fresh = ZOTMakeNew<ZOTJubParm>(ZOTIJubType_var(c.after.get()), "");
    c.next(fresh.get());
    EXPECT_EQ(p->Value()->Type().get(), fresh->Value()->Type().get());
    EXPECT_EQ(p->Show(), fresh->Show());
  }
}

// The number value a parameter let go stays with whoever saw it, and the predefined types made
// anew since the drop give the next number a value of the current type.
TEST_F(ParmValues, ANumberValueSeenBeforeTheDropKeepsItsNumber) {
  ZOTVar<ZOTJubParm> p = ZOTMakeNew<ZOTJubParm>(ZOTIJubType_var(ZOTParmDictionary::IntegerType.get()), "");
  p->Valuate(5);
  p->Valuate(6);
  ZOTIJubInst_var seen = p->Value();
  ASSERT_TRUE(p->DropForReuse());
  p->RenewDropped(ZOTIJubType_var(ZOTParmDictionary::IntegerType.get()), ZOTJub::False);
  p->Valuate(7);
  EXPECT_EQ(seen->AsInteger(), 6);
  EXPECT_EQ(p->Value()->AsInteger(), 7);
  EXPECT_NE(p->Value().get(), seen.get());
  seen = nullptr;

  ASSERT_TRUE(p->DropForReuse());
  ZOTParmDictionary::ResetForTests();
  p->RenewDropped(ZOTIJubType_var(ZOTParmDictionary::IntegerType.get()), ZOTJub::False);
  p->Valuate(8);
  EXPECT_EQ(p->Value()->Type().get(), ZOTParmDictionary::IntegerType.get());
  EXPECT_EQ(p->Value()->AsInteger(), 8);
  ASSERT_TRUE(p->DropForReuse());
  p->RenewDropped(ZOTIJubType_var(ZOTParmDictionary::RealType.get()), ZOTJub::False);
  p->Valuate(3.5);
  EXPECT_EQ(p->Value()->Type().get(), ZOTParmDictionary::RealType.get());
  EXPECT_EQ(p->Show(), "3.5");
}

// A text handed over for keeping gives the same value as a text read: the text itself for a
// String parameter, a decoded value for another type.
TEST_F(ParmValues, TextsHandedOverAreValuatedAsTextsRead) {
  ZOTIJubParm_var text = factory->CreateParm(ZOTParmDictionary::StringType, "text");
  std::string long_text(1000, 'x');
  text->Valuate(ZOTUnicodeString(long_text));
  EXPECT_EQ(text->Value()->AsString().ConvertToUTF8(), long_text);
  ZOTIJubParm_var number = factory->CreateParm(ZOTParmDictionary::IntegerType, "number");
  number->Valuate(ZOTUnicodeString("12"));
  EXPECT_EQ(number->Value()->AsInteger(), 12);
}

// Dropped values leave their blocks to the next values of their thread: values made from reused
// blocks hold what they were made with, also when made and dropped on different threads (the
// sanitizer build reports a block a thread would lose at its end).
TEST_F(ParmValues, ValuesMadeFromReusedBlocks) {
  std::vector<ZOTIJubInst_var> made;
  for (int i = 0; i < 700; ++i) made.push_back(ZOTJubUsrAny::MakeInteger(i));
  std::thread other([&] {
    made.clear();   // dropped here: more blocks than a thread keeps
    for (int round = 0; round < 2; ++round) {
      std::vector<ZOTIJubInst_var> again;
      for (int i = 0; i < 600; ++i) again.push_back(ZOTJubUsrAny::MakeReal(i + 0.25));
      for (int i = 0; i < 600; ++i) EXPECT_EQ(again[static_cast<std::size_t>(i)]->AsReal(), i + 0.25);
    }
    made.push_back(ZOTJubUsrAny::MakeString("kept"));
  });
  other.join();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->AsString(), "kept");
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ZOTJubUsrAny::MakeInteger(i)->AsInteger(), i);
}

TEST_F(ParmValues, IntegersWrapWithoutUndefinedBehaviour) {
  EXPECT_EQ(ZOTJubValueServices::IntegerAdd(2147483647, 1), -2147483647 - 1);
  EXPECT_EQ(ZOTJubValueServices::IntegerSub(-2147483647 - 1, 1), 2147483647);
  EXPECT_EQ(ZOTJubValueServices::IntegerMul(65536, 65536), 0);
  EXPECT_EQ(ZOTJubValueServices::IntegerMul(-2147483647 - 1, -1), -2147483647 - 1);
  EXPECT_EQ(ZOTJubValueServices::IntegerNeg(-2147483647 - 1), -2147483647 - 1);
  EXPECT_EQ(ZOTJubValueServices::IntegerAdd(-5, 3), -2);
  ZOTIJubParm_var p = factory->CreateInteger("p", 2147483647);
  p->Valuate(ZOTJubValueServices::IntegerAdd(p->Value()->AsInteger(), 1));
  EXPECT_EQ(p->Show(), "-2147483648");
}

// A Real shows at most 15 significant digits: the shortest text that reads back to it when one
// has 15 digits or fewer, else the value rounded; plain from 1e-4 to below 1e15.
TEST_F(ParmValues, RealTextHasFifteenDigitsAndIgnoresTheLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = previous ? previous : "C";
  bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  const struct {
    double value;
    const char* text;
    bool readsBack;
  } cases[] = {
      {0.1, "0.1", true},
      {0.1 + 0.2, "0.3", false},
      {std::sin(30 * std::numbers::pi / 180), "0.5", false},
      {1.0 / 3.0, "0.333333333333333", false},
      {std::numbers::pi, "3.14159265358979", false},
      {-2.5, "-2.5", true},
      {100000.0, "100000", true},
      {123456789012345.0, "123456789012345", true},
      {1e15, "1e+15", true},
      {1e21, "1e+21", true},
      {0.0001, "0.0001", true},
      {0.00001, "1e-05", true},
      {1e-40, "1e-40", true},
      {-0.0, "0", true},
      {std::numeric_limits<double>::infinity(), "inf", false},
  };
  for (const auto& c : cases) {
    ZOTIJubParm_var p = factory->CreateReal("r", c.value);
    EXPECT_EQ(p->Show(), c.text) << c.value;
    EXPECT_EQ(ZOTJubValueServices::RealText(c.value), c.text);
    double back = 0;
    if (c.readsBack) {
      ASSERT_TRUE(p->Show().ConvertToNum(&back)) << c.text;
      EXPECT_EQ(back, c.value);
    }
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!german) GTEST_LOG_(INFO) << "no de_DE locale here: checked in the C locale only";
}

TEST_F(ParmValues, FlagsAccessAndRange) {
  ZOTVar<ZOTJubParmSpec> spec = ZOTMakeNew<ZOTJubParmSpec>(ZOTParmDictionary::RealType, "s", ZOTJub::True, ZOTJub::False);
  EXPECT_TRUE(spec->IsOutside());
  EXPECT_FALSE(spec->IsConst());
  spec->SetFlag(ZOTJubParm::PropagatesPointerFlag, true);
  spec->SetFlag(ZOTJubParm::HoldsPointerFlag, true);
  spec->SetHidden(ZOTJub::True);
  EXPECT_EQ(spec->GetFlags(), (1u << 0) | (1u << 1) | (1u << 17));
  spec->SetFlag(ZOTJubParm::HoldsPointerFlag, false);
  EXPECT_EQ(spec->GetFlags(), (1u << 0) | (1u << 17));
  EXPECT_TRUE(spec->IsHidden());
  EXPECT_TRUE(spec->IsAKindOf("ZOTJubParmSpec"));
  EXPECT_TRUE(spec->IsAKindOf("ZOTJubParm"));

  ZOTVar<ZOTJubParmSpec> constant =
      ZOTMakeNew<ZOTJubParmSpec>(ZOTJubContext::UndefinedType, "NULL", ZOTJub::False, ZOTJub::True);
  EXPECT_TRUE(constant->IsConst());
  constant->Valuate(ZOTJubUsrFactory::Current()->Bind(ZOTBaseUnknown_var()));   // the constant's own value
  EXPECT_TRUE(constant->IsSet());

  EXPECT_EQ(spec->UserAccess(), ZOTIJubParm::ReadWrite);
  spec->SetUserAccess(ZOTIJubParm::ReadOnly);
  EXPECT_EQ(spec->UserAccess(), 2);

  spec->SetRange(ZOTJub::True, 1.0, ZOTJub::False, 0.0);
  ZOTJub::Boolean hasInf = 0, hasSup = 1;
  double inf = 0, sup = 9;
  spec->GetRange(hasInf, inf, hasSup, sup);
  EXPECT_TRUE(hasInf);
  EXPECT_EQ(inf, 1.0);
  EXPECT_FALSE(hasSup);

  ZOTIParmVariable::ParameterIdentification id = ZOTIParmVariable::Attribute;
  spec->IdentifyParameter(id);
  EXPECT_EQ(id, ZOTIParmVariable::Volatile);
  spec->SetVolatile(false);
  spec->IdentifyParameter(id);
  EXPECT_EQ(id, ZOTIParmVariable::Datum);
  EXPECT_FALSE(spec->IsVolatile());
}

TEST_F(ParmValues, UnitsOfParametersAndTheirDisplay) {
  ZOTIJubParm_var len = factory->CreateDimension(ZOTIJubMagnitude_var(ZOTParmDictionary::LengthType), "l", 1.5);
  ZOTIJubMKS_var mks(len);
  ASSERT_FALSE(mks.IsNull());
  EXPECT_EQ(mks->GetMKS()->Name(), "m");
  EXPECT_EQ(len->ShowReal(nullptr), "1500mm");
  ZOTIJubUnit_var km = ZOTParmDictionary::GetParmDictionary()->FindUnit("km");
  EXPECT_EQ(len->ShowReal(km), "0.0015km");
  mks->SetMKS(factory->CreateMKSUnit(ZOTJubMKSTime, 1));
  EXPECT_EQ(mks->GetMKS()->Name(), "s");
  mks->SetMKS(nullptr);
  EXPECT_EQ(mks->GetMKS()->Name(), "m");
  ZOTIJubParm_var real = factory->CreateReal("r", 2.0);
  EXPECT_TRUE(ZOTIJubMKS_var(real)->GetMKS()->IsDimensionless());

  // Stored values go through the same valuation, in millimetres for a length.
  ZOTIParmAsStored_var stored(len);
  stored->ValuateStored(250.0);
  EXPECT_DOUBLE_EQ(len->Value()->AsReal(), 0.25);
  double v = 0;
  EXPECT_EQ(stored->GetStoredValue(v), S_OK);
  EXPECT_DOUBLE_EQ(v, 250.0);
  len->Unset();
  EXPECT_EQ(stored->GetStoredValue(v), S_FALSE);
}

// ---- manipulators, tolerances, stored units --------------------------------------------------

struct StoredUnitCase {
  const char* label;
  ZOTJubTypeConstant type;
  double language, stored;
};

TEST_F(ParmValues, StoredUnitsAreMillimetresAndDegrees) {
  const StoredUnitCase cases[] = {
      {"length", ZOTParmDictionary::LengthType, 2.5, 2500.0},
      {"angle", ZOTParmDictionary::AngleType, 0.5235987755981667, 30.0},
      {"real", ZOTParmDictionary::RealType, 1.25, 1.25},
  };
  for (const StoredUnitCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_NEAR(ZOTParmStoredUnits::ToStored(c.type, c.language), c.stored, 1e-9);
    EXPECT_NEAR(ZOTParmStoredUnits::FromStored(c.type, c.stored), c.language, 1e-12);
  }
  EXPECT_EQ(ZOTParmStoredUnits::ToStored(nullptr, 3.0), 3.0);
}

TEST_F(ParmValues, TheManipulatorIsAViewOnTheParametersRange) {
  ZOTIJubParm_var len = factory->CreateDimension(ZOTIJubMagnitude_var(ZOTParmDictionary::LengthType), "l", 0.012);
  ZOTIParmManipulator_var m = len->CreateManipulator();
  ASSERT_TRUE(m);
  double inf = 1, sup = 1;
  int infKind = 9, supKind = 9;
  m->GetRange(inf, infKind, sup, supKind);
  EXPECT_EQ(infKind, 0);
  EXPECT_EQ(supKind, 0);
  m->SetRange(10.0, 1, 20.0, 1);
  ZOTJub::Boolean hasInf = ZOTJub::False, hasSup = ZOTJub::False;
  len->GetRange(hasInf, inf, hasSup, sup);
  EXPECT_TRUE(hasInf && hasSup);
  EXPECT_EQ(inf, 10.0);
  EXPECT_EQ(sup, 20.0);
  // The same view until it is dropped; a new one then sees the same range and values.
  EXPECT_EQ(len->CreateManipulator().get(), m.get());
  ZOTRawColldouble reals;
  reals.Append(8.0);
  reals.Append(12.0);
  m->SetAuthorizedValues(reals);
  len->SetManipulator(nullptr);
  ZOTIParmManipulator_var again = len->CreateManipulator();
  ASSERT_TRUE(again);
  EXPECT_NE(again.get(), m.get());
  again->GetRange(inf, infKind, sup, supKind);
  EXPECT_EQ(infKind, 1);
  EXPECT_EQ(sup, 20.0);
  ZOTRawColldouble read;
  again->GetAuthorizedValues(read);
  ASSERT_EQ(read.Size(), 2);
  EXPECT_EQ(read[2], 12.0);
  // A copy keeps its own limits.
  ZOTIJubParm_var copy = factory->CopyParm(len, ZOTJub::False);
  ASSERT_TRUE(copy);
  copy->CreateManipulator()->SetRange(0.0, 0, 0.0, 0);
  len->GetRange(hasInf, inf, hasSup, sup);
  EXPECT_TRUE(hasInf);
}

TEST_F(ParmValues, OnlyAParameterGivenAToleranceAnswersIt) {
  ZOTVar<ZOTJubParm> plain = ZOTMakeNew<ZOTJubParm>(ZOTIJubType_var(ZOTParmDictionary::LengthType), "p");
  ZOTVar<ZOTJubParm> given = ZOTMakeNew<ZOTJubParm>(ZOTIJubType_var(ZOTParmDictionary::LengthType), "g");
  given->GiveTolerance(-0.1, 0.1);
  EXPECT_FALSE(ZOTIParmTolerance_var(ZOTBaseUnknown_var(plain.get())));
  ZOTIParmTolerance_var tolerance(ZOTBaseUnknown_var(given.get()));
  ASSERT_TRUE(tolerance);
  EXPECT_EQ(tolerance->GetMinimum(), -0.1);
  tolerance->SetMaximum(0.2);
  EXPECT_EQ(given->Tolerance()->GetMaximum(), 0.2);
  // Given again, the same tolerance takes the new bounds.
  given->GiveTolerance(-0.3, 0.3);
  EXPECT_EQ(tolerance->GetMinimum(), -0.3);
}

}  // namespace
