// ZOTJubTerm: the defaults of every term, line numbers and Clean.
#include "ZOTJubTerm.h"

#include "ZOTIJubEvalTerm.h"
#include "ZOTJubObject.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubStream.h"
#include "ZOTJubType.h"

#include "ZOTFillDictionary.h"

#include <algorithm>
#include <memory>

ZOT_DEFINE_CLASS(ZOTJubTerm, ZOTMetaClass::Implementation, ZOTInterfaceMetaObject<ZOTIJubTerm>(), "ZOTNull", "ZOTFormulary")

const ZOTMetaClass* ZOTIJubEvalTerm::MetaObject() {
  static const ZOTMetaClass* meta = fct_RetrieveMetaObject("ZOTIJubEvalTerm", ZOTMetaClass::Implementation,
                                                           ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTFormulary", 0);
  return meta;
}

// The library's own interface, entered by identifier.
void ZOTJubRegisterEvalTermInterface() {
  ZOTFillDictionary::RegisterInterface(IID_ZOTIJubEvalTerm, CLSID_ZOTMetaClass, ZOTIJubEvalTerm::MetaObject());
}

namespace {
[[noreturn]] void RaiseInvalidTypeAt(int line) {
  ZOTJubRaiseExc::Locate("ZOTJubTerm", line);
  ZOTJubRaiseExc::RaiseInvalidType();
}
}  // namespace

namespace {
// Whether the type is named "ClauseType"; a type of the platform's own is asked without a copy
// of its name.
bool IsClauseTypeName(const ZOTIJubType_var& type) {
  if (const ZOTJubTypeImpl* impl = ZOTJubAsTypeImpl(type.get())) return impl->NameRef() == "ClauseType";
  return type->Name() == "ClauseType";
}
}  // namespace

ZOTJubTerm::ZOTJubTerm(const ZOTIJubType_var& type, const ZOTUnicodeString& name) : name_(name), type_(type) {
  // Declarations, blocks and clauses never open debug-tree nodes of their own.
  bool hidden = name_ == "let" || (type_ && IsClauseTypeName(type_));
  debuggable_ = hidden ? 0 : 1;
}

ZOTUnicodeString ZOTJubTerm::Show() {
  ZOTJubOstrStream stream;
  Gen(stream, nullptr);
  return stream.str();
}

ZOTUnicodeString ZOTJubTerm::IdtType() { return ZOTJubTypeIdentification(type_); }
ZOTUnicodeString ZOTJubTerm::Identify() { return IdtType() + " " + Name(); }

void ZOTJubTerm::EvalSubTerm(int, const ZOTJubEvalContext*) { RaiseInvalidTypeAt(145); }
void ZOTJubTerm::SetResult(const ZOTIJubInst_var&) { RaiseInvalidTypeAt(150); }
ZOTIJubTerm_var ZOTJubTerm::GetSubExpr(int) { RaiseInvalidTypeAt(116); }
void ZOTJubTerm::AddSubExpr(const ZOTIJubTerm_var&) { RaiseInvalidTypeAt(122); }

void ZOTJubTerm::SetLineno(int line) {
  if (line_ == -1) line_ = line;
}

void ZOTJubTerm::SetLineno(int start, int end) {
  if (startLine_ != -1 && line_ != -1) return;
  startLine_ = start;
  line_ = std::max(start, end);
}

HRESULT ZOTJubTerm::ParseSubExpression(ZOTJub::Boolean& ok) {
  ok = ZOTJub::True;
  return S_OK;
}

void ZOTJubTerm::Clean() {
  ZOTListValZOTIJubTerm_var* subTerms = SubExpressions();
  if (!subTerms) return;
  for (int i = 1; i <= subTerms->Size(); ++i) {
    ZOTIJubTerm_var term = (*subTerms)[i];
    if (!term) continue;
    // The implementation object, so that an adapter standing for the term is not cleaned instead.
    ZOTIJubTerm_var impl(term->GetImpl(1));
    if (impl) impl->Clean();
  }
}

ZOTIJubTerm_var ZOTJubTerm::Self() {
  ZOTIJubTerm_var self(GetImpl(1));
  return self;
}

int ZOTJubTerm::InterfaceSize() {
  std::unique_ptr<ZOTListValZOTBaseUnknown_var> list(Interface());
  return list ? list->Size() : 0;
}
