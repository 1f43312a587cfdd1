// The range, tolerance, authorized values, flags and comment of a parameter of the model file.
#include "ZOTKlModelLimits.h"

#include "ZOTIJubExpression.h"
#include "ZOTJubParm.h"
#include "ZOTParmDictionary.h"
#include "ZOTParmManipulator.h"

namespace {

using json = nlohmann::json;

// The null JSON is static because ZOTKlValueOf answers a reference; a local or temporary would
// dangle as soon as the call returned.
const json& NoValue() {
  static const json none;
  return none;
}

// The real of a bound in stored units; false when the element does not fit the type.
bool StoredReal(const json& element, const ZOTIJubParm_var& parm, const ZOTKlValueMaker& make, const std::string& what,
                double& stored) {
  // The element is made into a parameter of parm's own type, so a bound goes through the same
  // conversion as a value. A failure here writes nothing to error: the message is the maker's.
  const ZOTIJubParm_var value = make(element, parm->Type(), what);
  if (!value || !value->Value()) return false;
  stored = ZOTParmStoredUnits::ToStored(parm->Type(), value->Value()->AsReal());
  return true;
}

// Answers false so that a refusal can be written as one return statement.
bool Fail(std::string& error, const std::string& text) {
  error = text;
  return false;
}

// A null bound leaves its side open: [null, "10mm"] gives has = {false, true}, and the 0 left in
// bounds[0] goes to SetRange beside a False flag.
bool GiveRange(const json& range, const ZOTIJubParm_var& parm, const ZOTKlValueMaker& make, const std::string& what,
               std::string& error) {
  if (!range.is_array() || range.size() != 2) return Fail(error, what + ": \"range\" is not [min, max]");
  bool has[2] = {false, false};
  double bounds[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    if (range[i].is_null()) continue;
    if (!StoredReal(range[i], parm, make, what + ", range", bounds[i])) return false;
    has[i] = true;
  }
  // Reached only when both bounds were read, so a refused bound leaves the parameter's range as it
  // was.
  parm->SetRange(ZOTJub::FromBool(has[0]), bounds[0], ZOTJub::FromBool(has[1]), bounds[1]);
  return true;
}

bool GiveTolerance(const json& tolerance, const ZOTIJubParm_var& parm, const ZOTKlValueMaker& make,
                   const std::string& what, std::string& error) {
  if (!tolerance.is_array() || tolerance.size() != 2) return Fail(error, what + ": \"tolerance\" is not [min, max]");
  // The tolerance is given through the platform's implementation class, not the interface; a
  // parameter implemented by another class yields null here and is refused.
  ZOTJubParm* platform = ZOTDynamicCast<ZOTJubParm>(parm->GetImpl(0));
  if (!platform) return Fail(error, what + ": this parameter takes no tolerance");
  double bounds[2] = {0, 0};
  // Both sides are required: unlike in a range, a null is not skipped but handed to the maker like
  // any other element.
  for (int i = 0; i < 2; ++i)
    if (!StoredReal(tolerance[i], parm, make, what + ", tolerance", bounds[i])) return false;
  platform->GiveTolerance(bounds[0], bounds[1]);
  return true;
}

bool GiveAuthorized(const json& authorized, const ZOTIJubParm_var& parm, const ZOTKlValueMaker& make,
                    const std::string& what, std::string& error) {
  if (!authorized.is_array()) return Fail(error, what + ": \"authorized\" is not a JSON array");
  const ZOTIParmManipulator_var manipulator = parm->CreateManipulator();
  if (!manipulator) return Fail(error, what + ": this parameter takes no authorized values");
  const ZOTIJubType_var type = parm->Type();
  // Texts are recognised by the identity of the type object, not by its name. Any other type has
  // its authorized values held as reals in stored units.
  const bool texts = type && type.get() == ZOTParmDictionary::StringType.get();
  ZOTListValZOTUnicodeString textValues;
  ZOTRawColldouble realValues;
  // The items are gathered first and handed over together after the loop, so one bad item leaves
  // the manipulator's authorized values untouched.
  for (const json& item : authorized) {
    if (texts) {
      if (!item.is_string()) return Fail(error, what + ": an authorized value is not a text");
      textValues.Append(ZOTUnicodeString(item.get<std::string>()));
      continue;
    }
    double stored = 0;
    if (!StoredReal(item, parm, make, what + ", authorized", stored)) return false;
    realValues.Append(stored);
  }
  if (texts) manipulator->SetAuthorizedValues(textValues);
  else manipulator->SetAuthorizedValues(realValues);
  return true;
}

// An absent member is a success that leaves flag alone, so the caller must load it with the
// present state first.
bool Flag(const json& element, const char* name, const std::string& what, std::string& error, bool& flag) {
  if (!element.contains(name)) return true;
  if (!element[name].is_boolean()) return Fail(error, what + ": \"" + name + "\" is not true or false");
  flag = element[name].get<bool>();
  return true;
}

}  // namespace

// Expects a JSON object: items() also walks an array, whose keys "0", "1" would be refused as
// unknown members. ZOTKlGiveLimits ignores names it does not know, so a misspelt "rang" is caught
// only here.
bool ZOTKlCheckValueMembers(const json& element, const std::string& what, std::string& error) {
  static const char* const allowed[] = {"value", "range", "tolerance", "authorized", "hidden", "constant", "comment"};
  for (const auto& member : element.items()) {
    bool known = false;
    for (const char* name : allowed) known = known || member.key() == name;
    if (!known) return Fail(error, what + " has the unknown member \"" + member.key() + "\"");
  }
  return true;
}

const json& ZOTKlValueOf(const json& element) {
  if (!element.is_object()) return element;
  // Both branches are references, so nothing is copied and element must outlive the result. The
  // contains test is needed because operator[] on a const object requires the key to exist.
  return element.contains("value") ? element["value"] : NoValue();
}

// Members are applied one after the other with no undo: when "tolerance" is refused, a "range"
// given beside it is already set. After false the parameter may be partly changed.
bool ZOTKlGiveLimits(const json& element, const ZOTIJubParm_var& parm, const ZOTKlValueMaker& make,
                     const std::string& what, std::string& error) {
  if (!element.is_object()) return true;
  if (!parm) return Fail(error, what + ": no parameter to describe");
  if (element.contains("range") && !GiveRange(element["range"], parm, make, what, error)) return false;
  if (element.contains("tolerance") && !GiveTolerance(element["tolerance"], parm, make, what, error)) return false;
  if (element.contains("authorized") && !GiveAuthorized(element["authorized"], parm, make, what, error)) return false;
  // Starting from the present flags means an absent member writes back what was there. Both are
  // checked before either is set, so {"hidden": true, "constant": 1} changes neither.
  bool hidden = parm->IsHidden(), constant = parm->IsConst();
  if (!Flag(element, "hidden", what, error, hidden) || !Flag(element, "constant", what, error, constant)) return false;
  parm->SetHidden(ZOTJub::FromBool(hidden));
  parm->SetConst(ZOTJub::FromBool(constant));
  if (element.contains("comment")) {
    if (!element["comment"].is_string()) return Fail(error, what + ": \"comment\" is not a text");
    const ZOTIAllowUserInfo_var info{ZOTBaseUnknown_var(parm)};
    if (!info) return Fail(error, what + ": this parameter takes no comment");
    info->SetComment(ZOTUnicodeString(element["comment"].get<std::string>()));
  }
  return true;
}
