// The selection of the script of a call: the direct script, priorities, solutions, fact types,
// conditions and complexities, conflicts, the retry of "A|B", the collecting receivers and the
// existence tests.
#include "BRulesTestSupport.h"

#include "ZOTJubGlobalFunctions.h"
#include "ZOTMsgCatalog.h"

#include <optional>

namespace {

using namespace brules_test;
using F = ZOTBRFamily;
using Simple = ZOTGoxBRError::ZOTGoxBRError_Simple;

// The cases are evaluated against these two attributes: a rule asking for Material "Steel" or
// Finish "Painted" holds, while "Wood" and "Raw" are the values used to make a condition fail.
const Conditions kSteel = {{"Material", "Steel"}, {"Finish", "Painted"}};

// The conditions come as a flat list of alternating names and values, so {"Material", "Steel",
// "Finish", "Painted"} becomes two conditions. Testing i + 1 keeps the last read in range, skips
// an unpaired last name and also works for an empty list, where size() - 1 would wrap around. The
// opening is fixed to "O"; rules of other openings are written with Script directly.
std::string Rule(const std::string& name, const std::string& more = "", const std::vector<std::string>& conditions = {}) {
  std::string body;
  for (std::size_t i = 0; i + 1 < conditions.size(); i += 2) body += Condition(conditions[i], conditions[i + 1]);
  return Script("OpeningID=\"O\" ScriptName=\"" + name + "\"" + (more.empty() ? "" : " " + more), body);
}

// Without arguments the rule has no fact type and no condition groups, so two such rules differ in
// nothing but their name. The conflict cases depend on that tie.
ZOTTestCustomerRule Customer(const char* name, std::vector<std::vector<std::pair<Text, Text>>> groups = {},
                             const char* type = "") {
  return {type, "", name, std::move(groups), Text("/* customer */")};
}

// The initializers name the fields they set, and C++ requires them in declaration order, so a new
// field must go where the existing cases still compile. The defaults describe a call for "O" that
// returns S_OK and records nothing: a case that expects a failure has to set both result and
// errors.
struct Case {
  const char* what;
  std::string files{};                        // inside <Scripts> of one family file
  std::vector<std::string> scripts{};         // the script files that exist
  std::vector<ZOTTestCustomerRule> customer{};  // customer rules of "O"
  const char* solution = nullptr;           // the provider's answer; null: no provider
  // Environment variables set to "1" for the one case and unset when it ends.
  std::vector<const char*> switches{};
  const char* opening = "O";
  const char* factType = nullptr;
  const char* chosen = "";
  HRESULT result = S_OK;
  std::vector<int> errors{};                // the kinds recorded, in order
};

class Selection : public BRulesTest {
protected:
  // The chain runs from the most derived type upwards: Bolt is a Fastener, which is a Part. Type()
  // looks these names up, so they have to be declared before a test body runs.
  void SetUp() override {
    BRulesTest::SetUp();
    ZOTTestTypes::DeclareChain({"Bolt", "Fastener", "Part"});
  }
  // Customer rules are registered for "O" whatever the opening of the case, so a case with another
  // opening cannot use them to get a candidate.
  void Prepare(const Case& c) {
    OneFolder(Scripts(c.files), c.scripts, c.what);
    for (const ZOTTestCustomerRule& r : c.customer) ZOTTestCustomerRules::Add("O", r);
    if (c.solution) ZOTTestPLMSolution::Install(c.solution);
    for (const char* s : c.switches) ZOTTestEnvironment::Set(s, "1");
  }
  // A null name stands for a request without a fact type and gives a null type. The result of
  // FindType is not checked, so a name used here must have been declared first.
  static ZOTIType_var Type(const char* name) {
    if (!name) return nullptr;
    ZOTIType_var type;
    ZOTGlobalFunctions::GetTypeDictionary()->FindType(name, type);
    return type;
  }
};

// Runs the whole selection once per row and compares three things: the chosen name, the returned
// code and the kinds of the recorded errors. The last two are independent, because a call may
// succeed and still leave errors, as when "A|B" finds RB only after recording NoFile for the whole
// opening.
TEST_F(Selection, OneScriptIsChosen) {
  // Two conditions against one: both lists hold for kSteel, so rules built from them differ in
  // complexity and not in eligibility. R2 with two satisfied conditions therefore beats R1 with
  // one, unless a priority, a solution or a customer rule decides first.
  const std::vector<std::string> two = {"Material", "Steel", "Finish", "Painted"}, one = {"Material", "Steel"};
  // Where a rank must outweigh complexity, the expected winner is given fewer conditions than a
  // loser: RS has one condition and the solution "S", RN has two and no solution, and RS is
  // chosen. If complexity were compared first, RN would come out and the row would fail.
  const Case cases[] = {
      {.what = "the direct script before the families",
       .files = Rule("R"),
       .scripts = {"O", "R"},
       .chosen = "O"},
      {.what = "the fact type's family before its super type's",
       .files = Rule("RF", "Type=\"Fastener\"") + Rule("RB", "Type=\"Bolt\""),
       .scripts = {"RB", "RF"},
       .factType = "Bolt",
       .chosen = "RB"},
      {.what = "the super type's family when the fact type has none",
       .files = Rule("RP", "Type=\"Part\"") + Rule("RF", "Type=\"Fastener\""),
       .scripts = {"RF", "RP"},
       .factType = "Bolt",
       .chosen = "RF"},
      {.what = "an untyped family serves only untyped requests",
       .files = Rule("RU"),
       .scripts = {"RU"},
       .factType = "Bolt",
       .chosen = "",
       .result = E_FAIL,
       .errors = {Simple::NoFile}},
      {.what = "equal customer rules are a conflict",
       .customer = {Customer("A"), Customer("B")},
       .chosen = "",
       .result = E_FAIL,
       .errors = {Simple::Conflict}},
      {.what = "the last of equal customer rules when conflicts are tolerated",
       .customer = {Customer("A"), Customer("B")},
       .switches = {"JUB_CUSTO_CONFLICTS_TOLERATED"},
       .chosen = "B"},
      {.what = "a customer rule before a file rule, whatever the complexities",
       .files = Rule("F", "", two),
       .scripts = {"F"},
       .customer = {Customer("C")},
       .chosen = "C"},
      {.what = "a rule of the solution before one without, whatever the complexities",
       .files = Rule("RN", "Type=\"Bolt\"", two) + Rule("RS", "Type=\"Bolt\" Solution=\"S\"", one) +
                Rule("RX", "Type=\"Bolt\" Solution=\"X\"", two),
       .scripts = {"RN", "RS", "RX"},
       .solution = "S",
       .factType = "Bolt",
       .chosen = "RS"},
      {.what = "the first untyped family ends the search, even before a rule of the solution",
       .files = Rule("RN", "", one) + Rule("RS", "Solution=\"S\"", two),
       .scripts = {"RN", "RS"},
       .solution = "S",
       .chosen = "RN"},
      {.what = "of two rules of the same solution the later wins, whatever the complexities",
       .files = Rule("R2", "Type=\"Bolt\" Solution=\"S\"", two) + Rule("R1", "Type=\"Bolt\" Solution=\"S\"", one),
       .scripts = {"R1", "R2"},
       .solution = "S",
       .factType = "Bolt",
       .chosen = "R1"},
      {.what = "two satisfied conditions beat one",
       .files = Rule("R2", "", two) + Rule("R1", "", one),
       .scripts = {"R1", "R2"},
       .chosen = "R2"},
      {.what = "either group of two merged Scripts selects (the second)",
       .files = Rule("R", "", {"Material", "Wood"}) + Rule("R", "", {"Finish", "Painted"}),
       .scripts = {"R"},
       .chosen = "R"},
      {.what = "either group of two merged Scripts selects (the first)",
       .files = Rule("R", "", {"Material", "Steel"}) + Rule("R", "", {"Finish", "Raw"}),
       .scripts = {"R"},
       .chosen = "R"},
      {.what = "neither group of two merged Scripts holds",
       .files = Rule("R", "", {"Material", "Wood"}) + Rule("R", "", {"Finish", "Raw"}),
       .scripts = {"R"},
       .chosen = "",
       .result = E_FAIL,
       .errors = {Simple::NoFile}},
      {.what = "equal file rules are a conflict",
       .files = Rule("A", "", one) + Rule("B", "", {"Finish", "Painted"}),
       .scripts = {"A", "B"},
       .chosen = "",
       .result = E_FAIL,
       .errors = {Simple::Conflict}},
      {.what = "a rule whose condition fails is not a candidate",
       .files = Rule("R2", "", {"Material", "Wood"}) + Rule("R1", "", one),
       .scripts = {"R1", "R2"},
       .chosen = "R1"},
      {.what = "a high-priority script before a more complex rule",
       .files = Rule("R2", "", two) + Rule("R1_prioritaire", "", one),
       .scripts = {"R1_prioritaire", "R2"},
       .switches = {"JUB_TEST_PRIORITYRULE"},
       .chosen = "R1_prioritaire"},
      {.what = "no priority without the switch",
       .files = Rule("R2", "", two) + Rule("R1_prioritaire", "", one),
       .scripts = {"R1_prioritaire", "R2"},
       .chosen = "R2"},
      {.what = "a conflict of high-priority scripts lets an ordinary rule be chosen",
       .files = Rule("X_prioritaire", "", one) + Rule("Y_prioritaire", "", one) + Rule("R", "", two),
       .scripts = {"X_prioritaire", "Y_prioritaire", "R"},
       .switches = {"JUB_TEST_PRIORITYRULE"},
       .chosen = "R",
       .errors = {Simple::Conflict}},
      {.what = "a script that cannot be read is recorded, the others still count",
       .files = Rule("Missing", "", two) + Rule("R", "", one),
       .scripts = {"R"},
       .chosen = "R",
       .errors = {Simple::NoFile}},
      {.what = "nothing for the opening: the direct script is recorded",
       .files = Rule("R"),
       .scripts = {"R"},
       .opening = "P",
       .chosen = "",
       .result = E_FAIL,
       .errors = {Simple::NoFile}},
      {.what = "A|B is retried as B, keeping the error of the whole opening",
       .files = Script("OpeningID=\"B\" ScriptName=\"RB\""),
       .scripts = {"RB"},
       .opening = "A|B",
       .chosen = "RB",
       .errors = {Simple::NoFile}},
      {.what = "A|B|C is not retried",
       .files = Script("OpeningID=\"B|C\" ScriptName=\"RBC\"") + Script("OpeningID=\"C\" ScriptName=\"RC\""),
       .scripts = {"RBC", "RC"},
       .opening = "A|B|C",
       .chosen = "",
       .result = E_FAIL,
       .errors = {Simple::NoFile}},
      {.what = "a conflict is not retried after the |",
       .files = Script("OpeningID=\"A|B\" ScriptName=\"X\"") + Script("OpeningID=\"A|B\" ScriptName=\"Y\"") +
                Script("OpeningID=\"B\" ScriptName=\"RB\""),
       .scripts = {"X", "Y", "RB"},
       .opening = "A|B",
       .chosen = "",
       .result = E_FAIL,
       .errors = {Simple::Conflict}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare(c);
    // A new collector per row, so the errors of one row cannot be counted in the next. It is built
    // for "O" even when the row asks for another opening.
    ZOTGoxBRError errors("O");
    HRESULT result = S_OK;
    EXPECT_EQ(Chosen(c.opening, Type(c.factType), ZOTTestTypes::Context(kSteel), &errors, &result), c.chosen);
    EXPECT_EQ(result, c.result);
    std::vector<int> kinds;
    // Errors are numbered from 1 to getNbErrors() inclusive, not from 0.
    for (int i = 1; i <= errors.getNbErrors(); ++i) kinds.push_back(errors.getError(i)->getErrorType());
    // Compares the number and order of the errors as well as their kinds, so an additional error
    // fails a row whose script was chosen correctly.
    EXPECT_EQ(kinds, c.errors);
    // Each case from a fresh process state.
    F::ResetForTests();
    // Customer rules and the solution provider live outside the fixture, in process-wide helpers.
    // Without this step the "A" and "B" of one row would still compete in the next.
    ZOTTestCustomerRules::Install();
    ZOTTestPLMSolution::MakeAbsent();
    // A switch left on would change later rows: with conflicts still tolerated, a row that expects
    // a conflict could get a script instead.
    for (const char* s : c.switches) ZOTTestEnvironment::Unset(s);
  }
}

// Two customer rules with the same type and no conditions tie, so nothing is chosen and a single
// error carries both names.
TEST_F(Selection, AConflictNamesItsRules) {
  ZOTTestCustomerRules::Add("O", Customer("A", {}, "Bolt"));
  ZOTTestCustomerRules::Add("O", Customer("B", {}, "Bolt"));
  // With no knowledge folders, the two customer rules are the candidates and no script file can
  // settle the tie.
  knowledge.UsePath({});
  // Has to exist before the selection, since it collects the lines written while it is alive.
  TraceLines trace;
  ZOTGoxBRError errors("O");
  EXPECT_EQ(Chosen("O", Type("Bolt"), ZOTTestTypes::Context(kSteel), &errors), "");
  // An assertion that stops the test, because the next line takes the first error and the rest
  // dereference it.
  ASSERT_EQ(errors.getNbErrors(), 1);
  const Simple* conflict = errors.getError(1);
  // The names are expected in the order in which the rules were added.
  ZOTListValZOTUnicodeString names;
  names.Append("A");
  names.Append("B");
  EXPECT_EQ(conflict->getConflictingRules(), names);
  EXPECT_EQ(conflict->getTypeName(), "Bolt");
  EXPECT_EQ(conflict->getSeverity(), ZOTIWibErrorManager::Warning);
  // Taken from the catalog with the same key, so the comparison holds whatever wording the catalog
  // has. The names are joined by ", " here, but by "; " in the dump checked below.
  const Text message = ZOTMsgCatalog::BuildMessage("ZOTGoxBRulesErrors", "ZOTGoxBRTraceRedirectionConflictWithRules", {"A, B"});
  EXPECT_EQ(conflict->getMessage(), message);
  EXPECT_TRUE(trace.Has(message.ConvertToUTF8()));
  EXPECT_NE(conflict->strDump().ConvertToUTF8().find("Rule names = [A; B]"), std::string::npos);
}

TEST_F(Selection, TheCollectingReceiversGetEveryEligibleScript) {
  // RW has the right type but asks for Wood, so it must be absent from both results: collecting
  // skips the choice between candidates, not the check of their conditions.
  OneFolder(Scripts(Rule("RB", "Type=\"Bolt\"") + Rule("RF", "Type=\"Fastener\"") + Rule("RP", "Type=\"Part\"") +
                    Rule("RW", "Type=\"Bolt\"", {"Material", "Wood"})),
            {"O", "RB", "RF", "RP", "RW"});
  // Lists the names in the order received and marks the direct script with "*".
  const auto names = [](const execution_structure_all& all) {
    std::vector<std::string> out;
    for (const auto& r : all.scripts()) out.push_back(r.script->get_name().ConvertToUTF8() + (r.direct ? "*" : ""));
    return out;
  };
  const ZOTIInstance_var context = ZOTTestTypes::Context(kSteel);
  execution_structure_all all;
  EXPECT_EQ(Select("O", Type("Bolt"), context, all), S_OK);
  // The direct script comes first, then the families going up the chain: Bolt, Fastener, Part.
  EXPECT_EQ(names(all), (std::vector<std::string>{"O*", "RB", "RF", "RP"}));
  // Kind-of typing: the families of the sub-types of the fact type.
  execution_structure_all_kindof kindOf;
  EXPECT_EQ(Select("O", Type("Fastener"), context, kindOf), S_OK);
  // Asked for Fastener, this receiver takes RB from the sub-type and RF from the type itself. RP
  // is left out because Part lies above Fastener.
  EXPECT_EQ(names(kindOf), (std::vector<std::string>{"O*", "RB", "RF"}));
  // The single receiver stops at the direct script; it holds one reference until it goes.
  execution_structure_single single;
  EXPECT_EQ(Select("O", Type("Bolt"), context, single), S_OK);
  ASSERT_NE(single.script(), nullptr);
  EXPECT_TRUE(single.direct());
  // Read while the index still exists, so that the comparison below shows exactly the reference
  // the index gives up: a count of 2 would become 1, which is the receiver's own.
  const int held = single.script()->RefCount();
  F::delete_brids_root();
  EXPECT_EQ(single.script()->RefCount(), held - 1);   // it outlives the index
}

// A family whose rule names the opening's own script: the collecting receivers get that script
// once, as the direct one, whether the family files it under the fact type or under another type.
TEST_F(Selection, TheCollectingReceiversGetTheDirectScriptOnceWhenAFamilyNamesItToo) {
  // The rule named "O" points to the same script file that the opening finds directly, so that
  // script is reachable by two routes.
  OneFolder(Scripts(Rule("O", "Type=\"Bolt\"") + Rule("RB", "Type=\"Bolt\"")), {"O", "RB"});
  const ZOTIInstance_var context = ZOTTestTypes::Context(kSteel);
  struct Receiver {
    const char* what;
    const char* factType;
    bool kindOf;
  };
  // The second row asks for Fastener, so the Bolt family is reached as a sub-type's; the other two
  // ask for the family's own type.
  for (const Receiver& r : {Receiver{"all, the family's type", "Bolt", false},
                            Receiver{"kind-of, a sub-type's family", "Fastener", true},
                            Receiver{"kind-of, the family's type", "Bolt", true}}) {
    SCOPED_TRACE(r.what);
    // Both receivers are built anew in each pass, so the lists start empty.
    execution_structure_all all;
    execution_structure_all_kindof kindOf;
    // Binding either object to this reference works because the kind-of receiver derives from the
    // other; the selection below is then the same call for both.
    execution_structure_all& receiver = r.kindOf ? kindOf : all;
    EXPECT_EQ(Select("O", Type(r.factType), context, receiver), S_OK);
    std::vector<std::string> names;
    for (const auto& received : receiver.scripts())
      names.push_back(received.script->get_name().ConvertToUTF8() + (received.direct ? "*" : ""));
    // A second "O", with or without the mark, would make the list longer and fail here.
    EXPECT_EQ(names, (std::vector<std::string>{"O*", "RB"}));
  }
}

// Two identical calls must leave a single "not found" line: the failed lookup of O.ZOTRule is
// remembered, and the second call goes straight on to the family.
TEST_F(Selection, ADirectScriptThatIsMissingIsNotLookedForAgain) {
  OneFolder(Scripts(Rule("R")), {"R"});
  TraceLines trace;
  const std::string notFound =
      ZOTMsgCatalog::BuildMessage("ZOTGoxBRulesErrors", "ZOTGoxBRTraceScriptNotFound", {"O.ZOTRule"}).ConvertToUTF8();
  EXPECT_EQ(Chosen("O", nullptr, nullptr), "R");
  EXPECT_EQ(Chosen("O", nullptr, nullptr), "R");
  EXPECT_EQ(trace.Count(notFound), 1);
  EXPECT_EQ(trace.Count("Checking for BL resources"), 1);
}

// Three answers are told apart: S_OK when a rule applies, S_FALSE when one exists but its
// conditions could not be evaluated, and E_FAIL when the conditions were evaluated and failed.
TEST_F(Selection, WithoutReceiverOrContextConditionsAreNotVerified) {
  OneFolder(Scripts(Rule("R", "", {"Material", "Steel"}) + Script("OpeningID=\"Q\" ScriptName=\"RQ\"")), {"R", "RQ"});
  F front(nullptr);
  // The index has to be built before _brids_root is dereferenced below.
  front.ParseFamilies("O");
  F::brids_root& index = *F::_brids_root;
  // The rule of "O" has a condition and there is no context to test it with.
  EXPECT_EQ(index.exists_brid(nullptr, "O", nullptr, nullptr, nullptr), S_FALSE);
  EXPECT_EQ(index.exists_brid(nullptr, "O", ZOTTestTypes::Context(kSteel), nullptr, nullptr), S_OK);
  EXPECT_EQ(index.exists_brid(nullptr, "O", ZOTTestTypes::Context({{"Material", "Wood"}}), nullptr, nullptr), E_FAIL);
  // Needs no context, since RQ has no condition left open.
  EXPECT_EQ(index.exists_brid(nullptr, "Q", nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(index.exists_brid(nullptr, "", nullptr, nullptr, nullptr), E_INVALIDARG);
  // Without a receiver Solve refuses.
  ZOTBRInternalServices services("O", ZOTIJubObject_var(), nullptr, nullptr, 1, nullptr);
  ZOTBRFamily call(&services);
  EXPECT_EQ(call.Solve(nullptr, nullptr, nullptr), E_FAIL);
  // The call has no context either, so the conditional rule of "O" gives the same undecided answer
  // as the index did.
  EXPECT_EQ(call.Exists(), S_FALSE);
}

// Asks whether an opening has anything at all, by solution, by script file and by the part after
// "|". The solution is installed first, because it decides which rules count.
TEST_F(Selection, TheHasOpeningTest) {
  ZOTTestPLMSolution::Install("S");
  OneFolder(Scripts(Script("OpeningID=\"Other\" ScriptName=\"R\" Solution=\"X\"") +
                    Script("OpeningID=\"Mine\" ScriptName=\"R\" Solution=\"S\"", Condition("Material", "Wood")) +
                    Script("OpeningID=\"B\" ScriptName=\"RB\"")),
            {"R", "RB", "Direct"});
  F front(nullptr);
  EXPECT_FALSE(front.Exists("Other"));   // only another solution's rules
  EXPECT_TRUE(front.Exists("Mine"));     // conditions are not evaluated
  EXPECT_TRUE(front.Exists("Direct"));   // a script file of that name
  // True through "B", the part after the single "|"; with two bars, as in the next line, there is
  // no such second try.
  EXPECT_TRUE(front.Exists("A|B"));
  EXPECT_FALSE(front.Exists("A|B|C"));
  EXPECT_FALSE(front.Exists(""));
  // The file is tried at every call.
  knowledge.WriteScript(knowledge.Folder("K"), "Late", "");
  // No family mentions "Late", and its file did not exist during the calls above, so finding it
  // shows that the earlier lookups fixed nothing for this name.
  EXPECT_TRUE(front.Exists("Late"));
}

}  // namespace
