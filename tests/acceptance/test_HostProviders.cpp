// Attributes of model objects served by providers: the computed attribute of the providers
// example, run with and without the rules of its knowledge folder, the generic attributes of a
// model object, and the faults of the new members of the model file.
#include "HostCalls.h"
#include "HostTestFiles.h"
#include "ZOTJubExprServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class HostProviders : public HostTestFiles {
protected:
  // The families read by an earlier command of this process go, as in a new process.
  void SetUp() override { ZOTJubExprServices::FlushDictionaries(); }
  void TearDown() override {
    unsetenv("ZOTKnowledgePath");
    HostTestFiles::TearDown();
  }
  static std::string Examples() { return ZOTKL_EXAMPLES_DIR; }
  static Outcome RunExample() {
    return Host({"run", Examples() + "/providers.zkl", "--model", Examples() + "/providers.json", "--param",
                 "plate=@Plate1"});
  }
};

TEST_F(HostProviders, TheProvidersExampleReadsTheRatioItsRuleComputesAndWritesItThroughTheOther) {
  setenv("ZOTKnowledgePath", (Examples() + "/providers").c_str(), 1);
  const Outcome o = RunExample();
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "modeler = Plate\nholes = 1\nratio = 1.5\nwidthAfter = 80mm\nratioAfter = 2\n");
}

TEST_F(HostProviders, WithoutTheRulesTheComputedAttributeCannotBeRead) {
  setenv("ZOTKnowledgePath", std::filesystem::path(::testing::TempDir()).c_str(), 1);
  const Outcome o = RunExample();
  EXPECT_EQ(o.status, 2) << o.out;
  EXPECT_NE(o.err.find("Ratio"), std::string::npos) << o.err;
}

TEST_F(HostProviders, AModelObjectAnswersTheGenericAttributesItsTypeNames) {
  const std::string model = File("g.json", R"({"types": [
      {"name": "ProvidedBox", "attributes": {"Owner": {"type": "Feature", "provider": "ZOTGoxAttributeAccess"},
                                     "Children": {"type": "List", "provider": "ZOTGoxAttributeAccess"},
                                     "ModelerType": {"type": "Feature", "provider": "ZOTGoxAttributeAccess"}}}],
    "objects": [{"name": "Outer", "type": "ProvidedBox", "children": [{"name": "Inner", "type": "ProvidedBox"}]}]})");
  const struct {
    const char* formula;
    int status;
    const char* out;
  } cases[] = {
      {"a->Children->Size()", 0, "1\n"},
      {"a->Children->GetItem(1)", 0, "Inner\n"},
      {"b->Owner", 0, "Outer\n"},
      {"b->Children->Size()", 0, "0\n"},
      // Outer has no owner; ProvidedBox is no delivered type, so it has no modeler type.
      {"a->Owner", 2, ""},
      {"a->ModelerType", 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    const Outcome o = Host({"eval", "--model", model, "--param", "a=@Outer", "--param", "b=@Inner", c.formula});
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_EQ(o.out, c.out);
  }
}

TEST_F(HostProviders, TheNewMembersOfTheModelFileAreCheckedAndNameTheirElement) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {R"({"types": [{"name": "T", "attributes": {"A": {"type": "Real", "provider": "NoSuchProvider"}}}]})",
       "type T, attribute A: the provider NoSuchProvider is unknown"},
      {R"({"types": [{"name": "T", "attributes": {"A": {"type": "Real", "provider": 3}}}]})", "type T, attribute A"},
      {R"({"types": [{"name": "T", "attributes": {"A": {"type": "Real", "provider": ""}}}]})",
       "type T, attribute A: \"provider\""},
      {R"({"types": [{"name": "T", "delivered": "yes"}]})", "type T: \"delivered\" is not true or false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Outcome o = Host({"eval", "--model", File("bad.json", c.text), "1"});
    EXPECT_EQ(o.status, 3) << o.out;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
  }
}

}  // namespace
