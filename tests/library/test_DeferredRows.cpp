// The built-in rows entered on first need: the names each block declares are those it enters,
// a look-up enters only the blocks of its name, and whatever order the blocks are entered in
// (look-ups by name, package reads, signatures added from outside while blocks wait, resets),
// the dictionary ends up holding what the filling all at once gives, in the same order: the
// list of all signatures, the list of each name, the packages, the types and the constants.
#include "ZOTEnv.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubDictionary.h"
#include "ZOTJubFunctionFactory.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubTypeDictionary.h"
#include "ZOTParmDictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

void NoEvaluation(ZOTListValZOTBaseUnknown_var*, const ZOTIJubParm_var&, const ZOTJubEvalContext*) {}

class DeferredRows : public ::testing::Test {
protected:
  void SetUp() override { ResetEngine(); }
  void TearDown() override {
    ZOTJubMethodDictionary::SetDeferRows(true);
    ZOTJubMethodDictionary::SetEnteredNameWatch(nullptr);
    ResetEngine();
  }

  static void ResetEngine() {
    ZOTJubMethodDictionary::DeleteStaticMethodDictionary();
    ZOTJubDictionary::ResetForTests();
    ZOTParmDictionary::ResetForTests();
  }
  // A dictionary filled afresh, its rows deferred or entered at once.
  static ZOTJubMethodDictionary* Fill(bool defer) {
    ResetEngine();
    ZOTJubMethodDictionary::SetDeferRows(defer);
    ZOTJubRegisterTypeLibraries();
    ZOTJubMethodDictionary* d = ZOTJubMethodDictionary::GetMethodDictionary();
    d->InitMethods();
    ZOTJubMethodDictionary::SetDeferRows(true);
    return d;
  }

  static std::string TypeName(const ZOTIJubType_var& type) { return type ? type->Name().c_str() : "-"; }
  static std::string Describe(const ZOTBaseUnknown_var& item) {
    ZOTIJubSignature_var s(item);
    if (!s) return "?";
    std::string text = std::string(s->Name().c_str()) + "/" + std::to_string(s->Notation()) + "(";
    for (int i = 1; i <= s->PrototypeSize(); ++i) {
      ZOTIJubArg_var a((*s->Prototype())[i]);
      text += (a ? std::string(a->Name().c_str()) + ":" + TypeName(a->Type()) : "?") + ",";
    }
    ZOTIJubArg_var rc = s->ReturnedArg();
    return text + ")" + (rc ? TypeName(rc->Type()) : "");
  }
  // Everything the filling shows, one line per item, in order. Listing enters every block.
  static std::vector<std::string> Snapshot(ZOTJubMethodDictionary* d) {
    std::vector<std::string> lines;
    std::set<std::string> names;
    for (const ZOTBaseUnknown_var& item : *d->Methods()) {
      lines.push_back("all " + Describe(item));
      if (ZOTIJubSignature_var s{item}) names.insert(s->Name().c_str());
    }
    for (const std::string& name : names)
      if (const ZOTListValZOTBaseUnknown_var* list = d->SignaturesOfName(ZOTUnicodeString(name)))
        for (const ZOTBaseUnknown_var& item : *list) lines.push_back("name " + name + " " + Describe(item));
    ZOTITypeDictionary_var types = ZOTGlobalFunctions::GetTypeDictionary();
    for (const ZOTUnicodeString& package : types->ListPackages()) {
      lines.push_back(std::string("package ") + package.c_str());
      for (const ZOTBaseUnknown_var& item : types->ListSignaturesOfPackage(package))
        lines.push_back("  " + Describe(item));
      for (const ZOTIType_var& type : types->ListTypesOfPackage(package))
        lines.push_back(std::string("  type ") + (type ? type->Name().c_str() : "-"));
    }
    for (const ZOTJubTypeImpl_var& type : ZOTJubTypeDictionary::Current()->Types())
      lines.push_back(std::string("type ") + (type ? type->Name().c_str() : "-"));
    for (const ZOTBaseUnknown_var& item : *d->Constants())
      if (ZOTIJubParm_var c{item}) lines.push_back(std::string("constant ") + c->Name().c_str());
    return lines;
  }
  static ZOTIJubSignature_var HostFunction(const char* name) {
    ZOTVar<ZOTJubFunctionFactory> factory = ZOTMakeNew<ZOTJubFunctionFactory>();
    return factory->CreateFunction(ZOTUnicodeString(name), ZOTIJubType_var(ZOTParmDictionary::IntegerType),
                                   NoEvaluation, nullptr, ZOTIJubSignature::FunctionMode);
  }
  static std::vector<std::string> TypeNames() {
    std::vector<std::string> names;
    for (const ZOTJubTypeImpl_var& type : ZOTJubTypeDictionary::Current()->Types()) names.push_back(type->Name().c_str());
    return names;
  }
};

// The names of each block, as it enters them, against those it declares (sorted, each once: the
// look-ups search them by halves); with and without the compliancy switch, which adds a block.
TEST_F(DeferredRows, EachBlockDeclaresTheNamesItEnters) {
  for (const bool compliancy : {false, true}) {
    if (compliancy) setenv("WIB_COMPLIANCY", "1", 1);
    else unsetenv("WIB_COMPLIANCY");
    ZOTCachedSwitch::ResetForTests();
    std::map<std::size_t, std::set<std::string>> entered;
    ZOTJubMethodDictionary::SetEnteredNameWatch(
        [&entered](std::size_t block, const ZOTUnicodeString& name) { entered[block].insert(name.c_str()); });
    ZOTJubMethodDictionary* d = Fill(false);
    ZOTJubMethodDictionary::SetEnteredNameWatch(nullptr);
    ASSERT_GT(d->DeferredBlocks(), 10u);
    EXPECT_EQ(d->EnteredBlocks(), d->DeferredBlocks());
    for (std::size_t k = 0; k < d->DeferredBlocks(); ++k) {
      const std::span<const std::string_view> names = d->BlockNames(k);
      EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << "block " << k;
      EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "block " << k;
      EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), entered[k]) << "block " << k;
    }
    EXPECT_EQ(d->SignaturesOfName("RetrieveCriteriaParameters") != nullptr, compliancy);
  }
  unsetenv("WIB_COMPLIANCY");
  ZOTCachedSwitch::ResetForTests();
}

// Filling makes the types and the constants but enters no row; a look-up enters the blocks of its
// name with those that share a name with them, and one of a name no block enters enters nothing.
// The tables entered name by name (the operators, the String methods, the list operators) bring
// no other name of theirs: "+" enters the operator and the list rows of "+" alone, "ToString" its
// String row alone.
TEST_F(DeferredRows, ALookUpEntersTheBlocksOfItsNameAlone) {
  const std::vector<std::string> typesOfEagerFill = (Fill(false), TypeNames());
  ZOTJubMethodDictionary* d = Fill(true);
  EXPECT_EQ(d->EnteredBlocks(), 0u);
  EXPECT_EQ(TypeNames(), typesOfEagerFill);
  EXPECT_TRUE(d->FindConstant("PI"));
  EXPECT_EQ(d->SignaturesOfName("NoBuiltinIsCalledSo"), nullptr);
  EXPECT_EQ(d->EnteredBlocks(), 0u);
  ASSERT_TRUE(d->SignaturesOfName("+"));
  for (std::size_t k = 0; k < d->DeferredBlocks(); ++k) {
    const std::span<const std::string_view> names = d->BlockNames(k);
    const auto enters = [&names](const char* name) { return std::binary_search(names.begin(), names.end(), name); };
    EXPECT_EQ(d->IsBlockEntered(k), enters("+")) << "block " << k;
  }
  std::size_t entered = d->EnteredBlocks();
  EXPECT_EQ(entered, 2u);   // the operators "+", the list operator "+"
  ASSERT_TRUE(d->SignaturesOfName("+"));
  EXPECT_EQ(d->EnteredBlocks(), entered);
  EXPECT_EQ(d->SignaturesOfName("-")->Size(), 8);   // the rows of "-" of both tables
  EXPECT_EQ(d->EnteredBlocks(), entered += 2);
  ASSERT_TRUE(d->SignaturesOfName("ToString"));
  EXPECT_EQ(d->SignaturesOfName("ToString")->Size(), 1);
  EXPECT_EQ(d->EnteredBlocks(), entered += 1);
  // Sum's block shares Extract with the String row Extract and Group with the texts, which share
  // Search with the String row Search.
  ASSERT_TRUE(d->SignaturesOfName("Sum"));
  for (const char* name : {"Extract", "Search", "Group"}) {
    const ZOTListValZOTBaseUnknown_var* list = d->SignaturesOfName(name);
    ASSERT_TRUE(list) << name;
    EXPECT_EQ(list->Size(), 2) << name;
  }
  EXPECT_EQ(d->EnteredBlocks(), entered + 4);
  EXPECT_EQ(TypeNames(), typesOfEagerFill);   // entering rows makes no type
}

// The same steps after a filling all at once and after a deferred one give the same dictionary.
TEST_F(DeferredRows, AnyOrderOfEntryGivesTheFillingAllAtOnce) {
  using Steps = std::function<void(ZOTJubMethodDictionary*)>;
  const struct {
    const char* what;
    Steps steps;
  } cases[] = {
      {"nothing before the listing", [](ZOTJubMethodDictionary*) {}},
      {"late names first",
       [](ZOTJubMethodDictionary* d) {
         d->SignaturesOfName("Rand");
         d->SignaturesOfName("Sum");
         d->SignaturesOfName("Search");
         d->SignaturesOfName("+");
       }},
      {"rows of tables entered by name, one name at a time",
       [](ZOTJubMethodDictionary* d) {
         d->SignaturesOfName("ToString");
         d->SignaturesOfName("DimToString");
         d->SignaturesOfName("-");
         d->SignaturesOfName("Length");
       }},
      {"a package read first",
       [](ZOTJubMethodDictionary* d) {
         d->SignaturesOfName("Sort");
         ZOTGlobalFunctions::GetTypeDictionary()->ListSignaturesOfPackage("ZOTPackageMethodString");
       }},
      {"host functions added while blocks wait",
       [](ZOTJubMethodDictionary* d) {
         HostFunction("Search");   // a name two blocks enter
         d->SignaturesOfName("Sum");
         HostFunction("HostOnly");
         ZOTGlobalFunctions::GetTypeDictionary()->AddSignatureToPackage(ZOTBaseUnknown_var(HostFunction("Listed")),
                                                                       "ZOTPackageMethodList");
       }},
      {"a signature added to a package from outside",
       [](ZOTJubMethodDictionary* d) {
         d->SignaturesOfName("-");
         ZOTGlobalFunctions::GetTypeDictionary()->AddSignatureToPackage(ZOTBaseUnknown_var(HostFunction("Listed")),
                                                                       "ZOTPackageMethodOperators");
       }},
      {"a single-line if-else made while blocks wait",
       [](ZOTJubMethodDictionary* d) {
         d->GetMethodSingleLineIfElse("?:Integer", ZOTIJubType_var(ZOTParmDictionary::IntegerType));
       }},
  };
  // The list of all signatures has the operators in the order of their package (their table's).
  {
    ZOTJubMethodDictionary* d = Fill(true);
    std::vector<std::string> all, package;
    for (const ZOTBaseUnknown_var& item : *d->Methods())
      if (ZOTIJubSignature_var s{item}; s && s->Notation() == ZOTIJubSignature::OperatorMode &&
                                         s->Name() != ZOTUnicodeString("and") && s->Name() != ZOTUnicodeString("or"))
        all.push_back(Describe(item));
    for (const ZOTBaseUnknown_var& item :
         ZOTGlobalFunctions::GetTypeDictionary()->ListSignaturesOfPackage("ZOTPackageMethodOperators"))
      package.push_back(Describe(item));
    all.resize(std::min(all.size(), package.size()));
    EXPECT_EQ(all, package);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZOTJubMethodDictionary* eager = Fill(false);
    c.steps(eager);
    const std::vector<std::string> expected = Snapshot(eager);
    ZOTJubMethodDictionary* deferred = Fill(true);
    c.steps(deferred);
    const std::vector<std::string> got = Snapshot(deferred);
    EXPECT_EQ(deferred->EnteredBlocks(), deferred->DeferredBlocks());
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected[i]) << "line " << i;
  }
}

// A dictionary deleted with blocks half entered leaves nothing behind: the next one fills itself
// as the first did. A reset of the type dictionary enters what waits first, into the dictionary
// the rows belong to.
TEST_F(DeferredRows, ResetsWithBlocksWaiting) {
  const std::vector<std::string> expected = Snapshot(Fill(false));
  ZOTJubMethodDictionary* d = Fill(true);
  d->SignaturesOfName("Length");
  ASSERT_GT(d->EnteredBlocks(), 0u);
  ASSERT_LT(d->EnteredBlocks(), d->DeferredBlocks());
  EXPECT_EQ(Snapshot(Fill(true)), expected);

  d = Fill(true);
  ZOTITypeDictionary_var before = ZOTGlobalFunctions::GetTypeDictionary();
  ZOTJubTypeDictionary::Reset();
  EXPECT_EQ(d->EnteredBlocks(), d->DeferredBlocks());
  EXPECT_EQ(before->ListSignaturesOfPackage("ZOTPackageMethodOperators").size(), 61u);
  EXPECT_TRUE(ZOTGlobalFunctions::GetTypeDictionary()->ListSignaturesOfPackage("ZOTPackageMethodOperators").empty());
}

}  // namespace
