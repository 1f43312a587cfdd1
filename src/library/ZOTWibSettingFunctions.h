// RetrieveSystemPreference and RetrieveSystemSetting: the object of a group of the host's system
// preferences or settings (ZOTJubPreferenceInstance.h), whose attributes are the group's
// entries. An empty group raises "ValueNotAuthorizedAsArgument" naming the function; a group
// the host does not have still gives an object, whose attributes all read as missing.
#pragma once

#include "ZOTJubBuiltinFunction.h"

void RetrieveSystemPreferenceMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                    const ZOTJubEvalContext* context);
void RetrieveSystemSettingMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                 const ZOTJubEvalContext* context);
