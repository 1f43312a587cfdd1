// What the plan's differential checks share (the fuzz target and the tests): an argument made from
// its value, a parameter's value and an error as texts that tell everything a caller sees.
#pragma once

#include "PlanProgramMaker.h"

#include "ZOTError.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTIJubParm.h"
#include "ZOTIType.h"
#include "ZOTParmDictionary.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace ZOTPlanFuzz {

// "catalog/key line N <parameter> ...", the line for an evaluation error only.
inline std::string ErrorText(const ZOTError* error) {
  if (!error) return "null error";
  std::string text = error->GetCatalog().str() + "/" + error->GetKey().str();
  if (const auto* evaluation = dynamic_cast<const ZOTGoxEvaluationError*>(error))
    text += " line " + std::to_string(evaluation->GetLineno());
  for (const ZOTUnicodeString& p : error->GetParameters()) text += " <" + p.ConvertToUTF8() + ">";
  return text;
}

// A parameter's value: "unset", or its kind and contents, a Real by its display and its bits
// ("R:0.5/4602678819172646912", "I:3", "B:true", "S:text").
inline std::string ValueText(const ZOTIJubParm_var& parm) {
  ZOTIJubInst_var value = parm ? parm->Value() : nullptr;
  if (!value) return "unset";
  switch (value->Kind()) {
    case ZOTJubValueKind::Real: {
      const double d = value->AsReal();
      std::uint64_t bits = 0;
      std::memcpy(&bits, &d, sizeof bits);
      return "R:" + value->AsDisplayString().ConvertToUTF8() + "/" + std::to_string(bits);
    }
    case ZOTJubValueKind::Integer: return "I:" + std::to_string(value->AsInteger());
    case ZOTJubValueKind::Boolean: return std::string("B:") + (value->AsBoolean() ? "true" : "false");
    case ZOTJubValueKind::String: return "S:" + value->AsString().ConvertToUTF8();
    default: return "other:" + value->AsDisplayString().ConvertToUTF8();
  }
}

// The parameter given the argument's value, or unset.
inline void ValuateArgument(const ZOTIJubParm_var& parm, const ArgumentValue& a) {
  if (!a.set) {
    parm->Unset();
    return;
  }
  switch (a.kind) {
    case 'R': parm->Valuate(a.real); break;
    case 'I': parm->Valuate(a.integer); break;
    case 'S': parm->Valuate(ZOTUnicodeString(a.text)); break;
    default: parm->Valuate(ZOTJub::FromBool(a.integer != 0)); break;
  }
}

// A volatile parameter "a<rank>" of the argument's type, holding its value unless it is unset.
inline ZOTIJubParm_var MakeArgument(const ArgumentValue& a, int rank) {
  ZOTIJubParmFactory_var parms = ZOTParmDictionary::GetVolatileFactory();
  const ZOTUnicodeString name = ZOTUnicodeString("a") + ZOTUnicodeString::BuildFromNum(rank);
  const ZOTIJubType_var type = a.kind == 'R'   ? ZOTIJubType_var(ZOTParmDictionary::RealType)
                               : a.kind == 'I' ? ZOTIJubType_var(ZOTParmDictionary::IntegerType)
                               : a.kind == 'S' ? ZOTIJubType_var(ZOTParmDictionary::StringType)
                                               : ZOTIJubType_var(ZOTParmDictionary::BooleanType);
  ZOTIJubParm_var parm = parms->CreateParm(type, name);
  if (a.set) ValuateArgument(parm, a);
  return parm;
}

}  // namespace ZOTPlanFuzz
