// The registration rows of the list built-ins: the package "ZOTPackageMethodList" from "+" to
// Group in order, Init, and the rows in no package; each with its arguments (names, types, modes,
// completion texts), notation, flags, information bits and term check; and the type
// VolatileInstance.
#include "LibraryTestSupport.h"

#include "ZOTIJubArgWithInfo.h"
#include "ZOTJubContext.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubSignature.h"
#include "ZOTJubType.h"
#include "ZOTJubUsrFactory.h"
#include "ZOTListQueries.h"
#include "ZOTWibSubExpressions.h"

using namespace zotlib;

namespace {

// One expected argument. Only the name and type are required; an empty info or values means the
// registered argument must carry no such text, and the mode is In unless the row says otherwise.
struct Arg {
  const char* name;
  const char* type;
  const char* info = "";
  const char* values = "";
  ZOTIJubArg::Mode mode = ZOTIJubArg::In;
};

// One expected registration, filled by position in the tables, so the field order is part of every
// row. For example "2, 8, false, false, 0, kSub, CheckTermApply" reads as notation 2, quality 8,
// not hidden, not variable, optional 0, information kSub, then the term check. A new field belongs
// at the end with a default, or the rows shift.
struct Row {
  const char* name;
  const char* result;
  std::vector<Arg> arguments;
  int notation;
  // With 0, ExpectRow leaves the quality of its reference signature untouched instead of setting
  // it to zero.
  std::uint16_t quality = 0;   // 0: the default
  bool hidden = false, variable = false;
  // Compared with RankOfOptionalArguments(); 0 is the expected answer for rows that give no rank.
  int optional = 0;
  std::uint32_t information = ZOTJubSigInfoInternal;
  // Null is an expectation too: such a row must have no sub-expression parse function registered.
  BuiltinTermCheck check = nullptr;
};

// Used by the rows that name a term check: in these tables the sub-expression bit and a non-null
// check go together.
constexpr std::uint32_t kSub = ZOTJubSigInfoInternal | ZOTJubSigInfoSubExpr;
constexpr std::uint32_t kExternal = ZOTJubSigInfoExternal;

const std::vector<Row>& PackageRows() {
  // Built once on the first call and then shared by reference. The order matters, because the
  // package test compares row i with the i-th listed signature: a built-in added to the package
  // needs its row at the same position, not just anywhere in the table.
  static const std::vector<Row> rows = {
      {"+", "List", {{"List1", "List"}, {"List2", "List"}}, 3},
      {"-", "List", {{"List1", "List"}, {"List2", "List"}}, 3},
      {"Size", "Integer", {{"List", "List"}}, 2},
      {"AddItem", "Void", {{"List", "List"}, {"Object", "ObjectType"}, {"Index", "Integer"}}, 2, 8},
      {"InsertItem", "Void", {{"List", "List"}, {"Object", "ObjectType"}, {"Index", "Integer"}}, 2, 8},
      {"Append", "Void", {{"List", "List"}, {"Object", "ObjectType"}}, 2, 8},
      {"SetItem", "Void", {{"List", "List"}, {"Object", "ObjectType"}, {"Index", "Integer"}}, 2, 8},
      {"RemoveItem", "Void", {{"List", "List"}, {"Index", "Integer"}}, 2, 8},
      {"RemoveAll", "Void", {{"List", "List"}}, 2, 8},
      {"RemoveDuplicates", "Void", {{"List", "List"}}, 2, 8},
      {"GetItem", "UndefinedType", {{"List", "List"}, {"Index", "Integer"}}, 2},
      {"ReorderItem", "UndefinedType", {{"List", "List"}, {"Current", "Integer"}, {"Target", "Integer"}}, 2, 8},
      {"SwapItems", "UndefinedType", {{"List", "List"}, {"indexi", "Integer"}, {"indexj", "Integer"}}, 2, 0, true},
      {"Copy", "List", {{"List", "List"}}, 1, 2},
      {"List", "List", {{"Next", "ObjectType"}}, 1, 2, false, true},
      {"Sum", "Real", {{"List", "List"}}, 2, 0, true},
      {"IndexOf", "Integer", {{"List", "List"}, {"Element", "ObjectType"}, {"StartIndex", "Integer"}}, 2},
      {"Compute",
       "Void",
       {{"List", "List"},
        {"Operation", "String", "CustomList", "+,min,max"},
        {"Type", "String", "AllTypes"},
        {"Expression", "String", "Condition", "Formula,1,3"},
        {"Result", "UndefinedType", "", "", ZOTIJubArg::Out}},
       2, 8, false, false, 0, kSub, CheckTermCompute},
      {"Apply", "Void",
       {{"List", "List"}, {"Type", "String", "AllTypes"}, {"Expression", "String", "Condition", "Program"}}, 2, 8,
       false, false, 0, kSub, CheckTermApply},
      {"Filter", "List", {{"List", "List"}, {"Type", "String", "AllTypes"}, {"Condition", "String", "Condition"}}, 2, 8,
       false, false, 0, kSub, CheckTermFilter},
      {"Extract", "List",
       {{"List", "List"},
        {"Type", "String", "AllTypes"},
        {"TypeOutput", "String", "AllTypes"},
        {"Condition", "String", "Condition", "Program,2"}},
       2, 8, false, false, 0, kSub, CheckTermExtract},
      {"Sort", "List",
       {{"List", "List"},
        {"Operator", "String", "CustomList", "<,>"},
        {"Type", "String", "AllTypes"},
        {"TypeOutput", "String", "AllTypes"},
        {"Expression", "String", "Condition", "Program,2,3"}},
       2, 8, false, false, 0, kSub, CheckTermSort},
      {"Subtract", "List",
       {{"List1", "List"},
        {"List2", "List"},
        {"Type", "String", "AllTypes"},
        {"Expression", "String", "Condition", "Formula,1,3"}},
       2, 8, false, false, 3, kSub, CheckTermSubtract},
      {"Intersect", "List",
       {{"List1", "List"},
        {"List2", "List"},
        {"Type", "String", "AllTypes"},
        {"Expression", "String", "Condition", "Formula,1,3"}},
       2, 8, false, false, 3, kSub, CheckTermIntersect},
      {"Junction", "List",
       {{"List1", "List"},
        {"List2", "List"},
        {"TypeList1", "String", "AllTypes"},
        {"TypeList2", "String", "AllTypes"},
        {"Expression", "String", "Condition", "Formula,2,3"}},
       2, 8, false, false, 0, kSub, CheckTermJunction},
      {"Split", "List",
       {{"List1", "List"},
        {"Type", "String", "AllTypes"},
        {"ReturnType", "String", "AllType"},
        {"Expression", "String", "Condition", "Program,2"}},
       2, 8, false, false, 0, kSub, CheckTermSplit},
      {"AdvancedSort", "List",
       {{"List1", "List"},
        {"Type", "String", "AllTypes"},
        {"OperatorList", "List"},
        {"FormatList", "List"},
        {"ExpressionList", "List"}},
       2, 8, false, false, 0, kSub, CheckTermAdvancedSort},
      {"NumbersBetween", "List",
       {{"iLowerBound", "Real"}, {"iUpperBound", "Real"}, {"iNumber", "Integer"}, {"iIncludeBoundaries", "Boolean"}}, 1,
       0, false, false, 3, kExternal},
      {"NumbersBetweenByStep", "List",
       {{"iLowerBound", "Real"}, {"iUpperBound", "Real"}, {"iStep", "Real"}, {"iIncludeBoundaries", "Boolean"}}, 1, 0,
       false, false, 3, kExternal},
      {"Group", "List", {{"lst", "List"}, {"nb", "Integer"}, {"adjacent", "Boolean"}, {"loop", "Boolean"}}, 2, 0, true,
       false, 0, kExternal},
      {"Init", "Void", {{"List", "List"}, {"nbValues", "Integer"}, {"value", "ObjectType"}}, 2, 8},
  };
  return rows;
}

const std::vector<Row>& UnlistedRows() {
  // These rows are looked up by name, so their order has no effect. All three are hidden from the
  // user, and the two Quick functions also take a variable number of arguments.
  static const std::vector<Row> rows = {
      {"QuickSetItem", "Void", {{"list", "List"}, {"value", "ObjectType"}, {"index", "Integer"}}, 2, 0, true, true},
      {"QuickGetItem", "UndefinedType", {{"list", "List"}, {"index", "Integer"}}, 2, 0, true, true},
      {"OptimizeComputationPerformances", "Void", {}, 1, 0, true},
  };
  return rows;
}

// Checks one signature against its row. The ASSERT macros return from this function only, so a
// broken row ends its own check while the calling loop goes on to the next row; callers must
// therefore still guard against a null signature themselves.
void ExpectRow(const ZOTIJubSignature_var& s, const Row& row) {
  // Puts the row name in each failure message below, which would otherwise not tell which of the
  // many rows failed.
  SCOPED_TRACE(row.name);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Name(), row.name);
  EXPECT_EQ(s->ReturnedArg()->Type()->Name(), row.result);
  // Fatal because the loop below indexes the prototype by the row's arguments; with fewer
  // registered arguments it would read past the end.
  ASSERT_EQ(s->PrototypeSize(), static_cast<int>(row.arguments.size()));
  for (std::size_t i = 0; i < row.arguments.size(); ++i) {
    const Arg& expected = row.arguments[i];
    // The prototype counts from 1 and the row from 0, so the first argument, i = 0, is item 1.
    const ZOTIJubArg_var arg((*s->Prototype())[static_cast<int>(i) + 1]);
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(arg->Name(), expected.name);
    EXPECT_EQ(arg->Type()->Name(), expected.type);
    EXPECT_EQ(arg->GetMode(), expected.mode);
    // The handle is empty when the argument does not offer the extra-information interface. That
    // counts as empty info and no values, so plain arguments and described ones go through the
    // same comparison.
    const ZOTIJubArgWithInfo_var info(arg);
    EXPECT_EQ(info ? info->GetAdditionalInfo().ConvertToUTF8() : std::string(), expected.info);
    // Joins the completion texts with commas to match the one string of the row: "+", "min" and
    // "max" become "+,min,max". The order of the texts is checked along with their content.
    std::string values;
    if (info)
      for (const ZOTUnicodeString& v : info->GetIntellisenseArgs()) values += (values.empty() ? "" : ",") + v.ConvertToUTF8();
    EXPECT_EQ(values, expected.values);
  }
  EXPECT_EQ(s->Notation(), row.notation);
  // The row says hidden where the signature says visible, hence the comparison with False.
  EXPECT_EQ(s->IsUserVisible() == ZOTJub::False, row.hidden);
  EXPECT_EQ(s->HasVariableArgNb() != ZOTJub::False, row.variable);
  EXPECT_EQ(s->RankOfOptionalArguments(), row.optional);
  EXPECT_EQ(s->GetInformation(), row.information);
  // The parse function is read from the implementation class, not from the interface, so the cast
  // must succeed before the next check dereferences it.
  auto* impl = dynamic_cast<ZOTJubSignature*>(s->GetImpl(1));
  ASSERT_NE(impl, nullptr);
  EXPECT_EQ(impl->GetSubExprParseFunction(), row.check);
  // The expected edition context is not written in the rows but computed: a second signature of
  // the same name gets the row's quality and its Out arguments, and both must answer alike. In
  // arguments are left out, and each Out argument is stood for by a real named "r". Compute, with
  // its Result, is the one row that has such an argument.
  ZOTVar<ZOTJubSignature> reference = ZOTMakeNew<ZOTJubSignature>(ZOTIJubType_var(ZOTJubContext::FunctionType), s->Name());
  // The registration adds the arguments first, then sets the quality.
  for (const Arg& a : row.arguments)
    if (a.mode == ZOTIJubArg::Out)
      reference->AddArgument(ZOTParmDictionary::CreateArg("r", ZOTParmDictionary::RealType, ZOTIJubArg::Out));
  if (row.quality) reference->SetFunctionQuality(row.quality);
  EXPECT_EQ(s->GetAllowedEditionContext(), reference->GetAllowedEditionContext());
}

class ListTable : public ::testing::Test {
protected:
  // Runs once before the first test of the suite. The type libraries are registered before the
  // method dictionary is asked for its methods, whose list is not used here; the tests then only
  // read these shared dictionaries.
  static void SetUpTestSuite() {
    ZOTJubRegisterTypeLibraries();
    ZOTJubMethodDictionary::GetMethodDictionary()->Methods();
  }
};

TEST_F(ListTable, ThePackageHoldsTheRowsFromPlusToGroupThenInit) {
  const std::vector<ZOTIJubSignature_var> listed = Signatures("ZOTPackageMethodList");
  // Fatal so that the loop stays within both lists; a missing or surplus registration shows up
  // here rather than as a run of shifted rows.
  ASSERT_EQ(listed.size(), PackageRows().size());
  for (std::size_t i = 0; i < listed.size(); ++i) ExpectRow(listed[i], PackageRows()[i]);
}

TEST_F(ListTable, QuickSetItemQuickGetItemAndOptimizeAreFoundByNameInNoPackage) {
  for (const Row& row : UnlistedRows()) {
    const ZOTIJubSignature_var s = ZOTJubMethodDictionary::GetMethodDictionary()->FindMethodByName(row.name);
    ExpectRow(s, row);
    // ExpectRow has already reported a null signature but could not stop this loop, and the search
    // below dereferences it.
    if (!s) continue;
    // Walks the signatures of every package and compares implementation pointers rather than
    // names, so a different function that happens to share the name would not fail the test.
    for (const ZOTUnicodeString& package : ZOTGlobalFunctions::GetTypeDictionary()->ListPackages())
      for (const ZOTBaseUnknown_var& listed : ZOTGlobalFunctions::GetTypeDictionary()->ListSignaturesOfPackage(package))
        EXPECT_NE(listed->GetImpl(1), s->GetImpl(1)) << row.name << " in " << package.ConvertToUTF8();
  }
}

TEST_F(ListTable, VolatileInstanceIsATypeOfStandardWithItsInstantiation) {
  ZOTIType_var volatileType;
  ASSERT_EQ(ZOTGlobalFunctions::GetTypeDictionary()->FindType("VolatileInstance", volatileType), S_OK);
  EXPECT_EQ(volatileType->DisplayName(), "Volatile instance");
  // Membership is decided by object identity: the package must list the very type that FindType
  // returned, not another one of the same name.
  bool standard = false;
  for (const ZOTIType_var& t : ZOTGlobalFunctions::GetTypeDictionary()->ListTypesOfPackage("Standard"))
    standard = standard || t.get() == volatileType.get();
  EXPECT_TRUE(standard);
  ZOTIJubObject_var made;
  ASSERT_EQ(ZOTJubInstantiate(volatileType, nullptr, "V", made), S_OK);
  // The new object must point back to that same type object.
  EXPECT_EQ(ZOTIInstance_var(made)->Type().get(), volatileType.get());
}

}  // namespace
