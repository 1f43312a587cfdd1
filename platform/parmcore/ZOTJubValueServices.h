// ZOTJubValueServices: comparisons, type tests and text decoding of values; ZOTJubVolatileType,
// types made on the fly and the argument rule; ZOTJubDecodeValue, a number with its unit.
#pragma once

#include "ZOTIJubMagnitude.h"
#include "ZOTIJubParm.h"

#include <cmath>

class ZOTJubValueServices {
public:
  // 1 when a and b are equal within a relative tolerance: |a - b| <= tolerance * max(|a|, |b|)
  // (so 0 equals only 0); else 0. NaN equals nothing.
  // Inline: the evaluators' sums and comparisons call it once per operation. With a NaN the
  // difference is NaN and the test false whatever the scale, so a plain maximum serves as fmax.
  static int RelativeCompare(double a, double b, double tolerance = 1e-8) {
    if (a == b) return 1;
    const double x = std::fabs(a), y = std::fabs(b);
    const double scale = x < y ? y : x;
    return std::fabs(a - b) <= tolerance * scale ? 1 : 0;   // false for NaN
  }
  // 1 when |a - b| <= tolerance; else 0.
  static int AbsoluteCompare(double a, double b, double tolerance);
  // 1 when two values are equal: numbers (Integer, Real, Dimension, Date) by the relative
  // comparison (two integers exactly), texts exactly, Booleans, enumeration ranks, objects by
  // identity of their implementation. Two null values are equal; one null is not.
  static int RelativeCompare(const ZOTIJubInst_var& a, const ZOTIJubInst_var& b);
  // Ordering: 0 equal (as RelativeCompare), -1 a before b, 1 a after b, 2 not comparable
  // (different kinds, objects, a null value against a value).
  static int CompareValues(const ZOTIJubInst_var& a, const ZOTIJubInst_var& b);
  // The same on the parameters' values (two unset parameters are equal).
  static int CompareParametersValues(const ZOTIJubParm_var& a, const ZOTIJubParm_var& b);

  // Whether text is a valid text of type: Real a number, Integer a whole decimal number,
  // Boolean "true" or "false" (any case), String anything, a magnitude a number with an
  // optional unit of it, Enum one of its value names, Date a count of seconds.
  static ZOTJub::Boolean TypeIsCompliant(const ZOTUnicodeString& text, const ZOTIJubType_var& type);
  // The value of type that text gives, or null when it is not compliant.
  static ZOTIJubInst_var DecodeText(const ZOTIJubType_var& type, const ZOTUnicodeString& text);
  // Whether a value of valueType may be stored where type is declared.
  static ZOTJub::Boolean IsValuationCompatible(const ZOTIJubType_var& valueType, const ZOTIJubType_var& type);
  // The main language type of an object (see ZOTJubSharedServices::Type).
  static ZOTIJubType_var MainType(const ZOTBaseUnknown_var& object);
  // The attribute parameter of object named name: the parameter its instance answers for the
  // name (ZOTIInstance GetValue), else the first parameter its publisher holds under that name
  // (its own name or its name relative to the object). Null when none; flag is not used.
  static ZOTIJubParm_var FindAttributeValue(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name, int flag);

  // The display text of a Real, as a parameter shows it (Show, a Real joined to a String, a
  // magnitude in its unit): the shortest text of at most 15 significant digits that reads back
  // to the value when there is one, else the value rounded to 15 significant digits; that is
  // printf's "%.15g": trailing zeros dropped, plain notation for a decimal exponent from -4 to
  // 14, scientific notation beyond (0.0001, 1e-05, 123456789012345, 1e+15, 1e+20). So 0.1 + 0.2
  // shows as 0.3, 1/3 as 0.333333333333333. Negative zero shows as 0; the infinities and NaN
  // as inf, -inf and nan. Locale-independent.
  static ZOTUnicodeString RealText(double value);

  // Names: a valid path name is letters, digits, "_", "." and "\" (not starting with a digit
  // or a separator). An invalid one gets the corrected form between back quotes.
  static ZOTJub::Boolean ValidPathname(const ZOTUnicodeString& name, ZOTUnicodeString& corrected);
  static ZOTUnicodeString RemoveBackQuotes(const ZOTUnicodeString& text);

  // A message the host shows after the evaluation, handed to its message sink
  // (ZOTIWibMessageSink.h): S_OK, or S_FALSE when no sink is installed (nothing is kept).
  static HRESULT AddDelayedMessage(const ZOTBaseUnknown_var& container, const ZOTUnicodeString& pathname,
                                   const ZOTUnicodeString& text, const ZOTUnicodeString& title,
                                   const ZOTUnicodeString& kind, int priority, const ZOTUnicodeString& identifier,
                                   const ZOTBaseUnknown_var& source, int flags);

  // Switches of language messages and user-interface events (off unless the host sets them).
  static ZOTJub::Boolean AreWIBMessagesEnabled();
  static ZOTJub::Boolean AreWIBUIEventsEnabled();
  static void SetWIBMessagesEnabled(bool on);
  static void SetWIBUIEventsEnabled(bool on);

  // 32-bit integer arithmetic that wraps on overflow (computed unsigned, never undefined):
  // IntegerAdd(2147483647, 1) is -2147483648.
  static int IntegerAdd(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b)); }
  static int IntegerSub(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b)); }
  static int IntegerMul(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) * static_cast<unsigned>(b)); }
  static int IntegerNeg(int a) { return static_cast<int>(0u - static_cast<unsigned>(a)); }
};

class ZOTJubVolatileType {
public:
  // A new type (not registered) of name under parent, with a display text; isObject makes a
  // type of object values when there is no parent. Null for an empty name.
  static ZOTIJubType_var Create(const ZOTUnicodeString& name, const ZOTIJubType_var& parent,
                                const ZOTUnicodeString& displayText, ZOTJub::Boolean isObject);
  // Whether a value of valueType fulfils an argument declared with argumentType: a kind of it
  // (an Integer fulfils Real), or either side undefined or undetermined.
  static ZOTJub::Boolean FulfillArgumentType(const ZOTIJubType_var& argumentType, const ZOTIJubType_var& valueType);
};

// Decodes a number followed by a unit ("3mm", "1.5 in", "90deg") into the value in base units
// and the unit's magnitude. E_FAIL (value 0, magnitude null) when there is no number, no unit,
// an unknown unit or a unit of no magnitude.
HRESULT ZOTJubDecodeValue(const ZOTUnicodeString& text, double& value, ZOTIJubMagnitude_var& magnitude);
