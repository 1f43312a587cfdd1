// RetrieveCriteriaParameters: the criteria file read into texts, the texts converted into a
// String, an Integer or a list, and the call's output; the row exists only with its switch.
#include "BuiltinTestSupport.h"

#include "ZOTWibCompliancyFunctions.h"

#include "ZOTIList.h"
#include "ZOTIWibResources.h"
#include "ZOTJubFvar.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

using namespace zotlib;

namespace {

// A setup-data finder that knows the files of a table by name.
class FileFinder : public ZOTISetupDataFinder {
public:
  std::map<std::string, std::string> files;
  HRESULT Find(const ZOTUnicodeString&, const ZOTBaseUnknown_var&, ZOTBaseUnknown_var& found) override {
    found = nullptr;
    return E_FAIL;
  }
  HRESULT ListLibraries(std::vector<ZOTUnicodeString>& names) override {
    names.clear();
    return S_OK;
  }
  HRESULT FindPath(const ZOTUnicodeString& name, ZOTBaseUnknown_var& resource, ZOTUnicodeString& path) override {
    resource = nullptr;
    const auto it = files.find(name.ConvertToUTF8());
    path = it == files.end() ? ZOTUnicodeString() : ZOTUnicodeString(it->second);
    return it == files.end() ? E_FAIL : S_OK;
  }
};

// What a parameter holds, as one text: "Integer dec=12", "String str=R&D", "List ListofParms[...]",
// "(none)" for no parameter and "(unset)" for an unset one. The call's output is named by the
// evaluation, not by the function: withName false leaves the outer name out.
std::string Describe(const ZOTIJubParm_var& parm, bool withName = true) {
  if (!parm) return "(none)";
  if (parm->IsSet() != ZOTJub::True) return "(unset)";
  const ZOTIList_var list(parm);
  const std::string name = withName ? parm->Name().ConvertToUTF8() : "";
  if (list) {
    std::string items;
    for (int i = 1; i <= list->Size(); ++i) items += (i > 1 ? ", " : "") + Describe(ZOTIJubParm_var(list->Item(i)));
    return "List " + name + "[" + items + "]";
  }
  const ZOTIJubInst_var value = parm->Value();
  if (parm->Type()->Isa(ZOTParmDictionary::IntegerType.get()))
    return "Integer " + name + "=" + std::to_string(value->AsInteger());
  return "String " + name + "=" + value->AsString().ConvertToUTF8();
}

class CompliancyCriteria : public BuiltinTest {
protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    folder_ = std::filesystem::path(::testing::TempDir()) / ("zotkl_criteria_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    ZOTSetupDataGlobalFunctions::SetSetupDataFinder("", nullptr);
    std::filesystem::remove_all(folder_);
    BuiltinTest::TearDown();
  }
  std::string WriteFile(const char* name, const std::string& bytes) const {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // A criteria file of one criterion "C1" holding body.
  std::string Criteria(const std::string& body) const {
    return WriteFile("criteria.xml", "<?xml version=\"1.0\"?>\n<criteria>\n<criterion id=\"C1\">\n" + body +
                                         "\n</criterion>\n</criteria>\n");
  }
  // The call with these arguments; the output holds before, when given.
  ZOTIJubParm_var Retrieve(std::initializer_list<ZOTIJubParm_var> arguments, const ZOTIJubParm_var& before = nullptr) {
    const ZOTVar<ZOTJubFvar> output =
        ZOTMakeNew<ZOTJubFvar>(ZOTIJubType_var(ZOTJubContext::UndefinedType), ZOTUnicodeString("out"), ZOTJub::False);
    if (before) output->SetResult(before);
    ZOTJubEvalContextSimple context;
    context.SetOutputFvar(output.get());
    ZOTListValZOTBaseUnknown_var args = Args(arguments);
    RetrieveCriteriaParametersMethod(&args, Unset(ZOTJubContext::UndefinedType), &context);
    return output->Result();
  }
  ZOTIJubParm_var Retrieve(const std::string& path, const char* criterion, const char* key,
                           const ZOTIJubParm_var& before = nullptr) {
    return Retrieve({Text(path.c_str()), Text(criterion), Text(key)}, before);
  }
  std::filesystem::path folder_;
};

// ---- The conversion of one "parm" ----

TEST_F(CompliancyCriteria, EachKindAndValueTypeGivesItsParameter) {
  const struct {
    const char* label;
    const char* parm;
    const char* expected;
  } cases[] = {
      {"one integer", R"(<parm key="P" type="value"><value type="integer">12</value></parm>)", "Integer dec=12"},
      {"a decimal is cut", R"(<parm key="P" type="value"><value type="decimal">2.5</value></parm>)", "Integer dec=2"},
      {"one string", R"(<parm key="P" type="value"><value type="string">steel</value></parm>)", "String str=steel"},
      {"an unknown value type", R"(<parm key="P" type="value"><value type="date">x</value></parm>)", "(unset)"},
      {"a tuple of one value", R"(<parm key="P" type="tuple"><value type="integer">7</value></parm>)", "(unset)"},
      {"minmax", R"(<parm key="P" type="minmax"><value type="string">lo</value><value type="integer">9</value></parm>)",
       "List ListofParms[String a=lo, Integer dec=9]"},
      {"tuple", R"(<parm key="P" type="tuple"><value type="string">x</value><value type="decimal">3.9</value></parm>)",
       "List ListofParms[String str=x, Integer dec=3]"},
      {"an unknown type in a list adds nothing",
       R"(<parm key="P" type="tuple"><value type="date">x</value><value type="integer">4</value></parm>)",
       "List ListofParms[Integer dec=4]"},
      {"an unknown kind leaves the list empty",
       R"(<parm key="P" type="range"><value type="integer">1</value><value type="integer">2</value></parm>)",
       "List ListofParms[]"},
      {"a parm without values", R"(<parm key="P" type="value"/>)", "(unset)"},
      {"a value without character data adds no pair",
       R"(<parm key="P" type="value"><value type="integer"/><value type="integer">5</value></parm>)", "Integer dec=5"},
      // The order of attributes carries no meaning.
      {"type before key", R"(<parm type="value" key="P"><value type="integer">12</value></parm>)", "Integer dec=12"},
      // One "value" is one text, however the reader cuts its character data.
      {"references and CDATA", R"(<parm key="P" type="value"><value type="string">R&amp;D&#65;<![CDATA[x]]></value></parm>)",
       "String str=R&DAx"},
      {"another key", R"(<parm key="Q" type="value"><value type="integer">1</value></parm>)", "(unset)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = Criteria(c.parm);
    const ZOTIJubParm_var made = ZOTWibCriteriaParameter(ZOTWibReadCriteriaTexts(path, "C1", "P"));
    EXPECT_EQ(made ? Describe(made) : "(unset)", c.expected);
    // The call's output takes that parameter, or is unset.
    EXPECT_EQ(Describe(Retrieve(path, "C1", "P"), false), made ? Describe(made, false) : "(unset)");
  }
}

TEST_F(CompliancyCriteria, OnlyTheFirstParmOfTheWantedCriterionIsCollected) {
  const std::string path = WriteFile("criteria.xml", R"(<criteria>
  <criterion id="C2"><parm key="X" type="value"/><parm key="P" type="value"><value type="integer">99</value></parm></criterion>
  <criterion id="C1"><parm key="P" type="value"><value type="string">R&amp;D</value></parm>
    <parm key="P" type="minmax"><value type="integer">1</value><value type="integer">2</value></parm></criterion>
  <criterion id="C1"><parm key="P" type="value"><value type="integer">3</value></parm></criterion>
</criteria>)");
  // The later "parm" of C2 is not collected for C1, nor the repeated ones of C1 after the first.
  EXPECT_EQ(Describe(Retrieve(path, "C1", "P"), false), "String =R&D");
  // A repeated key inside C2 is not in C1's way, and C2's own "parm" is found.
  EXPECT_EQ(Describe(Retrieve(path, "C2", "P"), false), "Integer =99");
  EXPECT_EQ(Describe(Retrieve(path, "C3", "P")), "(unset)");
}

TEST_F(CompliancyCriteria, TheReadingCollectsTheKindThenPairs) {
  const std::string path = Criteria(R"(<parm key="P" type="minmax"><value type="integer">1</value>)"
                                    R"(<value type="string">a<!-- cut -->b</value></parm>)");
  const ZOTListValZOTUnicodeString texts = ZOTWibReadCriteriaTexts(path, "C1", "P");
  ASSERT_EQ(texts.Size(), 5);
  const char* expected[] = {"minmax", "integer", "1", "string", "ab"};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(texts[i].ConvertToUTF8(), expected[i - 1]) << i;
}

// ---- Files that give nothing ----

TEST_F(CompliancyCriteria, EveryFailureUnsetsTheOutput) {
  const std::string good = Criteria(R"(<parm key="P" type="value"><value type="integer">12</value></parm>)");
  const std::string broken = WriteFile("broken.xml", "<criteria><criterion id=\"C1\"><parm key=\"P\" type=\"value\">");
  const std::string external = WriteFile(
      "external.xml", "<!DOCTYPE c [<!ENTITY e SYSTEM \"" + good +
                          "\">]><criteria><criterion id=\"C1\"><parm key=\"P\" type=\"value\">"
                          "<value type=\"string\">&e;</value></parm></criterion></criteria>");
  auto finder = ZOTMakeNew<FileFinder>();
  finder->files["KnowledgeCriteria"] = good;
  ZOTSetupDataGlobalFunctions::SetSetupDataFinder("", ZOTISetupDataFinder_var(finder.get()));
  const struct {
    const char* label;
    std::string path;
    const char* criterion;
  } cases[] = {
      {"a missing file", (folder_ / "none.xml").string(), "C1"},
      {"a text that does not parse", broken, "C1"},
      {"an external entity is never loaded", external, "C1"},
      {"a missing criterion", good, "C9"},
      {"an unresolved Knowledge name", "KnowledgeOther", "C1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A value of an earlier call never stays as this call's answer.
    const ZOTIJubParm_var out = Retrieve(c.path, c.criterion, "P", Int(41));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->IsSet(), ZOTJub::False) << Describe(out);
  }
  EXPECT_EQ(Describe(Retrieve("KnowledgeCriteria", "C1", "P"), false), "Integer =12");
}

TEST_F(CompliancyCriteria, ArgumentsThatAreMissingOrNotParameters) {
  const std::string path = Criteria(R"(<parm key="P" type="value"><value type="integer">12</value></parm>)");
  // Fewer than three arguments: the result parameter is unset, the output untouched.
  ZOTIJubParm_var result = Int(5);
  ZOTListValZOTBaseUnknown_var two = Args({Text(path.c_str()), Text("C1")});
  ZOTJubEvalContextSimple context;
  RetrieveCriteriaParametersMethod(&two, result, &context);
  EXPECT_EQ(result->IsSet(), ZOTJub::False);
  // An argument that is not a parameter: nothing is done.
  ZOTListValZOTBaseUnknown_var notParm = Args({Text(path.c_str()), Text("C1")});
  notParm.Append(ZOTBaseUnknown_var(ZOTMakeNew<FileFinder>().get()));
  ZOTIJubParm_var kept = Int(5);
  RetrieveCriteriaParametersMethod(&notParm, kept, &context);
  EXPECT_EQ(kept->Value()->AsInteger(), 5);
  // Extra arguments are ignored.
  EXPECT_EQ(Describe(Retrieve({Text(path.c_str()), Text("C1"), Text("P"), Text("extra")}), false), "Integer =12");
}

// ---- The row ----

TEST_F(CompliancyCriteria, TheRowExistsOnlyWithItsSwitchWhileThePackageAlwaysDoes) {
  // The library was registered once for this process, with the switch as the process had it.
  const bool switched = std::getenv("WIB_COMPLIANCY") != nullptr;
  const std::vector<ZOTUnicodeString> packages = ZOTGlobalFunctions::GetTypeDictionary()->ListPackages();
  EXPECT_NE(std::find(packages.begin(), packages.end(), ZOTUnicodeString("ZOTPackageMethodCompliancy")), packages.end());
  const ZOTIJubParm_var out = Unset(ZOTParmDictionary::IntegerType);
  const std::string path = Criteria(R"(<parm key="P" type="value"><value type="integer">12</value></parm>)");
  const std::string key = RaisedKey([&] {
    RunProgram("(r : #Out #Integer) : #Void", "r = RetrieveCriteriaParameters(\"" + path + "\", \"C1\", \"P\")", {out});
  });
  if (switched) {
    EXPECT_EQ(key, "");
    EXPECT_EQ(out->Value()->AsInteger(), 12);
  } else {
    EXPECT_NE(key, "");
    EXPECT_EQ(out->IsSet(), ZOTJub::False);
  }
}

}  // namespace
