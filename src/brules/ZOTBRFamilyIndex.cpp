// The family index: rules, families, cached scripts by fact type name, and its destruction.
#include "ZOTBRFamily.h"

using F = ZOTBRFamily;
using CacheList = ZOTListVal<F::cache_name_expression*>;
using FamilyList = ZOTListVal<F::brid_type_scripts*>;

// ---- rules --------------------------------------------------------------------------------------

F::brid_rule::brid_rule(cache_name_expression* script, const ZOTUnicodeString* solution)
    : script_(script), solution_(solution) {
  // This reference is the rule's own and is given back in the destructor. The solution is not
  // freed there: add_AND_condition passes the address of the family's own member.
  if (script_) script_->AddRef();
}

F::brid_rule::~brid_rule() {
  delete condition_;
  if (script_) script_->Release();
}

// A rule without a condition applies to every instance, yet both its complexities are 0.
bool F::brid_rule::eval(const ZOTIInstance_var& instance) { return condition_ ? condition_->eval(instance) : true; }

int F::brid_rule::complexite_statique() { return condition_ ? condition_->complexite_statique() : 0; }

int F::brid_rule::complexite_dynamique(const ZOTIInstance_var& instance) {
  return condition_ ? condition_->complexite_dynamique(instance) : 0;
}

int F::brid_rule::toString(ZOTUnicodeString& text, const ZOTIInstance_var& instance) {
  return condition_ ? condition_->toString(text, instance) : 0;
}

// Groups are alternatives: the members of one group must all hold, but one group that holds is
// enough for the rule. The first group turns an unconditional rule into a restricted one. The rule
// owns the group from here on.
void F::brid_rule::add_group(AND_condition* group) {
  if (!group) return;
  if (!condition_) condition_ = new OR_condition;
  condition_->add(group);
}

// ---- families -----------------------------------------------------------------------------------

F::brid_type_scripts::~brid_type_scripts() {
  for (brid_rule* r : rules_) delete r;
}

// Files the group under the family's rule whose script bears the builder's name, making that rule
// when there is none, so a family keeps one rule per name. The group belongs to this call whatever
// the outcome; the caller must not delete it.
void F::brid_type_scripts::add_AND_condition(cache_name_expression_builder& builder, brids_root* index,
                                             AND_condition* group) {
  // Forgets the cached answer of has_atleast_one_highpriority_rule, since a new rule may change
  // it: 0 is not computed, 1 is yes, 2 is no.
  highPriority_ = 0;
  const ZOTUnicodeString name = builder.get_name();
  brid_rule* rule = nullptr;
  for (brid_rule* r : rules_)
    if (r->script() && r->script()->has_name(name)) {
      rule = r;
      break;
    }
  if (!rule) {
    // The key is the fact type name, so families of the same type share one script object per
    // name, whatever their opening or solution.
    cache_name_expression* script = index ? index->get_cache_expression(builder, typeName_, true) : nullptr;
    if (!script) {
      delete group;   // no rule to hold it
      return;
    }
    rule = new brid_rule(script, &solution_);
    script->Release();   // the rule holds its own reference
    rules_.Append(rule);
  }
  // A null group adds nothing, but the rule made above stays and, without a condition, applies to
  // every instance.
  rule->add_group(group);
}

bool F::brid_type_scripts::has_atleast_one_highpriority_rule() {
  if (highPriority_ == 0) {
    highPriority_ = 2;
    for (brid_rule* r : rules_)
      if (r->script() && r->script()->is_high_priority_cache()) {
        highPriority_ = 1;
        break;
      }
  }
  return highPriority_ == 1;
}

// ---- the index ----------------------------------------------------------------------------------

F::brids_root::brids_root() : familiesByOpening_(10), cacheByKey_(10) {}

// Families go first: deleting them deletes their rules, which release their scripts. Only then
// does the index give up its own references.
F::brids_root::~brids_root() {
  for (int i = 1; i <= familiesByOpening_.Size(); ++i)
    delete_list_brid_type_scripts(static_cast<FamilyList*>(familiesByOpening_.ValueAt(i)));
  familiesByOpening_.RemoveAll();
  for (CacheList* list : cacheLists_) {
    for (cache_name_expression* c : *list) c->Release();   // the index's reference
    delete list;
  }
  cacheLists_.RemoveAll();
  // The lists in this dictionary are the ones just deleted through cacheLists_, so it is only
  // emptied.
  cacheByKey_.RemoveAll();
  loaded_.clear();
  loading_.clear();
}

// A family is identified by opening, type name and solution together; the opening picks the list
// and the other two are searched in it. A missing family is created, and the index stays its
// owner.
F::brid_type_scripts* F::brids_root::get_brid_type(const ZOTUnicodeString& opening, const ZOTUnicodeString& typeName,
                                                   const ZOTUnicodeString& solution) {
  auto* list = static_cast<FamilyList*>(familiesByOpening_.Locate(opening));
  if (list)
    for (brid_type_scripts* f : *list)
      if (f->typeName() == typeName && f->solution() == solution) return f;
  if (!list) {
    list = new FamilyList;
    familiesByOpening_.Insert(opening, list);
  }
  auto* family = new brid_type_scripts(opening, typeName, solution);
  list->Append(family);
  return family;
}

// A non-null result carries a reference that the caller must release, whether the script was found
// or made. With create false, a miss returns null.
F::cache_name_expression* F::brids_root::get_cache_expression(cache_name_expression_builder& builder,
                                                              const ZOTUnicodeString& key, bool create) {
  auto* list = static_cast<CacheList*>(cacheByKey_.Locate(key));
  const ZOTUnicodeString name = builder.get_name();
  if (list)
    for (cache_name_expression* c : *list)
      if (c->has_name(name)) {
        c->AddRef();
        return c;
      }
  if (!create) return nullptr;
  cache_name_expression* made = builder.create_cache(key);
  if (!made) return nullptr;
  // The list is registered only once a script exists, so a failed creation leaves no empty list
  // behind.
  if (!list) {
    list = new CacheList;
    cacheByKey_.Insert(key, list);
    cacheLists_.Append(list);
  }
  list->Append(made);   // the creation reference is the index's
  made->AddRef();
  return made;
}

std::vector<ZOTUnicodeString> F::brids_root::openings() const {
  std::vector<ZOTUnicodeString> out;
  for (int i = 1; i <= familiesByOpening_.Size(); ++i) out.push_back(familiesByOpening_.KeyAt(i));
  return out;
}

const FamilyList* F::brids_root::families(const ZOTUnicodeString& opening) const {
  return static_cast<const FamilyList*>(familiesByOpening_.Locate(opening));
}

// The pointers are borrowed: no reference is added, so they must not be released and are good only
// while the index keeps its own.
std::vector<F::cache_name_expression*> F::brids_root::cached_scripts() const {
  std::vector<cache_name_expression*> out;
  for (const CacheList* list : cacheLists_)
    for (cache_name_expression* c : *list) out.push_back(c);
  return out;
}

int F::delete_list_brid_type_scripts(FamilyList* list) {
  if (!list) return 0;
  for (brid_type_scripts* f : *list) delete f;
  delete list;
  return 0;
}
