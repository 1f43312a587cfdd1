// The facade of the debug tree: the started flag and the category tests, the unique tree and
// its nodes, the line meta infos, and what values and messages leave on the current node.
#include "../function/EvaluatorTestSupport.h"
#include "../function/FakeFormalVariable.h"
#include "DebugTreeRecording.h"
#include "DebugTreeTestSupport.h"

#include "ZOTILiteralsRoot.h"
#include "ZOTIObjectToContainer.h"
#include "ZOTJubParm.h"
#include "ZOTMsgCatalog.h"
#include "ZOTWibRecordingDebugContext.h"

#include <filesystem>
#include <fstream>

namespace {

using zot_eval_test::AsTerm;
using zot_eval_test::Call;
using zot_eval_test::Factory;
using zot_eval_test::Fixture;
using zot_eval_test::Integer;
using zot_eval_test::Var;
using DTS = ZOTWibDebugTreeServices;
using LLS = ZOTWibDebugTreeLowLevelServices;

// The services are static, so a tree or a started flag from one test would be seen by the next;
// they are reset both before and after each.
class DebugTreeFacade : public zot_debug_test::DebugTreeTest {
protected:
  void SetUp() override {
    DebugTreeTest::SetUp();
    DTS::ResetForTests();
  }
  void TearDown() override {
    DTS::ResetForTests();
    ZOTWibRecordingDebugContext::Unregister();
    DebugTreeTest::TearDown();
  }
  // The infos of the current node: "L<level>:" then its records' names and messages.
  static std::string Infos(const ZOTIWibDebugTreeNode_var& node) {
    std::string out;
    // Infos are numbered from 1, so the last index is the count itself. The second and later infos
    // get a space in front: two of them give "L1:quiet L3:loud".
    for (std::uint32_t i = 1; i <= node->getNumberOfNodeInfos(); ++i) {
      ZOTIWibDebugTreeNodeInfoDPC_var info(node->getNodeInfoAtIndex(i));
      out += (out.empty() ? "L" : " L") + std::to_string(info->getInfoLevel()) + ":";
      for (ZOTWibAttributeDebugInfoBase* record : info->GetListOfAttributeInfo())
        out += "<" + record->GetName().ConvertToUTF8() + ">";
      for (ZOTWibMessageDebugInfo* message : info->getListOfMessageInfo()) out += message->getMessage().ConvertToUTF8();
    }
    return out;
  }
  // The records of the current node's last info.
  static ZOTListPtrZOTWibAttributeDebugInfoBase LastRecords(const ZOTIWibDebugTreeNode_var& node) {
    const std::uint32_t n = node->getNumberOfNodeInfos();
    // A node without infos gives an empty list, so a caller's size check fails instead of index 0
    // being asked for.
    if (n == 0) return {};
    return ZOTIWibDebugTreeNodeInfoDPC_var(node->getNodeInfoAtIndex(n))->GetListOfAttributeInfo();
  }
};

// ---- Switches and categories ----

TEST_F(DebugTreeFacade, NothingButQEXBeforeTheStartedFlag) {
  // Loads the named catalog of categories, so that the refusals below come from the started flag
  // being off and not from unknown categories.
  LLS::ResetForTests("ZOTWibDebugTreeCategories");
  EXPECT_FALSE(DTS::DebugSessionActive());
  EXPECT_FALSE(DTS::IsDebugEnabled("RYL_EXP", nullptr));
  EXPECT_FALSE(DTS::IsDebugEnabled("RYL_OTHER", nullptr));
  EXPECT_TRUE(DTS::IsDebugEnabled("QEX", nullptr));
  // For a category that is off Start reports E_FAIL, while StartNode reports S_OK and does
  // nothing; a caller of StartNode cannot learn from the result whether a node was opened.
  EXPECT_EQ(DTS::Start("RYL_OTHER", nullptr, nullptr, "A", "", 0), E_FAIL);
  EXPECT_EQ(DTS::StartNode("RYL_OTHER", nullptr, nullptr, "A", "", 0), S_OK);
  EXPECT_EQ(DebugTreeRecording::Current()->getNumberOfChildren(), 0u) << "neither opened a node";
  DTS::SetDebugStarted(1);
  EXPECT_TRUE(DTS::DebugSessionActive());
  EXPECT_TRUE(DTS::IsDebugEnabled("RYL_OTHER", nullptr));
}

TEST_F(DebugTreeFacade, ExpressionsOnlyUnderAnEnabledNodeThatShowsThem) {
  DebugTreeRecording tree;   // an enabled "RYL_OTHER" node is current
  EXPECT_TRUE(DTS::IsDebugEnabled("RYL_EXP", nullptr));
  ASSERT_EQ(DTS::Start("RYL_EXP", nullptr, nullptr, "call", "", 0), S_OK);
  EXPECT_TRUE(DTS::IsDebugEnabled("RYL_EXP", nullptr)) << "under an expression's own node";
  DTS::DebugTreeEnd("call", S_OK);
  DTS::DebugTreeEnd("Test", S_OK);
  EXPECT_FALSE(DTS::IsDebugEnabled("RYL_EXP", nullptr)) << "the root inherits: nothing above";

  // A category that does not show expressions.
  LLS::SetCategoryVisibilityString("QEX_HOST", "E_ENABLED");
  // The node is opened and enabled itself, yet expressions stay off below it: what counts is
  // whether its category shows them.
  ASSERT_EQ(DTS::Start("QEX_HOST", nullptr, nullptr, "Q", "", 0), S_OK);
  EXPECT_FALSE(DTS::IsDebugEnabled("RYL_EXP", nullptr));
  DTS::DebugTreeEnd("Q", S_OK);

  // Expressions made "E_ENABLED" are never recorded.
  ASSERT_EQ(DTS::Start("RYL_OTHER", nullptr, nullptr, "Again", "", 0), S_OK);
  // The node Again would show expressions, as the recording's node of the same category did above,
  // so the refusal comes from the visibility of RYL_EXP itself.
  LLS::SetCategoryVisibilityString("RYL_EXP", "E_ENABLED");
  EXPECT_FALSE(DTS::IsDebugEnabled("RYL_EXP", nullptr));
  DTS::DebugTreeEnd("Again", S_OK);
}

TEST_F(DebugTreeFacade, ADisablingContextTurnsAllButQEXOff) {
  DebugTreeRecording tree;
  ZOTJubEvalContextSimple context;   // a fresh context disables debugging
  for (const char* category : {"RYL_EXP", "RYL_OTHER", "RYL_BR"}) {
    EXPECT_FALSE(DTS::IsDebugEnabled(category, &context)) << category;
    // The same category without a context is on, which shows that the context alone turns it off.
    EXPECT_TRUE(DTS::IsDebugEnabled(category, nullptr)) << category;
  }
  EXPECT_TRUE(DTS::IsDebugEnabled("QEX", &context));
  DebugTreeRecording::Enable(&context);
  EXPECT_TRUE(DTS::IsDebugEnabled("RYL_EXP", &context));
}

TEST_F(DebugTreeFacade, StatesAreConvertedAndHeldToTheirLimit) {
  const struct {
    DTS::ZOTWibDebugStates state;
    const char* text;
  } states[] = {{DTS::E_ENABLED, "E_ENABLED"},
                {DTS::E_INHERITS, "E_INHERITS"},
                {DTS::E_DISABLED, "E_DISABLED"},
                {DTS::E_HIDE_CHILDREN, "E_HIDE_CHILDREN"},
                {static_cast<DTS::ZOTWibDebugStates>(4), ""},
                {static_cast<DTS::ZOTWibDebugStates>(-1), ""}};
  for (const auto& s : states) {
    EXPECT_EQ(DTS::stateToString(s.state).ConvertToUTF8(), s.text);
    if (*s.text) {
      EXPECT_EQ(DTS::stringToState(s.text), s.state);
    }
  }
  // The text has to be a state's name in full; "enabled" is not one and gives -1.
  EXPECT_EQ(DTS::stringToState("enabled"), -1);

  const auto folder = std::filesystem::temp_directory_path() / ("zot_facade_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const ZOTUnicodeString saved = ZOTMsgCatalog::GetSearchPath();
  ZOTMsgCatalog::SetSearchPath(ZOTUnicodeString(folder.string() + "/"));
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the catalog reads it. LIM has a limit on its visibility, FREE has none.
  std::ofstream(folder / "TestFacadeCategories.nls")
      << "Category1 = \"LIM\";\nCategory1.VisibilityDefault = \"E_DISABLED\";\nCategory1.LimitVisibility = \"TRUE\";\nCategory1.Internal = \"FALSE\";\n"
         "Category2 = \"FREE\";\nCategory2.VisibilityDefault = \"E_ENABLED\";\nCategory2.Internal = \"FALSE\";\n";
  // The cache is emptied after the path changes and before the categories load, or catalogs
  // already read could still answer.
  ZOTMsgCatalog::ResetCache();
  LLS::ResetForTests("TestFacadeCategories");

  // LIM starts at E_DISABLED and is limited: the two states before it in the table above,
  // E_ENABLED and E_INHERITS, are refused, while E_HIDE_CHILDREN, which comes after it, is taken.
  DTS::SetDebugState("LIM", DTS::E_ENABLED);
  EXPECT_TRUE(DTS::IsDebugStarted()) << "a refused state still starts";
  EXPECT_EQ(LLS::GetCategoryVisibilityString("LIM"), "E_DISABLED");
  EXPECT_FALSE(DTS::IsStateAllowedForCategory("LIM", DTS::E_INHERITS));
  DTS::SetDebugState("LIM", DTS::E_HIDE_CHILDREN);
  EXPECT_EQ(LLS::GetCategoryVisibilityString("LIM"), "E_HIDE_CHILDREN");
  DTS::SetDebugState("FREE", DTS::E_DISABLED);
  EXPECT_EQ(LLS::GetCategoryVisibilityString("FREE"), "E_DISABLED");
  // 7 is no state, so the call changes nothing and FREE keeps the E_DISABLED it was given.
  DTS::SetDebugState("FREE", static_cast<DTS::ZOTWibDebugStates>(7));
  EXPECT_EQ(LLS::GetCategoryVisibilityString("FREE"), "E_DISABLED");

  // The search path outlives this test, so it is put back and the cache emptied before the folder
  // goes. The checks above are all non-fatal, so a failed one does not skip this.
  ZOTMsgCatalog::SetSearchPath(saved);
  ZOTMsgCatalog::ResetCache();
  std::filesystem::remove_all(folder);
}

// ---- The tree and its nodes ----

TEST_F(DebugTreeFacade, StartSetsIconAndHiddenAndLineNumbersKeepAnEndLeftOut) {
  DebugTreeRecording tree;
  ASSERT_EQ(DTS::Start("RYL_OTHER", nullptr, nullptr, "A", "I_Icon", 1), S_OK);
  ZOTIWibDebugTreeNode_var a = DebugTreeRecording::Current();
  EXPECT_EQ(a->getNodeName(), "A");
  EXPECT_EQ(a->getMetaInfo("Icon"), "I_Icon");
  EXPECT_EQ(a->getMetaInfo("Hidden"), "TRUE");
  DTS::SetLineNumbers(7, 9);
  // An end of -1 means none is given: the start moves to 12 and the stored end stays 9.
  DTS::SetLineNumbers(12, -1);
  EXPECT_EQ(a->getMetaInfo("LineNumber"), "12");
  EXPECT_EQ(a->getMetaInfo("EndLineNumber"), "9");
  DTS::DebugTreeEnd("A", E_FAIL);
  EXPECT_EQ(a->getEndingStatus(), E_FAIL);
  EXPECT_EQ(tree.Text(), "A !\n");
  EXPECT_TRUE(tree.Closed());
}

TEST_F(DebugTreeFacade, AfterDestroyANewEmptyTree) {
  DTS::SetDebugStarted(1);
  LLS::ResetForTests("ZOTWibDebugTreeCategories");
  ASSERT_EQ(DTS::Start("RYL_OTHER", nullptr, nullptr, "A", "", 0), S_OK);
  ZOTIWibDebugTree* first = nullptr;
  ASSERT_EQ(DTS::GetUniqueDebugTreeInstanceInterface(&first), S_OK);
  // Holding the first tree keeps its memory in use after DestroyDebugTree, so the second tree
  // cannot get the same address and the comparison below proves something.
  const ZOTIWibDebugTree_var held = ZOTIWibDebugTree_var::Adopt(first);
  EXPECT_TRUE(DTS::IsDebugEnabled("RYL_EXP", nullptr));
  DTS::DestroyDebugTree();
  ZOTIWibDebugTree* second = nullptr;
  ASSERT_EQ(DTS::GetUniqueDebugTreeInstanceInterface(&second), S_OK);
  const ZOTIWibDebugTree_var again = ZOTIWibDebugTree_var::Adopt(second);
  EXPECT_NE(held.get(), again.get());
  ZOTIWibDebugTreeForViewer_var viewer(again);
  EXPECT_EQ(viewer->getRootNode()->getNumberOfChildren(), 0u);
  EXPECT_FALSE(DTS::IsDebugEnabled("RYL_EXP", nullptr)) << "the new root is what expressions inherit from";
  EXPECT_EQ(DTS::ResetDebugTree(), S_OK);
}

// SetUp has left no tree, so there is nothing to reset.
TEST_F(DebugTreeFacade, ResetWithoutATreeFails) { EXPECT_EQ(DTS::ResetDebugTree(), E_FAIL); }

// ---- Values and messages ----

TEST_F(DebugTreeFacade, OutputsAreNotRecordedInputsAreOneInfo) {
  DebugTreeRecording tree;
  // The third argument is the direction: with 2, an output, nothing is recorded at all, and with
  // 1, an input, the value becomes an info of its own.
  DTS::DebugTreeAddAttribute(ZOTBaseUnknown_var(Int("r", 1)), nullptr, 2, "");
  EXPECT_EQ(Infos(tree.Host()), "");
  DTS::DebugTreeAddAttribute(ZOTBaseUnknown_var(Int("x", 1)), nullptr, 1, "I_In");
  EXPECT_EQ(Infos(tree.Host()), "L0:<x>");
  ZOTListPtrZOTWibAttributeDebugInfoBase records = LastRecords(tree.Host());
  ASSERT_EQ(records.Size(), 1);
  EXPECT_EQ(records[1]->GetIOType(), ZOTWibAttributeDebugInfoBase::E_INPUT);
  EXPECT_EQ(records[1]->GetMetaInfo("Icon"), "I_In");

  // Into a node info of the caller's.
  ZOTIWibDebugTreeNodeInfoDPC_var own =
      ZOTIWibDebugTreeNodeInfoDPC_var::Adopt(DTS::DebugTreeCreateNodeInfoAttMsg(ZOTIWibDebugTreeNodeInfoGeneric::E_ATTRIBUTES));
  // A node info passed in takes the value and the message, and the current node stays as it was;
  // adding that info to the tree is left to the caller.
  DTS::DebugTreeAddAttribute(ZOTBaseUnknown_var(Int("y", 2)), own.get(), 0, "");
  DTS::DebugTreeAddMessage(own.get(), "note", 0);
  EXPECT_EQ(own->GetListOfAttributeInfo().Size(), 1);
  EXPECT_EQ(own->getListOfMessageInfo().Size(), 1);
  EXPECT_EQ(Infos(tree.Host()), "L0:<x>") << "nothing reaches the tree";
}

TEST_F(DebugTreeFacade, MessagesAlsoShownLiveHaveLevelThree) {
  DebugTreeRecording tree;
  ZOTWibRecordingDebugContext::Register();
  ZOTIWibDebugContext_var context;
  ASSERT_EQ(DTS::CreateDebugContextClient(context, "peer"), S_OK);
  ZOTWibRecordingDebugContext* live = ZOTWibRecordingDebugContext::From(context);
  live->SetAcceptsMessages(true);
  live->ClearCalls();
  // The last argument asks for live display: 0 gives level 1 and 1 gives level 3. SendMessageW
  // records at level 1 and drops what comes under a category that is not enabled, so four calls
  // leave three infos.
  DTS::DebugTreeAddMessage(nullptr, "quiet", 0);
  DTS::DebugTreeAddMessage(nullptr, "loud", 1);
  DTS::SendMessageW("sent", "RYL_OTHER", nullptr);
  DTS::SendMessageW("dropped", "RYL_NONE", nullptr);
  EXPECT_EQ(Infos(tree.Host()), "L1:quiet L3:loud L1:sent");
  std::string shown;
  for (const std::string& call : live->Calls())
    if (call.rfind("ShowMessage", 0) == 0) shown += call + ";";
  EXPECT_NE(shown.find("loud"), std::string::npos);
  EXPECT_EQ(shown.find("quiet"), std::string::npos);
}

TEST_F(DebugTreeFacade, GeneratedNamesAreReplacedByTheParametersBound) {
  ZOTIJubFvar_var first = Var("#1_"), second = Var("#2_");
  // The value bound to a variable brings the name to show: #1_ holds the parameter a and #2_ the
  // parameter b, so the product reads a*b.
  first->SetResult(Int("a", 1));
  second->SetResult(Int("b", 2));
  Fixture product({"product"});
  ZOTIJubTerm_var term = Call(product.sig, {AsTerm(first), AsTerm(second)});
  EXPECT_EQ(DTS::FormalVarsNameDeref("#1_*#2_", term), "a*b");
  EXPECT_EQ(DTS::FormalVarsNameDeref("x*y", term), "x*y");
  // Without a term there are no arguments to look names up in, so the text comes back unchanged.
  EXPECT_EQ(DTS::FormalVarsNameDeref("#1_", nullptr), "#1_");
}

// A parameter of a container whose literals are named relative to a part.
class Part : public ZOTILiteralsRoot, public ZOTIParmPublisher {
public:
  ZOTIParmPublisher_var GetLiteralsRoot() override { return ZOTIParmPublisher_var(static_cast<ZOTIParmPublisher*>(this)); }
  // Cuts the part's prefix: Part1\Length.1 becomes Length.1.
  ZOTUnicodeString RelativeName(const ZOTUnicodeString& full) const override { return full.ReplaceAll("Part1\\", ""); }
};
// A parameter that can name its container, which is how the facade gets from a bound value to the
// part and its relative names.
class ContainedParm : public ZOTJubParm, public ZOTIObjectToContainer {
public:
  ContainedParm(const ZOTBaseUnknown_var& container, const char* name)
      : ZOTJubParm(ZOTJubUsrFactory::Current()->Bind(3), name, ZOTJub::False), container_(container) {}
  ZOTBaseUnknown_var GetContainer() override { return container_; }

private:
  ZOTBaseUnknown_var container_;
};

TEST_F(DebugTreeFacade, AContainedParameterIsNamedRelativeToItsLiteralsRoot) {
  ZOTIJubFvar_var variable = Var("#1_");
  auto part = ZOTMakeNew<Part>();
  variable->SetResult(ZOTIJubParm_var(ZOTMakeNew<ContainedParm>(ZOTBaseUnknown_var(part.get()), "Part1\\Length.1").get()));
  Fixture square({"square"});
  ZOTIJubTerm_var term = Call(square.sig, {AsTerm(variable)});
  EXPECT_EQ(DTS::FormalVarsNameDeref("#1_^2", term), "Length.1^2");
}

TEST_F(DebugTreeFacade, GeneratedArgumentsTakeTheNameAndModeOfTheirPosition) {
  DebugTreeRecording tree;
  // A signature of twelve arguments; the second and the twelfth are outputs.
  std::vector<ZOTIJubArg::Mode> modes(12, ZOTIJubArg::In);
  // The vector counts from 0 and the signature's arguments from 1: modes[1] is argument 2 and
  // modes[11] argument 12.
  modes[1] = ZOTIJubArg::Out;
  modes[11] = ZOTIJubArg::InOut;
  Fixture wide({"wide", ZOTIJubSignature::FunctionMode, modes});
  const ZOTIJubArg_var& twelfth = ZOTIJubArg_var((*wide.sig->Prototype())[12]);
  twelfth->Rename("l12");
  // The number after # picks the position in the signature, which gives AuxName and direction. So
  // #2_x takes the name b and the output mode of argument 2, and #12_ must be read as 12, not as
  // 1. The underscore may be missing, as in #1. Position 13 is past the twelve arguments, and a
  // variable without a declared argument has no position; both get no AuxName and count as input.
  const struct {
    const char* argument;   // the declared argument's name
    const char* name;       // the variable's own
    const char* auxName;
    ZOTWibAttributeDebugInfoBase::IOTYPE io;
  } cases[] = {{"#2_x", "v2", "b", ZOTWibAttributeDebugInfoBase::E_OUTPUT},
               {"#12_", "v12", "l12", ZOTWibAttributeDebugInfoBase::E_NOIO},
               {"#1", "v1", "a", ZOTWibAttributeDebugInfoBase::E_INPUT},
               {"#13_", "v13", "", ZOTWibAttributeDebugInfoBase::E_INPUT},
               {"", "plain", "", ZOTWibAttributeDebugInfoBase::E_INPUT},
               {"", "", "", ZOTWibAttributeDebugInfoBase::E_INPUT}};
  // Variables whose own name and declared argument differ, as a host's variables may.
  ZOTListValZOTBaseUnknown_var variables;
  for (const auto& c : cases) {
    ZOTIJubArg_var argument = *c.argument ? Factory().CreateArg(Integer(), c.argument, ZOTIJubArg::In) : nullptr;
    variables.Append(ZOTBaseUnknown_var(ZOTMakeNew<FakeFormalVariable>(c.name, argument, Int("value", 1)).get()));
  }
  // Left out: a variable without a name (above), a generated variable itself, one without value.
  variables.Append(ZOTBaseUnknown_var(Var("#3_")));
  variables.Append(ZOTBaseUnknown_var(ZOTMakeNew<FakeFormalVariable>("unset", nullptr, nullptr).get()));
  DTS::LogFormalVars(variables, wide.sig, 1);
  ZOTListPtrZOTWibAttributeDebugInfoBase records = LastRecords(tree.Host());
  // Of the eight variables three are left out, so five records remain, in the order they were
  // appended; that is what lets the loop match them with the table.
  ASSERT_EQ(records.Size(), 5);
  for (int i = 1; i <= records.Size(); ++i) {
    const auto& c = cases[i - 1];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(records[i]->GetName(), c.name);
    EXPECT_EQ(records[i]->GetMetaInfo("AuxName"), c.auxName);
    EXPECT_EQ(records[i]->GetIOType(), c.io);
  }
}

TEST_F(DebugTreeFacade, AttributeCallsHideTheirArgumentsFromTheDebugger) {
  DebugTreeRecording tree;
  // The same two arguments are logged once in each notation, so the notation is the sole
  // difference behind HiddenInDebugger.
  for (const auto notation : {ZOTIJubSignature::AttributeMode, ZOTIJubSignature::FunctionMode}) {
    Fixture call({"f", notation});
    ZOTListValZOTBaseUnknown_var arguments;
    arguments.Append(ZOTBaseUnknown_var(Int("x", 1)));
    arguments.Append(ZOTBaseUnknown_var(Int("y", 2)));
    DTS::LogAttInfo(&arguments, call.sig, "RYL_OTHER", nullptr, 1);
    ZOTListPtrZOTWibAttributeDebugInfoBase records = LastRecords(tree.Host());
    ASSERT_EQ(records.Size(), 2);
    // The record goes by the argument's name in the signature, a, not by the value's own name, x.
    EXPECT_EQ(records[1]->GetName(), "a");
    EXPECT_EQ(records[2]->GetMetaInfo("AuxName"), "b");
    EXPECT_EQ(records[1]->GetMetaInfo("HiddenInDebugger"), notation == ZOTIJubSignature::AttributeMode ? "TRUE" : "");
  }
  const std::uint32_t before = tree.Host()->getNumberOfNodeInfos();
  ZOTListValZOTBaseUnknown_var none;
  // Despite its name the list holds one value, so it is the category that stops the first call;
  // the second has no list.
  none.Append(ZOTBaseUnknown_var(Int("x", 1)));
  DTS::LogAttInfo(&none, nullptr, "RYL_NONE", nullptr, 1);
  DTS::LogAttInfo(nullptr, nullptr, "RYL_OTHER", nullptr, 1);
  EXPECT_EQ(tree.Host()->getNumberOfNodeInfos(), before);
}

// A fact of the host: a described object the language names.
class Fact : public zot_debug_test::DescribedObject, public ZOTIJubObject {
public:
  using DescribedObject::DescribedObject;
  ZOTUnicodeString Name() const override { return "Fact.1"; }
};

TEST_F(DebugTreeFacade, FactsAndInstancesGiveOneInfoOfTheirAttributes) {
  DebugTreeRecording tree;
  auto fact = ZOTMakeNew<Fact>("F");
  fact->Set("Width", ZOTBaseUnknown_var(Int("Width", 2)));
  // An attribute without a value gives no record, so three attributes leave two.
  fact->Set("Missing", nullptr);
  fact->Set("Label", ZOTBaseUnknown_var(Text("Label", "x")));
  DTS::IntrospectAttributesFromFact(ZOTIJubObject_var(static_cast<ZOTIJubObject*>(fact.get())), 1);
  EXPECT_EQ(Infos(tree.Host()), "L0:<Width><Label>");
  DTS::IntrospectAttributesFromFact(nullptr, 1);
  // The fact reached as an instance gives the same records as before. The null fact just above
  // added nothing, so this is the second info.
  DTS::IntrospectAttributesFromZOTIInstance(ZOTIInstance_var(static_cast<ZOTIInstance*>(fact.get())), 1, 0);
  EXPECT_EQ(Infos(tree.Host()), "L0:<Width><Label> L0:<Width><Label>");
  // Modified attributes only: this object records none.
  DTS::IntrospectAttributesFromZOTIInstance(ZOTIInstance_var(static_cast<ZOTIInstance*>(fact.get())), 2, 1);
  EXPECT_EQ(tree.Host()->getNumberOfNodeInfos(), 2u);

  ZOTListValZOTBaseUnknown_var objects;
  objects.Append(ZOTBaseUnknown_var(static_cast<ZOTIInstance*>(fact.get())));
  objects.Append(ZOTBaseUnknown_var(Int("n", 1)));   // not an instance
  // Two objects go in and one record comes out, in a single info: the integer is passed over.
  DTS::LogAttObjectInfo(objects, "RYL_OTHER", nullptr, 1);
  EXPECT_EQ(tree.Host()->getNumberOfNodeInfos(), 3u);
  EXPECT_EQ(LastRecords(tree.Host()).Size(), 1);
}

}  // namespace
