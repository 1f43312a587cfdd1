// Highlighting contexts: the records of a computation and the re-typing of identifiers.
#include "ZOTJubContextForHighlighting.h"

#include "ZOTIType.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubHighlightLexer.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTWibIncludesSourceGeneric.h"

// Turns a text into records with a start, an end and a category, and settles what kind of name
// each identifier is. ComputeTokens collects the included libraries, resets the shared offset,
// makes itself the current context and runs the scanner, whose pieces come back through the static
// AddTokenToCurrentContext to AddToken. GetTokenTypeForID then judges an identifier by the names
// classified so far and by the record before it, so records must arrive in text order. The list
// holds raw pointers whose references are counted by hand.
ZOT_DEFINE_CLASS(ZOTJubTokenForHighlighting, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTJubContextForHighlighting, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTFormulary")

long ZOTJubContextForHighlighting::_NbChars = 0;
// Holds no reference, and stays set after a computation ends, until another context computes or
// this one is destroyed.
ZOTJubContextForHighlighting* ZOTJubContextForHighlighting::_CurrentContext = nullptr;

namespace {

// Positions count from 1: the last record is at Size().
ZOTJubTokenForHighlighting* RecordAt(const ZOTRawCollPV& tokens, int position) {
  return static_cast<ZOTJubTokenForHighlighting*>(tokens[position]);
}

}  // namespace

ZOTJubContextForHighlighting::ZOTJubContextForHighlighting() {
  SetDictionaryForTypes(ZOTGlobalFunctions::GetTypeDictionary());
}

ZOTJubContextForHighlighting::ZOTJubContextForHighlighting(const ZOTJubContextForHighlighting& other)
    : ZOTBaseUnknown(other),
      tokens_(other.tokens_),
      seenNames_(other.seenNames_),
      typeNames_(other.typeNames_),
      constantNames_(other.constantNames_),
      includedLibs_(other.includedLibs_),
      typeDictionary_(other.typeDictionary_) {
  // Copying the list copied only the pointers; without this reference both contexts would release
  // the same one.
  for (void* record : tokens_) static_cast<ZOTJubTokenForHighlighting*>(record)->AddRef();
}

ZOTJubContextForHighlighting& ZOTJubContextForHighlighting::operator=(const ZOTJubContextForHighlighting& other) {
  if (this == &other) return *this;
  // The records are taken before the held ones go, which other may share.
  for (void* record : other.tokens_) static_cast<ZOTJubTokenForHighlighting*>(record)->AddRef();
  ReleaseTokens();
  tokens_ = other.tokens_;
  seenNames_ = other.seenNames_;
  typeNames_ = other.typeNames_;
  constantNames_ = other.constantNames_;
  includedLibs_ = other.includedLibs_;
  typeDictionary_ = other.typeDictionary_;
  return *this;
}

ZOTJubContextForHighlighting::~ZOTJubContextForHighlighting() {
  // The scanner's records must not reach a destroyed context.
  if (_CurrentContext == this) _CurrentContext = nullptr;
  ReleaseTokens();
}

void ZOTJubContextForHighlighting::ReleaseTokens() {
  for (void* record : tokens_) static_cast<ZOTJubTokenForHighlighting*>(record)->Release();
  tokens_.RemoveAll();
}

ZOTRawCollPV ZOTJubContextForHighlighting::GetTokens() const { return tokens_; }

void ZOTJubContextForHighlighting::SetDictionaryForTypes(const ZOTITypeDictionary_var& dictionary) {
  typeDictionary_ = ZOTBaseUnknown_var(dictionary);
}

HRESULT ZOTJubContextForHighlighting::ComputeTokens(const ZOTUnicodeString& text) {
  ZOTListValZOTUnicodeString libraries;
  ZOTWibIncludesSourceGeneric::GetListOfIncludedLibs(text, libraries);
  for (const ZOTUnicodeString& name : libraries) includedLibs_.insert(name.ConvertToUTF8());
  // With the libraries already seen, GetTokenTypeForID does not look them up in the dictionaries.
  // Other names are forgotten here and looked up afresh in each computation.
  seenNames_ = includedLibs_;
  ReleaseTokens();
  _NbChars = 0;
  _CurrentContext = this;
  ZOTJubHighlightLexer lexer(text.ConvertToUTF8());
  return lexer.Scan() ? S_OK : E_FAIL;
}

void ZOTJubContextForHighlighting::ComputeTokensFromSelection(const ZOTUnicodeString& text,
                                                              const ZOTUnicodeString& selection) {
  ReleaseTokens();
  const int n = selection.Length();
  if (n == 0) return;
  // The search resumes just after the occurrence found: "aba" in "ababa" gives only 0 to 3, as the
  // next search starts at 3. With n at zero it would not advance.
  for (int p = text.SearchSubString(selection, 0); p >= 0; p = text.SearchSubString(selection, p + n))
    tokens_.Append(static_cast<void*>(new ZOTJubTokenForHighlighting(p, p + n, ZOTJubTokenForHighlighting::Selection,
                                                                      selection)));
}

// The first sight of a name asks the method dictionary, then the type dictionary; later sights use
// the sets filled then. A name that is no constant, type or library reaches the last test, so its
// category depends on its place: in "12mm" the record before mm is a constant and mm gets 8, in
// "12 mm" it is a blank and mm gets 4.
int ZOTJubContextForHighlighting::GetTokenTypeForID(const ZOTUnicodeString& name) {
  const std::string key = name.ConvertToUTF8();
  int result = ZOTJubTokenForHighlighting::Identifier;
  if (!seenNames_.contains(key)) {
    if (ZOTJubMethodDictionary::GetMethodDictionary()->FindConstant(name)) {
      result = ZOTJubTokenForHighlighting::Constant;
      constantNames_.insert(key);
    } else {
      ZOTIType_var type;
      typeDictionary_->FindType(name, type);
      ZOTBaseUnknown* impl = type ? type->GetImpl() : nullptr;
      // A unit is not kept as a type name, so that the record before it decides between Unit and
      // Identifier.
      if (impl && !impl->IsAKindOf("Unit")) {
        const bool isConcept = impl->IsAKindOf("ZOTKbeConcept");
        typeNames_.emplace(key, isConcept);
        result = isConcept ? ZOTJubTokenForHighlighting::ConceptTypeName : ZOTJubTokenForHighlighting::TypeName;
      }
    }
    // Not reached when a lookup raises, so such a name is looked up again next time.
    seenNames_.insert(key);
    if (result != ZOTJubTokenForHighlighting::Identifier) return result;
  } else if (constantNames_.contains(key)) {
    return ZOTJubTokenForHighlighting::Constant;
  } else if (includedLibs_.contains(key)) {
    return ZOTJubTokenForHighlighting::IncludedLibrary;
  } else if (auto found = typeNames_.find(key); found != typeNames_.end()) {
    return found->second ? ZOTJubTokenForHighlighting::ConceptTypeName : ZOTJubTokenForHighlighting::TypeName;
  }
  // A unit written right after a number or a constant, nothing between them.
  if (!tokens_.IsEmpty() && RecordAt(tokens_, tokens_.Size())->Category() == ZOTJubTokenForHighlighting::Constant)
    return ZOTJubTokenForHighlighting::Unit;
  return ZOTJubTokenForHighlighting::Identifier;
}

void ZOTJubContextForHighlighting::AddToken(ZOTJubTokenForHighlighting* record) {
  if (!record) return;
  // Held until it is appended: the re-typing may raise.
  ZOTVar<ZOTJubTokenForHighlighting> held = ZOTVar<ZOTJubTokenForHighlighting>::Adopt(record);
  // Re-typed before the append, because GetTokenTypeForID reads the last record of the list, which
  // must still be the preceding one.
  if (record->Category() == ZOTJubTokenForHighlighting::Identifier) record->SetCategory(GetTokenTypeForID(record->Text()));
  tokens_.Append(static_cast<void*>(held.Detach()));
}

void ZOTJubContextForHighlighting::AddTokenToCurrentContext(long start, long end, int category, const char* text) {
  if (!_CurrentContext) return;
  _CurrentContext->AddToken(new ZOTJubTokenForHighlighting(static_cast<int>(start), static_cast<int>(end), category,
                                                           ZOTUnicodeString(text ? text : "")));
}
