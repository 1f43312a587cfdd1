// The registration rows of the list operators, queries, computations, sorts and generators.
#include "ZOTListQueries.h"

#include "ZOTJubContext.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibSubExpressions.h"

namespace {
using namespace ZOTJubDicoRows;

// ORs the two flags, so a row that Enter completes with this value still counts as internal
// although Enter does not ask for that at registration.
constexpr std::uint32_t kSubExpressions = ZOTJubSigInfoInternal | ZOTJubSigInfoSubExpr;

// One row: its flags, and the term check of a row whose arguments are sub-expression texts.
struct Row {
  const char* name;
  ZOTIJubType_var result;
  BuiltinEvaluationFunction evaluate;
  int notation;
  std::vector<ArgumentSpec> arguments;
  Flags flags;
  // A row with a check is treated as a sub-expression row: Enter then takes its information from
  // kSubExpressions and no longer reads internal.
  BuiltinTermCheck check = nullptr;
  bool internal = true;
  bool inPackage = true;
};

// Registers one row in two steps. EnterFunctionRow gets the internal mark only when the row has no
// check; a checked row gets its information and its check together through SetInformation. Init,
// with no check and internal left true, is thus marked at once, Compute is marked in the second
// step, and Group, with no check and internal false, is not marked by this function.
void Enter(Registrar& r, const Row& row) {
  const ZOTIJubSignature_var s = EnterFunctionRow(r, row.name, row.result, row.evaluate, nullptr, row.notation,
                                                  row.arguments, row.flags, row.internal && !row.check, row.inPackage);
  // The signature can be null, and then there is nothing to attach the check to.
  if (s && row.check) SetInformation(s, kSubExpressions, row.check);
}

// The rank is written even when the caller gives none, so -1 replaces whatever Flags starts with.
// Subtract and Intersect pass 3; the other rows built here keep -1.
Flags Quality8(int optionalRank = -1) {
  Flags flags;
  flags.quality = 8;
  flags.optionalRank = optionalRank;
  return flags;
}

// Quality and optional rank keep the defaults of Flags. Only the two Quick rows ask for variable
// arguments; Group is hidden without them.
Flags Hidden(bool variableArguments = false) {
  Flags flags;
  flags.hidden = true;
  flags.variableArguments = variableArguments;
  return flags;
}

// Sets the rank alone, for rows that leave the quality at its default, unlike Quality8(3), which
// sets both.
Flags OptionalFrom(int rank) {
  Flags flags;
  flags.optionalRank = rank;
  return flags;
}

// The type-name argument offered with the names of every type.
ArgumentSpec TypeName(const char* name, const char* info = "AllTypes") {
  return {name, ZOTParmDictionary::StringType, info, ""};
}
// A sub-expression text, of the kind values says.
ArgumentSpec Text(const char* name, const char* values) {
  // The third field is "Condition" for programs and formulas as well; it is values that tells them
  // apart, as "Program,2" for Extract, "Formula,1,3" for Subtract and an empty text for Filter.
  return {name, ZOTParmDictionary::StringType, "Condition", values};
}
ArgumentSpec Plain(const char* name, const ZOTIJubType_var& type) { return {name, type, "", ""}; }

}  // namespace

// Enters only the operator called name, so each call registers at most one of the two rows; a name
// that is not in the table registers nothing.
void ZOTJubRegisterListOperatorRows(Registrar& r, const ZOTIJubType_var& list, std::string_view name) {
  const Row rows[] = {
      {"+", list, _addition_list_, 3, {Plain("List1", list), Plain("List2", list)}, {}},
      {"-", list, SubtractListMethod, 3, {Plain("List1", list), Plain("List2", list)}, {}},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    if (rows[i].name != name) continue;
    // The row's number has to be given before the row is entered. It is the place in this table
    // counted from 1, whichever rows are registered: "-" is at index 1 and gives 2 even if "+" was
    // never entered.
    r.Methods()->RowOfTable(static_cast<std::uint32_t>(i + 1));
    Enter(r, rows[i]);
  }
}

// Registers the named list functions. The "-" operator and Subtract share SubtractListMethod, but
// only Subtract has a type and a formula, and so a term check.
void ZOTJubRegisterListQueryRows(Registrar& r, const ZOTIJubType_var& list) {
  const ZOTIJubType_var string = ZOTParmDictionary::StringType, real = ZOTParmDictionary::RealType,
                        integer = ZOTParmDictionary::IntegerType, boolean = ZOTParmDictionary::BooleanType;
  // The order of the arguments is a contract with the term checks, which read them by position
  // from 1: CheckTermCompute takes the operation at 2, the type at 3, the formula at 4 and the
  // type of Result at 5, and CheckTermSort takes its operator at 2. Moving an argument here means
  // changing its check too. Compute returns nothing and hands its value back through the Out
  // argument Result, whose type is left undefined in the row.
  const std::vector<Row> rows = {
      {"Compute", ZOTParmDictionary::VoidType, _compute_, 2,
       {Plain("List", list), {"Operation", string, "CustomList", "+,min,max"}, TypeName("Type"),
        Text("Expression", "Formula,1,3"), {"Result", ZOTJubContext::UndefinedType, "", "", ZOTIJubArg::Out}},
       Quality8(), CheckTermCompute},
      {"Apply", ZOTParmDictionary::VoidType, _computeApply_, 2,
       {Plain("List", list), TypeName("Type"), Text("Expression", "Program")}, Quality8(), CheckTermApply},
      {"Filter", list, FilterListMethod, 2, {Plain("List", list), TypeName("Type"), Text("Condition", "")}, Quality8(),
       CheckTermFilter},
      {"Extract", list, _extractquery_, 2,
       {Plain("List", list), TypeName("Type"), TypeName("TypeOutput"), Text("Condition", "Program,2")}, Quality8(),
       CheckTermExtract},
      {"Sort", list, _sortquery_, 2,
       {Plain("List", list), {"Operator", string, "CustomList", "<,>"}, TypeName("Type"), TypeName("TypeOutput"),
        Text("Expression", "Program,2,3")},
       Quality8(), CheckTermSort},
      {"Subtract", list, SubtractListMethod, 2,
       {Plain("List1", list), Plain("List2", list), TypeName("Type"), Text("Expression", "Formula,1,3")}, Quality8(3),
       CheckTermSubtract},
      {"Intersect", list, IntersectListMethod, 2,
       {Plain("List1", list), Plain("List2", list), TypeName("Type"), Text("Expression", "Formula,1,3")}, Quality8(3),
       CheckTermIntersect},
      {"Junction", list, JunctionListMethod, 2,
       {Plain("List1", list), Plain("List2", list), TypeName("TypeList1"), TypeName("TypeList2"),
        Text("Expression", "Formula,2,3")},
       Quality8(), CheckTermJunction},
      {"Split", list, SplitListMethod, 2,
       {Plain("List1", list), TypeName("Type"), TypeName("ReturnType", "AllType"), Text("Expression", "Program,2")},
       Quality8(), CheckTermSplit},
      {"AdvancedSort", list, AdvancedSortListMethod, 2,
       {Plain("List1", list), TypeName("Type"), Plain("OperatorList", list), Plain("FormatList", list),
        Plain("ExpressionList", list)},
       Quality8(), CheckTermAdvancedSort},
      {"NumbersBetween", list, NumbersBetweenListMethod, 1,
       {Plain("iLowerBound", real), Plain("iUpperBound", real), Plain("iNumber", integer),
        Plain("iIncludeBoundaries", boolean)},
       OptionalFrom(3), nullptr, false},
      {"NumbersBetweenByStep", list, NumbersBetweenByStepListMethod, 1,
       {Plain("iLowerBound", real), Plain("iUpperBound", real), Plain("iStep", real),
        Plain("iIncludeBoundaries", boolean)},
       OptionalFrom(3), nullptr, false},
      {"Group", list, GroupListMethod, 2,
       {Plain("lst", list), Plain("nb", integer), Plain("adjacent", boolean), Plain("loop", boolean)}, Hidden(),
       nullptr, false},
  };
  for (const Row& row : rows) Enter(r, row);
}

// Registers the functions that work on single items. None of them has a term check, so all three
// are marked internal directly by Enter.
void ZOTJubRegisterListItemRows(Registrar& r, const ZOTIJubType_var& list) {
  const ZOTIJubType_var integer = ZOTParmDictionary::IntegerType, object = ZOTJubContext::ObjectType;
  // Set before the rows are entered, since Init is registered as part of a package; the two Quick
  // rows pass false for inPackage.
  r.SetPackage("ZOTPackageMethodList");
  Enter(r, {"Init", ZOTParmDictionary::VoidType, InitListMethod, 2,
            {Plain("List", list), Plain("nbValues", integer), Plain("value", object)}, Quality8()});
  Enter(r, {"QuickSetItem", ZOTParmDictionary::VoidType, QuickSetItemMethod, 2,
            {Plain("list", list), Plain("value", object), Plain("index", integer)}, Hidden(true), nullptr, true,
            false});
  // The result type is undefined because the row cannot know what kind of item the list holds.
  Enter(r, {"QuickGetItem", ZOTJubContext::UndefinedType, QuickGetItemMethod, 2,
            {Plain("list", list), Plain("index", integer)}, Hidden(true), nullptr, true, false});
}
