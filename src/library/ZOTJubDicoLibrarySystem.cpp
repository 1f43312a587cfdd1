// The base library's system-service rows (RetrieveSystemPreference and RetrieveSystemSetting
// first) and the types SystemPreference, SystemSetting, TextFile and EvaluationError, in their
// registration order; the compliancy row.
#include "ZOTWibCompliancyFunctions.h"
#include "ZOTWibSettingFunctions.h"
#include "ZOTWibSystemFunctions.h"
#include "ZOTWibTextFileFunctions.h"

#include "ZOTEnv.h"
#include "ZOTIAttributesDescription.h"
#include "ZOTJubContext.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTMsgCatalog.h"
#include "ZOTParmDictionary.h"

#include <utility>
#include <vector>

namespace {
using namespace ZOTJubDicoRows;

// F rows are plain functions; in the M rows of this file the first argument is the text file the
// method works on.
constexpr int F = ZOTIJubSignature::FunctionMode, M = ZOTIJubSignature::MethodMode;
constexpr const char* kPackage = "ZOTPackageMethodSystemServices";
constexpr const char* kDisplayCatalog = "ZOTKnowledgeDruvaneSearchNLS";

ZOTUnicodeString DisplayName(const char* key) {
  return ZOTMsgCatalog::BuildMessage(kDisplayCatalog, key, {}, ZOTUnicodeString());
}

// A type of the type dictionary with its attributes (name, type), each displayed under the key
// "Type.Attribute", put in package.
ZOTIType_var CreateType(const char* name, const ZOTIType_var& parent, const char* package,
                        const std::vector<std::pair<const char*, ZOTIJubType_var>>& attributes) {
  // The attributes are described first, because CreateType takes the finished list. A type without
  // attributes still gets a list, an empty one.
  const ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
  const ZOTVar<ZOTJubAttributeInfosList> descriptions = ZOTMakeNew<ZOTJubAttributeInfosList>();
  // For the type "EvaluationError" and the attribute "Message" the display key is
  // "EvaluationError.Message". The type's own display name uses the bare type name as its key.
  for (const auto& [attribute, type] : attributes)
    descriptions->Add(type, attribute, DisplayName((std::string(name) + "." + attribute).c_str()));
  // Filled in by CreateType. If it is still null afterwards, the package step is skipped and the
  // caller receives the null type.
  ZOTIType_var type;
  dictionary->CreateType(name, DisplayName(name), parent, type, ZOTBaseUnknown_var(descriptions.get()), nullptr);
  if (type) dictionary->AddTypeToPackage(type, package, 1);
  return type;
}

// An input argument without information: the empty info text makes EnterFunctionRow take its plain
// CreateArg path, and the mode keeps its default.
ArgumentSpec In(const char* name, const ZOTIJubType_var& type) { return ArgumentSpec{name, type, {}, {}}; }

// Shorthand for rows with the default quality, no magnitude check and a place in the current
// package. A row that needs another quality has to call EnterFunctionRow itself, as the first two
// rows below do.
void Row(Registrar& r, const char* name, const ZOTIJubType_var& result, BuiltinEvaluationFunction evaluate,
         int notation, const std::vector<ArgumentSpec>& arguments, bool internal, int optionalRank = -1,
         bool hidden = false) {
  Flags flags;
  flags.optionalRank = optionalRank;
  flags.hidden = hidden;
  EnterFunctionRow(r, name, result, evaluate, nullptr, notation, arguments, flags, internal);
}

}  // namespace

// Has to run before ZOTJubRegisterSystemServiceRows, which uses the three returned types as
// results and arguments. EvaluationError is created here too but not returned, since no row of
// that function mentions it.
ZOTJubSystemServiceTypes ZOTJubRegisterSystemServiceTypes() {
  const ZOTIJubType_var string = ZOTParmDictionary::StringType, integer = ZOTParmDictionary::IntegerType;
  const ZOTIType_var feature = ZOTParmDictionary::FeatureType;
  ZOTJubSystemServiceTypes types;
  types.preference = ZOTIJubType_var(CreateType("SystemPreference", feature, "SystemServices", {}));
  types.setting = ZOTIJubType_var(CreateType("SystemSetting", feature, "SystemServices", {}));
  types.textFile = ZOTIJubType_var(CreateType("TextFile", feature, "SystemServices", {}));
  // Unlike the three types above, this one derives from the object type rather than Feature, goes
  // in the package "Error" and has attributes of its own: four String and one Integer.
  CreateType("EvaluationError", ZOTIType_var(ZOTJubContext::ObjectType), "Error",
             {{"Message", string}, {"Summary", string}, {"Severity", string}, {"LineNumber", integer},
              {"EmittingFunction", string}});
  return types;
}

// The rows are entered in the order written, all in one package. The types must come from
// ZOTJubRegisterSystemServiceTypes; a null one used as a result type makes EnterFunctionRow skip
// the row.
void ZOTJubRegisterSystemServiceRows(Registrar& r, const ZOTJubSystemServiceTypes& types) {
  const ZOTIJubType_var string = ZOTParmDictionary::StringType, boolean = ZOTParmDictionary::BooleanType;
  const ZOTIJubType_var integer = ZOTParmDictionary::IntegerType, none = ZOTParmDictionary::VoidType;
  const ZOTIJubType_var object = ZOTJubContext::ObjectType;
  const ZOTIJubType_var &preference = types.preference, &setting = types.setting, &textFile = types.textFile;
  // Must precede the rows, because the registrar puts a signature in whichever package is current
  // when the row is entered.
  r.SetPackage(kPackage);
  // Shared by the two retrieval rows only; the rows entered through Row keep the signature's
  // default quality.
  Flags quality8;
  quality8.quality = 8;
  EnterFunctionRow(r, "RetrieveSystemPreference", preference, RetrieveSystemPreferenceMethod, nullptr, F,
                   {In("PreferencesGroup", string)}, quality8, false);
  EnterFunctionRow(r, "RetrieveSystemSetting", setting, RetrieveSystemSettingMethod, nullptr, F,
                   {In("SettingGroup", string)}, quality8, false);
  // The information text and the comma-separated values send this argument through
  // CreateArgWithInfo, so it carries its completion values with it.
  Row(r, "GetSystemInfo", string, GetSystemInfoMethod, F,
      {ArgumentSpec{"iInfoName", string, "CustomList",
                    "hostname,username,securitycontext,version,quorinversion,osname,osversion,serverurl,currenttime"}},
      false);
  Row(r, "DebuggerBreak", none, DebuggerBreakMethod, F, {}, false);
  Row(r, "OpenTextFile", textFile, OpenTextFileMethod, F, {In("TextFilePath", string), In("TextFileMode", string)},
      false);
  Row(r, "Close", none, CloseTextFileMethod, M, {In("TextFile", textFile)}, false);
  // The second argument has an empty name, whereas Read calls the argument in the same place
  // "Format". The final 2 is the optional rank, as it is for Read.
  Row(r, "Write", none, WriteTextFileMethod, M, {In("TextFile", textFile), In("", string), In("Parameters", object)},
      false, 2);
  Row(r, "Read", string, ReadTextFileMethod, M,
      {In("TextFile", textFile), In("Format", string), In("Parameters", object)}, false, 2);

  // From here to the end of the function the rows are marked internal, which sets the internal
  // information bit on their signatures; the rows above leave it unset.
  Row(r, "DisableErrors", none, DisableErrorsMethod, F,
      {In("iDisableErrors", boolean), In("iDisableWarnings", boolean), In("iDisableInformations", boolean)}, true, 1);
  Row(r, "EnableErrors", ZOTParmDictionary::ListType, EnableErrorsMethod, F, {}, true);
  Row(r, "SessionUniqueIndex", integer, SessionUniqueIndexMethod, F, {In("iIdentifier", string)}, true);
  Row(r, "IsSet", boolean, IsSetMethod, F, {In("iParamToCheck", object)}, true);
  Row(r, "Unset", none, UnsetMethod, F, {In("iParamToUnset", object)}, true);
}

// Sets the package again, so these rows do not depend on which registration ran before.
void ZOTJubRegisterClockRows(Registrar& r) {
  r.SetPackage(kPackage);
  Row(r, "clock", ZOTParmDictionary::IntegerType, ClockMethod, F, {}, true);
  // The -1 repeats the default optional rank, needed to reach the last parameter. That true hides
  // the row from the user, and the one before -1 makes it internal.
  Row(r, "DisableUndo", ZOTParmDictionary::VoidType, DisableUndoMethod, F, {}, true, -1, true);
}

bool ZOTJubCompliancyRowsWanted() {
  // The switch is defined or not; its value is not read.
  return ZOTCachedSwitch::IsDefined("WIB_COMPLIANCY");
}

// Does not consult ZOTJubCompliancyRowsWanted itself; the decision to register this row belongs to
// the caller. The registrar is left with the compliancy package current.
void ZOTJubRegisterCompliancyRows(Registrar& r) {
  const ZOTIJubType_var string = ZOTParmDictionary::StringType;
  r.SetPackage("ZOTPackageMethodCompliancy");
  Row(r, "RetrieveCriteriaParameters", ZOTJubContext::UndefinedType, RetrieveCriteriaParametersMethod, F,
      {In("XMLName", string), In("XMLCriterionID", string), In("XMLParmID", string)}, true);
}
