// The front of a service call: loading the families of an opening, flushing the index, the
// batch preload of customer scripts, the current PLM solution and the switches.
#include "ZOTBRFamily.h"

#include "ZOTBRInternalServices.h"
#include "ZOTEnv.h"
#include "ZOTFillDictionary.h"
#include "ZOTJubBLTraces.h"
#include "ZOTJubRegistration.h"
#include "ZOTJubSharedServices.h"

#include <string>

// Fills the shared index for one opening at a time and flushes it. ParseFamilies creates the index
// when there is none, runs one filler on creation and a second for each opening not yet loaded,
// then records the opening so that later calls return at once. UpdatesPLMCache loads a batch of
// openings this way, collects the scripts of their rules in one accumulator and executes it. Under
// the no-optimisation switches the index is rebuilt by each ParseFamilies and deleted with the
// ZOTBRFamily object; otherwise it outlives that object.
ZOT_DEFINE_CLASS(ZOTBRFamily, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTBRFamily_fillBRids, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTFormulary")

using F = ZOTBRFamily;

namespace {

// The flag is separate from the name so that an empty name also counts as an answer and is not
// asked for again.
struct Solution {
  bool computed = false;
  ZOTUnicodeString name;
};

Solution& TheSolution() {
  static Solution solution;
  return solution;
}

// Makes the filler of that late type and runs its fill for the opening; absent when it cannot be
// made.
HRESULT RunFiller(const char* lateType, const ZOTUnicodeString& opening, HRESULT absent) {
  void* out = nullptr;
  // The caller decides what a missing filler means: E_FAIL for the one run on creation, S_OK for
  // the customer one, which is thus optional.
  if (FAILED(ZOTCreateClassInstance(lateType, IID_ZOTBaseUnknown, &out)) || !out) return absent;
  const ZOTBaseUnknown_var component = ZOTBaseUnknown_var::Adopt(static_cast<ZOTBaseUnknown*>(out));
  auto* filler = ZOTDynamicCast<ZOTBRFamily_fillBRids>(component->GetImpl());
  return filler ? filler->fill(opening) : absent;
}

bool ProcessTraced() { return ZOTJubSharedServices::BusinessRulesTrace() >= 1; }

}  // namespace

// ---- the front ----------------------------------------------------------------------------------

F::ZOTBRFamily(ZOTBRInternalServices* services) : services_(services) { ZOTJubRegisterLibrary(); }

F::~ZOTBRFamily() {
  if (IsNoOptimisation()) delete_brids_root();
}

void F::delete_brids_root() {
  delete _brids_root;
  // ParseFamilies tests this pointer again after each filler, so it must be null once the index is
  // gone.
  _brids_root = nullptr;
}

HRESULT F::ParseFamilies(const ZOTUnicodeString& opening) {
  const bool noOptimisation = IsNoOptimisation();
  if (_brids_root && !noOptimisation && _brids_root->is_loaded(opening)) return S_OK;
  ZOTBRTraceLine("Checking for BL resources");
  ZOTBRTraceIndent indent;

  HRESULT fileFill = S_OK;
  if (!_brids_root || noOptimisation) {
    _nb_errors = 0;
    delete_brids_root();
    _brids_root = new brids_root;
    // Runs only when the index is created; an opening added later to the same index goes through
    // the customer filler alone.
    fileFill = RunFiller("myXMLtraversal", opening, E_FAIL);
    if (noOptimisation) return SUCCEEDED(fileFill) ? S_OK : E_FAIL;   // customer rules are never used then
  }
  if (!_brids_root) return E_FAIL;   // a filler flushed the index meanwhile
  HRESULT customerFill = S_OK;
  if (!_brids_root->is_loaded(opening)) {
    // loading_ holds the openings whose customer filler is still running. A filler that asks for
    // its own opening again ends here with E_FAIL instead of recursing without end.
    if (_brids_root->loading_.count(opening)) {
      if (ProcessTraced()) {
        const ZOTUnicodeString bangs(std::string(64, '!'));
        ZOTBRTraceLine(bangs);
        ZOTBRTraceLine("!! Loop on opening : " + opening + " !!");
        ZOTBRTraceLine(bangs);
      }
      return E_FAIL;
    }
    _brids_root->loading_.insert(opening);
    try {
      customerFill = RunFiller("ZOTSetupDataBRFamily_fillBRidsImpl", opening, S_OK);
    } catch (...) {
      // Without this, the next attempt on the opening would be taken for a loop. The filler may
      // have flushed the index before throwing, hence the test.
      if (_brids_root) _brids_root->loading_.erase(opening);
      throw;
    }
    if (!_brids_root) return E_FAIL;
    _brids_root->loading_.erase(opening);
    // The opening is in neither set at this point, so the next call runs the customer filler
    // again.
    if (FAILED(customerFill)) {
      if (ProcessTraced())
        ZOTBRTraceLine("Failed to get resourceset/businessrule customization for opening " + opening +
                       ". Try another time");
      return E_FAIL;
    }
    _brids_root->loaded_.insert(opening);
    if (ProcessTraced()) ZOTBRTraceLine("Getting resourceset/businessrule customization for opening " + opening);
  }
  return SUCCEEDED(fileFill) && SUCCEEDED(customerFill) ? S_OK : E_FAIL;
}

// ---- batch preload ------------------------------------------------------------------------------

HRESULT F::UpdatesPLMCache(const ZOTListValZOTUnicodeString& openings) {
  for (const ZOTUnicodeString& opening : openings) {
    const HRESULT hr = ParseFamilies(opening);
    // The first opening that does not load ends the batch, before any script is collected.
    if (hr != S_OK) return hr;
  }
  // Called for its effect: the solution is computed and kept before the scripts are handled.
  CurrentPLMSolution();
  // The index can still be null when the list of openings is empty; there is then nothing to
  // preload.
  return _brids_root ? _brids_root->updatesPLMCache() : S_OK;
}

HRESULT F::brids_root::updatesPLMCache() {
  cache_name_expression_plmcache_accumulator accumulator;
  HRESULT hr = S_OK;
  for (int i = 1; i <= familiesByOpening_.Size() && hr == S_OK; ++i)
    for (brid_type_scripts* family : *static_cast<ZOTListVal<brid_type_scripts*>*>(familiesByOpening_.ValueAt(i))) {
      for (brid_rule* rule : family->rules()) {
        // The script is used unchecked: add_AND_condition makes no rule without one.
        hr = rule->script()->updatesPLMCache(accumulator);
        if (hr != S_OK) break;
      }
      if (hr != S_OK) break;
    }
  // Any result other than S_OK stops the collection, but only a failure returns here; after
  // S_FALSE, what was gathered so far is still executed.
  if (FAILED(hr)) return hr;   // the accumulator deletes its actions
  return accumulator.execute();
}

// ---- switches and the PLM solution --------------------------------------------------------------

bool F::IsNoOptimisation() {
  return ZOTCachedSwitch::IsDefined("JUB_BR_NOOPTIM") || ZOTCachedSwitch::IsDefined("JUB_CUSTO_DYNAMIC");
}

bool F::IsPriorityRuleOn() { return ZOTCachedSwitch::IsDefined("JUB_TEST_PRIORITYRULE"); }

bool F::AreConflictsTolerated() { return ZOTCachedSwitch::IsDefined("JUB_CUSTO_CONFLICTS_TOLERATED"); }

const ZOTUnicodeString& F::CurrentPLMSolution() {
  Solution& s = TheSolution();
  if (!s.computed) {
    // Set before the provider is called, so a failure is not retried and a nested call returns the
    // name as it stands instead of starting over.
    s.computed = true;
    void* out = nullptr;
    if (SUCCEEDED(ZOTInstantiateComponent("ZOTBRGetPLMSolution", IID_ZOTIBRGetPLMSolution, &out)) && out) {
      const ZOTIBRGetPLMSolution_var provider = ZOTIBRGetPLMSolution_var::Adopt(static_cast<ZOTIBRGetPLMSolution*>(out));
      provider->GetPLMSolution(s.name);
    }
  }
  return s.name;
}

// Clears the state kept between calls: index, error count and solution. A reference obtained
// earlier from CurrentPLMSolution then reads as empty until the solution is computed again.
void F::ResetForTests() {
  delete_brids_root();
  _nb_errors = 0;
  TheSolution() = Solution();
}
