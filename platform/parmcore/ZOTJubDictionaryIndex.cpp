// The index of signatures: keys, elements, their accessor, the visit and the method visitor.
#include "ZOTJubDictionaryIndex.h"

#include "ZOTError.h"
#include "ZOTFillDictionary.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTIJubArg.h"
#include "ZOTJubDictionary.h"
#include "ZOTJubTypeDictionary.h"

#include <utility>

// Turns index elements into registered signatures, loading the library behind an element when
// asked. VisitIndex goes through the declared elements, filters them by the visitor's answers and
// hands over the rest. The method visitor compares the name read from the key, then asks the
// element's accessor for the signature; the accessor searches the registered signatures for one
// whose rebuilt key equals the element's. ReadKey and SignatureKey must therefore agree on the
// key's text form. With an error manager present, a signature that cannot be had becomes a
// warning.
ZOT_DEFINE_CLASS(ZOTWibMethodNotLoadableFromIndex, ZOTMetaClass::Implementation, ZOTWIBError::MetaObject(), "ZOTNull",
                 "ZOTParmCore")

// ---- keys ----

bool ZOTJubDictionaryIndex::ReadKey(const ZOTString& key, Key& out) {
  const std::string& text = key.str();
  // The first "@@" splits off the return type, so "Sin@Real@@Length" reads as name Sin, one token
  // Real and return type Length, while "Now@@Real" has no tokens.
  const std::size_t at = text.find("@@");
  if (at == std::string::npos || at == 0) return false;
  Key read;
  read.returnType = text.substr(at + 2);
  const std::string head = text.substr(0, at);
  std::size_t start = 0;
  bool first = true;
  for (;;) {
    const std::size_t end = head.find('@', start);
    std::string token = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (first) {
      read.name = std::move(token);
      first = false;
    } else if (token.empty()) {
      break;
    } else {
      read.tokens.push_back(std::move(token));
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // out changes only here, so a malformed key leaves the caller's Key as it was.
  out = std::move(read);
  return true;
}

namespace {
std::string TypeNameOf(const ZOTIJubArg_var& argument) {
  if (argument.IsNull()) return {};
  ZOTIJubType_var type = argument->Type();
  return type.IsNull() ? std::string() : type->Name().ConvertToUTF8();
}
}  // namespace

// Builds the text that FindRegistered compares, so a change of separator or order here would stop
// declared keys from matching. Two arguments give, for example, "Max@Real@Real@@Real".
ZOTString ZOTJubDictionaryIndex::SignatureKey(const ZOTIJubSignature_var& signature) {
  if (signature.IsNull()) return {};
  std::string key = signature->Name().ConvertToUTF8();
  if (const ZOTListValZOTBaseUnknown_var* prototype = signature->Prototype())
    for (const ZOTBaseUnknown_var& item : *prototype) key.append("@").append(TypeNameOf(ZOTIJubArg_var(item)));
  key.append("@@").append(TypeNameOf(signature->ReturnedArg()));
  return ZOTString(std::move(key));
}

// ---- elements ----

ZOTJubDictionaryIndexElement::ZOTJubDictionaryIndexElement(ZOTString key, std::string description,
                                                           std::vector<ZOTString> repositories, ZOTString library,
                                                           ZOTJubDictionaryIndex::predefined_types kind)
    : key_(std::move(key)),
      blob_(std::move(description)),
      repositories_(std::move(repositories)),
      library_(std::move(library)),
      kind_(kind) {}

bool ZOTJubDictionaryIndexElement::IsLoaded() const {
  return library_.IsNull() || ZOTJubDictionary::GetDictionary()->IsLibraryLoaded(library_.c_str());
}

bool ZOTJubDictionaryIndexElement::IsInstalled() const {
  // An element without a library already counts as loaded, so the lookups run only on a library
  // name that is set. Either a creation function or a class with a creator is enough.
  if (IsLoaded() || ZOTFillDictionary::FindFunctionCreation(library_.c_str())) return true;
  const ZOTMetaClass* meta = fct_FindMetaObject(library_.c_str());
  return meta && meta->GetCreator();
}

// The accessor holds its own copy of the element, so it stays usable after this one is gone.
ZOTIJubDictionaryIndexElementAccessor_var ZOTJubDictionaryIndexElement::GetAccessorSR() const {
  return ZOTIJubDictionaryIndexElementAccessor_var(ZOTMakeNew<ZOTJubDictionaryIndexElementAccessor>(*this).get());
}

// ---- accessor ----

ZOTIJubSignature_var ZOTJubDictionaryIndexElementAccessor::FindRegistered() const {
  ZOTJubTypeDictionary* types = ZOTJubTypeDictionary::Current();
  std::vector<ZOTUnicodeString> packages;
  for (const ZOTString& r : element_.getRepositories()) packages.emplace_back(r);
  if (packages.empty()) packages = types->ListPackages();
  for (const ZOTUnicodeString& package : packages)
    for (const ZOTBaseUnknown_var& item : types->ListSignaturesOfPackage(package)) {
      ZOTIJubSignature_var s(item);
      // The whole key is compared, so overloads that share a name are told apart by their argument
      // and return types.
      if (s && ZOTJubDictionaryIndex::SignatureKey(s) == element_.getKey()) return s;
    }
  return nullptr;
}

HRESULT ZOTJubDictionaryIndexElementAccessor::BuildSignature(ZOTIJubSignature_var& signature, int load) {
  signature = nullptr;
  if (!element_.IsLoaded()) {
    if (!load) return E_FAIL;
    // A library whose registration fails leaves the signature out; it never unwinds through
    // the visit.
    HRESULT hr = E_FAIL;
    try {
      hr = ZOTJubDictionary::GetDictionary()->LoadLibrary(element_.GetLibrary().c_str());
    } catch (const ZOTErrorException&) {
      hr = E_FAIL;
    }
    if (FAILED(hr)) return E_FAIL;
  }
  // A loaded library does not prove that the signature exists, so this search decides the result
  // whether the library was loaded before or just now.
  signature = FindRegistered();
  return signature.IsNull() ? E_FAIL : S_OK;
}

// ---- the visit ----

HRESULT ZOTJubTypeDictionary::DeclareIndexElement(const ZOTJubDictionaryIndexElement& element) {
  // Only a null key is refused here. The key's form is not checked and duplicates are kept, so a
  // malformed key is noticed only when a visitor reads it.
  if (element.getKey().IsNull()) return E_INVALIDARG;
  index_.push_back(element);
  return S_OK;
}

HRESULT ZOTJubTypeDictionary::VisitIndex(ZOTJubDictionaryIndexVisitor& visitor) {
  // By position and on a copy: a library loaded during the visit may declare more elements.
  for (std::size_t i = 0; i < index_.size(); ++i) {
    ZOTJubDictionaryIndexElement element = index_[i];
    const int inspect = visitor.isTypeToBeInspected(element.GetKind());
    if (inspect == 0) continue;
    if (!element.IsLoaded()) {
      if (inspect == 1) continue;
      // The method visitor keeps the base's answer of 0, so an element whose library is not
      // installed is skipped here and never reaches the warning in its visit.
      if (!element.IsInstalled() && !visitor.visitNotInstalledElement()) continue;
    }
    visitor.visit(element);
    if (visitor.isEndOfVisit()) break;
  }
  return S_OK;
}

// ---- the method visitor ----

ZOTJubDictionaryIndexVisitorMethod::ZOTJubDictionaryIndexVisitorMethod(const ZOTString& name,
                                                                       ZOTListValZOTBaseUnknown_var* signatures,
                                                                       int load)
    : name_(name), signatures_(signatures), load_(load) {}

int ZOTJubDictionaryIndexVisitorMethod::isTypeToBeInspected(ZOTJubDictionaryIndex::predefined_types kind) {
  if (kind == ZOTJubDictionaryIndex::TypeElement) return 0;
  return load_ ? 2 : 1;
}

void ZOTJubDictionaryIndexVisitorMethod::visit(ZOTJubDictionaryIndexElement& element) {
  ZOTJubDictionaryIndex::Key key;
  // The name is compared before the accessor is used, so a visit for one name does not load
  // libraries for elements of other names.
  if (!signatures_ || !ZOTJubDictionaryIndex::ReadKey(element.getKey(), key) || key.name != name_.str()) return;
  ZOTIJubSignature_var signature;
  ZOTIJubDictionaryIndexElementAccessor_var accessor = element.GetAccessorSR();
  if (accessor && SUCCEEDED(accessor->BuildSignature(signature, load_)) && signature) {
    const ZOTBaseUnknown_var item(signature);
    // Two elements may lead to the same registered signature; Locate keeps it from being listed
    // twice.
    if (!signatures_->Locate(item)) signatures_->Append(item);
    return;
  }
  if (ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance()) {
    ZOTVar<ZOTWibMethodNotLoadableFromIndex> error = ZOTMakeNew<ZOTWibMethodNotLoadableFromIndex>(
        ZOTUnicodeString(name_), ZOTUnicodeString(element.GetLibrary()));
    manager->ErrorThrow(error.get());
  }
}

// ---- the error ----

ZOTWibMethodNotLoadableFromIndex::ZOTWibMethodNotLoadableFromIndex(const ZOTUnicodeString& name,
                                                                   const ZOTUnicodeString& library)
    : ZOTWIBError("ZOTParmCoreErrors", "MethodNotLoadableFromIndex", {name, library}, ZOTWIBErrorSeverity::Warning) {}

// Copies with this class's own copy constructor, so a clone made through a base pointer keeps its
// type and can still be recognised as this error.
ZOTWibMethodNotLoadableFromIndex* ZOTWibMethodNotLoadableFromIndex::Clone() const {
  return new ZOTWibMethodNotLoadableFromIndex(*this);
}
