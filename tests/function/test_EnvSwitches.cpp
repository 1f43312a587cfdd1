// The on/off switches of the host's editors and of the language's features, one process per
// case (SwitchProcess.h).
#include "SwitchProcess.h"
#include "ZOTWibEnvVarServices.h"

#include <gtest/gtest.h>

namespace {

using zot_switch_cases::SwitchCase;
using E = ZOTWibEnvVarServices;

// Asks the on/off switches for their answers and compares them with a table. A row of kEnvVarCases
// holds a label, the switch function and a list of steps; a step gives the variables defined for
// it, the answer expected and, where needed, further settings. The steps of a row run in order in
// one process, so a later step can show whether an earlier answer sticks. The class adds nothing
// to SwitchProcess but its own suite name, which ties the test to the table.
class EnvSwitches : public zot_switch_cases::SwitchProcess {};

// The separate process matters for rows that depend on a first answer. With ZOTYOL_NO_ICONS_PHASE2
// defined the editor icons answer 0 and still answer 0 once it is gone, while a fresh process
// without it answers 1; run together, these rows would spoil each other.
TEST_P(EnvSwitches, AnswerAsTheTableSays) { Run(); }

// A variable counts as defined whatever its value, the empty text included.
const SwitchCase kEnvVarCases[] = {
    {"NEF icons: on by default", E::ZOTNEF_ICONS_PHASE2, {{{}, 1}}},
    {"NEF icons: off when the NO variable is defined", E::ZOTNEF_ICONS_PHASE2, {{{{"ZOTNEF_NO_ICONS_PHASE2", ""}}, 0}}},
    {"cut-paste: off by default", E::ZOTYOL_CUT_PASTE_AS_DRAG_DROP, {{{}, 0}}},
    {"cut-paste: defined with 0 still counts", E::ZOTYOL_CUT_PASTE_AS_DRAG_DROP,
     {{{{"ZOTYOL_CUT_PASTE_AS_DRAG_DROP", "0"}}, 1}}},
    {"block errors", E::ZOTYOL_DISPLAY_BLOCK_ERRORS, {{{}, 0}}},
    {"block errors: defined", E::ZOTYOL_DISPLAY_BLOCK_ERRORS, {{{{"ZOTYOL_DISPLAY_BLOCK_ERRORS", "x"}}, 1}}},
    {"editor icons: on by default", E::ZOTYOL_ICONS_PHASE2, {{{}, 1}}},
    {"editor icons: off when the NO variable is defined", E::ZOTYOL_ICONS_PHASE2,
     {{{{"ZOTYOL_NO_ICONS_PHASE2", "1"}}, 0}}},
    {"editor icons: a later change of the variable changes nothing", E::ZOTYOL_ICONS_PHASE2,
     {{{{"ZOTYOL_NO_ICONS_PHASE2", "1"}}, 0}, {{}, 0}}},
    {"editor icons: nor does a later definition", E::ZOTYOL_ICONS_PHASE2,
     {{{}, 1}, {{{"ZOTYOL_NO_ICONS_PHASE2", "1"}}, 1}}},
    {"valuation assistant", E::ZOTYOL_NO_OUT_PARM_VALUATION_ASSISTANT, {{{}, 0}}},
    {"valuation assistant: defined", E::ZOTYOL_NO_OUT_PARM_VALUATION_ASSISTANT,
     {{{{"ZOTYOL_NO_OUT_PARM_VALUATION_ASSISTANT", ""}}, 1}}},
    {"volatile sheet", E::ZOT_WIB_VOLATILESHEET_VYXREPREF, {{{}, 0}}},
    {"volatile sheet: defined", E::ZOT_WIB_VOLATILESHEET_VYXREPREF, {{{{"ZOT_WIB_VOLATILESHEET_VYXREPREF", "1"}}, 1}}},
    {"hybrid body: always on", E::JUB_HYBRIDBODY_PHASE2, {{{}, 1}, {{{"JUB_HYBRIDBODY_PHASE2", "0"}}, 1}}},
    {"KP in CAE: off without a value", E::KP_IN_CAE, {{{}, 0}}},
    {"KP in CAE: on with a value", E::KP_IN_CAE, {{{{"KPinCAE", "0"}}, 1}}},
    {"debug toolbar", E::KNOWLEDGE_DEBUG_TOOLBAR, {{{}, 0}}},
    {"debug toolbar: defined", E::KNOWLEDGE_DEBUG_TOOLBAR, {{{{"KNOWLEDGE_DEBUG_TOOLBAR", ""}}, 1}}},
    {"new naming: on without OldWibNaming", E::NEW_WIB_NAMING, {{{}, 1}}},
    {"new naming: off with OldWibNaming", E::NEW_WIB_NAMING, {{{{"OldWibNaming", "1"}}, 0}}},
    {"pattern", E::PATTERN_ACTIVATED, {{{}, 0}}},
    {"pattern: defined", E::PATTERN_ACTIVATED, {{{{"PATTERNACTIVATED", "1"}}, 1}}},
    {"debug viewer", E::USERFEATURE_DEBUG_VIEWER, {{{}, 0}}},
    {"debug viewer: defined", E::USERFEATURE_DEBUG_VIEWER, {{{{"USERFEATURE_DEBUGVIEW", "1"}}, 1}}},
    {"old instantiation", E::USERFEATURE_OLD_INSTANTIATION, {{{}, 0}}},
    {"old instantiation: defined", E::USERFEATURE_OLD_INSTANTIATION,
     {{{{"InteractiveDebugOldInstantiation", "1"}}, 1}}},
    {"hybrid bodies: neither setting nor variable", E::PART_BODIES_HYBRID_FOR_KNOWLEDGE, {{{}, 0}}},
    {"hybrid bodies: the variable alone", E::PART_BODIES_HYBRID_FOR_KNOWLEDGE,
     {{{{"PART_BODIES_HYBRID_FOR_KNOWLEDGE", ""}}, 1}}},
    {"hybrid bodies: the setting is followed from call to call, the variable is not",
     E::PART_BODIES_HYBRID_FOR_KNOWLEDGE,
     {{{}, 0},
      {{}, 1, std::nullopt, 2},
      {{}, 0, std::nullopt, 0},
      {{{"PART_BODIES_HYBRID_FOR_KNOWLEDGE", "1"}}, 0},
      {{}, 1, std::nullopt, 1}}},
};

// Makes one test of each row, so a new switch needs only a new row. GoogleTest numbers the rows
// from 0 in the test names, hence a row inserted in the middle renumbers those after it; the label
// inside the row does not appear in that name.
INSTANTIATE_TEST_SUITE_P(Table, EnvSwitches, ::testing::ValuesIn(kEnvVarCases));

}  // namespace
