// The unit algebra, named units and magnitude conversions.
#include <gtest/gtest.h>

#include "ZOTGoxErrorManager.h"
#include "ZOTJubMKSUnit.h"
#include "ZOTJubValueServices.h"
#include "ZOTParmDictionary.h"

#include <cmath>
#include <numbers>

namespace {

// Checks unit arithmetic, unit lookup by name and the conversion between text and base values.
// Units are fetched by name through U or built by the factory, combined, and then judged by name,
// factor and exponents. Magnitudes are tested on top of this: they parse a text into metres,
// radians or seconds and print it back in their display unit. The dictionary and the error manager
// are shared state, so both are reset before each test.
class Units : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTParmDictionary::ResetForTests();
    ZOTGoxErrorManager::ResetForTests();
  }
  // An unknown name is recorded as a failure, but the test carries on with a null handle. The
  // named class is handed back as its interface, the type that the operations take.
  static ZOTIJubMKSUnit_var U(const char* name) {
    ZOTJubMKSUnit_var u = ZOTJubMKSUnit::FindNamed(name);
    EXPECT_FALSE(u.IsNull()) << name;
    return ZOTIJubMKSUnit_var(u.get());
  }
  // Initialised while the fixture is constructed, thus before SetUp does its resets, so tests rely
  // on the handle outliving them.
  ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
};

enum class Op { Product, Quotient, Power };

// One row of the algebra table. When ok is false, name and factor are placeholders that the loop
// never reads.
struct AlgebraCase {
  const char* a;
  Op op;
  const char* b;   // the second unit for products and quotients
  // A positive count is a power, zero gives the dimensionless unit, and a negative count asks for
  // a root.
  int n;           // the count for powers
  bool ok;
  const char* name;   // the result's name
  double factor;
};

TEST_F(Units, AlgebraTable) {
  // Names come from the resulting dimensions, not from operand order: kg times m is "m*kg".
  // Factors combine too, so mm times mm is 1e-3 * 1e-3 = 1e-6. A root needs exponents divisible by
  // its degree, so m3 has a cube root but no square root. "Nothing" absorbs whatever it is
  // combined with.
  const AlgebraCase cases[] = {
      {"m", Op::Product, "m", 0, true, "m2", 1.0},
      {"mm", Op::Product, "mm", 0, true, "mm2", 1e-6},
      {"m2", Op::Product, "m", 0, true, "m3", 1.0},
      {"m", Op::Quotient, "s", 0, true, "m*s-1", 1.0},
      {"m", Op::Quotient, "m", 0, true, "", 1.0},
      {"m2", Op::Quotient, "m", 0, true, "m", 1.0},
      {"kg", Op::Product, "m", 0, true, "m*kg", 1.0},
      {"deg", Op::Quotient, "s", 0, true, "deg/s", std::numbers::pi / 180},
      {"m", Op::Power, nullptr, 2, true, "m2", 1.0},
      {"m", Op::Power, nullptr, 3, true, "m3", 1.0},
      {"m", Op::Power, nullptr, 0, true, "", 1.0},
      {"m2", Op::Power, nullptr, -2, true, "m", 1.0},      // -2 is the square root
      {"mm2", Op::Power, nullptr, -2, true, "mm", 1e-3},
      {"m3", Op::Power, nullptr, -3, true, "m", 1.0},
      {"m3", Op::Power, nullptr, -2, false, nullptr, 0},   // no square root of a volume
      {"m", Op::Power, nullptr, -2, false, nullptr, 0},
      {"Nothing", Op::Product, "m", 0, true, "Nothing", 1.0},
      {"m", Op::Quotient, "Nothing", 0, true, "Nothing", 1.0},
      {"Nothing", Op::Power, nullptr, -2, true, "Nothing", 1.0},
  };
  for (const AlgebraCase& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + std::to_string(static_cast<int>(c.op)) + " " + (c.b ? c.b : "") + " " +
                 std::to_string(c.n));
    ZOTIJubMKSUnit_var a = U(c.a), result;
    ZOTJub::Boolean ok = ZOTJub::False;
    // b is null in the power rows, so only the first two branches may read it.
    switch (c.op) {
      case Op::Product: ok = a->Product(U(c.b), result); break;
      case Op::Quotient: ok = a->Quotient(U(c.b), result); break;
      case Op::Power: ok = a->Power(c.n, result); break;
    }
    EXPECT_EQ(static_cast<bool>(ok), c.ok);
    if (!c.ok) {
      // The handle starts null in each row, so a refused operation must not have stored anything.
      EXPECT_TRUE(result.IsNull());
      continue;
    }
    ASSERT_FALSE(result.IsNull());
    EXPECT_EQ(result->Name(), c.name);
    // The tolerance scales with the factor. A fixed 1e-15 would be needlessly loose for 1e-6,
    // while here it leaves a few rounding steps at any size.
    EXPECT_NEAR(result->GetFactor(), c.factor, 1e-15 * c.factor);
  }
}

TEST_F(Units, InversePowersAndRootsAreDistinct) {
  ZOTIJubMKSUnit_var m = U("m"), r;
  // IntegerPower takes the sign literally, so -2 gives m-2, whereas Power in the table above reads
  // -2 as a square root. Root states the degree openly.
  ASSERT_TRUE(m->IntegerPower(-1, r));
  EXPECT_EQ(r->GetExponent(ZOTJubMKSLength), -1);
  EXPECT_EQ(r->Name(), "m-1");
  ASSERT_TRUE(m->IntegerPower(-2, r));
  EXPECT_EQ(r->GetExponent(ZOTJubMKSLength), -2);
  ASSERT_TRUE(U("m2")->Root(2, r));
  EXPECT_EQ(r->GetExponent(ZOTJubMKSLength), 1);
  EXPECT_FALSE(m->Root(0, r));
  // Exponents out of range are refused and reported to the error manager without unwinding.
  ZOTIJubMKSUnit_var big;
  // Exponent 90 is still accepted. Multiplying the unit by itself asks for 180, which is out of
  // range.
  ASSERT_TRUE(m->IntegerPower(90, big));
  // Must be open before the failing product, because the error is read back from this scope's
  // manager.
  ZOTGoxErrorScope scope;
  EXPECT_FALSE(big->Product(big, r));
  EXPECT_TRUE(r.IsNull());
  std::vector<ZOTWIBError_var> errors;
  EXPECT_EQ(scope.Manager()->GetKeptErrors(errors, "ZOTWIBError"), 1);
  EXPECT_EQ(errors.at(0)->GetKey(), "UnitExponentRange");
}

TEST_F(Units, SameUnitComparesDimensionsOnly) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // Only dimensions count: m and in differ in factor but match, while m and m2 do not. "Nothing"
  // matches itself and not a length.
  const Case cases[] = {{"m", "mm", true},    {"m", "in", true},  {"m", "s", false},  {"rad", "deg", true},
                        {"m", "rad", false},  {"m2", "mm2", true}, {"m2", "m", false}, {"Nothing", "m", false},
                        {"Nothing", "Nothing", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<bool>(U(c.a)->IsSameUnit(U(c.b))), c.same) << c.a << " " << c.b;
    // The reversed call shows that the answer doesn't depend on which unit is asked.
    EXPECT_EQ(static_cast<bool>(U(c.b)->IsSameUnit(U(c.a))), c.same) << c.b << " " << c.a;
  }
  EXPECT_FALSE(U("m")->IsSameUnit(nullptr));
  // Angle is a base of its own: a length plus an angle does not fit.
  ZOTIJubMKSUnit_var angle = factory->CreateMKSUnit(ZOTJubMKSAngle, 1);
  EXPECT_EQ(angle->Name(), "rad");
  EXPECT_FALSE(angle->IsSameUnit(U("m")));
  ZOTIJubMKSUnit_var nothing = factory->CreateMKSUnit(ZOTJubMKSUndetermined, 1);
  EXPECT_EQ(nothing->Name(), "Nothing");
  EXPECT_TRUE(nothing->IsUndetermined());
  ZOTIJubMKSUnit_var plain = factory->CreateMKSUnit();
  EXPECT_TRUE(plain->IsDimensionless());
  EXPECT_EQ(plain->Name(), "");
  // A base number of 42 yields a dimensionless unit rather than a null handle.
  EXPECT_TRUE(factory->CreateMKSUnit(42, 1)->IsDimensionless());
}

TEST_F(Units, LengthAndAngleConversions) {
  // base is the value in metres, radians or seconds, and shown is the text printed from it in the
  // magnitude's own unit. Refused rows leave shown null.
  struct Case {
    ZOTJubTypeConstant magnitude;
    const char* text;
    bool ok;
    double base;
    const char* shown;
  };
  // A number without a unit is read in the display unit: "12" is 12 mm, or 0.012. In "-3e-2km" the
  // exponent belongs to the number, so -0.03 * 1000 gives -30 m, printed as "-30000mm". Printed
  // numbers carry at most 15 significant digits here, as the 1 rad row shows.
  const Case cases[] = {
      {ZOTParmDictionary::LengthType, "12", true, 0.012, "12mm"},
      {ZOTParmDictionary::LengthType, "12mm", true, 0.012, "12mm"},
      {ZOTParmDictionary::LengthType, "1.5 m", true, 1.5, "1500mm"},
      {ZOTParmDictionary::LengthType, "2in", true, 0.0508, "50.8mm"},
      {ZOTParmDictionary::LengthType, "1ft", true, 0.3048, "304.8mm"},
      {ZOTParmDictionary::LengthType, "-3e-2km", true, -30.0, "-30000mm"},
      {ZOTParmDictionary::LengthType, "3cm", true, 0.03, "30mm"},
      {ZOTParmDictionary::LengthType, "3deg", false, 0, nullptr},
      {ZOTParmDictionary::LengthType, "abc", false, 0, nullptr},
      {ZOTParmDictionary::LengthType, "3parsec", false, 0, nullptr},
      {ZOTParmDictionary::AngleType, "90", true, std::numbers::pi / 2, "90deg"},
      {ZOTParmDictionary::AngleType, "180deg", true, std::numbers::pi, "180deg"},
      {ZOTParmDictionary::AngleType, "1rad", true, 1.0, "57.2957795130823deg"},
      {ZOTParmDictionary::AngleType, "45 deg", true, std::numbers::pi / 4, "45deg"},
      {ZOTParmDictionary::TimeType, "2min", true, 120.0, "120s"},
      {ZOTParmDictionary::TimeType, "1h", true, 3600.0, "3600s"},
      {ZOTParmDictionary::TimeType, "250ms", true, 0.25, "0.25s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ZOTIJubMagnitude_var m = c.magnitude;
    ASSERT_FALSE(m.IsNull());
    // Starts at -1 so that the 0.0 expected after a refusal must have been written by TextToValue.
    double v = -1;
    EXPECT_EQ(static_cast<bool>(m->TextToValue(c.text, v)), c.ok);
    if (!c.ok) {
      EXPECT_EQ(v, 0.0);
      continue;
    }
    // fabs keeps the tolerance positive for the negative length.
    EXPECT_NEAR(v, c.base, 1e-12 * std::fabs(c.base));
    EXPECT_EQ(m->ValueToText(v), c.shown);
  }
  ZOTIJubMagnitude_var angle = ZOTParmDictionary::AngleType;
  ZOTIJubUnit_var rad = angle->FindUnit("rad");
  // An explicit unit replaces the default degrees. The lookup is limited to the magnitude's own
  // units, so an angle doesn't know mm.
  EXPECT_EQ(angle->ValueToText(std::numbers::pi, rad.get()), "3.14159265358979rad");
  EXPECT_TRUE(angle->FindUnit("mm").IsNull());
  EXPECT_EQ(angle->GetUnit()->Name(), "deg");
  EXPECT_EQ(ZOTIJubMagnitude_var(ZOTParmDictionary::LengthType)->GetUnit()->Name(), "mm");
}

TEST_F(Units, NamedUnitsAndDecoding) {
  const char* required[] = {"mm", "cm", "m", "km", "in", "ft", "deg", "rad", "s", "ms", "min", "h", "g", "kg",
                            "mm2", "m2", "m3"};
  ZOTParmDictionary* dico = ZOTParmDictionary::GetParmDictionary();
  for (const char* name : required) {
    ZOTIJubMagnitude_var magnitude;
    ZOTIJubUnit_var unit = dico->FindUnit(name, &magnitude);
    ASSERT_FALSE(unit.IsNull()) << name;
    EXPECT_EQ(unit->Name(), name);
    ASSERT_FALSE(magnitude.IsNull()) << name;
    // The unit and the magnitude returned with it must agree in dimensions; mm2, for instance,
    // must not come back with a length.
    EXPECT_TRUE(ZOTIJubMKSUnit_var(unit)->IsSameUnit(magnitude->GetMKSUnit())) << name;
  }
  EXPECT_TRUE(dico->FindUnit("MM").IsNull());   // names are case-sensitive

  double v = 0;
  ZOTIJubMagnitude_var m;
  // No magnitude is supplied here: the unit in the text decides it, and the value comes back in
  // base units.
  EXPECT_EQ(ZOTJubDecodeValue("3mm", v, m), S_OK);
  EXPECT_DOUBLE_EQ(v, 0.003);
  ASSERT_FALSE(m.IsNull());
  EXPECT_EQ(m->Name(), "Length");
  EXPECT_EQ(ZOTJubDecodeValue("90deg", v, m), S_OK);
  EXPECT_DOUBLE_EQ(v, std::numbers::pi / 2);
  EXPECT_EQ(m->Name(), "Angle");
  // With no unit there is nothing to choose a magnitude by, unlike TextToValue, which has a
  // default. The handle still held Angle from the call before, so the null check shows that
  // failure clears it.
  EXPECT_EQ(ZOTJubDecodeValue("3", v, m), E_FAIL);
  EXPECT_TRUE(m.IsNull());
  // "Nothing" is a known name in the unit algebra, yet it is refused as the unit of a value.
  EXPECT_EQ(ZOTJubDecodeValue("3Nothing", v, m), E_FAIL);
  EXPECT_EQ(ZOTJubDecodeValue("3 furlongs", v, m), E_FAIL);
  EXPECT_EQ(ZOTJubDecodeValue("", v, m), E_FAIL);

  // The magnitudes the dictionary lists, in order.
  std::vector<ZOTIJubMagnitude_var> list = dico->ListMagnitudes();
  // More magnitudes may follow, but the first three places are fixed. The assertion also guards
  // the indexing below.
  ASSERT_GE(list.size(), 6u);
  EXPECT_EQ(list[0]->Name(), "Length");
  EXPECT_EQ(list[1]->Name(), "Angle");
  EXPECT_EQ(list[2]->Name(), "TIME");
}

}  // namespace
