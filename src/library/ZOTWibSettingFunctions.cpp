// RetrieveSystemPreference and RetrieveSystemSetting.
#include "ZOTWibSettingFunctions.h"

#include "ZOTJubPreferenceInstance.h"
#include "ZOTWibBuiltinArguments.h"

#include "ZOTIJubObjectAttributes.h"

using namespace ZOTWibBuiltins;

namespace {

// Common body of both functions; they differ in the class of the object made and in the function
// name that the argument error reports. A wrong argument count or an argument that is no parameter
// ends the call silently.
template <class Instance>
void Retrieve(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context,
              const char* function) {
  const ZOTIJubParm_var group = Parm(arguments, 1);
  if (Count(arguments) != 1 || !group || !result) return;
  const ZOTUnicodeString name = TextOf(group);
  // The name is tested before an instance is made, so after this error the result keeps its former
  // value.
  if (name.IsEmpty()) {
    ZOTGoxEvaluationError::RaiseArgumentInvalidError(1, 0, group, function, context);
    return;
  }
  // The handle holds the new object until the result has been given it through its ZOTIInstance
  // interface.
  const ZOTVar<Instance> instance = ZOTMakeNew<Instance>(name);
  result->ValuateObject(ZOTBaseUnknown_var(ZOTIInstance_var(static_cast<ZOTBaseUnknown*>(instance.get()))));
}

}  // namespace

void RetrieveSystemPreferenceMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                    const ZOTJubEvalContext* context) {
  Retrieve<ZOTJubPreferenceInstance>(arguments, result, context, "RetrieveSystemPreference");
}

void RetrieveSystemSettingMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                 const ZOTJubEvalContext* context) {
  Retrieve<ZOTJubSettingInstance>(arguments, result, context, "RetrieveSystemSetting");
}
