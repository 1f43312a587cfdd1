// The --param decoder: a small scanner for the number forms, the unit lookup through the
// parameter dictionary, and the parameter made through the volatile parameter factory.
#include "ZOTKlParamDecoder.h"

#include "ZOTIJubParmFactory.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubSharedServices.h"
#include "ZOTParmDictionary.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// These tests know ASCII only and do not depend on the locale. Bytes of a multi-byte UTF-8
// character are neither digit nor letter, so "10µm" has no unit name and ends as a String.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The longest number at the start of text: [+-] digits [. digits] [e [+-] digits], at least one
// digit before or after the point. Answers its length (0: no number) and whether it is an integer.
std::size_t ScanNumber(std::string_view text, bool& integral) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Counts the digits on both sides of the point together, so "5." and ".5" are numbers while "+"
  // and "." are not.
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  integral = true;
  if (i < text.size() && text[i] == '.') {
    integral = false;
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  // An exponent only when digits follow it: "2e" is 2 followed by a unit name "e".
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // j runs ahead while i stays at the end of the mantissa; i moves only once a digit of the
    // exponent is found. An exponent also makes the number a Real: "1e3" is no Integer.
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      integral = false;
      i = j;
    }
  }
  return i;
}

// A unit name as the language writes one after a number: a letter, then letters, digits or "_".
bool IsUnitName(std::string_view text) {
  // The whole rest must fit: "mm" passes, " mm" and "m/s" do not, and the caller then keeps the
  // text as a String.
  if (text.empty() || !IsLetter(text[0])) return false;
  for (char c : text)
    if (!IsLetter(c) && !IsDigit(c) && c != '_') return false;
  return true;
}

// from_chars refuses a leading "+".
std::string_view WithoutPlus(std::string_view number) {
  return !number.empty() && number[0] == '+' ? number.substr(1) : number;
}

bool ReadReal(std::string_view number, double& real, std::string& error) {
  number = WithoutPlus(number);
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), real);
  // Catches "1e999", which matches the number form but has no finite double.
  if (ec == std::errc::result_out_of_range || (ec == std::errc() && !std::isfinite(real))) {
    error = "the number " + std::string(number) + " is out of range";
    return false;
  }
  // from_chars stops quietly at the first character it cannot use, so the end pointer must be
  // checked as well as the error code.
  if (ec != std::errc() || end != number.data() + number.size()) {
    error = "the number " + std::string(number) + " cannot be read";
    return false;
  }
  return true;
}

bool ReadInteger(std::string_view number, int& integer, std::string& error) {
  number = WithoutPlus(number);
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), integer);
  // "2147483647" is the largest accepted; "2147483648" is refused here rather than turned into a
  // Real.
  if (ec == std::errc::result_out_of_range) {
    error = "the integer " + std::string(number) + " is out of range (32 bits)";
    return false;
  }
  if (ec != std::errc() || end != number.data() + number.size()) {
    error = "the integer " + std::string(number) + " cannot be read";
    return false;
  }
  return true;
}

bool ReadMagnitude(std::string_view number, std::string_view unitName, ZOTKlParamValue& value, std::string& error) {
  double inUnit = 0.0;
  if (!ReadReal(number, inUnit, error)) return false;
  ZOTIJubMagnitude_var magnitude;
  // The lookup gives the unit and, through the second argument, its magnitude; both are needed. A
  // well-formed but unknown name is an error, not a String, so a mistyped unit does not pass as
  // text.
  ZOTIJubUnit_var unit = ZOTParmDictionary::GetParmDictionary()->FindUnit(ZOTUnicodeString(unitName), &magnitude);
  if (!unit || !magnitude) {
    error = "unknown unit \"" + std::string(unitName) + "\"";
    return false;
  }
  // A finite number can still overflow when scaled to the base unit, hence a second finiteness
  // test after ReadReal's own.
  const double base = unit->ToBase(inUnit);
  if (!std::isfinite(base)) {
    error = "the value " + std::string(number) + std::string(unitName) + " is out of range";
    return false;
  }
  // The result is written only after every check has passed; for "10mm", inUnit is 10 and real
  // becomes 0.01.
  value.kind = ZOTKlParamValue::Magnitude;
  value.real = base;
  value.magnitude = magnitude;
  return true;
}

}  // namespace

bool ZOTKlIsUtf8Text(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and the
    // comparisons below would go wrong.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0) return false;
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t cp = 0, least = 0;
    // The lead byte gives the sequence length, its payload bits and the least code point that
    // needs that length. A stray continuation byte (0x80 to 0xBF) matches no pattern and is
    // refused.
    if ((c & 0xE0) == 0xC0) length = 2, cp = c & 0x1F, least = 0x80;
    else if ((c & 0xF0) == 0xE0) length = 3, cp = c & 0x0F, least = 0x800;
    else if ((c & 0xF8) == 0xF0) length = 4, cp = c & 0x07, least = 0x10000;
    else return false;
    // Must come before the loop, which would otherwise read past the end of a cut-off sequence.
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
      cp = (cp << 6) | (next & 0x3F);
    }
    // C0 AF decodes to 0x2F, below the 0x80 a two-byte form needs, and is refused; ED A0 80
    // decodes to 0xD800, a surrogate.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

bool ZOTKlDecodeValue(std::string_view text, ZOTKlParamValue& value, std::string& error) {
  // Resetting first keeps fields of an earlier decode out of a reused value and makes String the
  // kind unless a branch below changes it.
  value = ZOTKlParamValue();
  value.text = std::string(text);
  if (!ZOTKlIsUtf8Text(text)) {
    error = "the value is not a UTF-8 text";
    return false;
  }
  if (text == "true" || text == "false") {
    value.kind = ZOTKlParamValue::Boolean;
    value.boolean = text == "true";
    return true;
  }
  // The length test stops a lone double quote from counting as both opening and closing. There are
  // no escapes: inner quotes stay as written. Quoting is how "true" or "12" is given as a text.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    value.kind = ZOTKlParamValue::String;
    value.text = std::string(text.substr(1, text.size() - 2));
    value.quoted = true;
    return true;
  }
  bool integral = true;
  const std::size_t length = ScanNumber(text, integral);
  if (length == 0) return true;   // a String
  // For "1.5kg" length is 3, giving number "1.5" and rest "kg"; for "1.2.3" the rest is ".2"-like
  // text starting with a point, which is no unit name.
  const std::string_view number = text.substr(0, length), rest = text.substr(length);
  if (rest.empty()) {
    if (integral) {
      value.kind = ZOTKlParamValue::Integer;
      return ReadInteger(number, value.integer, error);
    }
    value.kind = ZOTKlParamValue::Real;
    return ReadReal(number, value.real, error);
  }
  if (IsUnitName(rest)) return ReadMagnitude(number, rest, value, error);
  return true;   // "1.2.3", "12 mm", "3+4": a String
}

bool ZOTKlDecodeParam(std::string_view argument, ZOTKlParam& param, std::string& error) {
  param = ZOTKlParam();
  // Later "=" signs belong to the value: "A=b=c" is A with "b=c". "A=" is accepted and gives an
  // empty String.
  const std::size_t equal = argument.find('=');
  if (equal == std::string_view::npos) {
    error = "--param wants NAME=VALUE, not \"" + std::string(argument) + "\"";
    return false;
  }
  const std::string_view name = argument.substr(0, equal);
  if (name.empty()) {
    error = "--param has no name before \"=\"";
    return false;
  }
  // Checked here because ZOTKlDecodeValue sees only the part after the "=".
  if (!ZOTKlIsUtf8Text(name)) {
    error = "the name of a --param is not a UTF-8 text";
    return false;
  }
  param.name = std::string(name);
  if (!ZOTKlDecodeValue(argument.substr(equal + 1), param.value, error)) {
    // Puts the parameter's name in front of the decoder's message, which speaks of the value
    // alone.
    error = "--param " + param.name + ": " + error;
    return false;
  }
  return true;
}

std::string ZOTKlKindName(const ZOTKlParamValue& value) {
  switch (value.kind) {
    case ZOTKlParamValue::Object: {
      // An object is shown by the name of its own type, with "Object" as the fallback when no type
      // is found.
      const ZOTIJubType_var type = ZOTJubSharedServices::Type(value.object);
      return type ? type->Name().ConvertToUTF8() : "Object";
    }
    case ZOTKlParamValue::Boolean: return "Boolean";
    case ZOTKlParamValue::Integer: return "Integer";
    case ZOTKlParamValue::Real: return "Real";
    case ZOTKlParamValue::Magnitude: return value.magnitude ? value.magnitude->Name().ConvertToUTF8() : "Magnitude";
    case ZOTKlParamValue::String: return "String";
  }
  return "String";
}

ZOTIJubParm_var ZOTKlMakeParm(const ZOTKlParam& param) {
  ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  if (!factory) return nullptr;
  const ZOTUnicodeString name(param.name);
  const ZOTKlParamValue& v = param.value;
  switch (v.kind) {
    case ZOTKlParamValue::Boolean: return factory->CreateBoolean(name, ZOTJub::FromBool(v.boolean));
    case ZOTKlParamValue::Integer: return factory->CreateInteger(name, v.integer);
    case ZOTKlParamValue::Real: return factory->CreateReal(name, v.real);
    // v.real is already in base units, so the unit the user wrote plays no part here.
    case ZOTKlParamValue::Magnitude: return factory->CreateDimension(v.magnitude, name, v.real);
    case ZOTKlParamValue::String: return factory->CreateString(name, ZOTUnicodeString(v.text));
    case ZOTKlParamValue::Object: {
      // The parameter is created from the object's type first and given the object afterwards; a
      // null parameter is returned as it is, so callers must test the result.
      ZOTIJubParm_var parm = ZOTJubExprFactory::Current().CreateParm(ZOTJubSharedServices::Type(v.object), name, 1);
      if (parm) parm->ValuateObject(v.object);
      return parm;
    }
  }
  return nullptr;
}
