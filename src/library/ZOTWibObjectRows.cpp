// The registration rows of the object, attribute, query and pointer built-ins, in their order.
#include "ZOTWibObjectRows.h"

#include "ZOTJubContext.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibAttributeFunctions.h"
#include "ZOTJubExprServices.h"
#include "ZOTWibPointerFunctions.h"
#include "ZOTWibPathVisitor.h"
#include "ZOTWibQueryVisitor.h"
#include "ZOTWibSubExpressions.h"

#include <string>

namespace {
using namespace ZOTJubDicoRows;

constexpr int F = ZOTIJubSignature::FunctionMode, M = ZOTIJubSignature::MethodMode;

// A row: its arguments as "name:T" separated by ";" (an empty name registers the argument
// unnamed), T a type letter, "@info" an information text ('F' Feature, 'S' String, 'I' Integer,
// 'R' Real, 'B' Boolean, 'D' Date, 'L' List, 'U' Undefined, 'V' Void, 'A' Atom, 'O' Object,
// 'P' Pointer, 'Q' ValuePointer).
struct ObjectRow {
  const char* name;
  char result;
  const char* args;
  int notation;
  BuiltinEvaluationFunction evaluate;
  std::uint16_t quality = 8;          // 0: the signature's default
  BuiltinTermCheck check = nullptr;   // with a check, the sub-expressions flag
  BuiltinMagnitudeCheck magnitude = nullptr;
};

constexpr int A = ZOTIJubSignature::AttributeMode;

const ObjectRow kAttributeRows[] = {
    {"AttributeType", 'S', "Feature:F;AttributeName:S", M, AttributeTypeMethod},
    {"ListAttributeNames", 'L', "Feature:F;TypeFilter:S@AllTypes;DynamicOnly:B", M, ListAttributeNamesMethod, 8, CheckTermListAttributes},
    {"HasAttribute", 'B', ":F;:S", M, HasAttributeMethod},
    {"GetAttributeInteger", 'I', ":F;:S", M, GetAttributeIntegerMethod},
    {"GetAttributeReal", 'R', ":F;:S", M, GetAttributeRealMethod},
    {"GetAttributeString", 'S', ":F;:S", M, GetAttributeStringMethod},
    {"GetAttributeBoolean", 'B', ":F;:S", M, GetAttributeBooleanMethod},
    {"GetAttributeObject", 'U', ":F;:S", M, GetAttributeObjectMethod},
    {"GetAttributeValuePointer", 'Q', "iThis:F;AttributeName:S", M, GetAttributeValuePointerMethod},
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

// The attribute functions of parameters, in attribute notation.
const ObjectRow kParameterRows[] = {
    {"ToleranceMin", 'R', ":R", A, ToleranceMinMethod},
    {"ToleranceMax", 'R', ":R", A, ToleranceMaxMethod},
    {"InferiorRange", 'R', ":R", A, InferiorRangeMethod, 8, nullptr, CheckMagnitudeRange},
    {"SuperiorRange", 'R', ":R", A, SuperiorRangeMethod, 8, nullptr, CheckMagnitudeRange},
    {"Constant", 'B', ":A", A, ConstantAttributeMethod},
    {"Show", 'B', ":A", A, ShowAttributeMethod},
    {"AuthorizedValues", 'L', ":A", A, AuthorizedValuesMethod},
    {"UserInfoComment", 'S', ":A", A, UserInfoCommentMethod},
};

const ObjectRow kPointerRows[] = {
    {"ValuatePointer", 'V', "iThis:P;iStartObject:O;iBind:S;type:S", M, ValuatePointerMethod, 0, CheckTermValuatePointer},
    {"SetValue", 'V', "iThis:P;Value:O", M, SetValuePointerMethod},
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
    case 'A': return ZOTJubContext::AtomType;
    case 'O': return ZOTJubContext::ObjectType;
    case 'P': return ZOTIJubType_var(ZOTJubExprServices::PointerType);
    case 'Q': return ZOTIJubType_var(ZOTJubExprServices::ValuePointerType);
    default: return nullptr;
  }
}

void Enter(Registrar& r, const ObjectRow& row) {
  Flags flags;
  flags.quality = row.quality;
  const ZOTIJubSignature_var s = EnterFunctionRow(r, row.name, TypeOf(row.result), row.evaluate, row.magnitude,
                                                  row.notation, ArgumentsOfText(row.args, TypeOf), flags, true);
  if (s && row.check) SetInformation(s, ZOTJubSigInfoInternal | ZOTJubSigInfoSubExpr, row.check);
}

}  // namespace

void ZOTJubRegisterObjectAttributeRows(Registrar& r) {
  r.SetPackage("ZOTPackageMethodObject");
  for (const ObjectRow& row : kAttributeRows) Enter(r, row);
}

void ZOTJubRegisterParameterAttributeRows(Registrar& r) {
  r.SetPackage("ZOTPackageMethodAttribute");
  for (const ObjectRow& row : kParameterRows) Enter(r, row);
}

void ZOTJubRegisterPointerRows(Registrar& r) {
  r.SetPackage("ZOTPackageMethodPointer");
  for (const ObjectRow& row : kPointerRows) Enter(r, row);
}

void ZOTJubRegisterFindRows(Registrar& r) {
  r.SetPackage("ZOTPackageMethodFind");
  for (const ObjectRow& row : kFindRows) Enter(r, row);
}
