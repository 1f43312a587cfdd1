// The registration rows of the attribute built-ins and of the query built-ins, in their order.
#include "ZOTWibObjectRows.h"

#include "ZOTJubContext.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibAttributeFunctions.h"
#include "ZOTWibPathVisitor.h"
#include "ZOTWibQueryVisitor.h"
#include "ZOTWibSubExpressions.h"

#include <string>

namespace {
using namespace ZOTJubDicoRows;

constexpr int F = ZOTIJubSignature::FunctionMode, M = ZOTIJubSignature::MethodMode;

// A row: its arguments as "name:T" separated by ";" (an empty name registers the argument
// unnamed), T a type letter, "@info" an information text ('F' Feature, 'S' String, 'I' Integer,
// 'R' Real, 'B' Boolean, 'D' Date, 'L' List, 'U' Undefined, 'V' Void).
struct ObjectRow {
  const char* name;
  char result;
  const char* args;
  int notation;
  BuiltinEvaluationFunction evaluate;
  std::uint16_t quality = 8;
  BuiltinTermCheck check = nullptr;   // with a check, the sub-expressions flag
};

const ObjectRow kAttributeRows[] = {
    {"AttributeType", 'S', "Feature:F;AttributeName:S", M, AttributeTypeMethod},
    {"ListAttributeNames", 'L', "Feature:F;TypeFilter:S@AllTypes;DynamicOnly:B", M, ListAttributeNamesMethod, 8, CheckTermListAttributes},
    {"HasAttribute", 'B', ":F;:S", M, HasAttributeMethod},
    {"GetAttributeInteger", 'I', ":F;:S", M, GetAttributeIntegerMethod},
    {"GetAttributeReal", 'R', ":F;:S", M, GetAttributeRealMethod},
    {"GetAttributeString", 'S', ":F;:S", M, GetAttributeStringMethod},
    {"GetAttributeBoolean", 'B', ":F;:S", M, GetAttributeBooleanMethod},
    {"GetAttributeObject", 'U', ":F;:S", M, GetAttributeObjectMethod},
    {"GetAttributeDate", 'D', ":F;:S", M, GetAttributeDateMethod},
    {"SetAttributeInteger", 'V', ":F;:S;:I", M, SetAttributeIntegerMethod},
    {"SetAttributeReal", 'V', ":F;:S;:R", M, SetAttributeRealMethod},
    {"SetAttributeString", 'V', ":F;:S;:S", M, SetAttributeStringMethod},
    {"SetAttributeBoolean", 'V', ":F;:S;:B", M, SetAttributeBooleanMethod},
    {"SetAttributeDimension", 'V', ":F;:S;:R;:S@Magnitudes", M, SetAttributeDimensionMethod},
    {"SetAttributeObject", 'V', ":F;:S;:F", M, SetAttributeObjectMethod},
    {"SetAttributeDate", 'V', ":F;:S;:D", M, SetAttributeDateMethod},
    {"RemoveAttribute", 'V', ":F;:S", M, RemoveAttributeMethod},
};

const ObjectRow kFindRows[] = {
    {"AccessResource", 'U', "ARMpath:S@ARMPath;type:S@ARMTypes", F, AccessResourceMethod, 8, CheckTermAccessResource},
    {"Query", 'L', "Feature:F;Type:S@AllTypes;Condition:S@Condition", M, QueryObjectsMethod, 8, CheckTermQuery},
    {"Find", 'U', "Feature:F;Type:S@AllTypes;Condition:S@Condition;Down:B", M, FindObjectMethod, 8, CheckTermFind},
    {"Access", 'U', "Feature:F;Path:S;Type:S@AllTypes", M, AccessObjectMethod, 8, CheckTermAccess},
};

ZOTIJubType_var TypeOf(char code) {
  switch (code) {
    case 'F': return ZOTParmDictionary::FeatureType;
    case 'S': return ZOTParmDictionary::StringType;
    case 'I': return ZOTParmDictionary::IntegerType;
    case 'R': return ZOTParmDictionary::RealType;
    case 'B': return ZOTParmDictionary::BooleanType;
    case 'D': return ZOTJubGlobalFunctions::GetParmDictionary()->GetDateType();
    case 'L': return ZOTParmDictionary::ListType;
    case 'U': return ZOTJubContext::UndefinedType;
    case 'V': return ZOTParmDictionary::VoidType;
    default: return nullptr;
  }
}

void Enter(Registrar& r, const ObjectRow& row) {
  Flags flags;
  flags.quality = row.quality;
  const ZOTIJubSignature_var s = EnterFunctionRow(r, row.name, TypeOf(row.result), row.evaluate, nullptr,
                                                  row.notation, ArgumentsOfText(row.args, TypeOf), flags, true);
  if (s && row.check) SetInformation(s, ZOTJubSigInfoInternal | ZOTJubSigInfoSubExpr, row.check);
}

}  // namespace

void ZOTJubRegisterObjectAttributeRows(Registrar& r) {
  r.SetPackage("ZOTPackageMethodObject");
  for (const ObjectRow& row : kAttributeRows) Enter(r, row);
}

void ZOTJubRegisterFindRows(Registrar& r) {
  r.SetPackage("ZOTPackageMethodFind");
  for (const ObjectRow& row : kFindRows) Enter(r, row);
}
