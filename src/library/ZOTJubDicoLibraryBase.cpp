// The base library's registration: packages, then the operator table and the String rows.
#include "ZOTJubDicoLibraryBase.h"
#include "ZOTJubParmPointerVolatile.h"

#include "ZOTFatalError.h"
#include "ZOTIJubFunctionFactory.h"
#include "ZOTJubDicoLibraryNames.h"
#include "ZOTJubDicoLibraryRows.h"
#include "ZOTJubEvaluatorBase.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTListMethods.h"
#include "ZOTWibCompliancyFunctions.h"
#include "ZOTWibSystemFunctions.h"
#include "ZOTWibDeferredMessage.h"
#include "ZOTWibObjectRows.h"

#include <initializer_list>
#include <iterator>
#include <memory>
#include <string_view>

namespace {
using namespace ZOTJubDicoRows;
namespace op = ZOTJubOperator;

// The types of the rows.
struct Types {
  // Of reaches only some of these: voidType, dimension and type have no letter and are used by
  // field name where a row needs them.
  ZOTIJubType_var integer, real, string, boolean, voidType, date, dimension, time, type;
  ZOTIJubType_var Of(char code) const {
    switch (code) {
      case 'I': return integer;
      case 'R': return real;
      case 'S': return string;
      case 'B': return boolean;
      case 'D': return date;
      case 'T': return time;
      // Enum and Feature are read from their static homes at the time of the call, not copied into
      // a field as the others are.
      case 'E': return ZOTJubContext::EnumType;
      case 'F': return ZOTParmDictionary::FeatureType;
      // 'V', the result letter of the assignment rows, would land here too, but RegisterOperators
      // does not look up the result of an assignment.
      default: return nullptr;   // '-': no argument (unary minus)
    }
  }
};

// One row of the operator table: kind 'o' operator, 'c' comparator, 'q' comparison, 'a'
// assignment "=".
struct OperatorRow {
  char kind;
  const char* name;
  // Letters for Types::Of. A unary operator has '-' in a1 and its operand in a2, so 'R', '-', 'R'
  // is the negation of a Real giving a Real.
  char result, a1, a2;
  // The evaluator's operation for kinds 'o' and 'c'. For 'q' it only tells "==" from "<>", and for
  // 'a' it is not read.
  int id;
  // Zero means that the signature keeps the quality it was made with.
  std::uint16_t quality;
};

// The position of a row is part of its identity: index plus one is the row number given to the
// method dictionary, so "+" on two Strings is row 1 and "**" is row 16. Inserting or moving a row
// renumbers those after it. Date comparators reuse the Integer operations, with only the argument
// types differing.
constexpr OperatorRow kOperatorRows[] = {
    {'o', "+", 'S', 'S', 'S', op::PlusString, 0},          {'o', "+", 'S', 'S', 'R', op::PlusStringReal, 0},
    {'o', "+", 'S', 'R', 'S', op::PlusRealString, 0},      {'o', "*", 'S', 'S', 'I', op::TimesStringInteger, 0},
    {'o', "*", 'S', 'I', 'S', op::TimesIntegerString, 0},  {'o', "+", 'S', 'B', 'S', op::PlusBooleanString, 0},
    {'o', "+", 'S', 'S', 'B', op::PlusStringBoolean, 0},   {'o', "-", 'S', 'S', 'S', op::MinusString, 0},
    {'o', "+", 'R', 'R', 'R', op::PlusReal, 1},            {'o', "+", 'D', 'D', 'T', op::PlusDateTime, 0},
    {'o', "-", 'D', 'D', 'T', op::MinusDateTime, 0},       {'o', "-", 'T', 'D', 'D', op::MinusDateDate, 0},
    {'o', "-", 'R', 'R', 'R', op::MinusReal, 1},           {'o', "-", 'R', '-', 'R', op::NegateReal, 1},
    {'o', "*", 'R', 'R', 'R', op::TimesReal, 1},           {'o', "**", 'R', 'R', 'R', op::Power, 1},
    {'o', "/", 'R', 'R', 'R', op::Divide, 1},              {'o', "+", 'I', 'I', 'I', op::PlusInteger, 1},
    {'o', "-", 'I', 'I', 'I', op::MinusInteger, 1},        {'o', "-", 'I', '-', 'I', op::NegateInteger, 1},
    {'o', "*", 'I', 'I', 'I', op::TimesInteger, 1},        {'c', "<", 'B', 'R', 'R', op::LessReal, 1},
    {'c', ">", 'B', 'R', 'R', op::GreaterReal, 1},         {'c', "<=", 'B', 'R', 'R', op::LessEqualReal, 1},
    {'c', ">=", 'B', 'R', 'R', op::GreaterEqualReal, 1},   {'c', "<", 'B', 'I', 'I', op::LessInteger, 1},
    {'c', ">", 'B', 'I', 'I', op::GreaterInteger, 1},      {'c', "<=", 'B', 'I', 'I', op::LessEqualInteger, 1},
    {'c', ">=", 'B', 'I', 'I', op::GreaterEqualInteger, 1}, {'q', "==", 'B', 'R', 'R', op::Equal, 0},
    {'q', "<>", 'B', 'R', 'R', op::NotEqual, 0},           {'c', "<", 'B', 'D', 'D', op::LessInteger, 1},
    {'c', ">", 'B', 'D', 'D', op::GreaterInteger, 1},      {'c', "<=", 'B', 'D', 'D', op::LessEqualInteger, 1},
    {'c', ">=", 'B', 'D', 'D', op::GreaterEqualInteger, 1}, {'q', "==", 'B', 'D', 'D', op::Equal, 0},
    {'q', "<>", 'B', 'D', 'D', op::NotEqual, 0},           {'q', "==", 'B', 'S', 'S', op::Equal, 0},
    {'q', "<>", 'B', 'S', 'S', op::NotEqual, 0},           {'c', ">", 'B', 'S', 'S', op::GreaterString, 1},
    {'c', ">=", 'B', 'S', 'S', op::GreaterEqualString, 1}, {'c', "<", 'B', 'S', 'S', op::LessString, 1},
    {'c', "<=", 'B', 'S', 'S', op::LessEqualString, 1},    {'q', "==", 'B', 'E', 'S', op::Equal, 0},
    {'q', "<>", 'B', 'E', 'S', op::NotEqual, 0},           {'q', "==", 'B', 'B', 'B', op::Equal, 0},
    {'q', "<>", 'B', 'B', 'B', op::NotEqual, 0},           {'a', "=", 'V', 'S', 'S', op::Affect, 0},
    {'a', "=", 'V', 'R', 'R', op::Affect, 0},              {'a', "=", 'V', 'B', 'B', op::Affect, 0},
    {'a', "=", 'V', 'E', 'S', op::Affect, 0},              {'q', "==", 'B', 'S', 'E', op::Equal, 0},
    {'q', "<>", 'B', 'S', 'E', op::NotEqual, 0},           {'a', "=", 'V', 'S', 'E', op::Affect, 0},
    {'a', "=", 'V', 'D', 'D', op::Affect, 0},              {'c', "<", 'B', 'F', 'F', op::LessFeature, 1},
    {'c', ">", 'B', 'F', 'F', op::GreaterFeature, 1},      {'c', "<=", 'B', 'F', 'F', op::LessEqualFeature, 1},
    {'c', ">=", 'B', 'F', 'F', op::GreaterEqualFeature, 1}, {'q', "==", 'B', 'F', 'F', op::Equal, 0},
    {'q', "<>", 'B', 'F', 'F', op::NotEqual, 0},
};

// The rows of the operator table named name, each at its row number.
void RegisterOperators(Registrar& r, const Types& t, std::string_view name) {
  r.SetPackage("ZOTPackageMethodOperators");
  // The whole table is scanned for each name, because rows of one name are scattered: "*" stands
  // at rows 4, 5, 15 and 21. Scanning in table order keeps the rows of a name in their relative
  // order.
  for (std::size_t i = 0; i < std::size(kOperatorRows); ++i) {
    const OperatorRow& row = kOperatorRows[i];
    // The string_view on the right makes this a comparison of whole contents, not of pointers, so
    // "*" does not pick up "**".
    if (row.name != name) continue;
    // The number comes from the place in the table, not from a count of the rows entered. The
    // numbers therefore stay the same whichever operator is needed first.
    r.Methods()->RowOfTable(static_cast<std::uint32_t>(i + 1));
    ZOTIJubSignature_var s;
    switch (row.kind) {
      // One shape serves both comparisons: the flag is true for "==" and false for "<>".
      case 'q': s = Shapes().CreateComparison(t.Of(row.a1), t.Of(row.a2), ZOTJub::FromBool(row.id == op::Equal)); break;
      case 'a': s = Shapes().CreateAffectation(t.Of(row.a1), t.Of(row.a2), ZOTJubMethodFactory::Assignment); break;
      // Comparators are made without a result type, so the 'B' in their rows is not read here.
      case 'c': s = Shapes().CreateComparator(row.name, t.Of(row.a1), t.Of(row.a2)); break;
      // For unary minus the first operand type is null, which is how the shape learns that there
      // is only one operand.
      default: s = Shapes().CreateOperator(row.name, t.Of(row.result), t.Of(row.a1), t.Of(row.a2)); break;
    }
    // A row whose signature could not be made is skipped before anything is set on it. Its number
    // stays unused and later rows keep theirs.
    if (s.IsNull()) continue;
    // Comparisons and assignments are left with whatever evaluation their shape gave them.
    if (row.kind == 'o' || row.kind == 'c') SetBaseEvaluator(s, row.id);
    if (row.quality) s->SetFunctionQuality(row.quality);
    r.Enter(s);
  }
}

// The String rows evaluated by the operator evaluator, in their table's order: each row's name,
// its operation and the making of its signature (the arguments after the owner, or all of a
// function's).
ZOTIJubSignature_var StringRow(const char* name, const ZOTIJubType_var& result, const ZOTIJubType_var& owner) {
  // A null owner selects a free function, as for ToString and DimToString; otherwise the row is a
  // method called on the owner.
  return owner.IsNull() ? Shapes().CreateFunction(name, result) : Shapes().CreateMethod(name, result, owner);
}

// Adds the arguments in the order listed, which is their order in a call. A null signature is
// passed over, so the makers below can build their rows without testing it first.
void AddArguments(const ZOTIJubSignature_var& s, std::initializer_list<ZOTIJubArg_var> args) {
  if (!s.IsNull())
    for (const ZOTIJubArg_var& a : args) s->AddArgument(a);
}

struct StringMethodRow {
  // Compared with the requested name to select the row; the maker repeats the same name when it
  // creates the signature.
  const char* name;
  int id;
  // A plain function pointer, so a maker cannot capture anything and gets the types and the
  // factory as parameters. The factory serves the rows whose argument carries extra information,
  // ToDimension and DimToString; the others ignore it.
  ZOTIJubSignature_var (*make)(const Types& t, ZOTIJubFunctionFactory* functions);
};

constexpr ZOTIJubArg::Mode kIn = ZOTIJubArg::In;

// As with the operators, the place in this table gives the row number. The name list used for
// deferring is sorted differently: DimToString comes first there but is row 8 here, so the numbers
// must come from this table.
const StringMethodRow kStringMethodRows[] = {
    {"Search", op::Search,
     [](const Types& t, ZOTIJubFunctionFactory*) {
       // The owner is the String being searched, and the arguments that follow are the text to
       // look for, the index and the direction.
       ZOTIJubSignature_var s = StringRow("Search", t.integer, t.string);
       AddArguments(s, {Shapes().CreateArg(t.string, kIn), Shapes().CreateArg("index", t.integer, kIn),
                        Shapes().CreateArg("Forward", t.boolean, kIn)});
       Flags optionalFromTwo;
       optionalFromTwo.optionalRank = 2;
       Apply(s, optionalFromTwo);
       return s;
     }},
    {"Extract", op::Extract,
     [](const Types& t, ZOTIJubFunctionFactory*) {
       ZOTIJubSignature_var s = StringRow("Extract", t.string, t.string);
       AddArguments(s, {Shapes().CreateArg(t.integer, kIn), Shapes().CreateArg(t.integer, kIn)});
       return s;
     }},
    {"Length", op::Length,
     [](const Types& t, ZOTIJubFunctionFactory*) { return StringRow("Length", t.integer, t.string); }},
    {"NormalizedLength", op::NormalizedLength,
     [](const Types& t, ZOTIJubFunctionFactory*) { return StringRow("NormalizedLength", t.integer, t.string); }},
    {"ToString", op::ToString,
     [](const Types& t, ZOTIJubFunctionFactory*) {
       ZOTIJubSignature_var s = StringRow("ToString", t.string, nullptr);
       AddArguments(s, {Shapes().CreateArg(t.real, kIn)});
       return s;
     }},
    {"ToReal", op::ToReal,
     [](const Types& t, ZOTIJubFunctionFactory*) { return StringRow("ToReal", t.real, t.string); }},
    {"ToDimension", op::ToDimension,
     [](const Types& t, ZOTIJubFunctionFactory* functions) {
       ZOTIJubSignature_var s = StringRow("ToDimension", t.dimension, t.string);
       AddArguments(s, {functions->CreateArgWithInfo("iMagnitude", t.string, "Magnitudes", kIn)});
       return s;
     }},
    {"DimToString", op::DimToString,
     [](const Types& t, ZOTIJubFunctionFactory* functions) {
       // No owner here, so the dimension is the first ordinary argument instead of the object the
       // method is called on.
       ZOTIJubSignature_var s = StringRow("DimToString", t.string, nullptr);
       AddArguments(s, {Shapes().CreateArg("iDimension", t.dimension, kIn),
                        functions->CreateArgWithInfo("iUnit", t.string, "Magnitudes", kIn)});
       return s;
     }},
};

// The String row named name, at its row number.
void RegisterStringMethod(Registrar& r, const Types& t, ZOTIJubFunctionFactory* functions, std::string_view name) {
  r.SetPackage("ZOTPackageMethodString");
  for (std::size_t i = 0; i < std::size(kStringMethodRows); ++i) {
    const StringMethodRow& row = kStringMethodRows[i];
    if (row.name != name) continue;
    // One-based, as for the operators: "ToReal" at index 5 becomes row 6, even when it is the
    // first String row entered.
    r.Methods()->RowOfTable(static_cast<std::uint32_t>(i + 1));
    const ZOTIJubSignature_var s = row.make(t, functions);
    SetBaseEvaluator(s, row.id);
    r.Enter(s);
  }
}

// What the blocks of rows share: the registration run, the types of the rows, the function
// factory, and the types made when the library was added.
struct BaseRows {
  // One registrar serves every block, so the package set by one block is still current when the
  // next one starts.
  Registrar r;
  Types t;
  ZOTIJubFunctionFactory_var functions;
  // Empty when the structure is built. Add fills this field and the next before it defers the
  // first block, so a block finds them set.
  ZOTIType_var message;
  ZOTJubSystemServiceTypes system;
};

// Looks up a type by its dictionary name and returns it as a ZOTIJubType. The two failures have
// their own message: found when the lookup fails, notNull when the type exists but does not answer
// that interface. Both end the process, so the caller may use the result without a test.
ZOTIJubType_var FindOrDie(const ZOTITypeDictionary_var& dico, const char* name, const char* found,
                          const char* notNull) {
  ZOTIType_var type;
  if (FAILED(dico->FindType(name, type))) ZOTFatalError(found, __FILE__, __LINE__);
  ZOTIJubType_var jub;
  jub = type;
  if (jub.IsNull()) ZOTFatalError(notNull, __FILE__, __LINE__);
  return jub;
}
}  // namespace

void ZOTJubDicoLibraryBase::Add() const {
  ZOTITypeDictionary_var dico = ZOTGlobalFunctions::GetTypeDictionary();
  ZOTITypeDictionaryInternal_var typeDicoInternal;
  // The same dictionary is also asked for its internal interface; lacking either one is fatal.
  typeDicoInternal = dico;
  if (dico.IsNull() || typeDicoInternal.IsNull())
    ZOTFatalError("dico != NULL_var && !!typeDicoInternal", __FILE__, __LINE__);

  Types t;
  t.integer = ZOTParmDictionary::IntegerType;
  t.real = ZOTParmDictionary::RealType;
  t.string = ZOTParmDictionary::StringType;
  t.boolean = ZOTParmDictionary::BooleanType;
  t.voidType = ZOTParmDictionary::VoidType;
  t.date = ZOTJubGlobalFunctions::GetParmDictionary()->GetDateType();
  t.dimension = ZOTParmDictionary::DimensionType;
  // TIME and Type have no static to read here and are looked up by name, so both must already be
  // in the dictionary when Add runs.
  t.time = FindOrDie(dico, "TIME", "SUCCEEDED(dico->FindType(\"TIME\", typeTime))", "typeTime != NULL_var");
  t.type = FindOrDie(dico, "Type", "SUCCEEDED(dico->FindType(\"Type\", typeType))", "typeType != NULL_var");
  if (t.integer.IsNull()) ZOTFatalError("typeInteger != NULL_var", __FILE__, __LINE__);
  if (t.real.IsNull()) ZOTFatalError("typeReal != NULL_var", __FILE__, __LINE__);
  if (t.string.IsNull()) ZOTFatalError("typeString != NULL_var", __FILE__, __LINE__);
  if (t.boolean.IsNull()) ZOTFatalError("typeBoolean != NULL_var", __FILE__, __LINE__);
  if (t.voidType.IsNull()) ZOTFatalError("typeVoid != NULL_var", __FILE__, __LINE__);

  ZOTJubMethodDictionary* methodDictionary = ZOTJubMethodDictionary::GetMethodDictionary();
  if (!methodDictionary) ZOTFatalError("methodDictionary", __FILE__, __LINE__);

  ZOTIJubFunctionFactory_var functions;
  functions = ZOTJubGlobalFunctions::GetFunctionFactory();
  // This return stands before the first package is declared, so a missing factory leaves no
  // half-registered library behind.
  if (functions.IsNull()) return;

  // The packages and the library's types at once, in their registration order.
  for (const char* package : Packages) dico->DeclarePackage(package, {});
  // Types are made now, not with the rows, so that they exist whichever block of rows is entered
  // first.
  ZOTJubRegisterPointerTypes();
  CreateRegexType();
  // The state lives on the heap under shared ownership because the blocks may run after Add has
  // returned and its locals are gone. The types and the factory are copied in.
  auto rows = std::make_shared<BaseRows>(BaseRows{Registrar(dico, methodDictionary), t, functions, {}, {}});
  rows->message = ZOTJubRegisterDeferredMessageType();
  ZOTJubRegisterRuleContextType();
  ZOTJubRegisterVolatileInstanceType();
  rows->system = ZOTJubRegisterSystemServiceTypes();
  // The switch is read once, here. Changing it after this call neither adds nor removes the
  // compliancy row.
  const bool compliancy = ZOTJubCompliancyRowsWanted();

  // The rows, block by block. Each block sets its package first: it gives the same rows whatever
  // was entered before it.
  namespace names = ZOTJubDicoNames;
  // Taking a function pointer keeps the blocks below free of captures: whatever they need must
  // reach them through BaseRows, not through a local of Add.
  const auto defer = [&](std::span<const std::string_view> entered, void (*enter)(BaseRows&)) {
    // The lambda holds its own copy of the shared pointer, so the state lives as long as a block
    // still holds it. Capturing by reference would leave a dangling pointer once Add returns.
    methodDictionary->DeferRows(entered, [rows, enter] { enter(*rows); });
  };
  // A table entered name by name, each name's rows at their places in the table: "1+1" needs
  // the rows of "+" alone, a first "ToString" its String row alone.
  const auto deferByName = [&](std::span<const std::string_view> entered, void (*enter)(BaseRows&, std::string_view)) {
    // Makes a block for each name. The list operators, for example, give one block for "+" and a
    // second for "-", both calling the same function with a different name.
    for (std::size_t i = 0; i < entered.size(); ++i) {
      // A one-element view into the constant name array. That array has static storage, so the
      // view stays valid inside a block that runs later.
      const std::span<const std::string_view> name = entered.subspan(i, 1);
      auto block = [rows, name, enter] { enter(*rows, name[0]); };
      // The first name opens the table and the following ones are tied to it, so the dictionary
      // can tell that these blocks belong to one table.
      if (i == 0) methodDictionary->DeferRows(name, block);
      else methodDictionary->DeferRowsOfSameTable(name, block);
    }
  };
  deferByName(names::kOperators, [](BaseRows& b, std::string_view name) { RegisterOperators(b.r, b.t, name); });
  // "Search" is also entered by the text block and "Extract" by the list block, so a look-up of
  // either name concerns more than this table.
  deferByName(names::kStringMethods,
              [](BaseRows& b, std::string_view name) { RegisterStringMethod(b.r, b.t, b.functions.get(), name); });
  // AddTextRows is a private static member; the lambda may call it because it is written inside a
  // member function.
  defer(names::kTexts, [](BaseRows& b) { AddTextRows(b.r); });
  // 7. the attribute rows of the first group of object rows; 8. the attribute functions of
  // parameters.
  defer(names::kObjectAttributes, [](BaseRows& b) { ZOTJubRegisterObjectAttributeRows(b.r); });
  defer(names::kParameterAttributes, [](BaseRows& b) { ZOTJubRegisterParameterAttributeRows(b.r); });
  // 9. the list rows (each part after the List type check).
  deferByName(names::kListOperators, [](BaseRows& b, std::string_view name) { ZOTJubRegisterListOperators(b.r, name); });
  defer(names::kLists, [](BaseRows& b) { ZOTJubRegisterListRows(b.r); });
  // 10. the query rows, then the pointer rows; 11. the second group of object rows.
  defer(names::kFinds, [](BaseRows& b) { ZOTJubRegisterFindRows(b.r); });
  defer(names::kPointers, [](BaseRows& b) { ZOTJubRegisterPointerRows(b.r); });
  defer(names::kObjectCreations, [](BaseRows& b) { ZOTJubRegisterObjectCreationRows(b.r); });
  // 12. BuildDeferredMessageNLS; 13. GetPLMOwner after the type VolatileInstance.
  defer(names::kDeferredMessages, [](BaseRows& b) {
    // Set here because the registrar is shared and still holds the package of whichever block ran
    // before.
    b.r.SetPackage("ZOTPackageMethodString");
    ZOTJubRegisterDeferredMessageRows(b.r, b.message);
  });
  // VolatileInstance was made during Add, so it is there whenever this block runs.
  defer(names::kOwners, [](BaseRows& b) { ZOTJubRegisterOwnerRow(b.r); });
  // 14 and 15. the system services, 16. the hidden list rows in no package, 17. the clock.
  defer(names::kSystemServices, [](BaseRows& b) { ZOTJubRegisterSystemServiceRows(b.r, b.system); });
  defer(names::kHiddenLists, [](BaseRows& b) { ZOTJubRegisterHiddenListRows(b.r); });
  defer(names::kClocks, [](BaseRows& b) { ZOTJubRegisterClockRows(b.r); });
  // 18. last, the compliancy row when its switch is defined.
  if (compliancy) defer(names::kCompliancy, [](BaseRows& b) { ZOTJubRegisterCompliancyRows(b.r); });
}
