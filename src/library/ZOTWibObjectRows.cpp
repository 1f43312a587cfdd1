// The registration rows of the object, attribute, query and pointer built-ins, in their order.
#include "ZOTWibObjectRows.h"

#include "ZOTJubContext.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibAttributeFunctions.h"
#include "ZOTJubExprServices.h"
#include "ZOTWibObjectFunctions.h"
#include "ZOTWibPointerFunctions.h"
#include "ZOTWibEnvVarServices.h"
#include "ZOTITypeDictionary.h"
#include "ZOTWibPathVisitor.h"
#include "ZOTWibQueryVisitor.h"
#include "ZOTWibSubExpressions.h"

#include <string>

namespace {
using namespace ZOTJubDicoRows;

// Short names keep the tables readable; they fill the notation column, F for a call on its own and
// M for a call on an object.
constexpr int F = ZOTIJubSignature::FunctionMode, M = ZOTIJubSignature::MethodMode;

// A row: its arguments as "name:T" separated by ";" (an empty name registers the argument
// unnamed), T a type letter, "@info" an information text ('F' Feature, 'S' String, 'I' Integer,
// 'R' Real, 'B' Boolean, 'D' Date, 'L' List, 'U' Undefined, 'V' Void, 'A' Atom, 'O' Object,
// 'P' Pointer, 'Q' ValuePointer).
struct ObjectRow {
  // The tables fill these fields by position, so a new field belongs at the end with a default;
  // inserted in the middle it would shift the values of existing rows.
  const char* name;
  // One letter, resolved by TypeOf like those in args. It also takes 'T', the type named "Type" in
  // the type dictionary, which FindType returns.
  char result;
  // Split by ArgumentsOfText, which is given TypeOf to turn each letter into a type. For example
  // "feature:F;typeName:S@AllTypes" declares a Feature, then a String with the information text
  // AllTypes.
  const char* args;
  int notation;
  BuiltinEvaluationFunction evaluate;
  std::uint16_t quality = 8;          // 0: the signature's default
  // When null, Enter leaves the information of the signature alone.
  BuiltinTermCheck check = nullptr;   // with a check, the sub-expressions flag
  BuiltinMagnitudeCheck magnitude = nullptr;
  bool hidden = false;
  bool internal = true;
  // Counted from 1, while the argument vector in Enter counts from 0.
  int outFrom = 0;   // the arguments from this position on are outputs (0: none)
  // The default -1 is kept by rows that set no rank. Where it is set, 4 for new and 3 for newInit,
  // it equals the position of the last declared argument, counted from 1.
  int optionalRank = -1;
  // Set for new and newInit, whose functions loop up to the actual number of arguments and so take
  // more than the row declares.
  bool variableArguments = false;
};

// The notation of the parameter rows, whose functions are read like attributes.
constexpr int A = ZOTIJubSignature::AttributeMode;

// Rows are entered in array order, and columns left out at the end take the defaults of ObjectRow.
// In the RetrieveNamingParameters row the tail 0, nullptr, ZOTJubStandardCheckMagnitude, false,
// false, 2 reads as default quality, no term check, the standard magnitude check, not hidden, not
// internal, outputs from argument 2.
const ObjectRow kAttributeRows[] = {
    {"Name", 'S', "feature:F", M, NameObjectMethod, 8, nullptr, ZOTJubStandardCheckMagnitude, true},
    {"IsSupporting", 'B', "feature:F;typeName:S@AllTypes", M, IsSupportingMethod, 8, CheckTermIsSupporting,
     ZOTJubStandardCheckMagnitude, true},
    {"AttributeType", 'S', "Feature:F;AttributeName:S", M, AttributeTypeMethod},
    {"ListAttributeNames", 'L', "Feature:F;TypeFilter:S@AllTypes;DynamicOnly:B", M, ListAttributeNamesMethod, 8, CheckTermListAttributes},
    {"ListAttributesValuePointers", 'L', "Feature:F;TypeFilter:S@AllTypes", M, ListAttributesValuePointersMethod, 0,
     CheckTermListAttributes},
    {"Update", 'V', "feature:F", M, UpdateObjectMethod, 8, nullptr, ZOTJubStandardCheckMagnitude},
    {"IsUpToDate", 'B', "feature:F", M, IsUpToDateMethod, 0, nullptr, ZOTJubStandardCheckMagnitude},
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
    {"FindType", 'T', "TypeName:S@AllTypes", F, FindTypeMethod, 0},
    {"RemoveAttribute", 'V', ":F;:S", M, RemoveAttributeMethod},
    {"IsASortOf", 'B', "feature:F;typeName:S@AllTypes", M, IsASortOfMethod, 8, CheckTermIsSupporting},
    {"AccessFederatedExtension", 'U', "feature:F;typeName:S@AllTypes", M, AccessFederatedExtensionMethod},
    {"RetrieveNamingParameters", 'V', "Type:S;Prefix:S;Interfix:S;Suffix:S", F, RetrieveNamingParametersMethod, 0,
     nullptr, ZOTJubStandardCheckMagnitude, false, false, 2},
    {"RetrieveNamingParametersWithSeparator", 'V', "Type:S;Prefix:S;Interfix:S;Suffix:S;Separator:S;BaseType:S", F,
     RetrieveNamingParametersWithSeparatorMethod, 0, nullptr, ZOTJubStandardCheckMagnitude, false, false, 2},
};

// The second group of object rows, after the pointer rows: making, extending and deleting.
const ObjectRow kAddExtensionRow = {"AddExtension", 'U', "extentedObject:F;type:S", M, AddExtensionMethod, 8,
                                    CheckTermAddExtension};
// Kept out of kCreationRows because it is entered only under a switch, and between AddExtension
// and new. The two trailing false values make it neither hidden nor internal.
const ObjectRow kRemoveExtensionRow = {"RemoveExtension", 'I', "extendedObject:F;type:S", M, RemoveExtensionMethod, 8,
                                       nullptr, nullptr, false, false};
// The tail of new reads: quality 8, CheckTermNew, no magnitude check, not hidden, internal, no
// outputs, optional rank 4, variable arguments. That of newInit differs in being hidden, not
// internal, without a term check and with rank 3.
const ObjectRow kCreationRows[] = {
    {"new", 'U', "type:S@NewableTypes;name:S;father:O;freeArguments:O", F, NewObjectMethod, 8, CheckTermNew, nullptr,
     false, true, 0, 4, true},
    {"Delete", 'V', ":F", M, DeleteObjectMethod},
    {"newInit", 'U', "instanceName:S;father:O;initObject:O", F, NewInitMethod, 0, nullptr, nullptr, true, false, 0, 3,
     true},
};

// GetPLMOwner, in the String package after the type VolatileInstance.
const ObjectRow kOwnerRow = {"GetPLMOwner", 'U', "Object:O", F, GetPLMOwnerMethod};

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

// ValuatePointer has a term check and so gets the sub-expressions flag in Enter; SetValue has
// none.
const ObjectRow kPointerRows[] = {
    {"ValuatePointer", 'V', "iThis:P;iStartObject:O;iBind:S;type:S", M, ValuatePointerMethod, 0, CheckTermValuatePointer},
    {"SetValue", 'V', "iThis:P;Value:O", M, SetValuePointerMethod},
};

// Each row here carries its own term check, so these signatures all get the sub-expressions flag.
// AccessResource alone uses function notation; the others are called on the Feature they start
// from.
const ObjectRow kFindRows[] = {
    {"AccessResource", 'U', "ARMpath:S@ARMPath;type:S@ARMTypes", F, AccessResourceMethod, 8, CheckTermAccessResource},
    {"Query", 'L', "Feature:F;Type:S@AllTypes;Condition:S@Condition", M, QueryObjectsMethod, 8, CheckTermQuery},
    {"Find", 'U', "Feature:F;Type:S@AllTypes;Condition:S@Condition;Down:B", M, FindObjectMethod, 8, CheckTermFind},
    {"Access", 'U', "Feature:F;Path:S;Type:S@AllTypes", M, AccessObjectMethod, 8, CheckTermAccess},
};

// Serves both the result letter and the argument letters, so a new letter added here works in
// either place. An unknown letter gives a null type, not an error.
ZOTIJubType_var TypeOf(char code) {
  switch (code) {
    case 'F': return ZOTParmDictionary::FeatureType;
    case 'S': return ZOTParmDictionary::StringType;
    case 'I': return ZOTParmDictionary::IntegerType;
    case 'R': return ZOTParmDictionary::RealType;
    case 'B': return ZOTParmDictionary::BooleanType;
    // The date type is asked of the parameter dictionary at the time of the call, whereas most
    // other letters read a static member.
    case 'D': return ZOTJubGlobalFunctions::GetParmDictionary()->GetDateType();
    case 'L': return ZOTParmDictionary::ListType;
    case 'U': return ZOTJubContext::UndefinedType;
    case 'V': return ZOTParmDictionary::VoidType;
    case 'A': return ZOTJubContext::AtomType;
    case 'O': return ZOTJubContext::ObjectType;
    case 'P': return ZOTIJubType_var(ZOTJubExprServices::PointerType);
    case 'Q': return ZOTIJubType_var(ZOTJubExprServices::ValuePointerType);
    // The lookup happens while rows are being registered, so the type dictionary must already know
    // "Type" by then; otherwise the row is entered with a null result type.
    case 'T': {
      ZOTIType_var type;
      const ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
      if (!dictionary || FAILED(dictionary->FindType("Type", type))) return nullptr;
      return ZOTIJubType_var(type);
    }
    default: return nullptr;
  }
}

void Enter(Registrar& r, const ObjectRow& row) {
  // Only the four members set below come from the row; the others keep the defaults of Flags.
  Flags flags;
  flags.quality = row.quality;
  flags.hidden = row.hidden;
  flags.optionalRank = row.optionalRank;
  flags.variableArguments = row.variableArguments;
  std::vector<ArgumentSpec> arguments = ArgumentsOfText(row.args, TypeOf);
  // With outFrom 2 and four arguments, i = 0 is position 1 and stays as parsed, while i = 1 to 3
  // become outputs. With outFrom 0 the loop does not run at all.
  for (std::size_t i = 0; row.outFrom > 0 && i < arguments.size(); ++i)
    if (static_cast<int>(i) + 1 >= row.outFrom) arguments[i].mode = ZOTIJubArg::Out;
  const ZOTIJubSignature_var s = EnterFunctionRow(r, row.name, TypeOf(row.result), row.evaluate, row.magnitude,
                                                  row.notation, arguments, flags, row.internal);
  // Needs the signature just made, so it comes last and is skipped when EnterFunctionRow returns
  // none.
  if (s && row.check) SetInformation(s, ZOTJubSigInfoInternal | ZOTJubSigInfoSubExpr, row.check);
}

}  // namespace

void ZOTJubRegisterObjectAttributeRows(Registrar& r) {
  // The package is state of the registrar, so it must be set before the rows are entered.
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

void ZOTJubRegisterObjectCreationRows(Registrar& r) {
  // Set again although the first group used the same package, because the groups registered in
  // between change it.
  r.SetPackage("ZOTPackageMethodObject");
  Enter(r, kAddExtensionRow);
  // The switch is read at registration: when it is off, RemoveExtension gets no signature from
  // here. The place of this line keeps its row between AddExtension and new.
  if (ZOTWibEnvVarServices::JUB_HYBRIDBODY_PHASE2()) Enter(r, kRemoveExtensionRow);
  for (const ObjectRow& row : kCreationRows) Enter(r, row);
}

void ZOTJubRegisterOwnerRow(Registrar& r) {
  // This single row goes into the String package, apart from the other object functions.
  r.SetPackage("ZOTPackageMethodString");
  Enter(r, kOwnerRow);
}

void ZOTJubRegisterFindRows(Registrar& r) {
  r.SetPackage("ZOTPackageMethodFind");
  for (const ObjectRow& row : kFindRows) Enter(r, row);
}
