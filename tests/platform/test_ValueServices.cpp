// Value services: tolerant comparisons, ordering of values, text compliance, names.
#include <gtest/gtest.h>

#include "ZOTJubUsrAny.h"
#include "ZOTJubUsrFactory.h"
#include "ZOTJubValueServices.h"
#include "ZOTParmDictionary.h"

#include <cmath>

namespace {

// Checks the value helpers: comparing numbers and typed values, judging texts against a type,
// quoting path names and binding values. The user factory makes the value objects, which the
// comparison services then judge by kind and content. Number comparison answers yes or no, while
// value comparison gives an order or says that there is none. The parameter dictionary supplies
// the types and is reset before each test.
class ValueServices : public ::testing::Test {
protected:
  void SetUp() override { ZOTParmDictionary::ResetForTests(); }
  // Fetched while the fixture is constructed, before SetUp resets the dictionary, and used by the
  // tests after that reset.
  ZOTJubUsrFactory* u = ZOTJubUsrFactory::Current();
};

TEST_F(ValueServices, RelativeAndAbsoluteComparisons) {
  struct Case {
    double a, b;
    int relative;
  };
  // The rows place the relative tolerance between 1e-9, still equal, and 1e-4, no longer equal.
  // Against 0.0 even 1e-20 differs, since the difference is as large as the value itself. Equal
  // infinities need care because their difference is NaN, and NaN equals nothing, itself included.
  const Case cases[] = {{0.1 + 0.2, 0.3, 1},          {1.0, 1.000000001, 1},   {1.0, 1.0001, 0},
                        {0.0, 0.0, 1},                {0.0, 1e-20, 0},         {-1e9, -1e9 * (1 + 1e-9), 1},
                        {1e300, -1e300, 0},           {std::nan(""), 1.0, 0},  {std::nan(""), std::nan(""), 0},
                        {INFINITY, INFINITY, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(ZOTJubValueServices::RelativeCompare(c.a, c.b), c.relative) << c.a << " " << c.b;
    EXPECT_EQ(ZOTJubValueServices::RelativeCompare(c.b, c.a), c.relative) << c.b << " " << c.a;
  }
  // The third argument is the tolerance, applied to the plain difference: 5e-9 lies within 1e-8,
  // so 3.0 and 3.000000005 match. NaN fails whatever the tolerance.
  EXPECT_EQ(ZOTJubValueServices::AbsoluteCompare(1e-100, 0.0, 1e-99), 1);
  EXPECT_EQ(ZOTJubValueServices::AbsoluteCompare(1e-98, 0.0, 1e-99), 0);
  EXPECT_EQ(ZOTJubValueServices::AbsoluteCompare(3.0, 3.000000005, 1e-8), 1);
  EXPECT_EQ(ZOTJubValueServices::AbsoluteCompare(std::nan(""), 0.0, 1.0), 0);
}

TEST_F(ValueServices, ValuesCompareByKind) {
  ZOTIJubType_var length = ZOTParmDictionary::LengthType;
  struct Case {
    const char* label;
    ZOTIJubInst_var a, b;
    // -1, 0 and 1 give the order of a against b; 2 means the two cannot be ordered.
    int order;
  };
  // Serves both as a text value and, in the "other objects" row, as an object distinct from obj.
  ZOTIJubInst_var same = u->Bind(ZOTUnicodeString("x"));
  ZOTIJubParm_var obj = ZOTParmDictionary::GetVolatileFactory()->CreateInteger("o", 1);
  // Integers and reals compare as numbers within the tolerance, but a text is not converted, so
  // "1" against 1 gives 2. Objects compare by identity: two separate values bound to obj are
  // equal. Two nulls are equal, while one null has no order against a value.
  const Case cases[] = {
      {"integers", u->Bind(3), u->Bind(4), -1},
      {"integer and real", u->Bind(2), u->Bind(2.0 + 1e-12), 0},
      {"reals", u->Bind(1.5), u->Bind(1.0), 1},
      {"dimensions", u->Bind(length, 0.001), u->Bind(length, 0.001 * (1 + 1e-10)), 0},
      {"dates one second apart", u->BindDate(100), u->BindDate(101), -1},
      {"texts", u->Bind(ZOTUnicodeString("abc")), u->Bind(ZOTUnicodeString("abd")), -1},
      {"same text", same, u->Bind(ZOTUnicodeString("x")), 0},
      {"Booleans", u->Bind(ZOTJub::True), u->Bind(ZOTJub::False), 1},
      {"text and number", u->Bind(ZOTUnicodeString("1")), u->Bind(1), 2},
      {"same object", u->Bind(ZOTBaseUnknown_var(obj)), u->Bind(ZOTBaseUnknown_var(obj)), 0},
      {"other objects", u->Bind(ZOTBaseUnknown_var(obj)), u->Bind(ZOTBaseUnknown_var(same)), 2},
      {"null and value", nullptr, u->Bind(1), 2},
      {"two nulls", nullptr, nullptr, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZOTJubValueServices::CompareValues(c.a, c.b), c.order) << c.label;
    // The overload for values returns 1 for equality only, so the incomparable result 2 becomes 0
    // just as -1 and 1 do.
    EXPECT_EQ(ZOTJubValueServices::RelativeCompare(c.a, c.b), c.order == 0 ? 1 : 0) << c.label;
  }
}

TEST_F(ValueServices, TextCompliance) {
  struct Case {
    ZOTJubTypeConstant type;
    const char* text;
    bool compliant;
  };
  // The whole text has to fit the type, so "12abc" fails, and 99999999999 exceeds the 32-bit limit
  // of 2147483647. An empty text is a valid string but no number. A length accepts its own units
  // and refuses seconds, and an angle may omit the unit.
  const Case cases[] = {
      {ZOTParmDictionary::RealType, "1.5", true},     {ZOTParmDictionary::RealType, "1.5e-3", true},
      {ZOTParmDictionary::RealType, "1,5", false},    {ZOTParmDictionary::RealType, "abc", false},
      {ZOTParmDictionary::RealType, "", false},       {ZOTParmDictionary::IntegerType, "12", true},
      {ZOTParmDictionary::IntegerType, "12.5", false}, {ZOTParmDictionary::IntegerType, "12abc", false},
      {ZOTParmDictionary::IntegerType, "99999999999", false}, {ZOTParmDictionary::BooleanType, "TRUE", true},
      {ZOTParmDictionary::BooleanType, "yes", false}, {ZOTParmDictionary::StringType, "", true},
      {ZOTParmDictionary::LengthType, "3mm", true},   {ZOTParmDictionary::LengthType, "3s", false},
      {ZOTParmDictionary::AngleType, "30", true},     {ZOTParmDictionary::FeatureType, "x", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<bool>(ZOTJubValueServices::TypeIsCompliant(c.text, c.type)), c.compliant)
        << c.type->Name().c_str() << " '" << c.text << "'";
  EXPECT_FALSE(ZOTJubValueServices::TypeIsCompliant("1", nullptr));
}

TEST_F(ValueServices, PathNamesAndBackQuotes) {
  // Filled on success as well as on refusal: a valid name comes back unchanged, an invalid one
  // wrapped in back quotes.
  ZOTUnicodeString corrected;
  EXPECT_TRUE(ZOTJubValueServices::ValidPathname("Part1\\Length.1", corrected));
  EXPECT_EQ(corrected, "Part1\\Length.1");
  EXPECT_TRUE(ZOTJubValueServices::ValidPathname("_x2", corrected));
  EXPECT_FALSE(ZOTJubValueServices::ValidPathname("Length 1", corrected));
  EXPECT_EQ(corrected, "`Length 1`");
  EXPECT_FALSE(ZOTJubValueServices::ValidPathname("1abc", corrected));
  EXPECT_FALSE(ZOTJubValueServices::ValidPathname("", corrected));
  // ASCII and other characters alike: letters anywhere, digits and separators after the first.
  const struct {
    // The bytes c3 a9 are é in UTF-8, a letter, and e2 82 ac are the euro sign, which is not. The
    // literal before "1" is split because a hex escape would otherwise swallow the digit.
    const char* name;
    bool valid;
  } names[] = {{"Real", true},
               {".a", false},
               {"\\a", false},
               {"a.b\\c", true},
               {"a-b", false},
               {"\xc3\xa9t\xc3\xa9", true},
               {"x\xc3\xa9", true},
               {"\xc3\xa9" "1", true},
               {"a\xe2\x82\xac", false},
               {"\xe2\x82\xac", false},
               {"_", true},
               {"9", false},
               {"Z_9", true}};
  for (const auto& c : names) {
    EXPECT_EQ(static_cast<bool>(ZOTJubValueServices::ValidPathname(c.name, corrected)), c.valid) << c.name;
    EXPECT_EQ(corrected, c.valid ? ZOTUnicodeString(c.name) : "`" + ZOTUnicodeString(c.name) + "`") << c.name;
  }
  // Every back quote goes, wherever it stands; a text without one comes back as it is.
  const struct {
    const char* text;
    const char* removed;
  } quotes[] = {{"`a b`.`c`", "a b.c"}, {"plain", "plain"}, {"", ""}, {"`", ""}, {"ab`", "ab"},
                {"`\xc3\xa9t\xc3\xa9`", "\xc3\xa9t\xc3\xa9"}, {"a.b c", "a.b c"}};
  // Only the quotes go: separators and spaces stay, so "`a b`.`c`" becomes "a b.c", and a lone
  // quote becomes an empty text.
  for (const auto& c : quotes) EXPECT_EQ(ZOTJubValueServices::RemoveBackQuotes(c.text), c.removed) << c.text;
}

TEST_F(ValueServices, UserFactoryBindsAndCopies) {
  ZOTIJubInst_var v = u->Bind(ZOTParmDictionary::AngleType, 1.0);
  EXPECT_EQ(v->Kind(), ZOTJubValueKind::Dimension);
  EXPECT_EQ(v->Type()->Name(), "Angle");
  ZOTIJubInst_var c = u->CopyValue(v);
  // The copy is a separate object with an equal value, while copying null gives null.
  EXPECT_NE(c.get(), v.get());
  EXPECT_EQ(ZOTJubValueServices::CompareValues(c, v), 0);
  EXPECT_TRUE(u->CopyValue(nullptr).IsNull());
  // Binding a null object still makes a value of kind Object. Only its content is null, so the
  // handle can be used.
  ZOTIJubInst_var nothing = u->Bind(ZOTBaseUnknown_var());
  EXPECT_EQ(nothing->Kind(), ZOTJubValueKind::Object);
  EXPECT_TRUE(nothing->AsObject().IsNull());
  EXPECT_EQ(u->Bind(ZOTJub::True)->AsInteger(), 1);
  // Conversion cuts towards zero; rounding down would give -3.
  EXPECT_EQ(u->Bind(-2.9)->AsInteger(), -2);
  EXPECT_EQ(u->Bind(7)->AsDisplayString(), "7");
  EXPECT_EQ(u->BindDate(0)->AsDisplayString(), "1970/01/01 00:00:00");
  // One second before 1970 must fall on the previous day, so the split into days has to round down
  // for negative seconds.
  EXPECT_EQ(u->BindDate(-1)->AsDisplayString(), "1969/12/31 23:59:59");
  // 951782400 is 11016 whole days. The year 2000 is divisible by 400 and so has a February 29.
  EXPECT_EQ(u->BindDate(951782400)->AsDisplayString(), "2000/02/29 00:00:00");
}

}  // namespace
