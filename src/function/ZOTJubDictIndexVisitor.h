// ZOTJubDictIndexVisitor: a visitor of the type dictionary's index, for host code, that finds
// the signature of one function, or of one method of a type, without the caller knowing which
// library declares it.
//
// Configured with the kinds of element to look at (AddFilter "Function", "Method", "Type"), a
// name (AddMethodName; empty: any) and, for a method, its type (AddType); handed to the index
// visit (ZOTITypeDictionaryInternal::VisitIndex); read with GetBestSignature. For each element
// it reads the key and parses the description (ZOTJubIndexDescription.h):
//   - a function element ("N" other than "M", "A", "O", "E", "S") ends the visit with its
//     signature when the function filter is on;
//   - a method element ("N" "M") whose key names an owner type is taken, with the method
//     filter on and a type set, when the owner is that type (the visit ends) or one of its
//     supertypes (kept until an element of the type itself replaces it).
// Malformed keys, descriptions that do not parse and owner types that are not found are
// skipped. One visitor serves one search: what it found is never reset.
#pragma once

#include "ZOTIJubSignature.h"
#include "ZOTIType.h"
#include "ZOTJubDictionaryIndex.h"

#include <string>

class ZOTJubDictIndexVisitor : public ZOTJubDictionaryIndexVisitor {
public:
  ZOTJubDictIndexVisitor() = default;
  ZOTJubDictIndexVisitor(const ZOTJubDictIndexVisitor&) = default;
  ZOTJubDictIndexVisitor(ZOTJubDictIndexVisitor&&) = default;
  ZOTJubDictIndexVisitor& operator=(const ZOTJubDictIndexVisitor&) = default;
  ZOTJubDictIndexVisitor& operator=(ZOTJubDictIndexVisitor&&) = default;
  ~ZOTJubDictIndexVisitor() override = default;

  // "Method", "Function" or "Type" sets that filter to on; any other category changes nothing.
  void AddFilter(const ZOTUnicodeString& category, bool on);
  void AddMethodName(const ZOTUnicodeString& name) { methodName_ = name; }
  void AddType(const ZOTIType_var& type) { type_ = type; }
  ZOTIJubSignature_var GetBestSignature() const { return bestSignature_; }

  void visit(ZOTJubDictionaryIndexElement& element) override;
  int isEndOfVisit() const override { return found_; }

private:
  void CheckType(ZOTJubDictionaryIndexElement& element, const std::string& ownerTypeName);
  void FillSignature(ZOTJubDictionaryIndexElement& element);

  bool functionFilter_ = false;
  bool typeFilter_ = false;
  bool methodFilter_ = false;
  ZOTUnicodeString methodName_;
  ZOTIType_var type_;
  int found_ = 0;
  ZOTIJubSignature_var bestSignature_;
};
