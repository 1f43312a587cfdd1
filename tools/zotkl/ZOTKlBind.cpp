// The host's parameters for the arguments of a signature.
#include "ZOTKlBind.h"

#include "ZOTIJubMagnitude.h"
#include "ZOTIJubParmFactory.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubSharedServices.h"
#include "ZOTParmDictionary.h"

#include <set>

namespace {

std::string Utf8(const ZOTUnicodeString& s) { return s.ConvertToUTF8(); }

std::string Refused(const ZOTKlParam& p, const ZOTIJubType_var& type) {
  return "--param " + p.name + " is a " + ZOTKlKindName(p.value) + ", the argument " + p.name + " is a " +
         Utf8(type->Name());
}

// The magnitude a type stands for, or null.
ZOTIJubMagnitude_var MagnitudeOf(const ZOTIJubType_var& type) {
  ZOTIJubMagnitude_var m;
  m = ZOTBaseUnknown_var(type);
  return m;
}

}  // namespace

bool ZOTKlValuateAs(const ZOTIJubParm_var& parm, const ZOTIJubType_var& type, const ZOTKlParamValue& v) {
  if (v.kind == ZOTKlParamValue::Object) {
    if (!ZOTJubSharedServices::IsaKindOfObject(v.object, type, 0)) return false;
    parm->ValuateObject(v.object);
    return true;
  }
  if (type->IsStringType()) {
    parm->Valuate(ZOTUnicodeString(v.text));
    return true;
  }
  switch (v.kind) {
    case ZOTKlParamValue::Boolean:
      if (!type->IsBooleanType()) return false;
      parm->Valuate(ZOTJub::FromBool(v.boolean));
      return true;
    case ZOTKlParamValue::Integer:
      if (type->IsIntegerType()) parm->Valuate(v.integer);
      else if (type->IsRealType()) parm->Valuate(static_cast<double>(v.integer));
      else return false;
      return true;
    case ZOTKlParamValue::Real:
      if (!type->IsRealType()) return false;
      parm->Valuate(v.real);
      return true;
    case ZOTKlParamValue::Magnitude: {
      const ZOTIJubMagnitude_var m = MagnitudeOf(type);
      if (!m || !v.magnitude || m->Name() != v.magnitude->Name()) return false;
      parm->Valuate(v.real);
      return true;
    }
    case ZOTKlParamValue::String:
    case ZOTKlParamValue::Object: break;
  }
  return false;
}

ZOTIJubParm_var ZOTKlBindArgument(const ZOTIJubArg_var& arg, const ZOTKlParam* given, std::string& error) {
  ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  if (!factory || !arg) {
    error = "no parameter factory";
    return nullptr;
  }
  const ZOTUnicodeString name = arg->Name();
  ZOTIJubType_var type = arg->Type();
  if (!type) {
    if (!given) return factory->CreateParm(ZOTParmDictionary::RealType, name);
    ZOTKlParam renamed = *given;
    renamed.name = Utf8(name);
    return ZOTKlMakeParm(renamed);
  }
  // An attribute's parameter given itself is the argument: what the program does to it (its
  // value, range, flags), it does to the host's parameter.
  if (given && given->value.kind == ZOTKlParamValue::Object && given->value.parameter) {
    const ZOTIJubParm_var stored(given->value.object);
    const ZOTIJubType_var storedType = stored ? stored->Type() : nullptr;
    if (!storedType || !storedType->IsaKindOf(type.get())) {
      error = "--param " + given->name + " is a parameter of type " +
              (storedType ? Utf8(storedType->Name()) : std::string("none")) + ", the argument " + given->name +
              " is a " + Utf8(type->Name());
      return nullptr;
    }
    return stored;
  }
  // A list the host stores, given for a list argument, is handed over itself: what the program
  // does to it, it does to the stored list.
  const bool list = type->IsaKindOf(ZOTParmDictionary::ListType);
  if (given && given->value.kind == ZOTKlParamValue::Object && list)
    if (const ZOTIJubParm_var stored(given->value.object); stored && ZOTIList_var(stored)) return stored;
  // Lists and objects are made as the engine makes them (a light list when light lists are on).
  const bool object = list || type->IsaKindOf(ZOTParmDictionary::FeatureType);
  ZOTIJubParm_var parm = object ? ZOTJubExprFactory::Current().CreateParm(type, name, 1) : factory->CreateParm(type, name);
  if (!parm) {
    error = "the argument " + Utf8(name) + " of type " + Utf8(type->Name()) + " cannot be given from the host";
    return nullptr;
  }
  if (!given) return parm;
  if (!ZOTKlValuateAs(parm, type, given->value)) {
    error = Refused(*given, type);
    return nullptr;
  }
  return parm;
}

bool ZOTKlBindSignature(const ZOTIJubSignature_var& signature, const std::vector<ZOTKlParam>& params,
                        std::vector<ZOTIJubArg_var>& args, std::vector<ZOTIJubParm_var>& parms, std::string& error) {
  args.clear();
  parms.clear();
  ZOTListValZOTBaseUnknown_var* prototype = signature ? signature->Prototype() : nullptr;
  std::set<std::string> names;
  for (int i = 1; prototype && i <= prototype->Size(); ++i) {
    ZOTIJubArg_var arg((*prototype)[i]);
    if (!arg) continue;   // an element that is no argument takes no parameter
    const std::string name = Utf8(arg->Name());
    names.insert(name);
    const ZOTKlParam* given = nullptr;
    for (const ZOTKlParam& p : params)
      if (p.name == name) given = &p;
    ZOTIJubParm_var parm = ZOTKlBindArgument(arg, given, error);
    if (!parm) return false;
    args.push_back(arg);
    parms.push_back(parm);
  }
  for (const ZOTKlParam& p : params) {
    if (names.count(p.name) == 0) {
      error = "--param " + p.name + ": the program has no argument of that name";
      return false;
    }
  }
  return true;
}
