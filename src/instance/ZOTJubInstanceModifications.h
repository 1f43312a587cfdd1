// ZOTJubInstanceModifications: the record of what was done to an in-memory instance since the
// record was last emptied: attributes added, modified and removed, extension types added and
// removed. Names are kept in record order with their kind; only the first entry of a name is
// consulted, so a name may stand twice (added, then removed and added again).
#pragma once

#include "ZOTListVal.h"

class ZOTJubInstanceModifications {
public:
  enum KindOfOperation {
    AttributeAddedKind = 1,
    AttributeModifiedKind = 2,
    AttributeRemovedKind = 3,   // kinds 1 to 3: the attribute lists
    ExtensionAddedKind = 4,
    ExtensionRemovedKind = 5,   // kinds 4 and 5: the extension lists
  };

  ZOTJubInstanceModifications() = default;
  ZOTJubInstanceModifications(const ZOTJubInstanceModifications&) = default;
  ZOTJubInstanceModifications& operator=(const ZOTJubInstanceModifications&) = default;
  ~ZOTJubInstanceModifications() = default;

  // Append (name, kind) without looking for an earlier entry.
  void AttributeAdded(const ZOTUnicodeString& name);
  void AttributeModified(const ZOTUnicodeString& name);
  void ExtensionAdded(const ZOTUnicodeString& name);
  // The first entry of the name: a modified one becomes removed, an added one is dropped, a
  // removed one stays; without an entry, (name, removed) is appended.
  void AttributeRemoved(const ZOTUnicodeString& name);
  // The first entry of the name: an added one is dropped, a removed one stays; without an entry,
  // (name, removed) is appended.
  void ExtensionRemoved(const ZOTUnicodeString& name);

  // 1-based position of the first entry of the name, 0 for none; kind is written when found.
  int FindAttributeRank(const ZOTUnicodeString& name, int& kind) const;
  int FindExtensionRank(const ZOTUnicodeString& name, int& kind) const;
  // names emptied, then filled with the names of that kind in record order; S_OK.
  HRESULT GetAttributes(ZOTListValZOTUnicodeString& names, int kind) const;
  HRESULT GetExtensions(ZOTListValZOTUnicodeString& names, int kind) const;
  // S_FALSE when the name has no attribute entry; else its first entry leaves the lists, S_OK.
  HRESULT RemoveModifiedTagOnAttribute(const ZOTUnicodeString& name);
  // Empties the four lists.
  void Flush();

private:
  ZOTListValZOTUnicodeString attributeNames_;
  ZOTRawCollint attributeKinds_;
  ZOTListValZOTUnicodeString extensionNames_;
  ZOTRawCollint extensionKinds_;
};
