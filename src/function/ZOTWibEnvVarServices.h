// ZOTWibEnvVarServices: on/off switches of the host's editors and of the language's features.
//
// Every getter answers 0 or 1. A variable is read once, through the process's cached switch
// reader, and keeps its first answer for the life of the process; only the setting that
// PART_BODIES_HYBRID_FOR_KNOWLEDGE consults is read again on every call.
#pragma once

class ZOTWibEnvVarServices {
public:
  ZOTWibEnvVarServices() = default;

  static int ZOTNEF_ICONS_PHASE2();                      // 1 unless "ZOTNEF_NO_ICONS_PHASE2" is defined
  static int ZOTYOL_CUT_PASTE_AS_DRAG_DROP();
  static int ZOTYOL_DISPLAY_BLOCK_ERRORS();
  static int ZOTYOL_ICONS_PHASE2();                      // 1 unless "ZOTYOL_NO_ICONS_PHASE2" is defined
  static int ZOTYOL_NO_OUT_PARM_VALUATION_ASSISTANT();
  static int ZOT_WIB_VOLATILESHEET_VYXREPREF();
  static int JUB_HYBRIDBODY_PHASE2();                    // always 1
  static int KP_IN_CAE();                                // 1 when "KPinCAE" has a value
  static int KNOWLEDGE_DEBUG_TOOLBAR();
  static int NEW_WIB_NAMING();                           // 1 unless "OldWibNaming" has a value
  // 1 when the "PartDocument" setting "KnowledgeInHybridDesignMode" is 1 or more, else 1 when
  // "PART_BODIES_HYBRID_FOR_KNOWLEDGE" is defined, else 0.
  static int PART_BODIES_HYBRID_FOR_KNOWLEDGE();
  static int PATTERN_ACTIVATED();                        // "PATTERNACTIVATED"
  static int USERFEATURE_DEBUG_VIEWER();                 // "USERFEATURE_DEBUGVIEW"
  static int USERFEATURE_OLD_INSTANTIATION();            // "InteractiveDebugOldInstantiation"
};
