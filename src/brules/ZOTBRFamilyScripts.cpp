// Cached scripts, the script files of the knowledge folders, and the preload actions.
#include "ZOTBRFamily.h"

#include "ZOTBRInternalServices.h"
#include "ZOTFileSystem.h"
#include "ZOTJubSharedServices.h"

using F = ZOTBRFamily;

// ---- cached scripts -----------------------------------------------------------------------------

int F::cache_name_expression::Release() {
  // The new count is kept in a local because the object may already be deleted when it is
  // returned. A caller that gets 0 must not use the pointer again.
  const int n = --refCount_;
  if (n == 0) delete this;
  return n;
}

// Answers from the remembered state first (compiled, known failure, body already loaded) and calls
// load_script_body only when none of these settles it.
bool F::cache_name_expression::expressionCanBeGenerated() {
  if (compiled_) return true;
  if (canBeGenerated_ == 0) return false;
  if (loaded_ == 1) return true;
  if (load_script_body()) {
    loaded_ = 1;
    return true;
  }
  // The failure is remembered too, so later calls return false without searching for the script
  // again while this flag stays 0.
  canBeGenerated_ = 0;
  return false;
}

bool F::cache_name_expression_file::is_high_priority_cache() {
  return IsPriorityRuleOn() && scriptName_.Contains("_prioritaire");
}

bool F::cache_name_expression_file::load_script_body() {
  ZOTUnicodeString body;
  if (FAILED(LoadScriptFile(scriptName_, &body, true))) return false;
  SetBody(body);
  return true;
}

// The name comes without its extension: "X" is looked up as "scripts\X.ZOTRule". A null body turns
// the call into an existence test, though the file is still loaded.
HRESULT F::LoadScriptFile(const ZOTUnicodeString& name, ZOTUnicodeString* body, bool traces) {
  if (name.IsEmpty()) return E_FAIL;
  const ZOTUnicodeString fileName = name + ".ZOTRule";
  ZOTUnicodeString path;
  HRESULT hr = ZOTFindPath("ZOTKnowledgePath", "scripts\\" + fileName, path);
  ZOTUnicodeString text;
  const bool found = SUCCEEDED(hr);
  // The load result replaces hr, so a path that is found but cannot be loaded is traced with the
  // not-found key and still shows its full path.
  if (found) hr = ZOTJubSharedServices::LoadScriptFromFile(path, text);
  if (traces)
    PrintStaticBusinessRulesTrace(nullptr, ZOTBRInternalServices::ZOTGoxBRulesErrors_CatalogName,
                                  SUCCEEDED(hr) ? "ZOTGoxBRTraceRuleFound" : "ZOTGoxBRTraceScriptNotFound",
                                  {found ? path : fileName});
  if (SUCCEEDED(hr) && body) *body = text;
  return hr;
}

// ---- preload actions ----------------------------------------------------------------------------

using Action = F::cache_name_expression_plmcache_accumulator_action;

F::cache_name_expression_plmcache_accumulator::~cache_name_expression_plmcache_accumulator() { clear(); }

// On true the accumulator owns the action and clear() deletes it. On false (null action or key
// already present) ownership stays with the caller.
bool F::cache_name_expression_plmcache_accumulator::putAction(const ZOTUnicodeString& key, Action* action) {
  if (!action || actions_.Contains(key)) return false;
  actions_.Insert(key, action);
  return true;
}

Action* F::cache_name_expression_plmcache_accumulator::getAction(const ZOTUnicodeString& key) const {
  return static_cast<Action*>(actions_.Locate(key));
}

// A failing action does not stop the later ones, it only turns the result into E_FAIL. With no
// action the result is S_OK.
HRESULT F::cache_name_expression_plmcache_accumulator::execute() {
  bool allRan = true;
  for (int i = 1; i <= actions_.Size(); ++i)
    if (FAILED(static_cast<Action*>(actions_.ValueAt(i))->run())) allRan = false;
  return allRan ? S_OK : E_FAIL;
}

void F::cache_name_expression_plmcache_accumulator::clear() {
  for (int i = 1; i <= actions_.Size(); ++i) delete static_cast<Action*>(actions_.ValueAt(i));
  actions_.RemoveAll();
}
