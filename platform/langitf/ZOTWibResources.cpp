// The host's setup-data finders and resource management services, as the host installed them.
#include "ZOTIWibResources.h"

#include <map>
#include <string>

namespace {
// Keeps two process-wide stores in function-local statics, built on first use: setup-data finders
// under their UTF-8 names, and one resource management service. The setters and getters share
// them, so a lookup returns what was last installed, or null for an unknown name.
std::map<std::string, ZOTISetupDataFinder_var>& Finders() {
  static std::map<std::string, ZOTISetupDataFinder_var> finders;
  return finders;
}
ZOTIResourceManagementServices_var& Services() {
  static ZOTIResourceManagementServices_var services;
  return services;
}
}  // namespace

ZOTISetupDataFinder_var ZOTSetupDataGlobalFunctions::GetSetupDataFinder(const ZOTUnicodeString& name) {
  auto found = Finders().find(name.ConvertToUTF8());
  return found == Finders().end() ? nullptr : found->second;
}

void ZOTSetupDataGlobalFunctions::SetSetupDataFinder(const ZOTUnicodeString& name, const ZOTISetupDataFinder_var& finder) {
  // Installing null removes the name, so the map holds no null finders.
  if (finder.IsNull()) Finders().erase(name.ConvertToUTF8());
  else Finders()[name.ConvertToUTF8()] = finder;
}

ZOTIResourceManagementServices_var ZOTGlobalFunctions2::GetResourceManagementServices() { return Services(); }

void ZOTGlobalFunctions2::SetResourceManagementServices(const ZOTIResourceManagementServices_var& services) {
  Services() = services;
}
