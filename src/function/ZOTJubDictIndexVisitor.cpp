// The signature search over the type dictionary's index.
#include "ZOTJubDictIndexVisitor.h"

#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubIndexDescription.h"

namespace {
// Finds the marker anywhere in the key, not only at its start.
bool Contains(const ZOTString& key, const char* marker) { return key.str().find(marker) != std::string::npos; }

// Compares identity, not names: two distinct type objects with the same name are different here.
bool SameObject(const ZOTIType_var& a, const ZOTIType_var& b) {
  return static_cast<ZOTBaseUnknown*>(a.get()) == static_cast<ZOTBaseUnknown*>(b.get());
}
}  // namespace

void ZOTJubDictIndexVisitor::AddFilter(const ZOTUnicodeString& category, bool on) {
  if (category == "Method")
    methodFilter_ = on;
  else if (category == "Function")
    functionFilter_ = on;
  else if (category == "Type")
    typeFilter_ = on;
}

// The cheap tests on the key run before the description is parsed. A key with neither marker
// passes the first filter and is judged by its kind alone.
void ZOTJubDictIndexVisitor::visit(ZOTJubDictionaryIndexElement& element) {
  const ZOTString& key = element.getKey();
  if (Contains(key, "Type:2")) {
    if (!functionFilter_ && !methodFilter_) return;
  } else if (Contains(key, "Type:1")) {
    if (!typeFilter_) return;
  }
  ZOTJubDictionaryIndex::Key read;
  if (!ZOTJubDictionaryIndex::ReadKey(key, read)) return;
  if (!methodName_.IsEmpty() && methodName_ != ZOTUnicodeString(read.name)) return;
  ZOTJubIndexDescription description;
  if (FAILED(ZOTJubParseIndexDescription<myDictIndexVisitorDocHandler>(element, description))) return;
  const int kind = ZOTJubIndexKindCode(description.kind);
  // The first token of a method's key names its owner type. Without a type set, methods are never
  // taken, even with the method filter on.
  if (!type_.IsNull() && !read.tokens.empty() && kind == 1) {
    if (methodFilter_) CheckType(element, read.tokens.front());
  } else if (kind == 0 && functionFilter_) {
    FillSignature(element);
    found_ = 1;
  }
}

void ZOTJubDictIndexVisitor::CheckType(ZOTJubDictionaryIndexElement& element, const std::string& ownerTypeName) {
  ZOTITypeDictionary_var types = ZOTGlobalFunctions::GetTypeDictionary();
  ZOTIType_var owner;
  if (types.IsNull() || FAILED(types->FindType(ZOTUnicodeString(ownerTypeName), owner)) || owner.IsNull()) return;
  if (SameObject(owner, type_)) {
    FillSignature(element);
    // The visit goes on because found_ stays 0. If several supertypes match, the last one visited
    // remains, not the nearest.
    found_ = 1;
  } else if (type_->IsaKindOfType(owner) != ZOTJub::False) {
    // Inherited: kept until an element defined on the type itself replaces it.
    FillSignature(element);
  }
}

void ZOTJubDictIndexVisitor::FillSignature(ZOTJubDictionaryIndexElement& element) {
  ZOTIJubDictionaryIndexElementAccessor_var accessor = element.GetAccessorSR();
  // An element without an accessor leaves the signature kept so far in place.
  if (accessor.IsNull()) return;
  ZOTIJubSignature_var signature;
  accessor->BuildSignature(signature);
  bestSignature_ = signature;
}
