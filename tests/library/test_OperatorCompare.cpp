// Comparisons and String built-ins of the operator evaluator.
#include "LibraryTestSupport.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubEvaluatorBaseOps.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubType.h"
#include "ZOTJubValueServices.h"

using namespace zotlib;
namespace op = ZOTJubOperator;

namespace {
// Returns the result handle it was given, so a test can run an operation and read its value in one
// expression.
ZOTIJubParm_var Call(int id, std::initializer_list<ZOTIJubParm_var> parms, const ZOTIJubParm_var& result) {
  ZOTListValZOTBaseUnknown_var args = Args(parms);
  op::Do(id, 0, 0, &args, result, nullptr);
  return result;
}

// Runs a comparison that must give an answer. EXPECT is used because ASSERT needs a void function;
// an unset result is therefore reported and then answered with False, without reading a missing
// value.
ZOTJub::Boolean Compare(int id, const ZOTIJubParm_var& a, const ZOTIJubParm_var& b) {
  ZOTIJubParm_var r = Call(id, {a, b}, Unset(ZOTParmDictionary::BooleanType));
  EXPECT_EQ(r->IsSet(), ZOTJub::True) << id;
  return r->IsSet() == ZOTJub::True ? r->Value()->AsBoolean() : ZOTJub::False;
}

TEST(OperatorCompare, EqualityWithUnsetOperands) {
  // Makes a new unset parameter on each call, so two operands are not the same object.
  auto unset = [] { return Unset(ZOTParmDictionary::RealType); };
  // Two unset operands are equal to each other, and a single unset one differs from any of the
  // values tried. NotEqual is the exact opposite in both situations, so it still gives an answer.
  EXPECT_EQ(Compare(op::Equal, unset(), unset()), ZOTJub::True);
  EXPECT_EQ(Compare(op::NotEqual, unset(), unset()), ZOTJub::False);
  EXPECT_EQ(Compare(op::Equal, unset(), Real(1)), ZOTJub::False);
  EXPECT_EQ(Compare(op::Equal, Real(1), unset()), ZOTJub::False);
  EXPECT_EQ(Compare(op::NotEqual, Real(1), unset()), ZOTJub::True);
  EXPECT_EQ(Compare(op::NotEqual, unset(), Real(1)), ZOTJub::True);
}

TEST(OperatorCompare, EqualityOfValues) {
  struct Case {
    ZOTIJubParm_var a, b;
    bool equal;
  };
  // Reals are compared with a tolerance: a difference of 1e-9 is equal and one of 1e-4 is not.
  // Texts are case-sensitive.
  const Case cases[] = {
      {Real(1.0), Real(1.000000001), true},  {Real(1.0), Real(1.0001), false}, {Date(100), Date(100), true},
      {Date(100), Date(101), false},         {Text("ab"), Text("ab"), true},   {Text("ab"), Text("aB"), false},
      {Bool(true), Bool(true), true},        {Bool(true), Bool(false), false}, {Int(3), Int(3), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Compare(op::Equal, c.a, c.b), ZOTJub::FromBool(c.equal)) << c.a->Show().c_str() << " " << c.b->Show().c_str();
    EXPECT_EQ(Compare(op::NotEqual, c.a, c.b), ZOTJub::FromBool(!c.equal));
  }
  // The same Date read twice.
  ZOTIJubParm_var d = Date(12345);
  EXPECT_EQ(Compare(op::Equal, d, d), ZOTJub::True);
}

TEST(OperatorCompare, OrderedComparisons) {
  struct Case {
    int id;
    ZOTIJubParm_var a, b;
    bool expected;
  };
  // Order uses the same tolerance as equality: 1.0 against 1.000000001 is neither greater nor
  // less, yet both greater-or-equal and less-or-equal hold. The Integer extremes rule out
  // comparing by subtraction, which would overflow. Dates go through the Integer operators.
  const Case cases[] = {
      {op::GreaterEqualReal, Real(1.0), Real(1.000000001), true},
      {op::GreaterReal, Real(1.0), Real(1.000000001), false},
      {op::LessReal, Real(1.0), Real(1.000000001), false},
      {op::LessEqualReal, Real(1.000000001), Real(1.0), true},
      {op::LessReal, Real(1.0), Real(1.1), true},
      {op::GreaterReal, Real(-1.0), Real(-1.1), true},
      {op::GreaterInteger, Int(-1), Int(1), false},
      {op::LessInteger, Int(-2147483647 - 1), Int(2147483647), true},
      {op::GreaterEqualInteger, Int(4), Int(4), true},
      {op::LessEqualInteger, Int(5), Int(4), false},
      {op::LessInteger, Date(10), Date(11), true},
      {op::GreaterInteger, Date(10), Date(11), false},
      {op::GreaterString, Text("b"), Text("a"), true},
      {op::GreaterEqualString, Text("a"), Text("a"), true},
      {op::LessString, Text("a"), Text("ab"), true},
      {op::LessEqualString, Text("b"), Text("a"), false},
      // Unset operands give False whatever the operator.
      {op::GreaterInteger, Unset(ZOTParmDictionary::IntegerType), Int(1), false},
      {op::LessEqualInteger, Unset(ZOTParmDictionary::IntegerType), Int(1), false},
      {op::GreaterEqualReal, Real(1), Unset(ZOTParmDictionary::RealType), false},
      {op::LessEqualString, Unset(ZOTParmDictionary::StringType), Unset(ZOTParmDictionary::StringType), false},
  };
  for (const auto& c : cases) EXPECT_EQ(Compare(c.id, c.a, c.b), ZOTJub::FromBool(c.expected)) << c.id;
}

TEST(OperatorCompare, FeaturesCompareByTheirObjects) {
  ZOTIJubParm_var x = Factory()->CreateObjectParm(nullptr, "x", ZOTBaseUnknown_var(Text("one")));
  ZOTIJubParm_var y = Factory()->CreateObjectParm(nullptr, "y", ZOTBaseUnknown_var(Text("two")));
  // Which of the two objects comes first is not fixed, so the test takes the answer it gets and
  // only requires the opposite comparison to agree with it.
  bool less = Compare(op::LessFeature, x, y) == ZOTJub::True;
  EXPECT_EQ(Compare(op::GreaterFeature, x, y), ZOTJub::FromBool(!less));
  EXPECT_EQ(Compare(op::GreaterEqualFeature, x, x), ZOTJub::True);
  EXPECT_EQ(Compare(op::LessEqualFeature, y, y), ZOTJub::True);
  EXPECT_EQ(Compare(op::LessFeature, x, x), ZOTJub::False);
  // A Feature without object: no answer (not the previous one), whichever side misses it.
  ZOTIJubParm_var empty = Factory()->CreateObjectParm(nullptr, "e", nullptr);
  // Call is used instead of Compare, which would report the unset result as a failure. The result
  // starts as True so that a leftover answer would be noticed.
  for (auto [a, b] : {std::pair{x, empty}, std::pair{empty, x}}) {
    ZOTIJubParm_var r = Bool(true);
    Call(op::GreaterEqualFeature, {a, b}, r);
    EXPECT_EQ(r->IsSet(), ZOTJub::False);
  }
}

TEST(OperatorStrings, LengthsCountCharactersAndBytes) {
  // In UTF-8 the bytes c3 a9 are one character, hence 3 characters and 1 + 2 + 1 = 4 bytes. A hex
  // escape takes in as many hex digits as follow, so the letter after it must not be one of a to
  // f.
  ZOTIJubParm_var text = Text("a\xc3\xa9z");   // three characters, one of two bytes
  EXPECT_EQ(Call(op::Length, {text}, Unset(ZOTParmDictionary::IntegerType))->Value()->AsInteger(), 3);
  EXPECT_EQ(Call(op::NormalizedLength, {text}, Unset(ZOTParmDictionary::IntegerType))->Value()->AsInteger(), 4);
  EXPECT_EQ(Call(op::NormalizedLength, {Text("")}, Unset(ZOTParmDictionary::IntegerType))->Value()->AsInteger(), 0);
  // An unset text has length 0, and that 0 is written over the 9.
  for (int id : {op::Length, op::NormalizedLength})
    EXPECT_EQ(Call(id, {Unset(ZOTParmDictionary::StringType)}, Int(9))->Value()->AsInteger(), 0);
}

TEST(OperatorStrings, SearchAndExtract) {
  struct Case {
    // An initializer_list does not own its elements. They live as long as the cases array because
    // it is initialised in place; a Case copied out of it would still point to them.
    std::initializer_list<ZOTIJubParm_var> args;
    int expected;
  };
  ZOTIJubParm_var s = Text("abcabc");
  // Positions count from 0 and -1 means not found. In "abcabc" the c stands at 2 and 5, so a start
  // of 3 finds 5; going backward from 5, the a is found at 3. An unset start acts like an omitted
  // one, and an unset search text is not found.
  const Case cases[] = {
      {{s, Text("c")}, 2},
      {{s, Text("x")}, -1},
      {{s, Text("c"), Int(3)}, 5},
      {{s, Text("a"), Int(5), Bool(false)}, 3},   // backward from the start given
      {{s, Text("a"), Int(1), Bool(true)}, 3},
      {{s, Text("c"), Unset(ZOTParmDictionary::IntegerType)}, 2},
      {{s, Unset(ZOTParmDictionary::StringType)}, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Call(op::Search, c.args, Unset(ZOTParmDictionary::IntegerType))->Value()->AsInteger(), c.expected);

  // The third argument is a length, not an end position: three characters from position 1 are
  // "bca".
  EXPECT_EQ(Call(op::Extract, {s, Int(1), Int(3)}, Unset(ZOTParmDictionary::StringType))->Value()->AsString(),
            ZOTUnicodeString("bca"));
  // An unset length gives an empty text that is set, replacing "old".
  EXPECT_EQ(Call(op::Extract, {s, Int(1), Unset(ZOTParmDictionary::IntegerType)}, Text("old"))->Value()->AsString(),
            ZOTUnicodeString(""));
}

TEST(OperatorStrings, ToStringAndToReal) {
  EXPECT_EQ(Call(op::ToString, {Real(2.5)}, Unset(ZOTParmDictionary::StringType))->Value()->AsString(),
            ZOTUnicodeString("2.5"));
  // The conversions answer an unset operand with a set default, an empty text here and 0.0 for
  // ToReal, where the arithmetic operations leave the result unset.
  EXPECT_EQ(Call(op::ToString, {Unset(ZOTParmDictionary::RealType)}, Text("x"))->Value()->AsString(), ZOTUnicodeString(""));
  EXPECT_EQ(Call(op::ToReal, {Text("-1.5e2")}, Unset(ZOTParmDictionary::RealType))->Value()->AsReal(), -150.0);
  EXPECT_EQ(Call(op::ToReal, {Unset(ZOTParmDictionary::StringType)}, Real(3))->Value()->AsReal(), 0.0);

  ZOTIJubParm_var r = Real(3);
  std::string key;
  // Caught by hand because the parameters of the error are checked as well as its key. If nothing
  // is thrown, key stays empty and the comparison after the block fails.
  try {
    Call(op::ToReal, {Text("twelve")}, r);
  } catch (const ZOTErrorException& e) {
    key = e.Error()->GetKey().str();
    // The size is asserted first, since the next line indexes the list.
    ASSERT_EQ(e.Error()->GetParameters().size(), 1u);
    EXPECT_EQ(e.Error()->GetParameters()[0], ZOTUnicodeString("twelve"));
  }
  EXPECT_EQ(key, "StringNotAReal");
  // With the raise silenced, the operation returns and the result holds 0.0, not the 3 it started
  // with.
  EXPECT_EQ(KeptKey([&] { Call(op::ToReal, {Text("twelve")}, r); }), "StringNotAReal");
  EXPECT_EQ(r->Value()->AsReal(), 0.0);
}

TEST(OperatorStrings, DimToString) {
  // Lengths are held in metres, so 0.0125 is 12.5mm. An empty unit text selects millimetres here,
  // and "cm" gives 1.25cm.
  ZOTIJubParm_var length = Dim(ZOTParmDictionary::LengthType, 0.0125);
  EXPECT_EQ(Call(op::DimToString, {length, Text("")}, Unset(ZOTParmDictionary::StringType))->Value()->AsString(),
            ZOTUnicodeString("12.5mm"));
  EXPECT_EQ(Call(op::DimToString, {length, Text("cm")}, Unset(ZOTParmDictionary::StringType))->Value()->AsString(),
            ZOTUnicodeString("1.25cm"));
  EXPECT_EQ(Call(op::DimToString, {length, Unset(ZOTParmDictionary::StringType)}, Text("x"))->Value()->AsString(),
            ZOTUnicodeString(""));
  struct ErrorCase {
    ZOTIJubParm_var dimension;
    const char* unit;
    const char* key;
  };
  // A known unit of another magnitude, or any unit for a plain Real, is NotGoodMagnitude. An
  // unknown unit, or a plain Real with no unit named, is NotMagnitude.
  const ErrorCase errors[] = {
      {length, "s", "NotGoodMagnitude"}, {length, "furlong", "NotMagnitude"}, {Real(2), "", "NotMagnitude"},
      {Real(2), "mm", "NotGoodMagnitude"}};
  for (const auto& e : errors) {
    ZOTIJubParm_var r = Text("old");
    EXPECT_EQ(RaisedKey([&] { Call(op::DimToString, {e.dimension, Text(e.unit)}, r); }), e.key) << e.unit;
    EXPECT_EQ(KeptKey([&] { Call(op::DimToString, {e.dimension, Text(e.unit)}, r); }), e.key);
    // The result keeps "old" even after the silenced run, in contrast to ToReal, which writes 0.0.
    EXPECT_EQ(r->Value()->AsString(), ZOTUnicodeString("old"));
  }
}
}  // namespace

namespace {
TEST(OperatorStrings, ToDimensionOfTextThatIsNoValue) {
  ZOTJubMethodDictionary::GetMethodDictionary();   // registers the function factory
  ZOTIJubParm_var r = Text("old");
  // ToDimension is run with a context, so this test calls Do directly: the Call helper passes null
  // for it.
  ZOTJubEvalContextSimple context;
  ZOTListValZOTBaseUnknown_var args = Args({Text("twelve"), Text("LENGTH")});
  std::vector<ZOTUnicodeString> params;
  try {
    op::Do(op::ToDimension, 0, 0, &args, r, &context);
  } catch (const ZOTErrorException& e) {
    EXPECT_EQ(e.Error()->GetKey().str(), "StringNotAReal");
    params = e.Error()->GetParameters();
  }
  // This also proves that the error was raised: without one the catch block is skipped and params
  // stays empty.
  EXPECT_EQ(params, std::vector<ZOTUnicodeString>{ZOTUnicodeString("twelve")});
  EXPECT_EQ(r->Value()->AsString(), ZOTUnicodeString("old"));   // the result parameter is not written
  ZOTListValZOTBaseUnknown_var unset = Args({Unset(ZOTParmDictionary::StringType), Text("Length")});
  ZOTIJubParm_var zero = Unset(ZOTParmDictionary::IntegerType);
  // An unset text is no error here and gives 0, as with ToReal.
  op::Do(op::ToDimension, 0, 0, &unset, zero, &context);
  EXPECT_EQ(zero->Value()->AsInteger(), 0);
}
}  // namespace

namespace {
// "==" and "<>" are registered for an enumeration against a text, in both orders.
TEST(OperatorCompare, EnumerationAgainstText) {
  ZOTIJubType_var colour = ZOTJubVolatileType::Create("Colour", ZOTParmDictionary::EnumType, "Colour", ZOTJub::False);
  ZOTJubAsTypeImpl(colour.get())->SetEnumValues({"red", "green", "blue"});
  ZOTIJubParm_var green = Factory()->CreateEnum(colour, "e", "green");
  ASSERT_EQ(green->IsSet(), ZOTJub::True);
  EXPECT_EQ(Compare(op::Equal, green, Text("green")), ZOTJub::True);
  EXPECT_EQ(Compare(op::Equal, Text("green"), green), ZOTJub::True);
  EXPECT_EQ(Compare(op::NotEqual, green, Text("blue")), ZOTJub::True);
  // The match against the value's text is case-sensitive, so "Green" is not "green".
  EXPECT_EQ(Compare(op::Equal, Text("Green"), green), ZOTJub::False);
  // Two separate parameters of the same enumeration are equal when they hold the same value.
  EXPECT_EQ(Compare(op::Equal, green, Factory()->CreateEnum(colour, "f", "green")), ZOTJub::True);
}
}  // namespace
