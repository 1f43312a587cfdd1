// Value services, volatile types, decoding of dimensioned numbers, shared services.
#include "ZOTJubValueServices.h"
#include "ZOTEnv.h"
#include "ZOTUTF8.h"

#include "ZOTIAttributesDescription.h"
#include "ZOTIJubModelServices.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTJubContext.h"
#include "ZOTJubMKSUnit.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubType.h"
#include "ZOTJubUsrAny.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <cmath>

namespace {
// Compares, decodes and formats values, decides whether types fit, and finds, reads and writes the
// attributes of objects. Decoding and comparison branch on the value kind, and a null result or a
// code of 2 tells the caller that the text or the pair does not fit. Type tests on parameters and
// arguments share one rule, FulfillArgumentType, which also lets undefined and undetermined types
// through. Attribute access goes to the functions a host installed, and otherwise to the object's
// instance. The process-wide settings gathered here steer that access, the message switches and
// the trace level.
struct Switches {
  ZOTJubSharedServices::GetValueFn getValue = nullptr;
  ZOTJubSharedServices::SetValueFn setValue = nullptr;
  bool messages = false;
  bool uiEvents = false;
  bool duringOpen = false;
  int businessRulesTrace = -1;   // not set: the switch decides
};
Switches& Sw() {
  // Made on first use, so a call from another unit's static initialiser already finds the defaults
  // in place.
  static Switches s;
  return s;
}

// These kinds may be compared with one another; outside them, both sides must have the same kind.
bool IsNumberKind(ZOTJubValueKind k) {
  return k == ZOTJubValueKind::Integer || k == ZOTJubValueKind::Real || k == ZOTJubValueKind::Dimension ||
         k == ZOTJubValueKind::Date;
}

// Two handles on one object can hold different interface pointers, so objects are compared by
// implementation. A null handle gives null, which makes two values without an object equal.
const ZOTBaseUnknown* Identity(const ZOTBaseUnknown_var& o) {
  return o.IsNull() ? nullptr : o->GetImpl(0);
}

// Accepts a text only if the number fills it, apart from surrounding blanks: " 12 " gives 12,
// while "12.5" stops at the point and fails.
bool WholeInteger(const ZOTUnicodeString& text, int& value) {
  const std::string s = text.Strip().ConvertToUTF8();
  const char* b = s.data();
  const char* e = b + s.size();
  // std::from_chars reads a minus sign but refuses a plus, so the plus is stepped over first.
  if (b < e && *b == '+') ++b;
  auto [ptr, ec] = std::from_chars(b, e, value);
  // Three ways to fail: nothing read (empty text), characters left over, or a number outside int
  // such as 2147483648, which sets ec.
  return ptr != b && ptr == e && ec == std::errc();
}
}  // namespace

int ZOTJubValueServices::AbsoluteCompare(double a, double b, double tolerance) {
  // A NaN on either side makes the comparison false and gives 0.
  return std::fabs(a - b) <= tolerance ? 1 : 0;
}

int ZOTJubValueServices::RelativeCompare(const ZOTIJubInst_var& a, const ZOTIJubInst_var& b) {
  // The codes -1, 1 and 2 all become 0, so values that cannot be compared count as different.
  return CompareValues(a, b) == 0 ? 1 : 0;
}

int ZOTJubValueServices::CompareValues(const ZOTIJubInst_var& a, const ZOTIJubInst_var& b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull() ? 0 : 2;
  const ZOTJubValueKind ka = a->Kind(), kb = b->Kind();
  if (IsNumberKind(ka) && IsNumberKind(kb)) {
    // Whole numbers skip the tolerance: at 1e-8 relative, 1000000000 and 1000000001 would count as
    // equal, since their difference of 1 is below about 10.
    if ((ka == ZOTJubValueKind::Integer || ka == ZOTJubValueKind::Date) &&
        (kb == ZOTJubValueKind::Integer || kb == ZOTJubValueKind::Date)) {
      int x = a->AsInteger(), y = b->AsInteger();
      return x == y ? 0 : (x < y ? -1 : 1);
    }
    double x = a->AsReal(), y = b->AsReal();
    // Equality is tested before order, so -1 and 1 are given only beyond the tolerance: 1 and
    // 1.000000001 differ by 1e-9 and give 0.
    if (RelativeCompare(x, y)) return 0;
    // Without this test a NaN would fail x < y and be reported as 1, after the other value.
    if (std::isnan(x) || std::isnan(y)) return 2;
    return x < y ? -1 : 1;
  }
  // Mixed number kinds were settled above, so a difference here is one such as String against
  // Boolean.
  if (ka != kb) return 2;
  switch (ka) {
    case ZOTJubValueKind::String: {
      ZOTUnicodeString x = a->AsString(), y = b->AsString();
      return x == y ? 0 : (x < y ? -1 : 1);
    }
    case ZOTJubValueKind::Boolean:
      // False sorts before true.
      return a->AsBoolean() == b->AsBoolean() ? 0 : (a->AsBoolean() ? 1 : -1);
    case ZOTJubValueKind::Enum:
      if (a->EnumRank() == b->EnumRank()) return 0;
      return a->EnumRank() < b->EnumRank() ? -1 : 1;
    case ZOTJubValueKind::Object:
    case ZOTJubValueKind::List:
      // Objects and lists have identity but no order, so different ones give 2, not -1 or 1. Two
      // separate lists with the same content are therefore not equal.
      return Identity(a->AsObject()) == Identity(b->AsObject()) ? 0 : 2;
    default:
      return 2;
  }
}

int ZOTJubValueServices::CompareParametersValues(const ZOTIJubParm_var& a, const ZOTIJubParm_var& b) {
  // A null parameter is treated like one without a value, so the two compare as equal.
  ZOTIJubInst_var va = a.IsNull() ? ZOTIJubInst_var() : a->Value();
  ZOTIJubInst_var vb = b.IsNull() ? ZOTIJubInst_var() : b->Value();
  return CompareValues(va, vb);
}

// The kind of the type picks the reader. Null is the one failure signal, for a null type, an
// unreadable text or a kind without a text form here; TypeIsCompliant relies on it.
ZOTIJubInst_var ZOTJubValueServices::DecodeText(const ZOTIJubType_var& type, const ZOTUnicodeString& text) {
  if (type.IsNull()) return nullptr;
  switch (type->ValueKind()) {
    case ZOTJubValueKind::String:
      // The text is kept as it stands, blanks included, unlike the kinds below that strip it.
      return ZOTJubUsrAny::MakeString(text);
    case ZOTJubValueKind::Boolean: {
      // Blanks and case are dropped first, so " TRUE " reads as true; words such as "yes" or "1"
      // give null.
      ZOTUnicodeString t = text.Strip().ToLower();
      if (t == "true") return ZOTJubUsrAny::MakeBoolean(ZOTJub::True);
      if (t == "false") return ZOTJubUsrAny::MakeBoolean(ZOTJub::False);
      return nullptr;
    }
    case ZOTJubValueKind::Integer: {
      int v = 0;
      return WholeInteger(text, v) ? ZOTJubUsrAny::MakeInteger(v) : ZOTIJubInst_var();
    }
    case ZOTJubValueKind::Date: {
      int v = 0;
      return WholeInteger(text, v) ? ZOTJubUsrAny::MakeDate(v) : ZOTIJubInst_var();
    }
    case ZOTJubValueKind::Real: {
      double v = 0;
      return ZOTJubContext::Convert(text.c_str(), v) ? ZOTJubUsrAny::MakeReal(v) : ZOTIJubInst_var();
    }
    case ZOTJubValueKind::Dimension: {
      ZOTIJubMagnitude_var magnitude(type);
      double v = 0;
      // A dimension type that does not answer the magnitude interface has no units to read, so its
      // text must be a plain number.
      if (magnitude.IsNull()) {
        if (!ZOTJubContext::Convert(text.c_str(), v)) return nullptr;
        return ZOTJubUsrAny::MakeDimension(type, v);
      }
      if (!magnitude->TextToValue(text, v)) return nullptr;
      return ZOTJubUsrAny::MakeDimension(type, v);
    }
    case ZOTJubValueKind::Enum:
      // Goes through a String value so that the general conversion matches the text to the type's
      // value names.
      return ZOTJubUsrAny::Convert(type, ZOTJubUsrAny::MakeString(text.Strip()));
    default:
      return nullptr;
  }
}

ZOTJub::Boolean ZOTJubValueServices::TypeIsCompliant(const ZOTUnicodeString& text, const ZOTIJubType_var& type) {
  // Decodes the text and drops the value, so this test and DecodeText cannot disagree.
  return ZOTJub::FromBool(!DecodeText(type, text).IsNull());
}

ZOTJub::Boolean ZOTJubValueServices::IsValuationCompatible(const ZOTIJubType_var& valueType,
                                                           const ZOTIJubType_var& type) {
  // The order of arguments is swapped: this method takes the value's type first, the rule takes
  // the declared type first.
  return ZOTJubVolatileType::FulfillArgumentType(type, valueType);
}

ZOTIJubType_var ZOTJubValueServices::MainType(const ZOTBaseUnknown_var& object) {
  return ZOTJubSharedServices::Type(object);
}

ZOTJub::Boolean ZOTJubValueServices::ValidPathname(const ZOTUnicodeString& name, ZOTUnicodeString& corrected) {
  // Set before any test, so corrected is usable whatever the result: the name itself when valid,
  // the quoted form otherwise. An empty name is invalid and yields two back quotes.
  corrected = name;
  bool valid = !name.IsEmpty();
  // The characters are read in place: a name is checked at every link of an expression.
  const std::string& bytes = name.ConvertToUTF8();
  for (std::size_t at = 0, i = 0; valid && at < bytes.size(); ++i) {
    char32_t cp;
    // Decode returns the bytes it consumed, so at moves by whole characters while i counts
    // characters; i is needed only to recognise the first one.
    at += ZOTUTF8::Decode(bytes, at, &cp);
    ZOTUnicodeChar c(cp);
    bool separator = cp == U'.' || cp == U'\\';
    // Digits and separators are refused only in first place: "a1" and "_a" are valid, "1a" and
    // ".a" are not.
    if (i == 0 && (c.IsDigit() || separator)) valid = false;
    else if (!(c.IsAlpha() || c.IsDigit() || cp == U'_' || separator)) valid = false;
  }
  if (valid) return ZOTJub::True;
  // Existing back quotes go first so that quotes never nest: "a b" and "`a b`" both end as "`a
  // b`". The second is also reported as invalid, since a back quote is not an allowed character.
  corrected = "`" + RemoveBackQuotes(name) + "`";
  return ZOTJub::False;
}

ZOTUnicodeString ZOTJubValueServices::RealText(double value) {
  // Negative zero equals 0 here; std::to_chars would write it as "-0".
  if (value == 0) return ZOTUnicodeString("0");   // and -0
  char buffer[64];
  // Fifteen digits with sign, point and exponent stay well under 64 characters, so the error code
  // needs no test. No terminating zero is written, hence the length taken from r.ptr.
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return ZOTUnicodeString(std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer)));
}

// Scanning bytes is enough: the back quote is ASCII and cannot occur inside a longer UTF-8
// sequence.
ZOTUnicodeString ZOTJubValueServices::RemoveBackQuotes(const ZOTUnicodeString& text) {
  // Most names hold no back quote (every name a parse reads passes here): no replacing pass.
  if (text.ConvertToUTF8().find('`') == std::string::npos) return text;
  return text.ReplaceAll(ZOTUnicodeString("`"), ZOTUnicodeString());
}

ZOTJub::Boolean ZOTJubValueServices::AreWIBMessagesEnabled() { return ZOTJub::FromBool(Sw().messages); }
ZOTJub::Boolean ZOTJubValueServices::AreWIBUIEventsEnabled() { return ZOTJub::FromBool(Sw().uiEvents); }
void ZOTJubValueServices::SetWIBMessagesEnabled(bool on) { Sw().messages = on; }
void ZOTJubValueServices::SetWIBUIEventsEnabled(bool on) { Sw().uiEvents = on; }

ZOTIJubType_var ZOTJubVolatileType::Create(const ZOTUnicodeString& name, const ZOTIJubType_var& parent,
                                           const ZOTUnicodeString& displayText, ZOTJub::Boolean isObject) {
  if (name.IsEmpty()) return nullptr;
  ZOTJubTypeImpl* p = ZOTJubAsTypeImpl(parent.get());
  // A parent passes on its value kind and isObject is then ignored; isObject counts only for a
  // type without a parent.
  ZOTJubValueKind kind = p ? p->ValueKind() : (isObject ? ZOTJubValueKind::Object : ZOTJubValueKind::None);
  return ZOTIJubType_var(ZOTMakeNew<ZOTJubTypeImpl>(name, displayText, p, kind).get());
}

ZOTJub::Boolean ZOTJubVolatileType::FulfillArgumentType(const ZOTIJubType_var& argumentType,
                                                        const ZOTIJubType_var& valueType) {
  if (argumentType.IsNull() || valueType.IsNull()) return ZOTJub::False;
  if (valueType->IsaKindOf(argumentType)) return ZOTJub::True;
  // Either side may be loose, because a type still unknown on one side cannot refute the match;
  // the stricter kind test has already failed by then.
  auto loose = [](const ZOTIJubType_var& t) {
    return t->Isa(ZOTJubContext::UndefinedType) || t->Isa(ZOTJubContext::UndeterminedType);
  };
  return ZOTJub::FromBool(loose(argumentType) || loose(valueType));
}

HRESULT ZOTJubDecodeValue(const ZOTUnicodeString& text, double& value, ZOTIJubMagnitude_var& magnitude) {
  // Both outputs are cleared first and filled only after the last check, so a failure never leaves
  // half a result.
  value = 0;
  magnitude = nullptr;
  double number = 0;
  ZOTUnicodeString unitName;
  // The unit is required: "3mm" goes on, a bare "3" fails here.
  if (!ZOTJubReadNumber(text, number, unitName) || unitName.IsEmpty()) return E_FAIL;
  ZOTJubMKSUnit_var unit = ZOTJubMKSUnit::FindNamed(unitName);
  if (unit.IsNull()) return E_FAIL;
  ZOTIJubMagnitude_var m = unit->GetMagnitude();
  if (m.IsNull()) return E_FAIL;
  value = unit->ToBase(number);
  magnitude = m;
  return S_OK;
}

// Shared services.
int ZOTJubSharedServices::IsaKindOf(const ZOTIJubParm_var& parm, const ZOTIJubType_var& type, int) {
  // The type of the value held comes before the declared type, which serves only while the
  // parameter has no value.
  if (parm.IsNull() || type.IsNull()) return 0;
  ZOTIJubInst_var v = parm->Value();
  ZOTIJubType_var t = v.IsNull() ? parm->Type() : v->Type();
  // An instance held by the value is of its own type, whatever the parameter was declared, and
  // of every type it supports besides (the extensions a PLM proxy was given).
  const ZOTIInstance_var held(v ? v->AsObject() : nullptr);
  if (held)
    if (ZOTIJubType_var own(held->Type()); own) t = own;
  if (!t.IsNull() && ZOTJubVolatileType::FulfillArgumentType(type, t)) return 1;
  // Last resort: the held instance is asked about its extension types. A held parameter is left
  // out of this step.
  return held && !ZOTIJubParm_var(held) && held->IsSupporting(ZOTIType_var(type)) ? 1 : 0;
}

int ZOTJubSharedServices::IsaKindOfObject(const ZOTBaseUnknown_var& object, const ZOTIJubType_var& type, int mode) {
  if (object.IsNull() || type.IsNull()) return 0;
  ZOTIJubParm_var parm(object);
  // A parameter is judged by its value and the loose argument rule. Other objects need a real kind
  // relation below, so an undefined type does not match them by itself.
  if (!parm.IsNull()) return IsaKindOf(parm, type, mode);
  ZOTIJubType_var t = Type(object);
  return !t.IsNull() && t->IsaKindOf(type) ? 1 : 0;
}

HRESULT ZOTJubSharedServices::IdentifyParameter(const ZOTIJubParm_var& parm,
                                                ZOTIParmVariable::ParameterIdentification& id) {
  ZOTIParmVariable_var variable(parm);
  // When the object is no parameter variable, id is left as the caller passed it.
  if (variable.IsNull()) return E_FAIL;
  return variable->IdentifyParameter(id);
}

ZOTIJubType_var ZOTJubSharedServices::Type(const ZOTBaseUnknown_var& object) {
  if (object.IsNull()) return nullptr;
  ZOTIJubParm_var parm(object);
  // The order of tests decides for objects answering several interfaces: a parameter comes first
  // and gives its declared type, not that of its value. An object matching none of the tests
  // counts as a Feature.
  if (!parm.IsNull()) return parm->Type();
  if (!ZOTIJubType_var(object).IsNull()) return ZOTParmDictionary::TypeType;
  if (!ZOTIList_var(object).IsNull()) return ZOTParmDictionary::ListType;
  if (ZOTIInstance_var instance(object); instance)
    if (ZOTIJubType_var own(instance->Type()); own) return own;
  return ZOTParmDictionary::FeatureType;
}

ZOTJub::Boolean ZOTJubSharedServices::IsaList(const ZOTBaseUnknown_var& object) {
  return ZOTJub::FromBool(!ZOTIList_var(object).IsNull());
}

bool ZOTJubSharedServices::IsDuringOpen() { return Sw().duringOpen; }
void ZOTJubSharedServices::SetDuringOpen(bool duringOpen) { Sw().duringOpen = duringOpen; }
int ZOTJubSharedServices::BusinessRulesTrace() {
  // A level set by the host wins over the switch, 0 included; setting a negative level hands the
  // decision back to the switch.
  if (Sw().businessRulesTrace >= 0) return Sw().businessRulesTrace;
  constexpr const char* kSwitch = "JUB_CUSTO_TRACES";
  if (!ZOTCachedSwitch::IsDefined(kSwitch)) return 0;
  return ZOTCachedSwitch::IntValue(kSwitch, 1);
}
void ZOTJubSharedServices::SetBusinessRulesTrace(int level) { Sw().businessRulesTrace = level; }

void ZOTJubSharedServices::SetAttributeAccess(GetValueFn get, SetValueFn set) {
  // The two directions are independent: a null function restores the default route for its own
  // direction only.
  Sw().getValue = get;
  Sw().setValue = set;
}

ZOTIValue_var ZOTJubSharedServices::GetValue(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name) {
  if (object.IsNull()) return nullptr;
  // An installed function has the last word: a null from it is returned without trying the
  // instance.
  if (Sw().getValue) return Sw().getValue(object, name);
  ZOTIInstance_var instance(object);
  if (!instance) return nullptr;
  // A provided value is looked for before the instance's own attribute, and once one is reported
  // it is returned even if null.
  if (ZOTIValue_var provided; ReadProvidedValue(instance, name, provided)) return provided;
  return instance->GetValue(name);
}

HRESULT ZOTJubSharedServices::SetValue(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name,
                                       const ZOTIValue_var& value) {
  if (object.IsNull()) return E_FAIL;
  if (Sw().setValue) return Sw().setValue(object, name, value);
  ZOTIInstance_var instance(object);
  if (!instance) return E_FAIL;
  // The result starts as E_FAIL, so success must be stated by the provider that takes the write.
  if (HRESULT provided = E_FAIL; WriteProvidedValue(instance, name, value, provided)) return provided;
  return instance->SetValue(name, value);
}

HRESULT ZOTJubSharedServices::FindAttributeAndPreciseTypeFromNameAndType(const ZOTUnicodeString& name,
                                                                        const ZOTIJubType_var& type,
                                                                        ZOTAttributeInfos*& infos,
                                                                        ZOTIJubType_var& preciseType) {
  // Cleared first, so a type without an attribute description leaves no old pointer with the
  // caller.
  infos = nullptr;
  preciseType = nullptr;
  ZOTIAttributesDescription_var description(type);
  if (!description) return E_FAIL;
  return description->FindByName(name, infos);
}

ZOTIJubParm_var ZOTJubValueServices::FindAttributeValue(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name,
                                                        int) {
  if (!object || name.IsEmpty()) return nullptr;
  // Asks the instance directly, not through the functions set by SetAttributeAccess. A value that
  // is not a parameter does not end the search.
  if (const ZOTIInstance_var instance(object); instance)
    if (ZOTIJubParm_var parm(instance->GetValue(name)); parm) return parm;
  const ZOTIParmPublisher_var publisher(object);
  const ZOTIJubVisitable_var visitable(object);
  // The walk needs both interfaces: one to visit the children, the other as the base for relative
  // names.
  if (!publisher || !visitable) return nullptr;
  ZOTVar<ZOTJubStandardVisitor> visitor = ZOTJubCreateStandardVisitor<ZOTIJubParm>();
  visitable->VisitChildren(ZOTIJubVisitor_var(visitor.get()), 0);
  for (const ZOTBaseUnknown_var& child : visitor->Collected()) {
    const ZOTIJubParm_var parm(child);
    // Either name form matches, and the first child in visiting order wins when several do.
    if (parm && (parm->Name() == name || parm->RelativeName(publisher) == name)) return parm;
  }
  return nullptr;
}

// An instance tells itself which types it supports (its extension types too).
ZOTBaseUnknown_var ZOTJubSharedServices::IsSupporting(const ZOTBaseUnknown_var& object, const ZOTIJubType_var& type) {
  if (IsaKindOfObject(object, type, 0)) return object;
  const ZOTIInstance_var instance(object);
  // Reached when the type test failed; it adds the extension types of plain instances. Success
  // hands back the same object, not an adapter.
  if (instance && !ZOTIJubParm_var(object) && instance->IsSupporting(ZOTIType_var(type))) return object;
  return nullptr;
}

std::vector<ZOTIJubType_var> ZOTJubSharedServices::ListSupportedTypes(const ZOTBaseUnknown_var& object) {
  std::vector<ZOTIJubType_var> types;
  if (const ZOTIInstance_var instance(object); instance && !ZOTIJubParm_var(object)) {
    std::vector<ZOTIType_var> supported;
    instance->ListSupportedTypes(supported);
    for (const ZOTIType_var& t : supported)
      if (t) types.push_back(ZOTIJubType_var(t));
    // An instance that lists nothing falls through to its main type, so the list is empty only if
    // that type is null too, as for a null object.
    if (!types.empty()) return types;
  }
  ZOTIJubType_var main = Type(object);
  if (!main.IsNull()) types.push_back(main);
  return types;
}

HRESULT ZOTJubSharedServices::LoadScriptFromFile(const ZOTUnicodeString& path, ZOTUnicodeString& text) {
  text = ZOTUnicodeString();
  if (path.IsEmpty()) return E_FAIL;
  // Slashes replace backslashes so that a path written the Windows way also opens on other
  // systems.
  const ZOTUnicodeString native = path.ReplaceAll(ZOTUnicodeString("\\"), ZOTUnicodeString("/"));
  // Binary mode keeps the bytes and line ends of the file as they are.
  std::ifstream in(native.ConvertToUTF8(), std::ios::binary);
  if (!in) return E_FAIL;
  std::ostringstream content;
  content << in.rdbuf();
  // The input stream is tested, not content: inserting an empty file sets the fail bit of content,
  // yet an empty script is a success with empty text.
  if (in.bad()) return E_FAIL;
  text = ZOTUnicodeString(content.str());
  return S_OK;
}
