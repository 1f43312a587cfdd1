// Attribute records: one value that an evaluation read or wrote (an argument, a result, an
// attribute of an instance or of a fact object), as a debugger shows it: its name, type, icon,
// whether it is an input or an output, whether it can be edited, and the live object it stands
// for. Records hang in node infos, go to the live debug context, and are written as, and read
// back from, an XML element "Attribute".
//
//   ZOTWibAttributeDebugInfoBase      what every record has; the weak link to its object
//   ZOTWibAttributeDebugInfoValue     a plain value, with its value text
//   ZOTWibAttributeDebugInfoPointer   an object reached through a pointer parameter: it owns
//                                     the record of the object pointed at
//   ZOTWibAttributeDebugInfoList      a list; its items are read from the live list when the
//                                     record is written
//
// Contents and sources
//   the base: names, meta infos, identifiers, tests, expanded paths ... ZOTWibAttributeDebugInfoBase.cpp
//   the three kinds: construction, equality, identifiers, search ....... ZOTWibAttributeDebugInfoKinds.cpp
//   writing to and reading from the document model .................... ZOTWibAttributeDebugInfoXML.cpp
//
// The XML of a record (element and attribute names exactly so):
//   <Attribute Name=".." Type=".." HasChildren="true|false" IsExpanded=".." IsParamEditable=".."
//              ADID="the identifier's text">
//     <Value>the value text | "<" the item count ">" | the pointed record's "Attribute"</Value>
//     <childrens>one "Attribute" per child</childrens>     (expanded value and list records)
//   </Attribute>
// The reader also wants the attributes "InternalType" and "Icon", which a peer writes and this
// writer does not.
//
// Once the object a record is linked to is gone, its value reads "Unavailable", it has no
// children and it cannot be edited. Records made while an object's attributes are walked also
// hold a strong reference on their object.
#pragma once

#include "ZOTDOM.h"
#include "ZOTHashDico.h"
#include "ZOTIList.h"
#include "ZOTIWibDebugTreeNodeInfo.h"
#include "ZOTWibDID.h"
#include "ZOTWibDebugTreeLiveConnexion.h"

class ZOTWibAttributeDebugInfoBase;
using ZOTWibAttributeDebugInfoBase_var = ZOTVar<ZOTWibAttributeDebugInfoBase>;

// Selects the constructors that read a record back from an element of a document.
struct ZOTWibFromDOMNode {};

class ZOTWibAttributeDebugInfoBase : public ZOTWibDebugTreeLiveConnexion {
  ZOT_DECLARE_CLASS(ZOTWibAttributeDebugInfoBase);
  // The kinds of records; their XML texts are "E_TYPEVALUE", "E_TYPEPOINTER" and "E_TYPELIST".
  enum InternalType { E_TYPENONE = 0, E_TYPEVALUE = 1, E_TYPEPOINTER = 2, E_TYPELIST = 3 };
  // Whether the value is an input or an output of the evaluation (in-out: neither).
  enum IOTYPE { E_NOIO = 0, E_INPUT = 1, E_OUTPUT = 2 };

  virtual ZOTUnicodeString GetName() const { return name_; }
  virtual void SetName(const ZOTUnicodeString& name) { name_ = name; }
  virtual ZOTUnicodeString GetType() const { return type_; }
  virtual InternalType GetInternalType() const { return internalType_; }
  virtual IOTYPE GetIOType() const { return ioType_; }
  virtual void SetIOType(IOTYPE ioType) { ioType_ = ioType; }
  // "" for a key never set. Keys in use: "Icon", "AuxName" (the formal argument's name),
  // "HiddenInDebugger" ("TRUE" keeps the record from the live debugger).
  virtual ZOTUnicodeString GetMetaInfo(const ZOTUnicodeString& key) const;
  virtual void SetMetaInfo(const ZOTUnicodeString& key, const ZOTUnicodeString& value) { metaInfos_.Set(key, value); }
  // Same name, type, kind and IO type, and the same value for every meta key of other; each
  // kind adds its own part. False for null.
  virtual unsigned char IsEqual(const ZOTWibAttributeDebugInfoBase* other) const;
  virtual unsigned char IsSameDID(const ZOTWibDID& did) const { return did_ == did; }
  virtual unsigned char IsSameDID(const ZOTWibAttributeDebugInfoBase* other) const {
    return other && did_ == other->did_;
  }
  // Writes the record (see ZOTWibAttributeDebugInfoXML.cpp): into parent of document, or, when
  // either is null, as the root of a new document whose text it returns ("" otherwise, and on
  // any failure). path is the path of the record's children; force writes every child of every
  // written record, expanded or not.
  virtual ZOTUnicodeString Serialize(const ZOTIDOMDocument_var& document, const ZOTIDOMElement_var& parent,
                                     const ZOTUnicodeString& path, const unsigned char& force) = 0;
  // The identifier becomes did with its OPT set to the record's name; the records below get
  // theirs from the same did.
  virtual void CalculateInternalDID(const ZOTWibDID& did) = 0;
  // The record of this one's subtree whose identifier is record's, or null (no reference added).
  virtual ZOTWibAttributeDebugInfoBase* RecursiveSearchForAttribute(const ZOTWibAttributeDebugInfoBase* record) = 0;
  virtual ZOTWibDID GetDID() const { return did_; }
  virtual unsigned char IsConst() const { return const_; }
  virtual void SetConst(unsigned char isConst) { const_ = isConst; }
  virtual unsigned char IsReturn() const { return return_; }
  virtual void SetReturn(unsigned char isReturn) { return_ = isReturn; }
  // Whether the live object has children (ZOTWibDebugTreeServices::HasElementChildren).
  virtual unsigned char HasChildren();
  // Whether the live object is a parameter that is not read-only, of a String or Integer type
  // or a kind of Real.
  virtual unsigned char IsParamEditable();

  // Paths of children ("a->b") that the viewer opened below this record.
  void AddExpandedPath(const ZOTUnicodeString& path);
  void RemoveExpandedPath(const ZOTUnicodeString& path);
  void RemoveAllExpandedPath() { expandedPaths_.RemoveAll(); }
  const ZOTListValZOTUnicodeString& GetExpandedPaths() const { return expandedPaths_; }
  unsigned char IsExpanded() const { return expanded_; }
  void SetExpanded(unsigned char expanded) { expanded_ = expanded; }
  void SetHasChildren(unsigned char hasChildren) { hasChildren_ = hasChildren; }
  // The object the record was found under while it lives; else null.
  ZOTBaseUnknown_var GetParent() const { return parent_.Lock(); }
  // Takes other's name, its identifier's element (CalculateInternalDID of other's identifier),
  // its expanded flag, and whether it has children.
  void CopyPertinentInformation(ZOTWibAttributeDebugInfoBase* other);
  // Writes the "childrens" element of the record's live object under element.
  void SerializeChildren(const ZOTIDOMDocument_var& document, const ZOTIDOMElement_var& element,
                         const ZOTUnicodeString& path, const unsigned char& force);
  // The kind of record an object gets: null none; a list E_TYPELIST; a parameter of the type
  // "Pointer" E_TYPEPOINTER, any other parameter E_TYPEVALUE; any other object E_TYPEPOINTER
  // when it is a kind of "ObjectType", else E_TYPEVALUE.
  static InternalType GetTypeForObject(const ZOTBaseUnknown_var& object);

protected:
  // Linked to value and found under parent: name and type from the value (a parameter: its
  // name relative to parent, its type's name and meta "Icon"; an instance: its logical name and
  // its type's name; else its display name and, for a type, its name as a type).
  ZOTWibAttributeDebugInfoBase(const ZOTBaseUnknown_var& value, const ZOTBaseUnknown_var& parent,
                               InternalType internalType);
  ZOTWibAttributeDebugInfoBase(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& element,
                               const ZOTUnicodeString& type, IOTYPE ioType, const ZOTBaseUnknown_var& parent,
                               InternalType internalType);
  // Read from an element: name, type and meta "Icon" from its attributes; not linked.
  ZOTWibAttributeDebugInfoBase(ZOTWibFromDOMNode, const ZOTIDOMNode_var& node, const ZOTBaseUnknown_var& parent,
                               InternalType internalType);
  // Copies everything but the expanded paths.
  ZOTWibAttributeDebugInfoBase(const ZOTWibAttributeDebugInfoBase& other);
  ZOTWibAttributeDebugInfoBase& operator=(const ZOTWibAttributeDebugInfoBase& other);
  ~ZOTWibAttributeDebugInfoBase() override = default;

  virtual void SetAll(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& element, const ZOTUnicodeString& type,
                      IOTYPE ioType, const ZOTBaseUnknown_var& parent);
  void SetDID(const ZOTWibDID& did) { did_ = did; }
  // The "Attribute" element of the record (steps shared by the kinds' writers): made in
  // document under parent, or as the root of a new document (made into document, and made
  // true in madeDocument). Null on failure.
  ZOTIDOMElement_var WriteAttributeElement(ZOTIDOMDocument_var& document, const ZOTIDOMElement_var& parent,
                                           bool& madeDocument);
  // The text of a document made by WriteAttributeElement ("" otherwise).
  static ZOTUnicodeString DocumentText(const ZOTIDOMDocument_var& document, bool madeDocument);
  // The writer of the value and list records: the "Attribute" element, a "Value" holding one
  // text node with value, then the children written with childrenPath.
  ZOTUnicodeString SerializeWithText(const ZOTIDOMDocument_var& document, const ZOTIDOMElement_var& parent,
                                     const ZOTUnicodeString& value, const ZOTUnicodeString& childrenPath,
                                     const unsigned char& force);

private:
  virtual void GetSomething() = 0;

  ZOTUnicodeString name_;
  ZOTUnicodeString type_;
  InternalType internalType_ = E_TYPENONE;
  ZOTHashDicZOTUnicodeString metaInfos_{2};
  IOTYPE ioType_ = E_NOIO;
  ZOTWibDID did_;
  ZOTBaseUnknown_WR parent_;
  unsigned char const_ = 0, return_ = 0, expanded_ = 0, hasChildren_ = 0;
  ZOTListValZOTUnicodeString expandedPaths_;
};

class ZOTWibAttributeDebugInfoValue : public ZOTWibAttributeDebugInfoBase {
  ZOT_DECLARE_CLASS(ZOTWibAttributeDebugInfoValue);
  ZOTWibAttributeDebugInfoValue(const ZOTBaseUnknown_var& value, const ZOTBaseUnknown_var& parent);
  ZOTWibAttributeDebugInfoValue(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& element,
                                const ZOTUnicodeString& type, IOTYPE ioType, const ZOTBaseUnknown_var& parent,
                                const ZOTUnicodeString& value);
  // The value text is the text of the element's first child (its "Value" element).
  ZOTWibAttributeDebugInfoValue(ZOTWibFromDOMNode, const ZOTIDOMNode_var& node, const ZOTBaseUnknown_var& parent);
  ZOTWibAttributeDebugInfoValue(const ZOTWibAttributeDebugInfoValue& other) = default;
  ZOTWibAttributeDebugInfoValue& operator=(const ZOTWibAttributeDebugInfoValue& other) = default;

  void SetAll(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& element, const ZOTUnicodeString& type,
              IOTYPE ioType, const ZOTBaseUnknown_var& parent, const ZOTUnicodeString& value);
  // A record that was never linked answers its value text; one whose object is gone
  // "Unavailable"; else a parameter's displayed value, a value's text, or "".
  ZOTUnicodeString GetValue() const;

  unsigned char IsEqual(const ZOTWibAttributeDebugInfoBase* other) const override;
  ZOTUnicodeString Serialize(const ZOTIDOMDocument_var& document, const ZOTIDOMElement_var& parent,
                             const ZOTUnicodeString& path, const unsigned char& force) override;
  void CalculateInternalDID(const ZOTWibDID& did) override;
  ZOTWibAttributeDebugInfoBase* RecursiveSearchForAttribute(const ZOTWibAttributeDebugInfoBase* record) override;

protected:
  ~ZOTWibAttributeDebugInfoValue() override = default;

private:
  using ZOTWibAttributeDebugInfoBase::SetAll;
  void GetSomething() override {}
  ZOTUnicodeString value_;
};

class ZOTWibAttributeDebugInfoPointer : public ZOTWibAttributeDebugInfoBase {
  ZOT_DECLARE_CLASS(ZOTWibAttributeDebugInfoPointer);
  // For a parameter of the type "Pointer", the record of the object its value designates (by
  // that object's kind, with this record as parent), named "*" and this record's name when it
  // has no name of its own. A pointer whose object is already being recorded on the way here
  // (a pointer that leads back to itself) gets none.
  ZOTWibAttributeDebugInfoPointer(const ZOTBaseUnknown_var& value, const ZOTBaseUnknown_var& parent);
  ZOTWibAttributeDebugInfoPointer(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& element,
                                  const ZOTUnicodeString& type, IOTYPE ioType, const ZOTBaseUnknown_var& parent,
                                  const ZOTWibAttributeDebugInfoBase_var& pointed);
  // The pointed record is read from the element's first child's first child, by its
  // "InternalType"; none when there is no such element.
  ZOTWibAttributeDebugInfoPointer(ZOTWibFromDOMNode, const ZOTIDOMNode_var& node, const ZOTBaseUnknown_var& parent);
  // The pointed record is shared.
  ZOTWibAttributeDebugInfoPointer(const ZOTWibAttributeDebugInfoPointer& other) = default;
  ZOTWibAttributeDebugInfoPointer& operator=(const ZOTWibAttributeDebugInfoPointer& other) = default;

  // The pointed record is named "*" and the new name.
  void SetName(const ZOTUnicodeString& name) override;
  void SetAll(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& element, const ZOTUnicodeString& type,
              IOTYPE ioType, const ZOTBaseUnknown_var& parent, const ZOTWibAttributeDebugInfoBase_var& pointed);
  // The pointed record (a new reference for the caller), null when there is none.
  ZOTWibAttributeDebugInfoBase_var GetPointed() const { return pointed_; }

  unsigned char IsEqual(const ZOTWibAttributeDebugInfoBase* other) const override;
  ZOTUnicodeString Serialize(const ZOTIDOMDocument_var& document, const ZOTIDOMElement_var& parent,
                             const ZOTUnicodeString& path, const unsigned char& force) override;
  void CalculateInternalDID(const ZOTWibDID& did) override;
  ZOTWibAttributeDebugInfoBase* RecursiveSearchForAttribute(const ZOTWibAttributeDebugInfoBase* record) override;

protected:
  ~ZOTWibAttributeDebugInfoPointer() override = default;

private:
  using ZOTWibAttributeDebugInfoBase::SetAll;
  void GetSomething() override {}
  // Names the pointed record "*" and this record's name when it has no name.
  void NamePointed();
  ZOTWibAttributeDebugInfoBase_var pointed_;
};

class ZOTWibAttributeDebugInfoList : public ZOTWibAttributeDebugInfoBase {
  ZOT_DECLARE_CLASS(ZOTWibAttributeDebugInfoList);
  // A record of the list object, without items.
  ZOTWibAttributeDebugInfoList(const ZOTIList_var& list, const ZOTBaseUnknown_var& parent);
  // Takes a reference on each item.
  ZOTWibAttributeDebugInfoList(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& element,
                               const ZOTUnicodeString& type, IOTYPE ioType, const ZOTBaseUnknown_var& parent,
                               const ZOTListPtrZOTWibAttributeDebugInfoBase& items);
  // Takes nothing from the element: no name, no type, no items, and no kind.
  ZOTWibAttributeDebugInfoList(ZOTWibFromDOMNode, const ZOTIDOMNode_var& node, const ZOTBaseUnknown_var& parent);
  // The items are shared, with a reference each.
  ZOTWibAttributeDebugInfoList(const ZOTWibAttributeDebugInfoList& other);
  ZOTWibAttributeDebugInfoList& operator=(const ZOTWibAttributeDebugInfoList& other);

  // Sets the fields and appends the items (a reference each).
  void SetAll(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& element, const ZOTUnicodeString& type,
              IOTYPE ioType, const ZOTBaseUnknown_var& parent, const ZOTListPtrZOTWibAttributeDebugInfoBase& items);
  const ZOTListPtrZOTWibAttributeDebugInfoBase& GetList() const { return items_; }
  // The item count of the live list; 0 once it is gone.
  int GetNbChildren() const;

  // Whether the live list has an item.
  unsigned char HasChildren() override { return GetNbChildren() > 0; }
  unsigned char IsEqual(const ZOTWibAttributeDebugInfoBase* other) const override;
  ZOTUnicodeString Serialize(const ZOTIDOMDocument_var& document, const ZOTIDOMElement_var& parent,
                             const ZOTUnicodeString& path, const unsigned char& force) override;
  void CalculateInternalDID(const ZOTWibDID& did) override;
  ZOTWibAttributeDebugInfoBase* RecursiveSearchForAttribute(const ZOTWibAttributeDebugInfoBase* record) override;

protected:
  ~ZOTWibAttributeDebugInfoList() override { ReleaseItems(); }

private:
  using ZOTWibAttributeDebugInfoBase::SetAll;
  void GetSomething() override {}
  void AppendItems(const ZOTListPtrZOTWibAttributeDebugInfoBase& items);
  void ReleaseItems();
  ZOTListPtrZOTWibAttributeDebugInfoBase items_;
};
