// The shared rules of the platform's lists.
#include "ZOTJubListItems.h"

#include "ZOTIJubParm.h"
#include "ZOTJubValueServices.h"

#include <cstring>

namespace ZOTJubListItems {

namespace {
bool IsExactParmSpec(const ZOTBaseUnknown_var& object) {
  return object && std::strcmp(object->GetImpl(1)->IsA(), "ZOTJubParmSpec") == 0;
}

ZOTBaseUnknown* Identity(const ZOTBaseUnknown_var& object) { return object ? object->GetImpl(1) : nullptr; }
}  // namespace

ZOTBaseUnknown_var StoredForm(const ZOTBaseUnknown_var& object) {
  if (!IsExactParmSpec(object)) return object;
  const ZOTIJubParm_var spec(object);
  const ZOTIJubInst_var value = spec ? spec->Value() : nullptr;
  ZOTBaseUnknown_var carried = value ? value->AsObject() : nullptr;
  return carried ? carried : object;
}

int Locate(const ZOTIList& list, const ZOTBaseUnknown_var& object, int start) {
  if (!object) return 0;
  const int size = list.Size();
  if (size == 0) return 0;
  const ZOTBaseUnknown_var searched = StoredForm(object);
  // An object that a specification parameter carried, and any object that is no parameter, is
  // searched by identity; so is a parameter that declares itself not volatile.
  const ZOTIJubParm_var parm(searched);
  bool byValue = false;
  if (parm) {
    const ZOTIParmVariable_var variable(parm);
    byValue = !variable || variable->IsVolatile() != ZOTJub::False;
  }
  if (start < 1) start = 1;
  if (start > size) return 0;
  ZOTBaseUnknown* const self = Identity(searched);
  for (int position = start; position <= size; ++position) {
    const ZOTBaseUnknown_var item = list.Item(position);
    if (!item) continue;
    if (byValue) {
      const ZOTIJubParm_var other(item);
      if (other && ZOTJubValueServices::CompareParametersValues(parm, other) == 0) return position;
    } else if (Identity(item) == self) {
      return position;
    }
  }
  return 0;
}

}  // namespace ZOTJubListItems
