// The registration of the built-ins: packages, the operator table, the String and mathematical
// rows, the constants, and calls evaluated through the registered signatures.
#include "LibraryTestSupport.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubDicoLibraryBase.h"
#include "ZOTJubDictionary.h"
#include "ZOTFillDictionary.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubEvaluatorBase.h"
#include "ZOTJubEvaluatorMath.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTIAttributesDescription.h"
#include "ZOTIJubArgWithInfo.h"
#include "ZOTJubMethodFactory.h"
#include "ZOTJubTypeDictionary.h"
#include "ZOTMsgCatalog.h"

#include <algorithm>
#include <cstdlib>
#include <numbers>
#include <string>

using namespace zotlib;
namespace op = ZOTJubOperator;

namespace {
// Checks the built-in signatures in the shared dictionaries, first as registered rows (order,
// evaluator ids, notation, arguments, flags) and then by evaluating many of them with real
// parameters. SetUpTestSuite fills the method dictionary once; after that a test picks a row by
// its position in a package, or by name with Find, and Run evaluates it through its own signature.
// Positions carry meaning, so a row entered in the middle of a package moves the expectations of
// several tests. The TypeLibraries tests use no fixture, register the libraries themselves, and
// clear the delegate set on the type dictionary.
class Registration : public ::testing::Test {
protected:
  // GoogleTest runs this once before the first test of the suite, not before each one. The
  // libraries are registered first because the next call loads one of them.
  static void SetUpTestSuite() {
    ZOTJubRegisterTypeLibraries();
    ZOTJubMethodDictionary::GetMethodDictionary()->Methods();   // fills the dictionary, loading the library
  }
  static ZOTJubMethodDictionary* Methods() { return ZOTJubMethodDictionary::GetMethodDictionary(); }
  static std::vector<ZOTIJubSignature_var> Package(const char* name) { return Signatures(name); }
  static int OperationOf(const ZOTIJubSignature_var& s) { return EvaluatorId(s); }
  // Several rows may share a name, and nth counts them from 0. So Find("ZOTPackageMethodMath",
  // "round", 1) gives the second of the two round rows.
  static ZOTIJubSignature_var Find(const char* package, const char* name, int nth = 0) {
    return FindSignature(package, name, nth);
  }
  // The caller gives the result type, with Real as the default. A row that yields text, an integer
  // or a boolean therefore needs its type passed, as the concatenation of "a" and 1.5 does with
  // StringType.
  static ZOTIJubParm_var Run(const ZOTIJubSignature_var& s, std::initializer_list<ZOTIJubParm_var> parms,
                             const ZOTJubTypeConstant& resultType = ZOTParmDictionary::RealType) {
    return RunSignature(s, parms, resultType);
  }
};

TEST_F(Registration, PackagesInOrder) {
  std::vector<ZOTUnicodeString> packages = ZOTGlobalFunctions::GetTypeDictionary()->ListPackages();
  // A missing name gives packages.size(), since std::find then returns end(). The ASSERT_LT in the
  // loop catches that value before it can pass as a large position.
  auto position = [&](const char* name) {
    return std::find(packages.begin(), packages.end(), ZOTUnicodeString(name)) - packages.begin();
  };
  // Below the smallest index, so that a first package at position 0 still satisfies the strict
  // comparison.
  long previous = -1;
  for (const char* name : ZOTJubDicoLibraryBase::Packages) {
    long p = position(name);
    ASSERT_LT(p, static_cast<long>(packages.size())) << name;
    EXPECT_GT(p, previous) << name;
    previous = p;
  }
  EXPECT_GT(position("ZOTPackageMethodConstants"), position("ZOTPackageMethodMath"));
  // The compliancy package holds its one row only when the process has the switch.
  EXPECT_EQ(Package("ZOTPackageMethodCompliancy").size(), std::getenv("WIB_COMPLIANCY") ? 1u : 0u);
}

TEST_F(Registration, OperatorTable) {
  // One evaluator id per row: expected[8] = 5 belongs to row 9, the addition used in later tests.
  // Ids such as 21 and 22 come back several times, so the position identifies a row, not its id.
  // The six zeros are the assignment rows.
  const int expected[] = {6,  7,  8,  12, 11, 10, 9,  15, 5,  44, 45, 46, 14, 17, 19, 3,  20, 4,  13, 16, 18,
                          30, 24, 33, 27, 29, 23, 32, 26, 21, 22, 29, 23, 32, 26, 21, 22, 21, 22, 25, 28, 31,
                          34, 21, 22, 21, 22, 0,  0,  0,  0,  21, 22, 0,  0,  50, 48, 51, 49, 21, 22};
  std::vector<ZOTIJubSignature_var> rows = Package("ZOTPackageMethodOperators");
  // The loop below reads expected at each index of rows, so a package with more than 61 rows must
  // stop here.
  ASSERT_EQ(rows.size(), 61u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(OperationOf(rows[i]), expected[i]) << "row " << i + 1 << " " << rows[i]->Name().c_str();
    EXPECT_EQ(rows[i]->Notation(), ZOTIJubSignature::OperatorMode);
  }
  // The unary minus rows have "a2" alone; the assignments' target is out.
  for (std::size_t i : {13u, 19u}) {
    // Prototypes number their arguments from 1 whereas rows counts from 0. Indices 13 and 19 are
    // thus rows 14 and 20, and element 1 is their sole argument.
    ASSERT_EQ(rows[i]->PrototypeSize(), 1);
    ZOTIJubArg_var a;
    a = (*rows[i]->Prototype())[1];
    EXPECT_EQ(a->Name(), ZOTUnicodeString("a2"));
  }
  for (std::size_t i : {47u, 48u, 49u, 50u, 53u, 54u}) {
    ASSERT_EQ(rows[i]->Name(), ZOTUnicodeString("="));
    ZOTIJubArg_var target;
    target = (*rows[i]->Prototype())[1];
    EXPECT_EQ(target->GetMode(), ZOTIJubArg::Out);
  }
}

TEST_F(Registration, OperatorsEvaluateThroughTheirSignatures) {
  std::vector<ZOTIJubSignature_var> rows = Package("ZOTPackageMethodOperators");
  // Takes row numbers from 1, like the messages of OperatorTable, so row(9) is rows[8]. The two
  // tests must agree, because these numbers are what chooses the operation.
  auto row = [&](int n) { return rows[static_cast<std::size_t>(n - 1)]; };
  // In doubles 0.1 + 0.2 is 0.30000000000000004, and taking 0.3 away leaves about 5.6e-17.
  // Expecting exactly 0.0 pins that these rows do not let such a rounding rest through.
  EXPECT_EQ(Run(row(13), {Run(row(9), {Real(0.1), Real(0.2)}), Real(0.3)})->Value()->AsReal(), 0.0);
  EXPECT_EQ(Run(row(18), {Int(2), Run(row(21), {Int(3), Int(4)}, ZOTParmDictionary::IntegerType)},
                ZOTParmDictionary::IntegerType)->Value()->AsInteger(),
            14);   // 2 + 3 * 4
  EXPECT_EQ(Run(row(2), {Text("a"), Real(1.5)}, ZOTParmDictionary::StringType)->Value()->AsString(),
            ZOTUnicodeString("a1.5"));
  EXPECT_EQ(Run(row(5), {Int(3), Text("ab")}, ZOTParmDictionary::StringType)->Value()->AsString(),
            ZOTUnicodeString("ababab"));
  ZOTIJubParm_var sum = Run(row(9), {Dim(ZOTParmDictionary::LengthType, 0.002), Dim(ZOTParmDictionary::LengthType, 0.003)});
  EXPECT_DOUBLE_EQ(sum->Value()->AsReal(), 0.005);
  EXPECT_EQ(Run(row(25), {Real(1.0), Real(1.000000001)}, ZOTParmDictionary::BooleanType)->Value()->AsBoolean(),
            ZOTJub::True);
  EXPECT_EQ(Run(row(23), {Real(1.0), Real(1.000000001)}, ZOTParmDictionary::BooleanType)->Value()->AsBoolean(),
            ZOTJub::False);
  EXPECT_EQ(RaisedKey([&] { Run(row(17), {Real(1), Real(0)}); }), "DividedBy0");
}

// A formula L + T over a Length and a Time: the unit check of its call answers false.
TEST_F(Registration, UnitMismatchOfAFormula) {
  // The error manager is one instance for the process. Errors left by an earlier test would break
  // the count of exactly one below.
  ZOTGoxErrorManager::Instance()->ClearLastErrors();
  ZOTIJubSignature_var plus = Package("ZOTPackageMethodOperators")[8];
  ZOTListValZOTBaseUnknown_var args = Args({Dim(ZOTParmDictionary::LengthType, 1), Dim(ZOTParmDictionary::TimeType, 1)});
  ZOTIJubParm_var out = Unset(ZOTParmDictionary::RealType);
  ZOTJubEvalContextSimple context;
  // The evaluator class is compared by name before the cast, because dynamic_cast gives null for
  // another class and its result is used at once.
  ZOTBaseUnknown* impl = plus->EvalFunction()->GetImpl();
  ASSERT_STREQ(impl->IsA(), "ZOTJubEvaluatorBase");
  EXPECT_EQ(dynamic_cast<ZOTJubEvaluatorBase*>(impl)->DoCheckMagnitude(&args, out, &context), ZOTJub::False);
  const auto& reported = ZOTGoxErrorManager::Instance()->LastErrors();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_STREQ(reported[0]->IsA(), "ZOTJubCompareMKS");
  // The unit of the second operand comes first: Length + Time has the units m and s and is
  // reported as "s", "+", "m".
  EXPECT_EQ(reported[0]->GetParameters(), (std::vector<ZOTUnicodeString>{"s", "+", "m"}));
}

TEST_F(Registration, StringRows) {
  // size counts the object that a method is called on. Length has size 1, and Run below gets the
  // text itself as that parameter.
  struct Row {
    const char* name;
    int id;
    ZOTIJubSignature::Mode notation;
    int size;
  };
  const Row rows[] = {{"Search", 35, ZOTIJubSignature::MethodMode, 4},
                      {"Extract", 36, ZOTIJubSignature::MethodMode, 3},
                      {"Length", 37, ZOTIJubSignature::MethodMode, 1},
                      {"NormalizedLength", 38, ZOTIJubSignature::MethodMode, 1},
                      {"ToString", 39, ZOTIJubSignature::FunctionMode, 1},
                      {"ToReal", 41, ZOTIJubSignature::MethodMode, 1},
                      {"ToDimension", 42, ZOTIJubSignature::MethodMode, 2},
                      {"DimToString", 43, ZOTIJubSignature::FunctionMode, 2}};
  for (const Row& r : rows) {
    ZOTIJubSignature_var s = Find("ZOTPackageMethodString", r.name);
    ASSERT_FALSE(s.IsNull()) << r.name;
    EXPECT_EQ(OperationOf(s), r.id) << r.name;
    EXPECT_EQ(s->Notation(), r.notation) << r.name;
    EXPECT_EQ(s->PrototypeSize(), r.size) << r.name;
  }
  EXPECT_EQ(Find("ZOTPackageMethodString", "Search")->RankOfOptionalArguments(), 2);
  // The bytes c3 a9 are the UTF-8 form of é, and the z ends the escape because it is no
  // hexadecimal digit. The text is thus aéz: NormalizedLength counts its 4 bytes, Length its 3
  // characters.
  ZOTIJubParm_var text = Text("a\xc3\xa9z");
  EXPECT_EQ(Run(Find("ZOTPackageMethodString", "NormalizedLength"), {text}, ZOTParmDictionary::IntegerType)
                ->Value()->AsInteger(), 4);
  EXPECT_EQ(Run(Find("ZOTPackageMethodString", "Length"), {text}, ZOTParmDictionary::IntegerType)
                ->Value()->AsInteger(), 3);
}

// The rows of the string, date and message built-ins bound to evaluation functions: package,
// notation, size, flags and result, in registration order within their package.
TEST_F(Registration, TextAndMessageRows) {
  // For a function, optionalRank is the position, from 1, of the first argument that may be left
  // out. FormatNumber has 3 arguments and rank 3, so a program may write FormatNumber(2.5,
  // "integer").
  struct Row {
    const char* package;
    const char* name;
    ZOTIJubSignature::Mode notation;
    int size;
    const char* result;
    int optionalRank;   // 0: none
    bool variable, internal, quality4;
  };
  const auto F = ZOTIJubSignature::FunctionMode, M = ZOTIJubSignature::MethodMode;
  const char* S = "ZOTPackageMethodString";
  const char* G = "ZOTPackageMethodMessage";
  const Row rows[] = {
      {S, "ReplaceSubText", F, 3, "String", 0, false, true, false},
      {S, "ReplaceAll", F, 3, "String", 0, false, true, false},
      {S, "SplitString", F, 2, "List", 0, false, true, false},
      {S, "CountOccurrences", F, 2, "Integer", 0, false, true, false},
      {S, "MatchPattern", M, 2, "Boolean", 0, false, true, false},
      {S, "SearchPattern", M, 2, "String", 0, false, true, false},
      {S, "ToUpper", F, 1, "String", 0, false, true, false},
      {S, "ToLower", F, 1, "String", 0, false, true, false},
      {S, "Chr", F, 1, "String", 0, false, true, false},
      {S, "Asc", F, 1, "Integer", 0, false, true, false},
      {S, "BuildMessageNLS", F, 3, "String", 0, true, true, false},
      {S, "BuildDeferredMessageNLS", F, 3, "NLSMessage", 0, true, true, false},
      {S, "DateFormat", F, 2, "String", 2, false, true, false},
      {S, "BuildDate", F, 0, "Date", 0, false, true, false},
      {S, "BuildDate", F, 3, "Date", 0, false, true, false},
      {S, "BuildDate", F, 6, "Date", 0, false, true, false},
      {S, "GetEnvVariableValue", F, 1, "String", 0, false, false, false},
      {S, "Repeat", F, 2, "String", 0, false, true, false},
      {S, "FormatNumber", F, 3, "String", 3, false, true, false},
      {G, "Trace", F, 3, "Void", 0, true, true, true},
      {G, "Notify", F, 2, "Void", 0, true, true, true},
      {G, "PopupMessage", F, 2, "Void", 0, true, true, true},
      {G, "Report", F, 4, "Void", 0, true, true, true},
      {G, "Message", F, 2, "Void", 0, true, true, true},
      {G, "Question", F, 2, "Boolean", 0, true, true, true},
      {G, "TextFormat", F, 2, "String", 0, true, true, true},
  };
  // The rows are compared by the edition context that goes with a quality, so this throwaway
  // function is given quality 4 to supply the expected context.
  ZOTIJubSignature_var quality4 = ZOTJubMethodFactory::Instance().CreateFunction("q", ZOTParmDictionary::VoidType);
  quality4->SetFunctionQuality(4);
  std::vector<ZOTUnicodeString> strings, messages;
  for (const ZOTIJubSignature_var& s : Package(S)) strings.push_back(s->Name());
  for (const ZOTIJubSignature_var& s : Package(G)) messages.push_back(s->Name());
  int buildDates = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // BuildDate has three rows, with 0, 3 and 6 arguments. The counter passes nth = 0, 1, 2 in
    // turn, so their order in the table must be that of registration; the other names take their
    // first row.
    ZOTIJubSignature_var s = Find(r.package, r.name, std::string(r.name) == "BuildDate" ? buildDates++ : 0);
    ASSERT_FALSE(s.IsNull());
    EXPECT_EQ(s->Notation(), r.notation);
    EXPECT_EQ(s->PrototypeSize(), r.size);
    EXPECT_EQ(s->ReturnedArg()->Type()->Name(), ZOTUnicodeString(r.result));
    EXPECT_EQ(s->RankOfOptionalArguments(), r.optionalRank);
    EXPECT_EQ(s->HasVariableArgNb() == ZOTJub::True, r.variable);
    EXPECT_EQ(ZOTJubSigInfoHas(s->GetInformation(), ZOTJubSigInfoInternal), r.internal);
    // Only rows marked quality4 are compared; false makes no claim about a row's edition context.
    if (r.quality4) {
      EXPECT_EQ(s->GetAllowedEditionContext(), quality4->GetAllowedEditionContext());
    }
  }
  // Order within the packages, after the String methods; BuildDeferredMessageNLS comes later, with
  // the type NLSMessage, and GetPLMOwner joins the package last, after the type VolatileInstance.
  ASSERT_FALSE(strings.empty());
  EXPECT_EQ(strings.back(), ZOTUnicodeString("GetPLMOwner"));
  // The slice drops the eight rows checked in StringRows and the final GetPLMOwner. The 19 left
  // are the String rows of the table above: 18 from ReplaceSubText to FormatNumber at indices 0 to
  // 17, then BuildDeferredMessageNLS at 18.
  const std::vector<ZOTUnicodeString> stringOrder(strings.begin() + 8, strings.end() - 1);
  ASSERT_EQ(stringOrder.size(), 19u);
  EXPECT_EQ(stringOrder.front(), ZOTUnicodeString("ReplaceSubText"));
  EXPECT_EQ(stringOrder[17], ZOTUnicodeString("FormatNumber"));
  EXPECT_EQ(stringOrder.back(), ZOTUnicodeString("BuildDeferredMessageNLS"));
  EXPECT_EQ(messages, (std::vector<ZOTUnicodeString>{"Trace", "Notify", "PopupMessage", "Report", "Message", "Question",
                                                     "TextFormat"}));
  std::vector<ZOTUnicodeString> regexRows;
  for (const ZOTIJubSignature_var& s : Package("ZOTPackageMethodRegex")) {
    regexRows.push_back(s->Name());
    EXPECT_EQ(s->Notation(), s->Name() == "Regex" ? F : M) << s->Name().ConvertToUTF8();
    EXPECT_TRUE(ZOTJubSigInfoHas(s->GetInformation(), ZOTJubSigInfoInternal));
  }
  EXPECT_EQ(regexRows, (std::vector<ZOTUnicodeString>{"Regex", "Match", "Search", "Replace", "GroupCount", "Group"}));
  EXPECT_EQ(Find("ZOTPackageMethodRegex", "Replace")->PrototypeSize(), 4);
  // Report's severity and FormatNumber's format carry their information.
  ZOTIJubArgWithInfo_var severity((*Find(G, "Report")->Prototype())[1]);
  ASSERT_TRUE(severity);
  EXPECT_EQ(severity->GetAdditionalInfo(), ZOTUnicodeString("MsgTypes"));
  // like and notlike: in the method dictionary, in no package.
  for (const char* name : {"like", "notlike"}) {
    EXPECT_TRUE(std::find(strings.begin(), strings.end(), ZOTUnicodeString(name)) == strings.end());
    // FindMethodByName takes no package, which is how a row that the String package does not list
    // can still be reached.
    ZOTIJubSignature_var s = Methods()->FindMethodByName(name);
    ASSERT_TRUE(s) << name;
    EXPECT_EQ(s->Notation(), ZOTIJubSignature::OperatorMode);
  }
  // The type Regex, a Feature of the package "Regex".
  ZOTIType_var regex;
  ASSERT_EQ(ZOTGlobalFunctions::GetTypeDictionary()->FindType("Regex", regex), S_OK);
  const std::vector<ZOTIType_var> types = ZOTGlobalFunctions::GetTypeDictionary()->ListTypesOfPackage("Regex");
  EXPECT_EQ(types.size(), 1u);
  EXPECT_TRUE(ZOTIJubType_var(regex)->IsaKindOf(ZOTParmDictionary::FeatureType.get()));
}

TEST_F(Registration, SystemServiceRowsAndTypes) {
  struct Row {
    const char* name;
    ZOTIJubSignature::Mode notation;
    std::vector<const char*> arguments;   // "name:type name" (ObjectType: the type Object)
    const char* result;
    int optionalRank;   // 0: none
    bool internal, visible;
  };
  const auto F = ZOTIJubSignature::FunctionMode, M = ZOTIJubSignature::MethodMode;
  // Unlike the table of TextAndMessageRows, this one must keep the registration order, because
  // names[i] is compared with rows[i]. A new service therefore needs its row at the same place as
  // in the package.
  const Row rows[] = {
      {"RetrieveSystemPreference", F, {"PreferencesGroup:String"}, "SystemPreference", 0, false, true},
      {"RetrieveSystemSetting", F, {"SettingGroup:String"}, "SystemSetting", 0, false, true},
      {"GetSystemInfo", F, {"iInfoName:String"}, "String", 0, false, true},
      {"DebuggerBreak", F, {}, "Void", 0, false, true},
      {"OpenTextFile", F, {"TextFilePath:String", "TextFileMode:String"}, "TextFile", 0, false, true},
      {"Close", M, {"TextFile:TextFile"}, "Void", 0, false, true},
      {"Write", M, {"TextFile:TextFile", ":String", "Parameters:ObjectType"}, "Void", 2, false, true},
      {"Read", M, {"TextFile:TextFile", "Format:String", "Parameters:ObjectType"}, "String", 2, false, true},
      {"DisableErrors", F, {"iDisableErrors:Boolean", "iDisableWarnings:Boolean", "iDisableInformations:Boolean"},
       "Void", 1, true, true},
      {"EnableErrors", F, {}, "List", 0, true, true},
      {"SessionUniqueIndex", F, {"iIdentifier:String"}, "Integer", 0, true, true},
      {"IsSet", F, {"iParamToCheck:ObjectType"}, "Boolean", 0, true, true},
      {"Unset", F, {"iParamToUnset:ObjectType"}, "Void", 0, true, true},
      {"clock", F, {}, "Integer", 0, true, true},
      {"DisableUndo", F, {}, "Void", 0, true, false},
  };
  std::vector<ZOTUnicodeString> names;
  for (const ZOTIJubSignature_var& s : Package("ZOTPackageMethodSystemServices")) names.push_back(s->Name());
  ASSERT_EQ(names.size(), std::size(rows));
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(r.name);
    EXPECT_EQ(names[i], ZOTUnicodeString(r.name)) << "registration order";
    const ZOTIJubSignature_var s = Find("ZOTPackageMethodSystemServices", r.name);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Notation(), r.notation);
    EXPECT_EQ(s->ReturnedArg()->Type()->Name(), ZOTUnicodeString(r.result));
    EXPECT_EQ(s->RankOfOptionalArguments(), r.optionalRank);
    EXPECT_EQ(ZOTJubSigInfoHas(s->GetInformation(), ZOTJubSigInfoInternal), r.internal);
    EXPECT_EQ(s->IsUserVisible() == ZOTJub::True, r.visible);
    ASSERT_EQ(s->PrototypeSize(), static_cast<int>(r.arguments.size()));
    for (std::size_t a = 0; a < r.arguments.size(); ++a) {
      const ZOTIJubArg_var arg((*s->Prototype())[static_cast<int>(a) + 1]);
      const std::string expected = r.arguments[a];
      // Name and type are joined as in the table. An argument without a name leaves nothing before
      // the colon, which is why Write lists ":String".
      EXPECT_EQ(arg->Name().ConvertToUTF8() + ":" + arg->Type()->Name().ConvertToUTF8(), expected);
      EXPECT_EQ(arg->GetMode(), ZOTIJubArg::In);
    }
  }
  // The two retrieve rows carry the function quality 8, the others the default.
  ZOTIJubSignature_var quality8 = ZOTJubMethodFactory::Instance().CreateFunction("q", ZOTParmDictionary::VoidType);
  quality8->SetFunctionQuality(8);
  for (const char* name : {"RetrieveSystemPreference", "RetrieveSystemSetting"})
    EXPECT_EQ(Find("ZOTPackageMethodSystemServices", name)->GetAllowedEditionContext(),
              quality8->GetAllowedEditionContext())
        << name;
  // GetSystemInfo stands for the default quality. Its context must differ, or the equality checked
  // above would say nothing about quality 8.
  EXPECT_NE(Find("ZOTPackageMethodSystemServices", "GetSystemInfo")->GetAllowedEditionContext(),
            quality8->GetAllowedEditionContext());
  ZOTIJubArgWithInfo_var info((*Find("ZOTPackageMethodSystemServices", "GetSystemInfo")->Prototype())[1]);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->GetAdditionalInfo(), ZOTUnicodeString("CustomList"));

  // The types: SystemPreference, SystemSetting and TextFile describe nothing; EvaluationError
  // describes its five attributes.
  const ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
  std::vector<ZOTUnicodeString> services;
  for (const ZOTIType_var& t : dictionary->ListTypesOfPackage("SystemServices")) services.push_back(ZOTIJubType_var(t)->Name());
  EXPECT_EQ(services, (std::vector<ZOTUnicodeString>{"SystemPreference", "SystemSetting", "TextFile"}));
  for (const char* name : {"SystemPreference", "SystemSetting", "TextFile"}) {
    ZOTIType_var type;
    ASSERT_EQ(dictionary->FindType(name, type), S_OK) << name;
    EXPECT_TRUE(ZOTIJubType_var(type)->IsaKindOf(ZOTParmDictionary::FeatureType.get())) << name;
    ZOTListValZOTAttributeInfos own;
    const ZOTIAttributesDescription_var described(type);
    // A type may lack the attribute interface altogether, or have it and list nothing. In both
    // cases own stays empty, which is what the test asks for.
    if (described) described->List(&own, 0);
    EXPECT_TRUE(own.empty()) << name;
  }
  const std::vector<ZOTIType_var> errors = dictionary->ListTypesOfPackage("Error");
  ASSERT_EQ(errors.size(), 1u);
  const ZOTIAttributesDescription_var error(errors[0]);
  ASSERT_TRUE(error);
  ZOTListValZOTAttributeInfos attributes;
  error->List(&attributes, 0);
  // Each attribute becomes "name:type:display name", so one comparison of vectors covers number,
  // order and content.
  std::vector<std::string> described;
  for (const ZOTAttributeInfos& a : attributes)
    described.push_back(a.name.ConvertToUTF8() + ":" + a.type->Name().ConvertToUTF8() + ":" + a.displayName.ConvertToUTF8());
  EXPECT_EQ(described, (std::vector<std::string>{"Message:String:Message", "Summary:String:Summary",
                                                 "Severity:String:Severity", "LineNumber:Integer:Line number",
                                                 "EmittingFunction:String:Emitting function"}));
  // Compared by address: the super type must be the same Object instance, not just a type of that
  // name.
  EXPECT_EQ(ZOTIJubType_var(errors[0])->SuperType().get(), ZOTIJubType_var(ZOTJubContext::ObjectType).get());
}

TEST_F(Registration, MathRowsAndConstants) {
  const char* names[] = {"int",   "cos",   "tan",  "sin",  "sqrt", "asin",  "acos",  "atan",  "atan2", "sinh",
                         "cosh",  "tanh",  "asinh", "acosh", "atanh", "log", "ln",   "exp",   "abs",   "not",
                         "ceil",  "floor", "round", "round", "mod",  "min",   "max",   "LinearInterpolation",
                         "CubicInterpolation"};
  std::vector<ZOTIJubSignature_var> rows = Package("ZOTPackageMethodMath");
  ASSERT_EQ(rows.size(), std::size(names));
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->Name(), ZOTUnicodeString(names[i])) << i;
  EXPECT_EQ(Find("ZOTPackageMethodMath", "min")->HasVariableArgNb(), ZOTJub::True);
  EXPECT_EQ(OperationOf(Find("ZOTPackageMethodMath", "round", 1)), 25);

  ZOTIJubParm_var pi = Methods()->FindConstant("PI");
  ASSERT_FALSE(pi.IsNull());
  // The comparison is exact, so PI must be the very double of std::numbers::pi. The tests of cos,
  // sin and tan start from this value.
  EXPECT_EQ(pi->Value()->AsReal(), std::numbers::pi);
  // E is held as 2.71828, not as the double nearest to e, 2.718281828459045, so a formula using E
  // works with the shorter value.
  EXPECT_EQ(Methods()->FindConstant("E")->Value()->AsReal(), 2.71828);
  EXPECT_EQ(Methods()->FindConstant("PHI")->Value()->AsReal(), 1.618033988749895);
  ZOTIJubParm_var null = Methods()->FindConstant("NULL");
  ASSERT_FALSE(null.IsNull());
  EXPECT_EQ(null->Type()->IsaKindOf(ZOTJubContext::UndefinedType), ZOTJub::True);
  // The left test comes first so that a missing value is never followed to AsObject().
  EXPECT_TRUE(null->Value().IsNull() || null->Value()->AsObject().IsNull());
  for (const char* name : {"Rand", "SRand", "LRand"}) EXPECT_FALSE(Find("ZOTPackageMethodConstants", name).IsNull()) << name;
}

TEST_F(Registration, MathEvaluatesThroughTheSignatures) {
  ZOTIJubSignature_var divide = Package("ZOTPackageMethodOperators")[16];
  ZOTIJubParm_var halfPi = Run(divide, {Methods()->FindConstant("PI"), Real(2)});
  // Plain cos of the double nearest to pi/2 is about 6.1e-17, and sin of PI about 1.2e-16. Both
  // are expected as exactly 0.0, so the rows must bring such rests to zero.
  EXPECT_EQ(Run(Find("ZOTPackageMethodMath", "cos"), {halfPi})->Value()->AsReal(), 0.0);
  EXPECT_EQ(Run(Find("ZOTPackageMethodMath", "sin"), {Methods()->FindConstant("PI")})->Value()->AsReal(), 0.0);
  // Plain tan would give about 1.6e16 here, because no double equals pi/2 exactly. The row raises
  // an error instead.
  EXPECT_EQ(RaisedKey([&] { Run(Find("ZOTPackageMethodMath", "tan"), {halfPi}); }), "DividedBy0");
  // The row log is the decimal logarithm: log(100) is 2, where the natural one would give about
  // 4.6.
  EXPECT_EQ(Run(Find("ZOTPackageMethodMath", "log"), {Real(100)})->Value()->AsReal(), 2);
  EXPECT_EQ(Run(Find("ZOTPackageMethodMath", "round", 1), {Real(1.23456), Text(""), Int(2)})->Value()->AsReal(), 1.23);
  // The result takes the sign of the dividend, as with % in C++: -7 = -2 * 3 - 1 gives -1, not 2.
  EXPECT_EQ(Run(Find("ZOTPackageMethodMath", "mod"), {Real(-7), Int(3)}, ZOTParmDictionary::IntegerType)
                ->Value()->AsInteger(), -1);
  EXPECT_EQ(RaisedKey([&] { Run(Find("ZOTPackageMethodMath", "mod"), {Real(4), Int(0)}); }), "DividedBy0");
  // The ordinate comes first: y = 1 and x = -1 give the angle 3 * pi / 4 in the second quadrant.
  // Swapped, they would give -pi / 4.
  EXPECT_EQ(Run(Find("ZOTPackageMethodMath", "atan2"), {Real(1), Real(-1)})->Value()->AsReal(), 2.356194490192345);
  EXPECT_EQ(Run(Find("ZOTPackageMethodMath", "max"), {Real(1), Real(5), Real(3)})->Value()->AsReal(), 5);
}
}  // namespace

namespace {
TEST(TypeLibraries, UserTypeLibraryDeclaresItsPackage) {
  ZOTJubRegisterTypeLibraries();
  ZOTJubDictionary* dictionary = ZOTJubDictionary::GetDictionary();
  EXPECT_EQ(dictionary->LoadLibraryWhithoutInitMethods("ZOTJubDicoLibraryUserType"), S_OK);
  std::vector<ZOTUnicodeString> packages = ZOTGlobalFunctions::GetTypeDictionary()->ListPackages();
  EXPECT_NE(std::find(packages.begin(), packages.end(), ZOTUnicodeString("UserDefinedType")), packages.end());
  // Both libraries answer the type-library interface when created by name.
  for (const char* name : {"ZOTJubDicoBaseMath", "ZOTJubDicoLibraryUserType"}) {
    void* out = nullptr;
    EXPECT_EQ(ZOTCreateClassInstance(name, ZOTIAddTypeLibrary::ClassIID(), &out), S_OK) << name;
    ZOTIAddTypeLibrary_var library = ZOTIAddTypeLibrary_var::Adopt(static_cast<ZOTIAddTypeLibrary*>(out));
    EXPECT_FALSE(library.IsNull()) << name;
  }
}

// A host's delegate of the type dictionary that counts the calls of its operation.
class CountingDelegate : public ZOTITypeDictionaryDelegate {
public:
  HRESULT AddUserTypes() override {
    ++calls;
    return E_FAIL;   // the answer is not used
  }
  int calls = 0;
};

// Add() runs three times: without a delegate, with one, and after its removal. Only the middle
// call may reach the delegate, so calls is 1 at both checks. The E_FAIL it answers must not keep
// the package out of the list.
TEST(TypeLibraries, UserTypeLibraryHandsOverToTheDictionarysDelegate) {
  ZOTJubRegisterTypeLibraries();
  void* out = nullptr;
  ASSERT_EQ(ZOTInstantiateComponent("ZOTJubDicoLibraryUserType", ZOTIAddTypeLibrary::ClassIID(), &out), S_OK);
  ZOTIAddTypeLibrary_var library = ZOTIAddTypeLibrary_var::Adopt(static_cast<ZOTIAddTypeLibrary*>(out));
  // No delegate: the package only.
  EXPECT_TRUE(ZOTITypeDictionaryDelegate_var(ZOTGlobalFunctions::GetTypeDictionary()).IsNull());
  library->Add();
  // The test keeps a handle of its own, since it still reads calls after the dictionary has been
  // given a null delegate.
  ZOTVar<CountingDelegate> delegate = ZOTMakeNew<CountingDelegate>();
  ZOTJubTypeDictionary::SetDelegate(ZOTITypeDictionaryDelegate_var(delegate.get()));
  library->Add();
  EXPECT_EQ(delegate->calls, 1);
  std::vector<ZOTUnicodeString> packages = ZOTGlobalFunctions::GetTypeDictionary()->ListPackages();
  EXPECT_NE(std::find(packages.begin(), packages.end(), ZOTUnicodeString("UserDefinedType")), packages.end());
  // The delegate is set through a static method, so it is not tied to this test. Left in place, it
  // could be called by a later test in the same process.
  ZOTJubTypeDictionary::SetDelegate(nullptr);
  library->Add();
  EXPECT_EQ(delegate->calls, 1);
}
}  // namespace
