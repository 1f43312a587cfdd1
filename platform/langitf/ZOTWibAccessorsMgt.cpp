// The registry of attribute accessors.
#include "ZOTWibAccessorsMgt.h"

namespace {
// Holds the accessors in one process-wide map, created on first use and never destroyed, so
// objects that go during exit can still look up names in it.
std::map<ZOTUnicodeString, ZOTIAttributeComputed_var>& Accessors() {
  static auto* accessors = new std::map<ZOTUnicodeString, ZOTIAttributeComputed_var>;   // objects may go at exit
  return *accessors;
}
}  // namespace

ZOTIAttributeComputed_var ZOTWibAccessorsMgt::GetAccessor(const ZOTUnicodeString& name) {
  const auto found = Accessors().find(name);
  return found == Accessors().end() ? nullptr : found->second;
}

void ZOTWibAccessorsMgt::SetAccessor(const ZOTUnicodeString& name, const ZOTIAttributeComputed_var& accessor) {
  // Null is erased instead of stored, so a null from GetAccessor means that nothing is registered.
  if (accessor) Accessors()[name] = accessor;
  else Accessors().erase(name);
}

void ZOTWibAccessorsMgt::ResetForTests() { Accessors().clear(); }
