// The registration rows of the basic list built-ins, and the type "VolatileInstance".
#include "ZOTListMethods.h"
#include "ZOTListQueries.h"

#include "ZOTJubContext.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubInstance.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTMsgCatalog.h"
#include "ZOTParmDictionary.h"

#include <initializer_list>

namespace {
using namespace ZOTJubDicoRows;

// One row: every argument in, no magnitude check, the information internal.
struct ListRow {
  const char* name;
  char result;                                  // 'I' Integer, 'V' Void, 'U' Undefined, 'L' List, 'R' Real
  // An initializer_list only refers to its array, which lives as long as the row it initializes. A
  // copy of a row must not outlive the original.
  std::initializer_list<const char*> arguments;   // "Name:T", T as result, 'O' Object
  int notation;
  BuiltinEvaluationFunction evaluate;
  std::uint16_t quality = 0;
  // Rows are filled by position, so a later field can be set only by writing those before it: the
  // row of "List" spells out false here to reach variableArguments.
  bool hidden = false;
  bool variableArguments = false;
};

// Rows are registered in the order they stand in. The letters after the colons are read by TypeOf,
// and the functions have the shape of BuiltinEvaluationFunction.
const ListRow kListRows[] = {
    {"Size", 'I', {"List:L"}, 2, SizeListMethod},
    {"AddItem", 'V', {"List:L", "Object:O", "Index:I"}, 2, AddToListMethod, 8},
    {"InsertItem", 'V', {"List:L", "Object:O", "Index:I"}, 2, InsertToListMethod, 8},
    {"Append", 'V', {"List:L", "Object:O"}, 2, AppendToListMethod, 8},
    {"SetItem", 'V', {"List:L", "Object:O", "Index:I"}, 2, SetItemMethod, 8},
    {"RemoveItem", 'V', {"List:L", "Index:I"}, 2, RemoveFromListMethod, 8},
    {"RemoveAll", 'V', {"List:L"}, 2, RemoveAllMethod, 8},
    {"RemoveDuplicates", 'V', {"List:L"}, 2, RemoveDuplicatesMethod, 8},
    {"GetItem", 'U', {"List:L", "Index:I"}, 2, GetFromListMethod},
    {"ReorderItem", 'U', {"List:L", "Current:I", "Target:I"}, 2, ReorderListMethod, 8},
    {"SwapItems", 'U', {"List:L", "indexi:I", "indexj:I"}, 2, SwapListMethod, 0, true},
    {"Copy", 'L', {"List:L"}, 1, CopyListMethod, 2},
    {"List", 'L', {"Next:O"}, 1, CreateListMethod, 2, false, true},
    {"Sum", 'R', {"List:L"}, 2, SumListMethod, 0, true},
    {"IndexOf", 'I', {"List:L", "Element:O", "StartIndex:I"}, 2, IndexOfListMethod},
};

// The letter 'L' has no case of its own: it and every letter not named here give the list type
// passed in. A new type letter therefore needs its own case, or it would silently mean List.
ZOTIJubType_var TypeOf(char code, const ZOTIJubType_var& list) {
  switch (code) {
    case 'I': return ZOTParmDictionary::IntegerType;
    case 'R': return ZOTParmDictionary::RealType;
    case 'V': return ZOTParmDictionary::VoidType;
    case 'U': return ZOTJubContext::UndefinedType;
    case 'O': return ZOTJubContext::ObjectType;
    default: return list;
  }
}

// Turns one row into a signature: function first, then arguments in row order, then package, flags
// and information. When the function cannot be created the row is skipped and the caller goes on
// with the next.
void Enter(Registrar& r, const ListRow& row, const ZOTIJubType_var& list, bool inPackage) {
  ZOTIJubSignature_var s;
  s = ZOTParmDictionary::CreateFunction(row.name, TypeOf(row.result, list), row.evaluate, nullptr, row.notation);
  if (!s) return;
  for (const char* argument : row.arguments) {
    const std::string text(argument);
    // For "Index:I" the colon is at 5, so the name is "Index" and the type letter is the character
    // at 6. Each text needs its colon: without one, find gives npos, npos + 1 wraps to 0, and the
    // first letter of the name would be taken as the type.
    const std::size_t colon = text.find(':');
    ZOTIJubArg_var arg;
    arg = ZOTParmDictionary::CreateArg(ZOTUnicodeString(text.substr(0, colon)), TypeOf(text[colon + 1], list),
                                       ZOTIJubArg::In);
    if (arg) s->AddArgument(arg);
  }
  // The package is the one last given to SetPackage, so callers that pass true must set it
  // beforehand.
  if (inPackage) r.AddToPackage(s);
  Flags flags;
  flags.quality = row.quality;
  flags.hidden = row.hidden;
  flags.variableArguments = row.variableArguments;
  Apply(s, flags);
  SetInformation(s, ZOTJubSigInfoInternal);
}

}  // namespace

// The List type of the parameter dictionary: without one none of the list rows exists.
ZOTIJubType_var ListTypeOfRows() {
  const ZOTIJubType_var list = ZOTJubGlobalFunctions::GetParmDictionary()->FindType("List");
  if (!list) {
    ZOTJubRaiseExc::Locate(__FILE__, __LINE__);
    ZOTJubRaiseExc::RaiseAssertFailed();
  }
  return list;
}

void ZOTJubRegisterListOperators(Registrar& r, std::string_view name) {
  const ZOTIJubType_var list = ListTypeOfRows();
  // The package is set before the row is entered, because the operator rows go into whichever
  // package is current.
  r.SetPackage("ZOTPackageMethodList");
  ZOTJubRegisterListOperatorRows(r, list, name);
}

void ZOTJubRegisterListRows(Registrar& r) {
  const ZOTIJubType_var list = ListTypeOfRows();
  r.SetPackage("ZOTPackageMethodList");
  // The basic rows go in before the query rows, and both use the package set just above.
  for (const ListRow& row : kListRows) Enter(r, row, list, true);
  ZOTJubRegisterListQueryRows(r, list);
}

void ZOTJubRegisterHiddenListRows(Registrar& r) {
  // FindType is asked directly instead of through ListTypeOfRows, so a missing List type raises
  // nothing here and merely leaves out the item rows.
  if (const ZOTIJubType_var list = ZOTJubGlobalFunctions::GetParmDictionary()->FindType("List"))
    ZOTJubRegisterListItemRows(r, list);
  // This row is entered even without a List type. Its result is Void and it has no arguments, so
  // TypeOf never falls back on the null list passed below.
  const ListRow optimize{"OptimizeComputationPerformances", 'V', {}, 1, OptimizeComputationPerformancesMethod, 0, true};
  Enter(r, optimize, nullptr, false);
}

void ZOTJubRegisterVolatileInstanceType() {
  const ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
  const ZOTUnicodeString display =
      ZOTMsgCatalog::BuildMessage("ZOTKnowledgeDruvaneSearchNLS", "VolatileInstance", {}, ZOTUnicodeString());
  ZOTIType_var type;
  // Its parent is the feature type, the base type of in-memory objects (it describes nothing).
  dictionary->CreateType("VolatileInstance", display, ZOTIType_var(ZOTParmDictionary::FeatureType), type,
                         ZOTBaseUnknown_var(ZOTMakeNew<ZOTJubAttributeInfosList>().get()),
                         ZOTJubInstance::InstanciateVolatileInstance);
  // CreateType hands the new type back through its fourth argument; when that stays null there is
  // nothing to put in the package.
  if (type) dictionary->AddTypeToPackage(type, "Standard", 1);
}
