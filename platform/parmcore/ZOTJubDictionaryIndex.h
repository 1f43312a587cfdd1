// The type dictionary's index: elements that type libraries declare for their types, functions
// and methods, so that a signature can be found by name, and its library loaded, on demand.
//
//   ZOTJubDictionaryIndex                   kinds of element (predefined_types), keys
//   ZOTJubDictionaryIndexElement            one element: key, description, repositories, library
//   ZOTIJubDictionaryIndexElementAccessor   builds the signature that an element describes
//   ZOTJubDictionaryIndexVisitor            base of the visitors of ZOTITypeDictionaryInternal::VisitIndex
//   ZOTJubDictionaryIndexVisitorMethod      collects the signatures of one name, loading their libraries
//   ZOTWibMethodNotLoadableFromIndex        an element whose signature could not be had
//
// Key of an element (8-bit text):
//   <name>@<type 1>@...@<type n>@@<return type>
//   - the part before the first "@@" (never at position 0: such a key is malformed) is a list of
//     "@" tokens: the first is the function or method name; for a function the others are its
//     argument types, for a method the first of them is the type that owns it; an empty token
//     ends the list;
//   - the part after the first "@@" is the return type;
//   - anywhere in the key, "Type:2" marks a function or method element and "Type:1" a type
//     element, for readers that filter on kinds. The keys this platform builds (SignatureKey)
//     carry no marker: an element's kind is also given when it is declared.
// Description of an element (bytes): an XML text whose elements carry the attributes "N" (the
// kind letter: "F" function, "M" method, "A", "O", "E", "S"), "VA" ("Y": a variable number of
// arguments), "Visible" ("N": hidden from users) and "F".
//
// The visit (ZOTJubTypeDictionary::VisitIndex) hands the elements to the visitor in the order
// they were declared, after these questions:
//   isTypeToBeInspected(kind)    0: skip the elements of that kind; 1: only those whose library
//                                is loaded; 2 (the base's answer): all of them
//   visitNotInstalledElement()   non-zero: also the elements whose library is neither loaded nor
//                                known to the object modeler (not installed); 0 (the base's): skip them
// and stops after the element for which isEndOfVisit answers non-zero.
#pragma once

#include "ZOTIJubSignature.h"
#include "ZOTListVal.h"
#include "ZOTString.h"
#include "ZOTWIBError.h"

#include <string>
#include <vector>

class ZOTJubDictionaryIndex {
public:
  // The kinds of element, numbered as the key markers number them.
  enum predefined_types { OtherElement = 0, TypeElement = 1, FunctionElement = 2 };

  // A key read back: false (and nothing read) when it has no "@@" or starts with it.
  struct Key {
    std::string name;
    std::vector<std::string> tokens;   // the non-empty tokens after the name, up to the first empty one
    std::string returnType;
  };
  static bool ReadKey(const ZOTString& key, Key& out);
  // The key of a signature: its name, "@" and the type name of each argument, "@@" and the type
  // name of its result (an absent type gives an empty token).
  static ZOTString SignatureKey(const ZOTIJubSignature_var& signature);
};

class ZOTIJubDictionaryIndexElementAccessor : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubDictionaryIndexElementAccessor);
  // S_OK and the registered signature whose key is the element's. When load is set and the
  // element's library is not loaded, the library is loaded first. E_FAIL and null when the
  // library cannot be loaded or registers no such signature.
  virtual HRESULT BuildSignature(ZOTIJubSignature_var& signature, int load = 1) = 0;
};
ZOT_DEFINE_IID(ZOTIJubDictionaryIndexElementAccessor, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x70)
using ZOTIJubDictionaryIndexElementAccessor_var = ZOTVar<ZOTIJubDictionaryIndexElementAccessor>;

class ZOTJubDictionaryIndexElement {
public:
  // library: the type library (a class the object modeler makes by name) that registers the
  // element's signature in the packages named by repositories (in every package when none).
  ZOTJubDictionaryIndexElement(ZOTString key, std::string description, std::vector<ZOTString> repositories,
                               ZOTString library,
                               ZOTJubDictionaryIndex::predefined_types kind = ZOTJubDictionaryIndex::FunctionElement);

  const ZOTString& getKey() const { return key_; }
  // The description's bytes.
  const std::string& getBlob() const { return blob_; }
  const std::vector<ZOTString>& getRepositories() const { return repositories_; }
  const ZOTString& GetLibrary() const { return library_; }
  ZOTJubDictionaryIndex::predefined_types GetKind() const { return kind_; }
  // Whether the library is loaded (an element without library counts as loaded), and whether
  // the object modeler knows how to make it.
  bool IsLoaded() const;
  bool IsInstalled() const;
  ZOTIJubDictionaryIndexElementAccessor_var GetAccessorSR() const;

private:
  ZOTString key_;
  std::string blob_;
  std::vector<ZOTString> repositories_;
  ZOTString library_;
  ZOTJubDictionaryIndex::predefined_types kind_;
};

class ZOTJubDictionaryIndexElementAccessor : public ZOTIJubDictionaryIndexElementAccessor {
public:
  explicit ZOTJubDictionaryIndexElementAccessor(const ZOTJubDictionaryIndexElement& element) : element_(element) {}
  HRESULT BuildSignature(ZOTIJubSignature_var& signature, int load = 1) override;

protected:
  ~ZOTJubDictionaryIndexElementAccessor() override = default;

private:
  ZOTIJubSignature_var FindRegistered() const;
  ZOTJubDictionaryIndexElement element_;
};

class ZOTJubDictionaryIndexVisitor {
public:
  virtual ~ZOTJubDictionaryIndexVisitor() = default;
  virtual void visit(ZOTJubDictionaryIndexElement& element) = 0;
  virtual int isEndOfVisit() const { return 0; }
  virtual int isTypeToBeInspected(ZOTJubDictionaryIndex::predefined_types) { return 2; }
  virtual int visitNotInstalledElement() { return 0; }
};

// Appends to signatures every signature of the elements named name (functions, methods and
// unmarked elements; types are skipped), each once, in the index's order. With load set the
// libraries of those elements are loaded; otherwise only loaded libraries are looked at. An
// element whose signature cannot be had gives the error ZOTWibMethodNotLoadableFromIndex
// (a warning) to the error manager, without unwinding.
class ZOTJubDictionaryIndexVisitorMethod : public ZOTJubDictionaryIndexVisitor {
public:
  ZOTJubDictionaryIndexVisitorMethod(const ZOTString& name, ZOTListValZOTBaseUnknown_var* signatures, int load);
  void visit(ZOTJubDictionaryIndexElement& element) override;
  int isTypeToBeInspected(ZOTJubDictionaryIndex::predefined_types kind) override;

private:
  ZOTString name_;
  ZOTListValZOTBaseUnknown_var* signatures_;
  int load_;
};

// Parameters: the name, the library.
class ZOTWibMethodNotLoadableFromIndex : public ZOTWIBError {
  ZOT_DECLARE_CLASS(ZOTWibMethodNotLoadableFromIndex);
  ZOTWibMethodNotLoadableFromIndex(const ZOTUnicodeString& name, const ZOTUnicodeString& library);
  static const char* ClassName() { return "ZOTWibMethodNotLoadableFromIndex"; }
  ZOTWibMethodNotLoadableFromIndex* Clone() const override;

protected:
  ~ZOTWibMethodNotLoadableFromIndex() override = default;
  ZOTWibMethodNotLoadableFromIndex(const ZOTWibMethodNotLoadableFromIndex&) = default;
};
