// The actual arguments of a call being resolved.
#include "ZOTJubSignatureFromExprTree.h"

#include "ZOTFatalError.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubContext.h"
#include "ZOTJubMajordome.h"
#include "ZOTJubRaiseExc.h"

// Presents the operands of a call by rank and answers type questions about them. GetTerm turns a
// rank into a term; most other methods convert that term to a variable and pass it to the
// Majordome, whose answer they return. CompatibleType instead compares the types of ranks 1 and 2,
// and asks the Majordome only for a side that is still undetermined. The list and the Majordome
// are kept as plain pointers, so both must outlive the use of this object.
ZOTJubSignatureFromExprTree::ZOTJubSignatureFromExprTree(const ZOTIJubTerm_var& object, const ZOTIJubTerm_var& value,
                                                         ZOTListValZOTIJubTerm_var* arguments,
                                                         ZOTJubMajordome* majordome)
    : object_(object), value_(value), arguments_(arguments), majordome_(majordome) {}

ZOTJubSignatureFromExprTree::~ZOTJubSignatureFromExprTree() {
  majordome_ = nullptr;
  object_ = nullptr;
  value_ = nullptr;
}

ZOTIJubTerm_var ZOTJubSignatureFromExprTree::GetTerm(int rank) const {
  ZOTIJubTerm_var found;
  const bool hasObject = !object_.IsNull();
  const int size = arguments_ ? arguments_->Size() : 0;
  // An index outside the list gives a null handle, so every bad rank ends at the one check below.
  auto argument = [&](int k) { return (k >= 1 && k <= size) ? (*arguments_)[k] : ZOTIJubTerm_var(); };
  // With an object, no value and arguments x and y, ranks 1, 2 and 3 are the object, x and y.
  // Without the object, ranks 1 and 2 are x and y.
  if (rank == 1) found = hasObject ? object_ : (!value_.IsNull() ? value_ : argument(1));
  else if (rank == 2) found = !value_.IsNull() ? value_ : argument(hasObject ? 1 : 2);
  else if (rank >= 3) found = argument(hasObject ? rank - 1 : rank);
  // Ranks of 0 or less match no branch above and end here too.
  if (found.IsNull()) ZOTFatalError("lavoici != NULL_var", __FILE__, __LINE__);
  return found;
}

ZOTJubMajordome* ZOTJubSignatureFromExprTree::Majordome() const {
  if (!majordome_) ZOTFatalError("pmaj_ != NULL", __FILE__, __LINE__);
  return majordome_;
}

ZOTIJubFvar_var ZOTJubSignatureFromExprTree::GetFvar(int rank) const { return ZOTIJubFvar_var(GetTerm(rank)); }

ZOTJub::Boolean ZOTJubSignatureFromExprTree::CanBeValuatedBy(int rank, const ZOTIJubType_var& type) const {
  // Fetched first, so that a null Majordome is reported before the rank is looked at.
  ZOTJubMajordome* majordome = Majordome();
  return ZOTJubExprServices::CanBeValuatedBy(majordome->VariableType(GetFvar(rank)), type);
}

ZOTJub::Boolean ZOTJubSignatureFromExprTree::IsSupporting(int rank, const ZOTIJubType_var& type) const {
  ZOTJubMajordome* majordome = Majordome();
  return majordome->IsSupporting(GetFvar(rank), type);
}

void ZOTJubSignatureFromExprTree::SetExpectedType(const ZOTIJubFvar_var& variable, const ZOTIJubType_var& type) const {
  Majordome()->SetExpectedType(variable, type);
}

ZOTIAttributesDescription_var ZOTJubSignatureFromExprTree::FindAttributesDescription(int rank,
                                                                                     const ZOTUnicodeString& attribute,
                                                                                     ZOTAttributeInfos*& infos,
                                                                                     ZOTUnicodeString* text) const {
  ZOTJubMajordome* majordome = Majordome();
  return majordome->FindAttributesDescription(GetFvar(rank), attribute, infos, text);
}

namespace {
// The type of the returned argument of term; a term without one is a broken invariant.
ZOTIJubType_var ReturnedType(const ZOTIJubTerm_var& term) {
  ZOTIJubArg_var arg = term->ReturnedArg();
  ZOTIJubType_var type = arg ? arg->Type() : nullptr;
  if (!type) {
    ZOTJubRaiseExc::Locate("ZOTJubSignatureFromExprTree", __LINE__);
    ZOTJubRaiseExc::RaiseAssertFailed();
  }
  return type;
}
}  // namespace

ZOTJub::Boolean ZOTJubSignatureFromExprTree::CompatibleType(int mode, ZOTIJubType_var& type) const {
  // Cleared at once, so that a false answer never leaves the caller's earlier type in place.
  type = nullptr;
  ZOTIJubType_var a = ReturnedType(GetTerm(1));
  ZOTIJubType_var b = ReturnedType(GetTerm(2));
  // Replaces an undetermined type by the one the Majordome has for the variable. When it has none,
  // the undetermined type stays and is compared as it is.
  auto resolve = [this](ZOTIJubType_var& t, int rank) {
    if (!t->Isa(ZOTJubContext::UndeterminedType.get())) return;
    if (!majordome_) ZOTFatalError("pmaj_", __FILE__, __LINE__);
    if (ZOTIJubType_var v = majordome_->VariableType(GetFvar(rank))) t = v;
  };
  resolve(a, 1);
  resolve(b, 2);
  // f1 says that the first type fulfils the second's value type, f2 the reverse. Mode 0 accepts
  // only f2; another mode accepts either. With f1 alone, mode 1 yields the second's value type,
  // while mode 0 goes on to the names.
  const ZOTJub::Boolean f1 = ZOTJubExprServices::FulfillArgumentType(a, b->ValueType());
  const ZOTJub::Boolean f2 = ZOTJubExprServices::FulfillArgumentType(b, a->ValueType());
  if ((f2 && mode == 0) || ((f1 || f2) && mode != 0)) {
    // When both hold, f1 decides and the second operand's value type is given.
    type = f1 ? b->ValueType() : a->ValueType();
    return ZOTJub::True;
  }
  // The last resort compares names only, and gives the first type itself, not its value type.
  if (ZOTJubExprServices::AreCompatibleTypes(a->Name(), b->Name())) {
    type = a;
    return ZOTJub::True;
  }
  return ZOTJub::False;
}
