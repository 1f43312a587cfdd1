// What the business-rule tests share: a knowledge folder fixture, the trace lines caught, the
// lines of failed parses caught, and a selection run as the execution services run it.
#pragma once

#include "ZOTBRExecutionStructures.h"
#include "ZOTBRFamily.h"
#include "ZOTBRInternalServices.h"
#include "ZOTGoxBRError.h"
#include "ZOTJubBLTraces.h"
#include "ZOTTestKit.h"
#include "ZOTTrace.h"
#include "myXMLtraversal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brules_test {

using Text = ZOTUnicodeString;
using Conditions = std::vector<std::pair<Text, Text>>;

// The trace lines of the business rules, caught while the object lives; traces switched on
// at the given level.
class TraceLines {
public:
  explicit TraceLines(const char* level = "1") {
    ZOTTestEnvironment::Set("JUB_CUSTO_TRACES", level);
    ZOTJubBLTracesResetForTests();
    ZOTTrace::SetSinkForTests([this](const ZOTTrace& t, std::string_view line) {
      if (t.GetName() == "JUB_BL") lines.emplace_back(line);
    });
  }
  ~TraceLines() { ZOTTrace::SetSinkForTests(nullptr); }
  TraceLines(const TraceLines&) = delete;
  TraceLines& operator=(const TraceLines&) = delete;
  // The lines without their "[    BL]" + indentation + "> " head.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
      const std::size_t at = l.find("> ");
      out.push_back(at == std::string::npos ? l : l.substr(at + 2));
    }
    return out;
  }
  bool Has(const std::string& text) const {
    for (const std::string& t : Texts())
      if (t == text) return true;
    return false;
  }
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& t : Texts()) n += t.rfind(prefix, 0) == 0;
    return n;
  }
  std::vector<std::string> lines;
};

// A test with knowledge folders, the customer filler present without rules and no PLM
// solution provider.
class BRulesTest : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTTestEnvironment::Install();
    ZOTTestCustomerRules::Install();
    myXMLtraversal::SetParseFailureOutput([this](const std::string& text) { printed.push_back(text); });
  }

  // One folder (K unless named) holding the family file and the scripts named, alone on the path.
  void OneFolder(const std::string& familyXml, const std::vector<std::string>& scripts = {},
                 const std::string& name = "K") {
    const std::string k = knowledge.Folder(name);
    knowledge.WriteFamilyFile(k, "Family", familyXml);
    for (const std::string& s : scripts) knowledge.WriteScript(k, s, "/* " + s + " */");
    knowledge.UsePath({k});
  }

  // A selection as a rule call makes it: internal services of the opening, then Solve.
  HRESULT Select(const Text& opening, const ZOTIType_var& factType, const ZOTIInstance_var& context,
                 ZOTBRFamily::execution_structure& receiver, ZOTGoxBRError* errors = nullptr) {
    ZOTBRInternalServices services(opening, ZOTIJubObject_var(), context, factType, ZOTBRInternalServices::Execution,
                                   ZOTIType_var());
    ZOTBRFamily front(&services);
    return front.Solve(factType, &receiver, errors);
  }
  // The name of the one script chosen, "" when none.
  std::string Chosen(const Text& opening, const ZOTIType_var& factType, const ZOTIInstance_var& context,
                     ZOTGoxBRError* errors = nullptr, HRESULT* result = nullptr) {
    execution_structure_single single;
    const HRESULT hr = Select(opening, factType, context, single, errors);
    if (result) *result = hr;
    return single.script() ? single.script()->get_name().ConvertToUTF8() : std::string();
  }

  ZOTTestKnowledge knowledge;
  std::vector<std::string> printed;   // the lines of failed parses
};

inline std::string Script(const std::string& attributes, const std::string& conditions = "") {
  return "<Script " + attributes + ">" + conditions + "</Script>";
}
inline std::string Condition(const std::string& attribute, const std::string& value) {
  return "<Condition Attribute=\"" + attribute + "\" Value=\"" + value + "\"/>";
}
inline std::string Scripts(const std::string& body) { return "<Scripts>" + body + "</Scripts>"; }

}  // namespace brules_test
