// The values of the host's --param NAME=VALUE options.
//
// VALUE reads as, in this order:
//   true / false                         Boolean
//   a text between double quotes         String (the text between them, taken as it is)
//   an integer ("12", "-3", "+4")        Integer (32-bit; a larger one is refused)
//   a decimal number ("2.5", "1e-3")     Real
//   a number directly followed by the name of a unit ("10mm", "30deg", "1.5kg")
//                                        a magnitude, held in its base units (10mm is a Length
//                                        of 0.01); a name that is no unit of a magnitude is
//                                        refused
//   anything else                        String (the whole text)
// Refusals are the host's errors: the message says what was wrong. With a model (ZOTKlModel.h),
// a text "@NAME" that is not in double quotes names an object of the model (kind Object).
#pragma once

#include "ZOTIJubMagnitude.h"
#include "ZOTIJubParm.h"

#include <string>
#include <string_view>

struct ZOTKlParamValue {
  enum Kind { Boolean, Integer, Real, Magnitude, String, Object };
  Kind kind = String;
  bool boolean = false;
  int integer = 0;
  double real = 0.0;                 // Real, or the magnitude's value in base units
  std::string text;                  // String; the VALUE as written for the others
  ZOTIJubMagnitude_var magnitude;    // Magnitude only
  bool quoted = false;               // String: written between double quotes
  ZOTBaseUnknown_var object;         // Object only
  bool parameter = false;            // Object: an attribute's parameter itself ("@OBJ:ATTR")
};

struct ZOTKlParam {
  std::string name;
  ZOTKlParamValue value;
};

// Decodes VALUE; false with a message in error when it is refused.
bool ZOTKlDecodeValue(std::string_view text, ZOTKlParamValue& value, std::string& error);
// Decodes NAME=VALUE (split at the first "="); the name must not be empty and both parts must
// be UTF-8 without NUL.
bool ZOTKlDecodeParam(std::string_view argument, ZOTKlParam& param, std::string& error);

// The kind's name as the host shows it ("Integer", "Real", the magnitude's name, ...).
std::string ZOTKlKindName(const ZOTKlParamValue& value);
// A new parameter named param.name holding the decoded value, of the value's own type (an
// object: a parameter of the object's type holding it; a list: a list of its items).
ZOTIJubParm_var ZOTKlMakeParm(const ZOTKlParam& param);
// Whether text is valid UTF-8 (no overlong forms, no surrogates) without a NUL byte.
bool ZOTKlIsUtf8Text(std::string_view text);
