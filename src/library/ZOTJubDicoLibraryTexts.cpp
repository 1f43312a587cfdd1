// The base library's rows of the string, date, regular-expression and message built-ins bound to
// evaluation functions, in their registration order, and the type Regex.
#include "ZOTJubDicoLibraryBase.h"

#include "ZOTIAttributesDescription.h"
#include "ZOTJubDicoLibraryRows.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTMsgCatalog.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibDateFunctions.h"
#include "ZOTWibMessageFunctions.h"
#include "ZOTWibRegexFunctions.h"
#include "ZOTWibStringFunctions.h"

#include <string>

namespace {
using namespace ZOTJubDicoRows;

// A row: its arguments as "name:T" separated by ";", where T is a type letter and an argument
// with information adds "@info" and "@values" ('S' String, 'I' Integer, 'R' Real, 'B' Boolean,
// 'D' Date, 'L' List, 'A' Atom, 'V' Void, 'X' Regex).
struct TextRow {
  // Need not be unique: BuildDate has three rows that share one evaluation function and differ in
  // their arguments, taking none, three or six Integers.
  const char* name;
  // A single type letter, read by the same TypeOf as the letters inside args.
  char result;
  // Split by ArgumentsOfText. An empty text means a row without arguments.
  const char* args;
  int notation;
  BuiltinEvaluationFunction evaluate;
  // The fields from here on have defaults, so a table row can stop after evaluate. They are filled
  // by position: to set a later one, a row must also write out those before it.
  std::uint16_t quality = 0;
  int optionalRank = -1;
  bool variableArguments = false;
  // True by default, so a row that is not internal has to say so, as GetEnvVariableValue does.
  bool internal = true;
  bool inPackage = true;
};

constexpr int F = ZOTIJubSignature::FunctionMode, M = ZOTIJubSignature::MethodMode, O = ZOTIJubSignature::OperatorMode;

// The trailing values follow the field order of TextRow. For "like", 0, -1, false, true, false
// reads: default quality, no optional rank, fixed arguments, internal, not in the package.
// DateFormat stops at its optional rank, 2, and keeps the remaining defaults.
const TextRow kStringRows[] = {
    {"ReplaceSubText", 'S', "v1:S;v2:S;v2:S", F, ReplaceSubTextMethod},
    {"ReplaceAll", 'S', "v1:S;v2:S;v2:S", F, ReplaceAllMethod},
    {"SplitString", 'L', "o:S;s:S", F, SplitStringMethod},
    {"CountOccurrences", 'I', "v1:S;v2:S", F, CountOccurrencesMethod},
    {"MatchPattern", 'B', "stringToMatch:S;iPattern:S", M, MatchPatternMethod},
    {"SearchPattern", 'S', "stringToMatch:S;iPattern:S", M, SearchPatternMethod},
    {"ToUpper", 'S', "v1:S", F, ToUpperMethod},
    {"ToLower", 'S', "v1:S", F, ToLowerMethod},
    {"Chr", 'S', "AsciiCode:I", F, ChrMethod},
    {"Asc", 'I', "Character:S", F, AscMethod},
    {"BuildMessageNLS", 'S', "MessageCatalog:S;MessageKey:S;argument:A", F, BuildMessageNLSMethod, 0, -1, true},
    {"like", 'B', "s1:S;s2:S", O, LikeStringMethod, 0, -1, false, true, false},
    {"notlike", 'B', "s1:S;s2:S", O, NotLikeStringMethod, 0, -1, false, true, false},
    {"DateFormat", 'S', "format:S;date:D", F, DateFormatMethod, 0, 2},
    {"BuildDate", 'D', "", F, BuildDateMethod},
    {"BuildDate", 'D', "year:I;month:I;day:I", F, BuildDateMethod},
    {"BuildDate", 'D', "year:I;month:I;day:I;hour:I;minute:I;second:I", F, BuildDateMethod},
    {"GetEnvVariableValue", 'S', "VarName:S", F, GetEnvVariableValueMethod, 0, -1, false, false},
    {"Repeat", 'S', "String:S;Occurrence:I", F, RepeatMethod},
    {"FormatNumber", 'S',
     "Real:R;Format:S@CustomList@decimal,integer,scientific,binary,hexadecimal,octal;Accuracy:I", F,
     FormatNumberMethod, 0, 3},
};

// The letter X in these rows resolves only once the type Regex is in the type dictionary. The
// constructor-like "Regex" row is a function; the others are methods with the regex as their first
// argument.
const TextRow kRegexRows[] = {
    {"Regex", 'X', "regexString:S", F, CreateRegexMethod},
    {"Match", 'B', "regex:X;stringToMatch:S", M, MatchRegexMethod},
    {"Search", 'B', "regex:X;stringToSearch:S", M, SearchRegexMethod},
    {"Replace", 'S', "regex:X;stringToReplace:S;stringToSearch:S;nbMaxSubstitutions:I", M, ReplaceRegexMethod},
    {"GroupCount", 'I', "regex:X", M, GroupCountRegexMethod},
    {"Group", 'S', "regex:X;indexGroup:I", M, GroupRegexMethod},
};

// Here the 4 is the quality, -1 means no optional rank, and true lets the last argument, an Atom,
// stand for a variable number of arguments.
const TextRow kMessageRows[] = {
    {"Trace", 'V', "level:I;message:S;argument:A", F, TraceMethod, 4, -1, true},
    {"Notify", 'V', "message:S;argument:A", F, NotifyMethod, 4, -1, true},
    {"PopupMessage", 'V', "message:S;argument:A", F, PopupMessageMethod, 4, -1, true},
    {"Report", 'V', "severity:S@MsgTypes;summary:S;message:S;argument:A", F, ReportMethod, 4, -1, true},
    {"Message", 'V', "message:S;argument:A", F, MessageMethod, 4, -1, true},
    {"Question", 'B', "question:S;argument:A", F, QuestionMethod, 4, -1, true},
    {"TextFormat", 'S', "format:S;argument:A", F, TextFormatMethod, 4, -1, true},
};

// Used for the result of a row and, passed as a function pointer, for its arguments. An unknown
// letter gives a null type.
ZOTIJubType_var TypeOf(char code) {
  switch (code) {
    case 'S': return ZOTParmDictionary::StringType;
    case 'I': return ZOTParmDictionary::IntegerType;
    case 'R': return ZOTParmDictionary::RealType;
    case 'B': return ZOTParmDictionary::BooleanType;
    case 'D': return ZOTJubGlobalFunctions::GetParmDictionary()->GetDateType();
    case 'L': return ZOTParmDictionary::ListType;
    case 'A': return ZOTJubContext::AtomType;
    case 'V': return ZOTParmDictionary::VoidType;
    // Looked up by name at each use rather than kept. CreateRegexType must therefore have run
    // before; otherwise the lookup has no such type to find.
    case 'X': {
      ZOTIType_var regex;
      ZOTGlobalFunctions::GetTypeDictionary()->FindType("Regex", regex);
      return ZOTIJubType_var(regex);
    }
    default: return nullptr;
  }
}

// Turns a table row into a call of EnterFunctionRow. There is no magnitude check, and hidden is
// not a TextRow field, so these rows stay visible.
void Enter(Registrar& r, const TextRow& row) {
  Flags flags;
  flags.quality = row.quality;
  flags.optionalRank = row.optionalRank;
  flags.variableArguments = row.variableArguments;
  EnterFunctionRow(r, row.name, TypeOf(row.result), row.evaluate, nullptr, row.notation, ArgumentsOfText(row.args, TypeOf), flags,
                   row.internal, row.inPackage);
}

}  // namespace

// Regex: a Feature without attributes of its own, in the package "Regex".
void ZOTJubDicoLibraryBase::CreateRegexType() {
  // Has to run before AddTextRows, whose regular-expression rows look this type up by name. The
  // attribute list is passed although it is empty.
  ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
  const ZOTUnicodeString display = ZOTMsgCatalog::BuildMessage("ZOTKnowledgeDruvaneSearchNLS", "Regex", {}, ZOTUnicodeString());
  ZOTIType_var type;
  dictionary->CreateType("Regex", display, ZOTParmDictionary::FeatureType, type,
                         ZOTBaseUnknown_var(ZOTMakeNew<ZOTJubAttributeInfosList>().get()), nullptr);
  // The type stays null when it could not be created, and then nothing is put in the package.
  if (type) dictionary->AddTypeToPackage(type, "Regex", 1);
}

// Each SetPackage applies to the loop after it, so moving one would change the package of a whole
// table. "like" and "notlike" are the exception: their inPackage is false, so they join none. The
// message package remains current on return.
void ZOTJubDicoLibraryBase::AddTextRows(Registrar& r) {
  r.SetPackage("ZOTPackageMethodString");
  for (const TextRow& row : kStringRows) Enter(r, row);
  r.SetPackage("ZOTPackageMethodRegex");
  for (const TextRow& row : kRegexRows) Enter(r, row);
  r.SetPackage("ZOTPackageMethodMessage");
  for (const TextRow& row : kMessageRows) Enter(r, row);
}
