// The selection of the scripts of a call, and the existence tests of an opening.
//
// For an opening O, a fact type T (name N) and a context instance C: a script named O itself comes
// first (the direct script); then O's families are searched in two passes, high-priority rules
// first, filtered by PLM solution and by fact type (untyped families for an untyped request; for
// a typed one the families nearest to T along its super types, or with kind-of typing every
// family whose type is a kind of T); the rules whose condition holds on C are the candidates.
// Collecting receivers get them all; otherwise a customer rule beats a file rule, a rule of a
// solution beats one without, then the largest complexity wins and equally good rules are a
// conflict. When nothing is found for "A|B" (one "|"), B is searched the same way.
#include "ZOTBRFamily.h"

#include "ZOTBRInternalServices.h"
#include "ZOTFatalError.h"
#include "ZOTGoxBRError.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubObjectServices.h"
#include "ZOTMsgCatalog.h"

#include <map>
#include <memory>

using F = ZOTBRFamily;
using Simple = ZOTGoxBRError::ZOTGoxBRError_Simple;

namespace {

constexpr const char* kCatalog = ZOTBRInternalServices::ZOTGoxBRulesErrors_CatalogName;
// Far beyond any real hierarchy: a chain of super types that loops ends there.
constexpr int kMaxDistance = 10000;

void Trace(ZOTBRInternalServices* services, const char* key, const std::vector<ZOTUnicodeString>& params) {
  F::PrintStaticBusinessRulesTrace(services, kCatalog, key, params);
}

// The part of an opening after its only "|", or false.
bool RetryOpening(const ZOTUnicodeString& opening, ZOTUnicodeString& rest) {
  const std::string& bytes = opening.ConvertToUTF8();
  const std::size_t bar = bytes.find('|');
  if (bar == std::string::npos || bytes.find('|', bar + 1) != std::string::npos) return false;
  rest = ZOTUnicodeString(bytes.substr(bar + 1));
  return true;
}

Simple* NoFileError(const ZOTUnicodeString& typeName, const ZOTUnicodeString& fileName) {
  return new Simple(typeName, Simple::NoFile, fileName, ZOTUnicodeString(), 0, ZOTIWibErrorManager::Warning, nullptr);
}

// The distance + 1 of the fact type (1) and of each of its super types (2, 3, ...), by name.
std::map<ZOTUnicodeString, int> TypeDistances(const ZOTIType_var& factType) {
  std::map<ZOTUnicodeString, int> distances;
  int d = 1;
  for (ZOTIType_var t = factType; t && d <= kMaxDistance; t = ZOTJubTypeServices::RetrieveRealSuperType(t), ++d)
    distances.emplace(t->Name(), d);
  return distances;
}

// One selection: the working data of algorithm exists_brid.
class Selection {
public:
  Selection(F::brids_root& index, ZOTBRInternalServices* services, const ZOTUnicodeString& opening,
            const ZOTIType_var& factType, const ZOTIInstance_var& context, F::execution_structure* receiver,
            ZOTGoxBRError* errors)
      : index_(index), services_(services), opening_(opening), factType_(factType),
        typeName_(factType ? factType->Name() : ZOTUnicodeString()), context_(context), receiver_(receiver),
        errors_(errors), collectAll_(receiver && receiver->collect_all()) {}

  HRESULT Run();
  bool RetryAllowed() const { return retry_; }

private:
  void DirectScript();
  void Pass(int pass, const ZOTListVal<F::brid_type_scripts*>& families);
  // Whether the family passes the type filter, and its distance.
  enum Match { None, Untyped, Typed };
  Match TypeMatch(const F::brid_type_scripts& family, int& distance);
  void VisitRules(int pass, F::brid_type_scripts& family, std::vector<F::brid_rule*>& eligible);
  void Decide(const std::vector<F::brid_rule*>& candidates);
  std::vector<ZOTUnicodeString> RuleTraceParams(F::brid_type_scripts& family, F::brid_rule& rule);

  F::brids_root& index_;
  ZOTBRInternalServices* services_;
  ZOTUnicodeString opening_;
  ZOTIType_var factType_;
  ZOTUnicodeString typeName_;
  ZOTIInstance_var context_;
  F::execution_structure* receiver_;
  ZOTGoxBRError* errors_;
  bool collectAll_;
  HRESULT result_ = E_FAIL;
  bool retry_ = true;
  std::unique_ptr<Simple> pending_;   // the direct script was not found
  std::map<ZOTUnicodeString, int> distances_;
  int best_ = kMaxDistance;
};

HRESULT Selection::Run() {
  DirectScript();
  const bool directEnds = result_ == S_OK && (!receiver_ || !receiver_->continue_after_direct_script());
  if (!directEnds) {
    ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
    if (!dictionary) ZOTFatalError("!!spDico", __FILE__, __LINE__);
    if (const ZOTListVal<F::brid_type_scripts*>* families = index_.families(opening_))
      for (int pass = 0; pass < 2; ++pass) {
        if (result_ != E_FAIL && !collectAll_) break;
        Pass(pass, *families);
      }
  }
  if (pending_ && errors_) errors_->addSimpleError(pending_.release());
  return result_;
}

void Selection::DirectScript() {
  F::cache_name_expression_builder_file builder(opening_);
  F::cache_name_expression* direct = index_.get_cache_expression(builder, typeName_, true);
  if (!direct) return;
  if (direct->expressionCanBeGenerated()) {
    result_ = S_OK;
    if (receiver_) receiver_->take_direct_script(direct);
  } else if (errors_) {
    pending_.reset(NoFileError(typeName_, opening_));
  }
  direct->Release();
}

void Selection::Pass(int pass, const ZOTListVal<F::brid_type_scripts*>& families) {
  std::vector<F::brid_rule*> candidates;
  best_ = kMaxDistance;
  const ZOTUnicodeString& solution = F::CurrentPLMSolution();
  for (F::brid_type_scripts* family : families) {
    if (pass == 0 && !family->has_atleast_one_highpriority_rule()) continue;
    if (!family->solution().IsEmpty() && family->solution() != solution) continue;
    int distance = 0;
    const Match match = TypeMatch(*family, distance);
    if (match == None) continue;
    std::vector<F::brid_rule*> eligible;
    VisitRules(pass, *family, eligible);
    if (match == Untyped) {
      // The first untyped family that passes the filters ends the search.
      candidates.insert(candidates.end(), eligible.begin(), eligible.end());
      break;
    }
    if (eligible.empty()) continue;
    if (collectAll_ || distance == best_) {
      candidates.insert(candidates.end(), eligible.begin(), eligible.end());
    } else if (distance < best_) {
      candidates = eligible;
      best_ = distance;
    }
  }
  if (receiver_ && !candidates.empty()) Decide(candidates);
}

Selection::Match Selection::TypeMatch(const F::brid_type_scripts& family, int& distance) {
  if (family.typeName().IsEmpty()) return typeName_.IsEmpty() ? Untyped : None;
  if (receiver_ && receiver_->kind_of_typing()) {
    ZOTIType_var type;
    ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
    if (!factType_ || dictionary->FindType(family.typeName(), type) != S_OK || !type) return None;
    distance = -1;
    return type->IsaKindOfType(factType_) ? Typed : None;
  }
  if (distances_.empty() && factType_) distances_ = TypeDistances(factType_);
  const auto found = distances_.find(family.typeName());
  if (found == distances_.end()) return None;
  distance = found->second - 1;
  if (!collectAll_ && distance > best_) return None;
  return Typed;
}

std::vector<ZOTUnicodeString> Selection::RuleTraceParams(F::brid_type_scripts& family, F::brid_rule& rule) {
  ZOTUnicodeString where = family.opening();
  if (!family.solution().IsEmpty()) where += " (" + family.solution() + ")";
  ZOTUnicodeString text;
  rule.toString(text, context_);
  return {where, family.typeName(), rule.script()->get_name(), text};
}

void Selection::VisitRules(int pass, F::brid_type_scripts& family, std::vector<F::brid_rule*>& eligible) {
  for (F::brid_rule* rule : family.rules()) {
    F::cache_name_expression* script = rule->script();
    if (!script || script->is_high_priority_cache() != (pass == 0)) continue;
    const bool holds = rule->eval(context_);
    if (holds) {
      Trace(services_, "ZOTGoxBRTraceRedirectionWithConditionEligible", RuleTraceParams(family, *rule));
    } else if (context_ || receiver_) {
      if (context_) Trace(services_, "ZOTGoxBRTraceRedirectionWithConditionRejected", RuleTraceParams(family, *rule));
      continue;
    }
    // An eligible rule, or one present but not verified (neither context nor receiver).
    pending_.reset();
    if (script->expressionCanBeGenerated()) {
      if (result_ != S_OK) result_ = holds ? S_OK : S_FALSE;
      if (holds && receiver_) eligible.push_back(rule);
    } else if (errors_) {
      errors_->addSimpleError(NoFileError(typeName_, script->get_name()));
    }
  }
}

void Selection::Decide(const std::vector<F::brid_rule*>& candidates) {
  if (collectAll_) {
    for (F::brid_rule* rule : candidates) {
      Trace(services_, "ZOTGoxBRTraceScriptRedirection", {rule->script()->get_name()});
      receiver_->add_script(rule->script());
    }
    return;
  }
  std::vector<F::brid_rule*> bestList;
  F::brid_rule* bestRule = nullptr;
  int bestComplexity = -1;
  for (F::brid_rule* rule : candidates) {
    if (bestRule) {
      const bool customer = !rule->script()->is_VND_cache();
      const bool bestCustomer = !bestRule->script()->is_VND_cache();
      if (customer && !bestCustomer) {
        bestComplexity = -1;   // a customer rule beats a file rule
      } else if (!customer && bestCustomer) {
        continue;
      } else if (!customer && !bestCustomer) {
        if (rule->solution() != bestRule->solution() && rule->solution().IsEmpty()) continue;
        // A rule of a solution wins over what came before it, a later one of the same solution too.
        if (!rule->solution().IsEmpty()) bestComplexity = -1;
      }
    }
    const int c = rule->complexite(context_);
    if (c < bestComplexity) continue;
    if (c > bestComplexity) bestList.clear();
    bestList.push_back(rule);
    bestRule = rule;
    bestComplexity = c;
    ZOTUnicodeString text;
    rule->toString(text, context_);
    Trace(services_, "ZOTGoxBRTraceRedirectionWithConditionSelected", {opening_, text, ZOTUnicodeString::BuildFromNum(c)});
  }
  if (!bestRule) return;
  if (bestList.size() >= 2 && !F::AreConflictsTolerated()) {
    ZOTListValZOTUnicodeString names;
    ZOTUnicodeString joined;
    for (F::brid_rule* rule : bestList) {
      names.Append(rule->script()->get_name());
      joined += (names.Size() > 1 ? ", " : "") + rule->script()->get_name();
    }
    const ZOTUnicodeString message =
        ZOTMsgCatalog::BuildMessage(kCatalog, "ZOTGoxBRTraceRedirectionConflictWithRules", {joined});
    if (errors_) errors_->addSimpleError(new Simple(typeName_, names, message, ZOTIWibErrorManager::Warning));
    Trace(services_, "ZOTGoxBRTraceRedirectionConflictWithRules", {joined});
    result_ = E_FAIL;
    retry_ = false;
    return;
  }
  Trace(services_, "ZOTGoxBRTraceScriptRedirection", {bestRule->script()->get_name()});
  receiver_->add_script(bestRule->script());
}

}  // namespace

// ---- the selection ------------------------------------------------------------------------------

HRESULT F::brids_root::exists_brid(ZOTBRInternalServices* services, const ZOTUnicodeString& opening,
                                   const ZOTIType_var& factType, const ZOTIInstance_var& context,
                                   execution_structure* receiver, ZOTGoxBRError* errors) {
  if (opening.IsEmpty()) return E_INVALIDARG;
  Selection selection(*this, services, opening, factType, context, receiver, errors);
  const HRESULT result = selection.Run();
  ZOTUnicodeString rest;
  if (result == E_FAIL && selection.RetryAllowed() && RetryOpening(opening, rest))
    return exists_brid(nullptr, rest, factType, context, receiver, errors);
  return result;
}

HRESULT F::brids_root::exists_brid(ZOTBRInternalServices* services, const ZOTUnicodeString& opening,
                                   const ZOTIInstance_var& context, execution_structure* receiver,
                                   ZOTGoxBRError* errors) {
  return exists_brid(services, opening, ZOTIType_var(), context, receiver, errors);
}

unsigned char F::brids_root::exists_brid(const ZOTUnicodeString& opening) {
  if (opening.IsEmpty()) return 0;
  for (cache_name_expression* script : cached_scripts())
    if (script->has_name(opening) && script->CanBeGenerated()) return 1;
  if (SUCCEEDED(LoadScriptFile(opening, nullptr, false))) return 1;
  const ZOTUnicodeString& solution = CurrentPLMSolution();
  if (const ZOTListVal<brid_type_scripts*>* list = families(opening))
    for (brid_type_scripts* family : *list)
      if (family->rules().Size() > 0 && (family->solution().IsEmpty() || family->solution() == solution)) return 1;
  ZOTUnicodeString rest;
  if (RetryOpening(opening, rest)) return exists_brid(rest);
  return 0;
}

// ---- the front ----------------------------------------------------------------------------------

HRESULT F::Solve(const ZOTIType_var& factType, execution_structure* receiver, ZOTGoxBRError* errors) {
  if (!services_) ZOTFatalError("_pInputContext != NULL", __FILE__, __LINE__);
  ParseFamilies(services_->BRId());
  if (!_brids_root || !receiver) return E_FAIL;
  return _brids_root->exists_brid(services_, services_->BRId(), factType, services_->Context(), receiver, errors);
}

unsigned char F::Exists(const ZOTUnicodeString& opening) {
  ParseFamilies(opening);
  return _brids_root ? _brids_root->exists_brid(opening) : 0;
}

HRESULT F::Exists() {
  if (!services_) return E_FAIL;
  try {
    if (FAILED(ParseFamilies(services_->BRId()))) {
      PrintBusinessRulesTrace(kCatalog, "ZOTGoxBRUnexpectedError", {services_->BRId()});
      return E_INVALIDARG;
    }
    if (!_brids_root) return S_OK;
    return _brids_root->exists_brid(services_, services_->BRId(), services_->FactType(), services_->Context(), nullptr,
                                    nullptr);
  } catch (const ZOTErrorException&) {
    return E_INVALIDARG;   // the exception's handle releases the error
  }
}
