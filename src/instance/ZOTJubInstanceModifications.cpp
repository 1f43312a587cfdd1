// The record of modifications of an in-memory instance.
#include "ZOTJubInstanceModifications.h"

namespace {

// The names and kinds lists run in parallel: position n of one belongs with position n of the
// other, so every change must touch both. Locate gives the 1-based position of the first match or
// 0; kind is left as passed when there is none, so callers test the rank before they use it.
int FindRank(const ZOTListValZOTUnicodeString& names, const ZOTRawCollint& kinds, const ZOTUnicodeString& name,
             int& kind) {
  const int rank = names.Locate(name);
  if (rank) kind = kinds[rank];
  return rank;
}

// Looks at every entry, not just the first of a name: a name recorded twice as modified comes out
// twice.
void Collect(const ZOTListValZOTUnicodeString& names, const ZOTRawCollint& kinds, int kind,
             ZOTListValZOTUnicodeString& out) {
  out.RemoveAll();
  for (int i = 1; i <= names.Size(); ++i)
    if (kinds[i] == kind) out.Append(names[i]);
}

// The first entry of name: kept when removed, dropped when added, turned into removed when
// modified; (name, removed) appended when there is none.
void Removed(ZOTListValZOTUnicodeString& names, ZOTRawCollint& kinds, const ZOTUnicodeString& name, int added,
             int modified, int removed) {
  int kind = 0;
  const int rank = FindRank(names, kinds, name, kind);
  if (!rank) {
    names.Append(name);
    // With A added and B modified (kinds 1, 2), removing A leaves B alone, removing B turns its 2
    // into 3, and removing an unrecorded C appends (C, 3).
    kinds.Append(removed);
  } else if (kind == added) {
    // Added and removed within one recording period cancel out, so neither list of names reports
    // the attribute.
    names.RemovePosition(rank);
    kinds.RemovePosition(rank);
  } else if (kind == modified) {
    // Replacing in place keeps the entry's position, and with it the record order.
    kinds.Replace(rank, removed);
  }
}

}  // namespace

void ZOTJubInstanceModifications::AttributeAdded(const ZOTUnicodeString& name) {
  attributeNames_.Append(name);
  attributeKinds_.Append(AttributeAddedKind);
}

// A caller that wants one entry per name has to ask FindAttributeRank first.
void ZOTJubInstanceModifications::AttributeModified(const ZOTUnicodeString& name) {
  attributeNames_.Append(name);
  attributeKinds_.Append(AttributeModifiedKind);
}

void ZOTJubInstanceModifications::ExtensionAdded(const ZOTUnicodeString& name) {
  extensionNames_.Append(name);
  extensionKinds_.Append(ExtensionAddedKind);
}

void ZOTJubInstanceModifications::AttributeRemoved(const ZOTUnicodeString& name) {
  Removed(attributeNames_, attributeKinds_, name, AttributeAddedKind, AttributeModifiedKind, AttributeRemovedKind);
}

void ZOTJubInstanceModifications::ExtensionRemoved(const ZOTUnicodeString& name) {
  // An extension has no modified kind: only an added entry changes.
  Removed(extensionNames_, extensionKinds_, name, ExtensionAddedKind, 0, ExtensionRemovedKind);
}

int ZOTJubInstanceModifications::FindAttributeRank(const ZOTUnicodeString& name, int& kind) const {
  return FindRank(attributeNames_, attributeKinds_, name, kind);
}

int ZOTJubInstanceModifications::FindExtensionRank(const ZOTUnicodeString& name, int& kind) const {
  return FindRank(extensionNames_, extensionKinds_, name, kind);
}

// The attribute lists hold kinds 1 to 3, so asking here for an extension kind gives an empty list
// and still S_OK.
HRESULT ZOTJubInstanceModifications::GetAttributes(ZOTListValZOTUnicodeString& names, int kind) const {
  Collect(attributeNames_, attributeKinds_, kind, names);
  return S_OK;
}

HRESULT ZOTJubInstanceModifications::GetExtensions(ZOTListValZOTUnicodeString& names, int kind) const {
  Collect(extensionNames_, extensionKinds_, kind, names);
  return S_OK;
}

// The kind is not tested: an added or removed first entry leaves as well, and a later entry of the
// same name then becomes the first.
HRESULT ZOTJubInstanceModifications::RemoveModifiedTagOnAttribute(const ZOTUnicodeString& name) {
  const int rank = attributeNames_.Locate(name);
  if (!rank) return S_FALSE;
  attributeNames_.RemovePosition(rank);
  attributeKinds_.RemovePosition(rank);
  return S_OK;
}

void ZOTJubInstanceModifications::Flush() {
  attributeNames_.RemoveAll();
  attributeKinds_.RemoveAll();
  extensionNames_.RemoveAll();
  extensionKinds_.RemoveAll();
}
