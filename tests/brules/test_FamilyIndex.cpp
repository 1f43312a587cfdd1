// The family index: conditions, families and cached scripts, loading an opening from the files
// and the customer filler, flushing, preloading and the PLM solution.
#include "BRulesTestSupport.h"

#include "ZOTJubExprServices.h"
#include "ZOTMsgCatalog.h"

#include <functional>
#include <memory>

namespace {

using namespace brules_test;
using F = ZOTBRFamily;

F::AND_condition* Group(const Conditions& conditions) {
  auto* group = new F::AND_condition;
  for (const auto& [a, v] : conditions) group->add(new F::simple_condition(a, v));
  return group;
}

TEST(Conditions, EvaluationComplexityAndText) {
  const ZOTIInstance_var steel = ZOTTestTypes::Context({{"Material", "Steel"}, {"Finish", "Painted"}});
  const ZOTIInstance_var unset = ZOTTestTypes::Context({{"Material", ""}});   // set to the empty text
  const struct {
    const char* what;
    std::vector<Conditions> groups;   // the OR of these AND groups; none: an empty OR
    bool noOr;                        // a rule without any condition
    ZOTIInstance_var context;
    bool holds;
    int statique, dynamique;
    const char* text;
  } cases[] = {
      {"no condition", {}, true, steel, true, 0, 0, ""},
      {"an empty OR", {}, false, steel, true, 0, 0, "or()"},
      {"an empty group", {{}}, false, steel, true, 0, 0, "or(and())"},
      {"two conditions", {{{"Material", "Steel"}, {"Finish", "Painted"}}}, false, steel, true, 2, 2,
       "or(and(Material[Steel]==Steel, Finish[Painted]==Painted))"},
      {"letter case counts", {{{"Material", "steel"}}}, false, steel, false, 1, 0, "or(and(Material[Steel]==steel))"},
      {"a missing attribute", {{{"Colour", "Red"}}}, false, steel, false, 1, 0, "or(and(Colour==Red))"},
      {"no context", {{{"Material", "Steel"}}}, false, nullptr, false, 1, 1, "or(and(Material==Steel))"},
      // A false AND group still counts the conditions it satisfies; the OR takes the largest.
      {"a false group counts", {{{"Material", "Steel"}, {"Finish", "Raw"}}, {{"Finish", "Painted"}}}, false, steel,
       true, 2, 1, "or(and(Material[Steel]==Steel, Finish[Painted]==Raw), and(Finish[Painted]==Painted))"},
      {"an empty value is a value", {{{"Material", ""}}}, false, unset, true, 1, 1, "or(and(Material[]==))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    F::brid_rule rule(nullptr, nullptr);
    if (!c.noOr) {
      if (c.groups.empty()) {
        F::OR_condition empty;   // an OR with no group: only reachable by building it
        EXPECT_TRUE(empty.eval(c.context));
        EXPECT_EQ(empty.complexite_statique(), 0);
        Text text;
        empty.toString(text, c.context);
        EXPECT_EQ(text, c.text);
        continue;
      }
      for (const Conditions& g : c.groups) rule.add_group(Group(g));
    }
    EXPECT_EQ(rule.eval(c.context), c.holds);
    EXPECT_EQ(rule.complexite_statique(), c.statique);
    EXPECT_EQ(rule.complexite(c.context), c.context ? c.dynamique : c.statique);
    Text text = "kept";
    EXPECT_EQ(rule.toString(text, c.context), c.noOr ? 0 : 1);
    EXPECT_EQ(text, c.noOr ? "kept" : c.text);
  }
}

TEST(Conditions, AnUnsetAttributeHasNoTextAndAnEmptyExpectedValueOnlyAsksForTheAttribute) {
  const ZOTIInstance_var context = ZOTTestTypes::Context({{"Material", "Steel"}});
  auto instance = ZOTMakeNew<ZOTJubHostInstance>("c", context->Type());   // Material unset
  const ZOTIInstance_var bare(instance.get());
  F::simple_condition any("Material", "");
  EXPECT_TRUE(any.eval(context));
  EXPECT_TRUE(any.eval(bare));   // the attribute is there, even unset
  F::simple_condition steel("Material", "Steel");
  EXPECT_FALSE(steel.eval(bare));
  Text text;
  steel.toString(text, bare);
  EXPECT_EQ(text, "Material==Steel");
  EXPECT_FALSE(F::simple_condition("Colour", "").eval(context));
}

class FamilyIndex : public BRulesTest {
protected:
  // The trace line of reading the family file of OneFolder.
  std::string FileRead() {
    const Text file = knowledge.Folder("K") + "\\scripts\\Family.ZOTRuleExit";
    return ZOTMsgCatalog::BuildMessage("ZOTGoxBRulesErrors", "ZOTGoxBRTraceRuleExitFound", {file}).ConvertToUTF8();
  }
};

TEST_F(FamilyIndex, FamiliesAndCachedScriptsAreSharedByTheirKeys) {
  F::brids_root index;
  F::brid_type_scripts* family = index.get_brid_type("O", "Bolt", "");
  EXPECT_EQ(index.get_brid_type("O", "Bolt", ""), family);
  EXPECT_NE(index.get_brid_type("O", "Bolt", "S"), family);
  EXPECT_NE(index.get_brid_type("O", "", ""), family);
  ASSERT_NE(index.families("O"), nullptr);
  EXPECT_EQ(index.families("O")->Size(), 3);
  EXPECT_EQ(index.families("P"), nullptr);

  F::cache_name_expression_builder_file builder("R");
  EXPECT_EQ(index.get_cache_expression(builder, "Bolt", false), nullptr);
  F::cache_name_expression* made = index.get_cache_expression(builder, "Bolt", true);
  EXPECT_EQ(made->RefCount(), 2);   // the index's and the caller's
  F::cache_name_expression* again = index.get_cache_expression(builder, "Bolt", false);
  EXPECT_EQ(again, made);
  F::cache_name_expression* other = index.get_cache_expression(builder, "Nut", true);
  EXPECT_NE(other, made);   // the same name under another fact type name is another script
  made->Release();
  again->Release();
  other->Release();

  // Two entries of one script in one family merge into one rule, the OR of their groups; an entry
  // without condition adds nothing to a rule that has one.
  family->add_AND_condition(builder, &index, Group({{"Material", "Steel"}}));
  family->add_AND_condition(builder, &index, Group({{"Finish", "Painted"}}));
  family->add_AND_condition(builder, &index, nullptr);
  ASSERT_EQ(family->rules().Size(), 1);
  EXPECT_EQ(family->rules()[1]->script(), made);
  Text text;
  family->rules()[1]->toString(text, nullptr);
  EXPECT_EQ(text, "or(and(Material==Steel), and(Finish==Painted))");
  // Without index nothing is added.
  F::cache_name_expression_builder_file another("S");
  family->add_AND_condition(another, nullptr, Group({{"A", "B"}}));
  EXPECT_EQ(family->rules().Size(), 1);
  // High priority needs the switch, whatever the name.
  F::brid_type_scripts* priority = index.get_brid_type("O", "", "P");
  F::cache_name_expression_builder_file prioritaire("R_prioritaire");
  priority->add_AND_condition(prioritaire, &index, nullptr);
  EXPECT_FALSE(priority->has_atleast_one_highpriority_rule());
}

TEST_F(FamilyIndex, TheFilesAreReadOnceAndTheCustomerRulesOncePerOpening) {
  OneFolder(Scripts(Script("OpeningID=\"O\" ScriptName=\"R\"")), {"R"});
  TraceLines trace;
  F front(nullptr);
  EXPECT_EQ(front.ParseFamilies("O"), S_OK);
  EXPECT_EQ(front.ParseFamilies("O"), S_OK);
  EXPECT_EQ(front.ParseFamilies("P"), S_OK);
  EXPECT_EQ(trace.Count(FileRead()), 1);
  EXPECT_EQ(ZOTTestCustomerRules::Calls("O"), 1);
  EXPECT_EQ(ZOTTestCustomerRules::Calls("P"), 1);
  EXPECT_EQ(trace.Count("Checking for BL resources"), 2);   // a loaded opening answers at once
  EXPECT_TRUE(trace.Has("Getting resourceset/businessrule customization for opening O"));
  // The families of the files' every opening are in the index.
  EXPECT_NE(F::_brids_root->families("O"), nullptr);

  // The flush of the engine's dictionaries drops the index: the files are read again.
  ZOTJubExprServices::FlushDictionaries();
  EXPECT_EQ(F::_brids_root, nullptr);
  EXPECT_EQ(front.ParseFamilies("O"), S_OK);
  EXPECT_EQ(ZOTTestCustomerRules::Calls("O"), 2);
  EXPECT_EQ(trace.Count(FileRead()), 2);
}

TEST_F(FamilyIndex, NoOptimisationRebuildsFromTheFilesAloneAtEveryLoad) {
  OneFolder(Scripts(Script("OpeningID=\"O\" ScriptName=\"R\"")));
  ZOTTestEnvironment::Set("JUB_BR_NOOPTIM", "");
  TraceLines trace;
  {
    F front(nullptr);
    EXPECT_EQ(front.ParseFamilies("O"), S_OK);
    F::brids_root* first = F::_brids_root;
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(front.ParseFamilies("O"), S_OK);
    EXPECT_FALSE(F::_brids_root->is_loaded("O"));
  }
  EXPECT_EQ(F::_brids_root, nullptr);   // the front took the index with it
  EXPECT_EQ(ZOTTestCustomerRules::Calls("O"), 0);
  EXPECT_EQ(trace.Count(FileRead()), 2);
  ZOTTestEnvironment::Unset("JUB_BR_NOOPTIM");
  ZOTTestEnvironment::Set("JUB_CUSTO_DYNAMIC", "1");
  EXPECT_TRUE(F::IsNoOptimisation());
}

TEST_F(FamilyIndex, AFailedCustomerLoadIsAskedAgainAndItsFamiliesStay) {
  knowledge.UsePath({});
  ZOTTestCustomerRules::Add("O", {"", "", "C", {}, Text("body")});
  ZOTTestCustomerRules::FailNext("O", 1);
  TraceLines trace;
  F front(nullptr);
  EXPECT_EQ(front.ParseFamilies("O"), E_FAIL);
  EXPECT_TRUE(trace.Has("Failed to get resourceset/businessrule customization for opening O. Try another time"));
  EXPECT_NE(F::_brids_root->families("O"), nullptr);
  EXPECT_FALSE(F::_brids_root->is_loaded("O"));
  EXPECT_EQ(front.ParseFamilies("O"), S_OK);
  EXPECT_EQ(ZOTTestCustomerRules::Calls("O"), 2);
  EXPECT_TRUE(F::_brids_root->is_loaded("O"));
}

TEST_F(FamilyIndex, AFillerThatComesBackForItsOwnOpeningIsRefused) {
  knowledge.UsePath({});
  ZOTTestCustomerRules::CallBack("O", "O");
  ZOTTestCustomerRules::CallBack("P", "Q");
  F front(nullptr);
  EXPECT_EQ(front.ParseFamilies("O"), S_OK);   // traces off: refused without a word
  EXPECT_EQ(ZOTTestCustomerRules::LastCallBackResult(), E_FAIL);
  EXPECT_EQ(front.ParseFamilies("P"), S_OK);   // another opening may be loaded meanwhile
  EXPECT_EQ(ZOTTestCustomerRules::LastCallBackResult(), S_OK);
  EXPECT_TRUE(F::_brids_root->is_loaded("Q"));

  F::ResetForTests();
  TraceLines trace;
  EXPECT_EQ(front.ParseFamilies("O"), S_OK);
  EXPECT_TRUE(trace.Has("!! Loop on opening : O !!"));
  EXPECT_EQ(trace.Count(std::string(64, '!')), 2);
}

TEST_F(FamilyIndex, AnAbsentCustomerFillerIsALoadedOpening) {
  knowledge.UsePath({});
  ZOTTestCustomerRules::MakeAbsent();
  F front(nullptr);
  EXPECT_EQ(front.ParseFamilies("O"), S_OK);
  EXPECT_TRUE(F::_brids_root->is_loaded("O"));
  EXPECT_EQ(ZOTTestCustomerRules::Calls("O"), 0);
}

TEST_F(FamilyIndex, AMissingScriptIsLookedForOncePerIndex) {
  OneFolder(Scripts(Script("OpeningID=\"O\" ScriptName=\"Missing\"")));
  TraceLines trace;
  const std::string notFound =
      ZOTMsgCatalog::BuildMessage("ZOTGoxBRulesErrors", "ZOTGoxBRTraceScriptNotFound", {"Missing.ZOTRule"})
          .ConvertToUTF8();
  ZOTGoxBRError errors("O");
  EXPECT_EQ(Chosen("O", nullptr, nullptr, &errors), "");
  EXPECT_EQ(trace.Count(notFound), 1);
  // The script file appears now: it is not looked for again until the index is rebuilt.
  knowledge.WriteScript(knowledge.Folder("K"), "Missing", "");
  EXPECT_EQ(Chosen("O", nullptr, nullptr), "");
  EXPECT_EQ(trace.Count(notFound), 1);
  F::delete_brids_root();
  EXPECT_EQ(Chosen("O", nullptr, nullptr), "Missing");
}

TEST_F(FamilyIndex, ThePreloadRunsTheActionsOfTheCustomerScripts) {
  knowledge.UsePath({});
  ZOTTestCustomerRules::Add("O", {"", "", "C1", {}, Text("b"), true});
  ZOTTestCustomerRules::Add("O", {"Bolt", "", "C1", {}, Text("b"), true});   // one action per key
  ZOTTestCustomerRules::Add("P", {"", "", "C2", {}, Text("b"), true});
  F front(nullptr);
  ZOTListValZOTUnicodeString openings;
  EXPECT_EQ(front.UpdatesPLMCache(openings), S_OK);   // no index yet
  openings.Append("O");
  openings.Append("P");
  EXPECT_EQ(front.UpdatesPLMCache(openings), S_OK);
  EXPECT_EQ(ZOTTestCustomerRules::PreloadRuns(), 2);
  ZOTTestCustomerRules::FailNext("Q", 1);
  openings.Append("Q");
  EXPECT_EQ(front.UpdatesPLMCache(openings), E_FAIL);
  EXPECT_EQ(ZOTTestCustomerRules::PreloadRuns(), 2);

  F::cache_name_expression_plmcache_accumulator accumulator;
  struct Fails : F::cache_name_expression_plmcache_accumulator_action {
    HRESULT run() override { return E_FAIL; }
  };
  EXPECT_TRUE(accumulator.putAction("k", new Fails));
  auto second = std::make_unique<Fails>();
  EXPECT_FALSE(accumulator.putAction("k", second.get()));
  EXPECT_NE(accumulator.getAction("k"), nullptr);
  EXPECT_EQ(accumulator.execute(), E_FAIL);
}

TEST_F(FamilyIndex, TheSolutionIsAskedOnce) {
  ZOTTestPLMSolution::Install("S1");
  EXPECT_EQ(F::CurrentPLMSolution(), "S1");
  ZOTTestPLMSolution::Install("S2");
  EXPECT_EQ(F::CurrentPLMSolution(), "S1");
  F::ResetForTests();
  ZOTTestPLMSolution::MakeAbsent();
  EXPECT_EQ(F::CurrentPLMSolution(), "");
}

}  // namespace
