// The on/off switches. The raw result of each variable's one read is kept by the cached switch
// reader (read once under its lock, so concurrent first calls read once); every call derives
// its answer from that result.
#include "ZOTWibEnvVarServices.h"

#include "ZOTEnv.h"
#include "ZOTSysSetting.h"

namespace {

int Defined(const char* name) { return ZOTCachedSwitch::IsDefined(name) ? 1 : 0; }
int Undefined(const char* name) { return 1 - Defined(name); }
// The two switches read through ZOTGetEnv look only at whether a value comes back.
int HasValue(const char* name) { return ZOTCachedSwitch::Value(name) ? 1 : 0; }

}  // namespace

int ZOTWibEnvVarServices::ZOTNEF_ICONS_PHASE2() { return Undefined("ZOTNEF_NO_ICONS_PHASE2"); }
int ZOTWibEnvVarServices::ZOTYOL_CUT_PASTE_AS_DRAG_DROP() { return Defined("ZOTYOL_CUT_PASTE_AS_DRAG_DROP"); }
int ZOTWibEnvVarServices::ZOTYOL_DISPLAY_BLOCK_ERRORS() { return Defined("ZOTYOL_DISPLAY_BLOCK_ERRORS"); }
int ZOTWibEnvVarServices::ZOTYOL_ICONS_PHASE2() { return Undefined("ZOTYOL_NO_ICONS_PHASE2"); }
int ZOTWibEnvVarServices::ZOTYOL_NO_OUT_PARM_VALUATION_ASSISTANT() {
  return Defined("ZOTYOL_NO_OUT_PARM_VALUATION_ASSISTANT");
}
int ZOTWibEnvVarServices::ZOT_WIB_VOLATILESHEET_VYXREPREF() { return Defined("ZOT_WIB_VOLATILESHEET_VYXREPREF"); }
int ZOTWibEnvVarServices::JUB_HYBRIDBODY_PHASE2() { return 1; }
int ZOTWibEnvVarServices::KP_IN_CAE() { return HasValue("KPinCAE"); }
int ZOTWibEnvVarServices::KNOWLEDGE_DEBUG_TOOLBAR() { return Defined("KNOWLEDGE_DEBUG_TOOLBAR"); }
int ZOTWibEnvVarServices::NEW_WIB_NAMING() { return 1 - HasValue("OldWibNaming"); }
int ZOTWibEnvVarServices::PATTERN_ACTIVATED() { return Defined("PATTERNACTIVATED"); }
int ZOTWibEnvVarServices::USERFEATURE_DEBUG_VIEWER() { return Defined("USERFEATURE_DEBUGVIEW"); }
int ZOTWibEnvVarServices::USERFEATURE_OLD_INSTANTIATION() { return Defined("InteractiveDebugOldInstantiation"); }

int ZOTWibEnvVarServices::PART_BODIES_HYBRID_FOR_KNOWLEDGE() {
  // The setting is asked again on every call; only the variable is cached. An absent setting
  // leaves the starting value -1, which counts as off.
  int mode = -1;
  if (const ZOTSysSettingRepository* repository = ZOTSysSettingRepository::GetRepository("PartDocument"))
    repository->ReadSetting("KnowledgeInHybridDesignMode", &mode);
  if (mode >= 1) return 1;
  return Defined("PART_BODIES_HYBRID_FOR_KNOWLEDGE");
}
