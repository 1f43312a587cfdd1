// The family files: which files are read, what each element gives, what is refused, counted and
// traced, and how a file that does not parse is reported.
#include "BRulesTestSupport.h"

#include "ZOTMsgCatalog.h"

namespace {

using namespace brules_test;
using F = ZOTBRFamily;

// The expected text comes from the message catalogue, so the tests depend on the key and the
// parameters, not on the wording.
std::string Message(const char* key, const std::vector<Text>& params) {
  return ZOTMsgCatalog::BuildMessage("ZOTGoxBRulesErrors", key, params).ConvertToUTF8();
}

// The rules of the index for opening, one text per rule: "type/solution:script condition".
std::vector<std::string> Rules(const Text& opening) {
  std::vector<std::string> out;
  // A missing index and an opening without families both give an empty list, so an empty answer
  // does not tell one from the other.
  const ZOTListVal<F::brid_type_scripts*>* families = F::_brids_root ? F::_brids_root->families(opening) : nullptr;
  if (!families) return out;
  for (F::brid_type_scripts* family : *families)
    for (F::brid_rule* rule : family->rules()) {
      // A rule without conditions gives an empty text, hence the trailing space in expected values
      // such as "/:R1 ", where type and solution are empty too.
      Text text;
      rule->toString(text, nullptr);
      out.push_back((family->typeName() + "/" + family->solution() + ":" + rule->script()->get_name() + " " + text)
                        .ConvertToUTF8());
    }
  return out;
}

// Reads the families without internal services. The opening "any" occurs in none of the files, yet
// the tests find the rules of O1, O3 and others afterwards: the argument does not filter what is
// indexed.
HRESULT Fill() {
  F front(nullptr);
  return front.ParseFamilies("any");
}

class FamilyFiles : public BRulesTest {};

TEST_F(FamilyFiles, TheFirstFolderWinsForEachFileName) {
  const std::string a = knowledge.Folder("A"), b = knowledge.Folder("B"), empty = knowledge.Folder("Empty");
  knowledge.WriteFamilyFile(a, "F", Scripts(Script("OpeningID=\"O1\" ScriptName=\"R1\"")));
  // Folder A already has a file F, so this one is not read and O2 gets no rule, while G, found
  // only here, is.
  knowledge.WriteFamilyFile(b, "F", Scripts(Script("OpeningID=\"O2\" ScriptName=\"R2\"")));
  knowledge.WriteFamilyFile(b, "G", Scripts(Script("OpeningID=\"O3\" ScriptName=\"R3\"")));
  // Neither name counts as a family file: the first has something after the extension, the second
  // is the extension's word with no dot before it.
  knowledge.WriteScriptsFile(b, "H.ZOTRuleExit.bak", Scripts(Script("OpeningID=\"O4\" ScriptName=\"R4\"")));
  knowledge.WriteScriptsFile(b, "ZOTRuleExit", Scripts(Script("OpeningID=\"O5\" ScriptName=\"R5\"")));
  // Empty pieces of the path are skipped; a folder without "scripts" is no reason to stop.
  knowledge.UsePath({a, "", knowledge.Root().string() + "/none", empty, b});
  EXPECT_EQ(Fill(), S_OK);
  EXPECT_EQ(Rules("O1"), (std::vector<std::string>{"/:R1 "}));
  EXPECT_TRUE(Rules("O2").empty());
  EXPECT_EQ(Rules("O3"), (std::vector<std::string>{"/:R3 "}));
  EXPECT_TRUE(Rules("O4").empty());
  EXPECT_TRUE(Rules("O5").empty());
  // Files passed over are not errors.
  EXPECT_EQ(F::getNbErrors(), 0);
}

TEST_F(FamilyFiles, AnEmptyPathReadsNoFile) {
  // Two ways of having no path: the variable set with no folders, and the variable not set at all.
  for (const char* path : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
    if (path) knowledge.UsePath({});
    else ZOTTestEnvironment::Unset("ZOTKnowledgePath");
    // Drops the index of the previous pass, so that the second pass cannot succeed on what the
    // first one left.
    F::ResetForTests();
    EXPECT_EQ(Fill(), S_OK);
    // Filling makes an index even when there is nothing to read; this line dereferences it.
    EXPECT_TRUE(F::_brids_root->openings().empty());
    auto filler = ZOTMakeNew<myXMLtraversal>();
    EXPECT_EQ(filler->fill("O"), S_OK);
  }
}

TEST_F(FamilyFiles, EachElementGivesItsPartOfARule) {
  // The first two Scripts share opening, script, type and solution, so they become one rule:
  // conditions within a Script are joined by "and", the Scripts by "or". Name supplies the
  // attribute when Attribute is empty or absent. An empty Solution is accepted and means none,
  // whereas an empty Type is refused, as the next test shows.
  OneFolder(Scripts(
      Script("OpeningID=\"O\" ScriptName=\"R\" Type=\"Bolt\" Solution=\"S\"",
             Condition("Material", "Steel") + "<Condition Attribute=\"\" Name=\"Finish\" Value=\"Painted\"/>") +
      Script("OpeningID=\"O\" ScriptName=\"R\" Type=\"Bolt\" Solution=\"S\"", Condition("Finish", "Raw")) +
      Script("OpeningID=\"O\" ScriptName=\"U\" Solution=\"\"") +
      Script("OpeningID=\"O\" ScriptName=\"V\" Type=\"Bolt\"", "<Condition Name=\"Colour\" Value=\"R &amp; B\"/>")));
  EXPECT_EQ(Fill(), S_OK);
  // Families come in the order in which their type and solution first appear, and the entity &amp;
  // arrives decoded as &.
  EXPECT_EQ(Rules("O"), (std::vector<std::string>{
                            "Bolt/S:R or(and(Material==Steel, Finish==Painted), and(Finish==Raw))",
                            "/:U ",
                            "Bolt/:V or(and(Colour==R & B))",
                        }));
  EXPECT_EQ(F::getNbErrors(), 0);
  EXPECT_TRUE(printed.empty());
}

// A refused element is counted and traced, and ends the reading of its file (earlier rules stay,
// the file is reported as a failed parse); the next file is read.
TEST_F(FamilyFiles, RefusedElementsAreCountedTracedAndEndTheirFile) {
  const std::string ok = Script("OpeningID=\"O\" ScriptName=\"Before\"");
  const std::string k = knowledge.Folder("K");
  // Messages and reports show the path with backslashes before "scripts" and before the file name,
  // whatever separators the folder itself uses.
  const Text file = k + "\\scripts\\One.ZOTRuleExit";
  const struct {
    const char* what;
    std::string element;
    const char* key;
    std::vector<Text> params;
  } cases[] = {
      {"an empty Type", Script("OpeningID=\"O\" ScriptName=\"R\" Type=\"\""),
       "ZOTGoxBRTraceRuleExitInvalidAttributeSyntaxError", {"Script", file}},
      {"no OpeningID", Script("ScriptName=\"R\""), "ZOTGoxBRTraceRuleExitInvalidAttributeSyntaxError", {"Script", file}},
      {"an empty ScriptName", Script("OpeningID=\"O\" ScriptName=\"\""),
       "ZOTGoxBRTraceRuleExitInvalidAttributeSyntaxError", {"Script", file}},
      {"an empty Value", Script("OpeningID=\"O\" ScriptName=\"R\"", "<Condition Attribute=\"A\" Value=\"\"/>"),
       "ZOTGoxBRTraceRuleExitInvalidAttributeSyntaxError", {"Condition", file}},
      {"no attribute name", Script("OpeningID=\"O\" ScriptName=\"R\"", "<Condition Attribute=\"\" Value=\"V\"/>"),
       "ZOTGoxBRTraceRuleExitInvalidAttributeSyntaxError", {"Condition", file}},
      {"an unknown element", "<Rule/>", "ZOTGoxBRTraceRuleExitInvalidTagSyntaxError", {"Rule", file}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The index and the error count are static and would add up from case to case; the printed
    // lines belong to the fixture and need clearing as well.
    F::ResetForTests();
    printed.clear();
    // The refused element stands between two good Scripts: Before must survive, and After must not
    // be indexed because reading has stopped by then.
    knowledge.WriteFamilyFile(k, "One", Scripts(ok + c.element + Script("OpeningID=\"O\" ScriptName=\"After\"")));
    knowledge.WriteFamilyFile(k, "Two", Scripts(Script("OpeningID=\"P\" ScriptName=\"Next\"")));
    knowledge.UsePath({k});
    // Made before the filling so that it catches its lines, and destroyed at the end of each pass,
    // which removes the sink before the next one.
    TraceLines trace;
    EXPECT_EQ(Fill(), S_OK);
    EXPECT_EQ(Rules("O"), (std::vector<std::string>{"/:Before "}));   // the refused Script is dropped whole
    EXPECT_EQ(Rules("P"), (std::vector<std::string>{"/:Next "}));
    // One error for the refused element; the failed parse it causes adds no second one.
    EXPECT_EQ(F::getNbErrors(), 1);
    EXPECT_TRUE(trace.Has(Message(c.key, c.params)));
    // A failure is printed in two pieces, a heading that ends its line and a "==> " detail without
    // a line end.
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0], "Erreur de parse du fichier de famille " + file.ConvertToUTF8() + "\n");
    EXPECT_EQ(printed[1].rfind("==> ", 0), 0u);
    EXPECT_EQ(printed[1].back() == '\n', false);
  }
}

TEST_F(FamilyFiles, AMalformedFileIsReportedAndTheNextFileIsRead) {
  const std::string k = knowledge.Folder("K");
  // The last Script is never closed, nor is Scripts. The rule of the Script completed before it is
  // not taken back.
  knowledge.WriteFamilyFile(k, "A", "<Scripts>" + Script("OpeningID=\"O\" ScriptName=\"Kept\"") + "<Script>");
  knowledge.WriteFamilyFile(k, "B", Scripts(Script("OpeningID=\"P\" ScriptName=\"Next\"")));
  knowledge.UsePath({k});
  // A file that fails does not make the filling fail.
  EXPECT_EQ(Fill(), S_OK);
  EXPECT_EQ(Rules("O"), (std::vector<std::string>{"/:Kept "}));
  EXPECT_EQ(Rules("P"), (std::vector<std::string>{"/:Next "}));
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0], "Erreur de parse du fichier de famille " + k + "\\scripts\\A.ZOTRuleExit\n");
  EXPECT_EQ(printed[1].rfind("==> ", 0), 0u);
  // Longer than the four characters of "==> ", so some description of the failure follows the
  // arrow.
  EXPECT_GT(printed[1].size(), 4u);
  EXPECT_EQ(ZOTError::ZOTGetLastError(), nullptr);   // cleared after the report
}

TEST_F(FamilyFiles, ConditionsOutsideAScriptAreMisplaced) {
  const std::string k = knowledge.Folder("K");
  const Text file = k + "\\scripts\\F.ZOTRuleExit";
  knowledge.WriteFamilyFile(k, "F",
                            Scripts(Condition("Material", "Steel") + Script("OpeningID=\"O\" ScriptName=\"R\"") +
                                    Condition("Finish", "Raw")));
  knowledge.UsePath({k});
  TraceLines trace;
  EXPECT_EQ(Fill(), S_OK);
  // Dropped at the Script that follows, and at the end of "Scripts"; never attached to a Script.
  EXPECT_EQ(Rules("O"), (std::vector<std::string>{"/:R "}));
  // Each dropped group counts once and traces one line: Steel before the Script, Raw after it.
  // Unlike a refused element, a misplaced condition does not end the reading, so no parse failure
  // is printed.
  EXPECT_EQ(F::getNbErrors(), 2);
  EXPECT_EQ(trace.Count(Message("ZOTGoxBRTraceRuleExitMisplacedConditionTagSyntaxError", {file})), 2);
  EXPECT_TRUE(printed.empty());
}

// Stands in for the reader's attributes, so that the handler can be driven event by event. Indexes
// start at 0 and one out of range answers E_INVALIDARG; an unknown name answers E_FAIL and leaves
// the output untouched.
class Attributes : public ZOTISAXAttributes {
public:
  explicit Attributes(std::vector<std::pair<Text, Text>> items) : items_(std::move(items)) {}
  int GetLength() override { return static_cast<int>(items_.size()); }
  HRESULT GetName(int i, Text& name) override { return Item(i, name, true); }
  HRESULT GetValue(int i, Text& value) override { return Item(i, value, false); }
  HRESULT GetValue(const Text& name, Text& value) override {
    for (const auto& [n, v] : items_)
      if (n == name) {
        value = v;
        return S_OK;
      }
    return E_FAIL;
  }

private:
  HRESULT Item(int i, Text& out, bool name) {
    if (i < 0 || i >= GetLength()) return E_INVALIDARG;
    out = name ? items_[static_cast<std::size_t>(i)].first : items_[static_cast<std::size_t>(i)].second;
    return S_OK;
  }
  std::vector<std::pair<Text, Text>> items_;
};

// The maker's temporary lives only until the end of the return, so the returned variable must hold
// a reference of its own by then.
ZOTISAXAttributes_var Attrs(std::vector<std::pair<Text, Text>> items) {
  return ZOTISAXAttributes_var(ZOTMakeNew<Attributes>(std::move(items)).get());
}

// The handler's later events, which the reader never delivers after a refusal.
TEST_F(FamilyFiles, AScriptInWhichAnElementIsRefusedAddsNoRule) {
  // With no folder to read, the filling only creates the empty index, which the handler needs
  // before it accepts a Script.
  knowledge.UsePath({});
  EXPECT_EQ(Fill(), S_OK);
  auto handler = ZOTMakeNew<myXMLtraversal_Parser>();
  handler->BeginFile("f");
  const Text none;
  EXPECT_EQ(handler->StartElement(none, "Script", "Script", Attrs({{"OpeningID", "O"}, {"ScriptName", "R"}})), S_OK);
  EXPECT_EQ(handler->StartElement(none, "Condition", "Condition", Attrs({{"Attribute", "A"}, {"Value", "V"}})), S_OK);
  // Refused because it has no Value. The Script is now marked, so its end fails below, although
  // the end of the Condition itself still answers S_OK, and the good condition on A is lost with
  // it.
  EXPECT_EQ(handler->StartElement(none, "Condition", "Condition", Attrs({{"Attribute", "B"}})), E_FAIL);
  EXPECT_EQ(handler->EndElement(none, "Condition", "Condition"), S_OK);
  EXPECT_EQ(handler->EndElement(none, "Script", "Script"), E_FAIL);
  EXPECT_TRUE(Rules("O").empty());   // not a rule that always applies
  // Conditions after the refusal stay pending, and are dropped as misplaced at the next Script.
  EXPECT_EQ(handler->StartElement(none, "Script", "Script", Attrs({{"OpeningID", "O"}, {"ScriptName", "S"}})), S_OK);
  EXPECT_EQ(handler->StartElement(none, "Condition", "Condition", Attrs({{"Attribute", "C"}, {"Value", "W"}})), S_OK);
  EXPECT_EQ(handler->StartElement(none, "Other", "Other", Attrs({})), E_FAIL);
  // Accepted although the Script has already been refused; it is this condition that is still
  // pending after the Script's end.
  EXPECT_EQ(handler->StartElement(none, "Condition", "Condition", Attrs({{"Name", "D"}, {"Value", "X"}})), S_OK);
  EXPECT_EQ(handler->EndElement(none, "Script", "Script"), E_FAIL);
  EXPECT_TRUE(handler->HasPendingConditions());
  // The new Script clears what was pending, which counts one misplaced group, so T is indexed
  // without conditions instead of inheriting them.
  EXPECT_EQ(handler->StartElement(none, "Script", "Script", Attrs({{"OpeningID", "O"}, {"ScriptName", "T"}})), S_OK);
  EXPECT_FALSE(handler->HasPendingConditions());
  EXPECT_EQ(handler->EndElement(none, "Script", "Script"), S_OK);
  // The end of an unknown element fails too, but like the failed ends of Script it adds nothing to
  // the error count.
  EXPECT_EQ(handler->EndElement(none, "Other", "Other"), E_FAIL);
  EXPECT_EQ(handler->StartElement(none, "Script", "Script", nullptr), E_FAIL);
  EXPECT_EQ(handler->EndElement(none, "Scripts", "Scripts"), S_OK);
  EXPECT_EQ(Rules("O"), (std::vector<std::string>{"/:T "}));
  EXPECT_EQ(F::getNbErrors(), 4);   // two refusals, one misplaced group, the Script without attributes
  // Without an index a Script is refused.
  F::delete_brids_root();
  // The Script is refused at its start, before any condition or end is seen.
  EXPECT_EQ(handler->StartElement(none, "Script", "Script", Attrs({{"OpeningID", "O"}, {"ScriptName", "R"}})), E_FAIL);
}

}  // namespace
