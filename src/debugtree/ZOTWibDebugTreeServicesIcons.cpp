// ZOTWibDebugTreeServices, icons: the debugger shows each recorded value with the icon of the
// kind of parameter or relation that holds it.
#include "ZOTWibDebugTreeServices.h"

#include "ZOTIDesignTable.h"
#include "ZOTIJubCheck.h"
#include "ZOTJubContext.h"

namespace {

// A check is green while its parameter holds true.
ZOTUnicodeString CheckIcon(ZOTBaseUnknown* object) {
  ZOTIJubCheck_var check(object);
  ZOTIJubParm_var parm = check ? check->GetParm() : nullptr;
  ZOTIJubInst_var value = parm ? parm->Value() : nullptr;
  return value && value->AsBoolean() ? "I_Wib2_LightCheck-Green" : "I_Wib2_LightCheck-Red";
}

ZOTUnicodeString DesignTableIcon(ZOTBaseUnknown* object) {
  ZOTIDesignTable_var table(object);
  ZOTIJubSheet_var sheet;
  if (table && SUCCEEDED(table->GetSheet(sheet)) && sheet) {
    if (sheet->GetSheetKind() == ZOTIJubSheet::TextSheet) return "I_Wib2_DesignTable_Text";
    if (sheet->GetSheetKind() == ZOTIJubSheet::ExcelSheet) return "I_Wib2_DesignTable_Excel";
  }
  return "I_Wib2_DesignTable";
}

ZOTUnicodeString SheetIcon(ZOTBaseUnknown* object) {
  if (ZOTIJubSheet_var sheet = ZOTIJubSheet_var(object)) {
    if (sheet->GetSheetKind() == ZOTIJubSheet::TextSheet) return "I_Wib2_TextFile";
    if (sheet->GetSheetKind() == ZOTIJubSheet::ExcelSheet) return "I_Wib2_ExcelFile";
  }
  return "I_Wib2_DesignTableSheet";
}

// The kinds of relations and features, in the order they are tested.
struct KindIcon {
  const char* kind;
  const char* icon;                           // when fixed
  ZOTUnicodeString (*choose)(ZOTBaseUnknown*);   // when it depends on the object
};
const KindIcon kKindIcons[] = {
    {"RelationExpFct", "I_Wib2_FormulaWhite", nullptr},
    {"JubLaw", "I_BlankJubLaw", nullptr},
    {"RelationExpPg", "I_Wib2_DruvaneRule", nullptr},
    {"wibReaction", "I_wibReaction", nullptr},
    {"RelationExpCtr", nullptr, CheckIcon},
    {"RelationExpEqu", "I_Wib2_SetOfEquationsWhite", nullptr},
    {"wibPattern", "I_wibPattern", nullptr},
    {"wibAction", "I_Wib2_Action", nullptr},
    {"wibVBScript", "I_Wib2_ActionVB", nullptr},
    {"ConstraintSatisfaction", "I_Wib2_ConstraintSatisfaction", nullptr},
    {"OptimizationConstraint", "", nullptr},
    {"DesignTable", nullptr, DesignTableIcon},
    {"DTSheet", nullptr, SheetIcon},
    {"WibProductTable", "I_Wib2_ProductTable", nullptr},
    {"Loop", "I_Loop", nullptr},
    {"EquivalentDimensions", "I_Wib2_EquivalentDimensions", nullptr},
    {"ListType", "I_Wib2_List", nullptr},
};

// The types of parameters, in the order they are tested (a length is also a dimension).
struct TypeIcon {
  const ZOTJubTypeConstant& type;
  const char* icon;
};
const TypeIcon kTypeIcons[] = {
    {ZOTParmDictionary::LengthType, "I_Wib2_Parameter_mm"},  {ZOTParmDictionary::AngleType, "I_Wib2_Parameter_deg"},
    {ZOTJubContext::DimensionType, "I_Wib2_Parameter"},      {ZOTParmDictionary::IntegerType, "I_Wib2_Parameter_int"},
    {ZOTParmDictionary::RealType, "I_Wib2_Parameter_real"}, {ZOTParmDictionary::BooleanType, "I_Wib2_Parameter"},
};

}  // namespace

ZOTUnicodeString ZOTWibDebugTreeServices::GetIconName(const ZOTIJubParm_var& parameter) {
  if (!parameter) return ZOTUnicodeString();
  ZOTBaseUnknown* object = parameter->GetImpl(1);
  for (const KindIcon& k : kKindIcons)
    if (object->IsAKindOf(k.kind)) return k.choose ? k.choose(object) : ZOTUnicodeString(k.icon);
  ZOTIJubParm_var parm(object);
  if (!parm) return object->IsAKindOf("OptOptimization") ? "I_Optimize" : "";
  ZOTIJubType_var type = parm->Type();
  if (!type) return ZOTUnicodeString();
  for (const TypeIcon& t : kTypeIcons)
    if (type->IsaKindOf(t.type.get())) return t.icon;
  return ZOTUnicodeString();
}
