// Conditions of the rules: evaluation on the context instance, complexity and text.
#include "ZOTBRFamily.h"

#include <algorithm>

using F = ZOTBRFamily;

// The dynamic figure depends on what holds for the instance; with a null instance the static one
// stands in for it.
int F::racine_condition::complexite(const ZOTIInstance_var& instance) {
  return instance ? complexite_dynamique(instance) : complexite_statique();
}

// A condition that holds counts its full static weight and one that fails counts 0; AND_condition
// and OR_condition combine their members' figures instead.
int F::racine_condition::complexite_dynamique(const ZOTIInstance_var& instance) {
  return eval(instance) ? complexite_statique() : 0;
}

// ---- composites ---------------------------------------------------------------------------------

F::composite_condition::~composite_condition() {
  for (racine_condition* c : members_) delete c;
}

// The composite takes ownership and deletes its members, so a condition may belong to one
// composite only. Null is dropped here, which lets the loops call members unchecked.
void F::composite_condition::add(racine_condition* condition) {
  if (condition) members_.Append(condition);
}

int F::composite_condition::toString(ZOTUnicodeString& text, const ZOTIInstance_var& instance) {
  toStringComposite(text);
  text += "(";
  bool first = true;
  for (racine_condition* c : members_) {
    ZOTUnicodeString member;   // each member's text on its own: a composite starts from its word
    c->toString(member, instance);
    if (!first) text += ", ";
    text += member;
    first = false;
  }
  text += ")";
  return 1;
}

bool F::AND_condition::eval(const ZOTIInstance_var& instance) {
  for (racine_condition* c : members_)
    if (!c->eval(instance)) return false;
  return true;
}

int F::AND_condition::complexite_statique() {
  int sum = 0;
  for (racine_condition* c : members_) sum += c->complexite_statique();
  return sum;
}

// Members that hold count even when the AND as a whole fails: two simple members worth 2 and 3, of
// which only the first holds, give 2.
int F::AND_condition::complexite_dynamique(const ZOTIInstance_var& instance) {
  int sum = 0;
  for (racine_condition* c : members_) sum += c->complexite_dynamique(instance);
  return sum;
}

bool F::OR_condition::eval(const ZOTIInstance_var& instance) {
  // An OR without alternatives sets no restriction; the loop below would return false for it.
  if (members_.Size() == 0) return true;
  for (racine_condition* c : members_)
    if (c->eval(instance)) return true;
  return false;
}

// Alternatives do not add up: groups worth 2 and 3 give 3, and an empty OR gives 0.
int F::OR_condition::complexite_statique() {
  int most = 0;
  for (racine_condition* c : members_) most = std::max(most, c->complexite_statique());
  return most;
}

int F::OR_condition::complexite_dynamique(const ZOTIInstance_var& instance) {
  int most = 0;
  for (racine_condition* c : members_) most = std::max(most, c->complexite_dynamique(instance));
  return most;
}

// ---- simple conditions --------------------------------------------------------------------------

namespace {

// The text of the instance's value of attribute: false when it gives none or it does not read.
bool ValueText(const ZOTIInstance_var& instance, const ZOTUnicodeString& attribute, bool& present,
               ZOTUnicodeString& text) {
  present = false;
  if (!instance) return false;
  ZOTIValue_var value = instance->GetValue(attribute);
  if (!value) return false;
  present = true;
  // present is already true here, so a value that exists but cannot be read stays distinct from a
  // missing one.
  return SUCCEEDED(value->ReadAsString(text));
}

}  // namespace

bool F::simple_condition::eval(const ZOTIInstance_var& instance) {
  bool present = false;
  ZOTUnicodeString text;
  const bool read = ValueText(instance, attribute_, present, text);
  if (!present) return false;
  // An empty expected value accepts whatever value is present, even an unreadable one; a missing
  // value has already failed above.
  if (value_.IsEmpty()) return true;
  return read && text == value_;
}

int F::simple_condition::toString(ZOTUnicodeString& text, const ZOTIInstance_var& instance) {
  text += attribute_;
  bool present = false;
  ZOTUnicodeString value;
  // The actual value goes in brackets when it can be read: attribute A expecting x gives "A[y]==x"
  // on an instance holding y, and "A==x" without an instance.
  if (ValueText(instance, attribute_, present, value)) text += "[" + value + "]";
  text += "==" + value_;
  return 1;
}
