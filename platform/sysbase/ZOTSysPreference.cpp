// The process table of preference repositories.
#include "ZOTSysPreference.h"

#include <map>

namespace {

// Maps group names to preference repositories in one process-wide table whose mutex is held for
// each access. A lookup adds nothing to the table, while creation hands out the repository already
// there under that name, so callers share one object per group until the table is cleared.
struct RepositoryTable {
  std::mutex lock;
  std::map<std::string, ZOTVar<ZOTSysPreferenceRepository>> byName;
};

RepositoryTable& TheRepositories() {
  static RepositoryTable* table = new RepositoryTable;   // never destroyed: instances may outlive exit order
  return *table;
}

}  // namespace

ZOTSysPreferenceRepository* ZOTSysPreferenceRepository::GetPreferenceRepository(const char* group) {
  if (!group || !*group) return nullptr;
  RepositoryTable& t = TheRepositories();
  std::lock_guard<std::mutex> guard(t.lock);
  const auto it = t.byName.find(group);
  return it == t.byName.end() ? nullptr : it->second.get();
}

ZOTSysPreferenceRepository* ZOTSysPreferenceRepository::CreatePreferenceRepository(const char* group) {
  if (!group || !*group) return nullptr;
  RepositoryTable& t = TheRepositories();
  std::lock_guard<std::mutex> guard(t.lock);
  // The slot is added and filled under one lock, so two threads asking for the same new group get
  // the same object.
  ZOTVar<ZOTSysPreferenceRepository>& slot = t.byName[group];
  if (!slot) slot = ZOTVar<ZOTSysPreferenceRepository>::Adopt(new ZOTSysPreferenceRepository(group));
  return slot.get();
}

void ZOTSysPreferenceRepository::ResetAllForTests() {
  RepositoryTable& t = TheRepositories();
  std::lock_guard<std::mutex> guard(t.lock);
  t.byName.clear();
}
