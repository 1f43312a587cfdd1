// The --param decoder: each form of VALUE, the refusals, NAME=VALUE, and the parameters made
// from decoded values.
#include "ZOTKlParamDecoder.h"

#include "ZOTIJubInst.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using Kind = ZOTKlParamValue::Kind;

// Checks the path from argument text to a typed parameter: ZOTKlDecodeValue reads the value alone,
// ZOTKlDecodeParam takes the name off first, and ZOTKlMakeParm builds a parameter from the pair.
// The decoders return a bool and fill a value or an error text that the caller passes in. In a row
// of this table, kind decides which of number and string is compared, so a String row leaves
// number at 0.
struct Case {
  const char* text;
  Kind kind;
  double number;        // Integer, Real, magnitude (base units), Boolean as 0/1
  const char* string;   // String, or the magnitude's name
};

TEST(ParamDecoder, EachFormOfValue) {
  // Magnitudes are expected in base units: 1e3mm is 1000 * 0.001 = 1.0, and 3mm2 is 3 * 0.001 *
  // 0.001 = 3e-6. Text that does not begin as a number, or goes on after it with something that
  // cannot be a unit, falls back to String with its characters kept, as in 3+4 or 12 mm with its
  // space. A lone or unclosed quote stays in the text.
  const Case cases[] = {
      {"12", Kind::Integer, 12, ""},
      {"-3", Kind::Integer, -3, ""},
      {"+4", Kind::Integer, 4, ""},
      {"0", Kind::Integer, 0, ""},
      {"2147483647", Kind::Integer, 2147483647.0, ""},
      {"-2147483648", Kind::Integer, -2147483648.0, ""},
      {"2.5", Kind::Real, 2.5, ""},
      {"-0.25", Kind::Real, -0.25, ""},
      {".5", Kind::Real, 0.5, ""},
      {"5.", Kind::Real, 5.0, ""},
      {"1e-3", Kind::Real, 0.001, ""},
      {"2E2", Kind::Real, 200.0, ""},
      {"10mm", Kind::Magnitude, 0.01, "Length"},
      {"1.5m", Kind::Magnitude, 1.5, "Length"},
      {"-2cm", Kind::Magnitude, -0.02, "Length"},
      {"30deg", Kind::Magnitude, std::numbers::pi / 6, "Angle"},
      {"1.5kg", Kind::Magnitude, 1.5, "Mass"},
      {"2min", Kind::Magnitude, 120.0, "TIME"},
      {"1e3mm", Kind::Magnitude, 1.0, "Length"},
      {"3mm2", Kind::Magnitude, 3e-6, "Area"},
      {"true", Kind::Boolean, 1, ""},
      {"false", Kind::Boolean, 0, ""},
      {"\"12\"", Kind::String, 0, "12"},
      {"\"a b\"", Kind::String, 0, "a b"},
      {"\"\"", Kind::String, 0, ""},
      {"\"", Kind::String, 0, "\""},
      {"\"open", Kind::String, 0, "\"open"},
      {"", Kind::String, 0, ""},
      {"abc", Kind::String, 0, "abc"},
      {"TRUE", Kind::String, 0, "TRUE"},
      {"12 mm", Kind::String, 0, "12 mm"},
      {"1.2.3", Kind::String, 0, "1.2.3"},
      {"3+4", Kind::String, 0, "3+4"},
      {"-", Kind::String, 0, "-"},
      {".", Kind::String, 0, "."},
      {"inf", Kind::String, 0, "inf"},
      {"nan", Kind::String, 0, "nan"},
      {"mm10", Kind::String, 0, "mm10"},
      {"été", Kind::String, 0, "été"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ZOTKlParamValue v;
    std::string error;
    ASSERT_TRUE(ZOTKlDecodeValue(c.text, v, error)) << error;
    EXPECT_EQ(v.kind, c.kind);
    switch (c.kind) {
      // The cast is exact, because a double holds each 32-bit integer without rounding, the two
      // limits of int in the table included.
      case Kind::Integer: EXPECT_EQ(v.integer, static_cast<int>(c.number)); break;
      case Kind::Real: EXPECT_DOUBLE_EQ(v.real, c.number); break;
      case Kind::Magnitude:
        // The tolerance is relative, since unit conversion rounds: for 10mm it is 1e-12 * 0.01 =
        // 1e-14.
        EXPECT_NEAR(v.real, c.number, 1e-12 * std::fabs(c.number));
        // A null magnitude must end the test here, as the next two lines go through it.
        ASSERT_TRUE(v.magnitude);
        EXPECT_EQ(v.magnitude->Name(), c.string);
        // For a magnitude the kind's name is that of the magnitude itself, for example Length.
        EXPECT_EQ(ZOTKlKindName(v), c.string);
        break;
      case Kind::Boolean: EXPECT_EQ(v.boolean, c.number != 0); break;
      case Kind::String: EXPECT_EQ(v.text, c.string); break;
      case Kind::Object: ADD_FAILURE() << "the decoder alone makes no object"; break;
    }
  }
}

TEST(ParamDecoder, RefusedValuesSayWhy) {
  // A number followed directly by letters is read as a number with a unit, and an unknown unit is
  // an error rather than a String. So 2e, which has no exponent digits, fails on the unit e, and
  // 0x10 is 0 with the unit x10. 2147483648 is one above the largest int and is refused, not
  // turned into a Real.
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"10xyz", "unknown unit \"xyz\""},
      {"2e", "unknown unit \"e\""},
      {"0x10", "unknown unit \"x10\""},
      {"5Nothing", "unknown unit \"Nothing\""},   // a unit of no magnitude
      {"10MM", "unknown unit \"MM\""},
      {"2147483648", "out of range"},
      {"-99999999999", "out of range"},
      {"1e999", "out of range"},
      {"1e999mm", "out of range"},
      {"\xff", "not a UTF-8 text"},
      {"\"\xc0\x80\"", "not a UTF-8 text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ZOTKlParamValue v;
    std::string error;
    EXPECT_FALSE(ZOTKlDecodeValue(c.text, v, error));
    // The message needs to contain the fragment, so its other wording may change freely.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(ParamDecoder, NameAndValueSplitAtTheFirstEqualSign) {
  ZOTKlParam p;
  std::string error;
  ASSERT_TRUE(ZOTKlDecodeParam("x=1", p, error));
  EXPECT_EQ(p.name, "x");
  EXPECT_EQ(p.value.kind, Kind::Integer);
  // The second equal sign belongs to the value: a=b=c gives the name a and the text b=c.
  ASSERT_TRUE(ZOTKlDecodeParam("a=b=c", p, error));
  EXPECT_EQ(p.name, "a");
  EXPECT_EQ(p.value.text, "b=c");
  // An empty value is accepted as an empty String, while an empty name is refused below.
  ASSERT_TRUE(ZOTKlDecodeParam("empty=", p, error));
  EXPECT_EQ(p.value.kind, Kind::String);
  EXPECT_EQ(p.value.text, "");

  // In order: no name, no equal sign, nothing at all, and a name that is not UTF-8.
  for (const char* bad : {"=1", "x", "", "\xff=1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ZOTKlDecodeParam(bad, p, error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(ZOTKlDecodeParam("len=3furlong", p, error));
  // ZOTKlDecodeParam puts the parameter's name before the message of the value, so that a command
  // line with several parameters shows which one failed.
  EXPECT_EQ(error, "--param len: unknown unit \"furlong\"");
}

TEST(ParamDecoder, ParametersHoldTheDecodedValueWithItsType) {
  const struct {
    const char* argument;
    const char* type;
    const char* text;
  } cases[] = {
      {"i=7", "Integer", "7"},   {"r=2.5", "Real", "2.5"},        {"b=true", "Boolean", "true"},
      {"s=\"hi\"", "String", "hi"}, {"l=10mm", "Length", "10mm"}, {"a=90deg", "Angle", "90deg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    ZOTKlParam p;
    std::string error;
    ASSERT_TRUE(ZOTKlDecodeParam(c.argument, p, error)) << error;
    ZOTIJubParm_var parm = ZOTKlMakeParm(p);
    ASSERT_TRUE(parm);
    EXPECT_EQ(parm->Name(), p.name.c_str());
    ASSERT_TRUE(parm->Type());
    EXPECT_EQ(parm->Type()->Name(), c.type);
    ASSERT_TRUE(parm->Value());
    // The display string gives the value back in the unit it was typed in, 10mm and not 0.01; the
    // check after the loop reads the same length in base units.
    EXPECT_EQ(parm->Value()->AsDisplayString(), c.text);
  }
  ZOTKlParam length;
  std::string error;
  ASSERT_TRUE(ZOTKlDecodeParam("l=10mm", length, error));
  EXPECT_DOUBLE_EQ(ZOTKlMakeParm(length)->Value()->AsReal(), 0.01);
}

TEST(ParamDecoder, Utf8Texts) {
  EXPECT_TRUE(ZOTKlIsUtf8Text(""));
  EXPECT_TRUE(ZOTKlIsUtf8Text("plain"));
  EXPECT_TRUE(ZOTKlIsUtf8Text("\xc3\xa9t\xc3\xa9"));          // été
  EXPECT_TRUE(ZOTKlIsUtf8Text("\xf0\x9f\x98\x80"));           // U+1F600
  // The explicit length 3 is needed: built from the plain literal, the view would stop at the NUL
  // and hold just "a".
  EXPECT_FALSE(ZOTKlIsUtf8Text(std::string_view("a\0b", 3)));  // NUL
  EXPECT_FALSE(ZOTKlIsUtf8Text("\xc0\x80"));                  // overlong
  // These bytes would decode to U+D800, the first surrogate, which UTF-8 does not allow.
  EXPECT_FALSE(ZOTKlIsUtf8Text("\xed\xa0\x80"));              // surrogate
  // These would decode to U+110000, one past the last code point.
  EXPECT_FALSE(ZOTKlIsUtf8Text("\xf4\x90\x80\x80"));          // above U+10FFFF
  EXPECT_FALSE(ZOTKlIsUtf8Text("\xe2\x82"));                  // cut short
  EXPECT_FALSE(ZOTKlIsUtf8Text("\x80"));                      // lone continuation
}

}  // namespace
