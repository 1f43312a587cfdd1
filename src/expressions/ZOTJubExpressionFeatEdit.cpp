// The expression object's texts, editing, copies, views and files, its automatic includes, and
// the interfaces it answers (forwarding adapters registered with the object modeler).
#include "ZOTJubExpressionFeat.h"

#include "ZOTFatalError.h"
#include "ZOTIWibFunctionsProvider.h"
#include "ZOTJubCheckFeat.h"
#include "ZOTJubExpressionBase.h"
#include "ZOTJubProgramFeat.h"
#include "ZOTJubRegistration.h"
#include "ZOTSystem.h"
#include "ZOTTearOffCache.h"
#include "ZOTTie.h"


// Each expression object extends its host late type and its in-memory storage class.
ZOT_DEFINE_CREATABLE_CLASS_EXTENDING(ZOTJubExpressionFeat, ZOTMetaClass::DataExtension, ZOTBaseUnknownMetaObject(),
                                     "Expression", "ZOTFormulary", "ZOTJubExpressionVol")

ZOTJubExpressionFeat::ZOTJubExpressionFeat() : sigInfo_(ZOTJubSigInfoInvalid) {}

// Members go in a fixed order: the plan first, since its planRoot_ is one more handle on the tree.
// With it still set, a tree held by nobody else would count 2 instead of 1 and would not be
// cleaned.
ZOTJubExpressionFeat::~ZOTJubExpressionFeat() {
  DropPlan();   // the plan holds the tree: it must not count as another holder below
  ReleaseAutoIncludedLibs();
  // An in-memory expression's tree would keep its signatures alive: it is cleaned, unless
  // someone else holds it too (an expression that replaced its tree by this one's, or the
  // host), which would lose the signatures under its feet.
  if (root_ && root_->RefCount() == 1 && MetaObject()->Extends("ZOTJubExpressionVol")) root_->Clean();
  sig_ = nullptr;
  root_ = nullptr;
}

// Goes from a storage object to its implementation through the expression interface. The answer is
// null for null storage, for an object that does not answer ZOTIJubExpression, and for one whose
// implementation is of another class, so callers must test it.
ZOTJubExpressionFeat* ZOTJubExpressionFeat::Of(const ZOTBaseUnknown* storage) {
  if (!storage) return nullptr;
  ZOTIJubExpression_var expression;
  expression = ZOTBaseUnknown_var(const_cast<ZOTBaseUnknown*>(storage));
  if (!expression) return nullptr;
  ZOTBaseUnknown* impl = expression->GetImpl(1);
  return impl && impl->IsAKindOf(MetaObject()) ? dynamic_cast<ZOTJubExpressionFeat*>(impl) : nullptr;
}

// Replace(term) accepts a tree only when its type is this very object, and puts the type's name in
// its fatal condition.
const ZOTJubTypeConstant& ZOTJubExpressionFeat::KindType() const { return ZOTJubContext::ValuationType; }

// ---- texts --------------------------------------------------------------------------------------

ZOTIJubType_var ZOTJubExpressionFeat::Type() { return GetExpressionBase()->GetType(); }
// The texts and options are kept by the expression base, not by this object. Each of these calls
// goes straight through it, so the base must exist before any of them is made.
ZOTUnicodeString ZOTJubExpressionFeat::Name() { return GetExpressionBase()->GetName(); }
ZOTUnicodeString ZOTJubExpressionFeat::GetComment() { return GetExpressionBase()->GetComment(); }
// Same text as GetComment, which is the spelling that Copy and the user information adapter call.
ZOTUnicodeString ZOTJubExpressionFeat::Comment() { return GetExpressionBase()->GetComment(); }
void ZOTJubExpressionFeat::SetComment(const ZOTUnicodeString& comment) { GetExpressionBase()->SetComment(comment); }
ZOTUnicodeString ZOTJubExpressionFeat::GetParam() { return GetExpressionBase()->GetParam(); }
ZOTUnicodeString ZOTJubExpressionFeat::Body() { return GetExpressionBase()->GetBody(); }
HRESULT ZOTJubExpressionFeat::SpecifyOptions(unsigned long options) { return GetExpressionBase()->SpecifyOptions(options); }
HRESULT ZOTJubExpressionFeat::RetrieveOptions(unsigned long& options) {
  return GetExpressionBase()->RetrieveOptions(options);
}

// ---- editing ------------------------------------------------------------------------------------

void ZOTJubExpressionFeat::Rename(const ZOTUnicodeString& name) {
  // The name is stored first, and sig_ is looked at only after Initialise(1). It may still be null
  // then, in which case the base alone carries the new name.
  GetExpressionBase()->SetName(name);
  Initialise(1);
  if (sig_) sig_->Rename(name);
}

HRESULT ZOTJubExpressionFeat::Replace(const ZOTIJubTerm_var& term) {
  // The plan was compiled from the tree that is about to go. It keeps that tree alive through
  // planRoot_ and points into it through planBody_, so it is dropped before root_ changes.
  DropPlan();
  // A null term empties the expression. Level 0 and the cleared EvaluableBit each make RunPlan
  // refuse, since it wants level 2 and the bit set.
  if (!term) {
    root_ = nullptr;
    parseLevel_ = 0;
    sigInfo_ = ZOTJubSigInfoInvalid;
    flags_ &= ~EvaluableBit;
    return S_OK;
  }
  Link(term);
  // The type is read from root_ after linking and not from the term, so a link that leaves no root
  // ends in the fatal branch as well.
  ZOTIJubType_var type = root_ ? root_->Type() : nullptr;
  // Types are compared by identity: a tree of another type is refused even if that type is related
  // to the expected one.
  if (!type || type.get() != KindType().get()) {
    const std::string condition =
        std::string("(expression_->Type () == ZOTJubContext::") + KindType()->Name().ConvertToUTF8() + ")";
    ZOTFatalError(condition.c_str(), KindSource(), __LINE__);
  }
  return S_OK;
}

// Takes over the other expression's texts and then its tree. The tree is passed on by handle and
// not rebuilt from the texts, which is how two expressions can come to hold one tree and why the
// destructor looks at the count before cleaning.
HRESULT ZOTJubExpressionFeat::Replace(const ZOTIJubExpression_var& expression) {
  ZOTJubExpressionFeat* other = expression ? Of(expression.get()) : nullptr;
  // Of answers null both for a null expression and for one implemented by a foreign class; either
  // is fatal here, as there would be no root_ to read.
  if (!other) ZOTFatalError("pf", "ZOTJubExpressionFeat", __LINE__);
  // The texts are set before the tree: when the other expression has no tree yet, Parse has only
  // these texts to work from.
  SetBody(other->Body());
  SetParam(other->GetParam());
  if (other->root_) Replace(other->root_);
  else Parse();
  return S_OK;
}

// ---- copies and views ---------------------------------------------------------------------------

ZOTIJubExpression_var ZOTJubExpressionFeat::Copy() {
  // Without a factory there is nothing to copy with: a null handle.
  ZOTIJubExpressionFactory_var factory = GetExpressionBase()->GetFactory();
  if (!factory) return nullptr;
  // The copy is made from the four texts and not from the tree. Options and automatic includes are
  // not handed to the factory.
  return factory->CreateFunctionalExpression(Name(), GetComment(), GetParam(), Body());
}

// Gives the body with the formal argument names replaced by the given ones, by position; the
// stored body is not changed. For arguments x and y and names a and b, "x + y" is shown as "a +
// b".
ZOTUnicodeString ZOTJubExpressionFeat::ViewBody(const ZOTListValZOTUnicodeString& names) {
  Initialise(1);
  ZOTUnicodeString body = Body();
  ZOTListValZOTBaseUnknown_var* prototype = sig_ ? sig_->Prototype() : nullptr;
  // With too few names nothing is replaced: two arguments and one name give the body as it is.
  // With three names the third is left unused.
  if (!prototype || prototype->Size() > names.Size()) return body;
  // One argument after the other: a later replacement also acts on an earlier one's text.
  int i = 0;
  for (const ZOTBaseUnknown_var& item : *prototype) {
    // Counted for every item, even one that is no argument, so that names stay matched by
    // position. It is raised before use because these lists start at 1.
    ++i;
    ZOTIJubArg_var arg = item;
    // With arguments x, y and names y, b, the text "x + y" becomes "y + y" after the first step
    // and "b + b" after the second.
    if (arg) body = body.ReplaceAll(arg->Name(), names[i]);
  }
  return body;
}

// Fails without touching the text argument. While this answer stands, CreateFileFromProgram
// returns E_FAIL before it opens a file.
HRESULT ZOTJubExpressionFeat::CreateTextFromProgram(const ZOTUnicodeString&, const ZOTUnicodeString&,
                                                    const ZOTUnicodeString&, ZOTUnicodeString&) {
  return E_FAIL;
}

HRESULT ZOTJubExpressionFeat::CreateFileFromProgram(const ZOTUnicodeString& path) {
  ZOTUnicodeString text;
  // The text is produced before the file is opened, so a failure here leaves a file already at
  // that path as it was.
  HRESULT result = CreateTextFromProgram(Name(), GetParam(), Body(), text);
  if (FAILED(result)) return result;
  // Lines end in a single "\n" in the file: "a\r\nb" is written as "a\nb". The binary mode used
  // below keeps the platform from putting the "\r" back.
  text = text.ReplaceAll(ZOTUnicodeString("\r"), ZOTUnicodeString());
  std::FILE* file = nullptr;
  result = ZOTFOpen(path.ConvertToUTF8().c_str(), "wb", &file);
  // A successful result with a null file still counts as a failure, reported as E_FAIL.
  if (FAILED(result) || !file) return FAILED(result) ? result : E_FAIL;
  // The text is written as it is stored, in UTF-8: every byte of every character.
  const std::string& bytes = text.ConvertToUTF8();
  result = ZOTFWrite(file, bytes.data(), bytes.size());
  // The file is closed even when the write failed. The write's error is the one returned; a close
  // error is reported only after a good write, since buffered bytes may fail to reach the disk
  // only at that point.
  const HRESULT closed = ZOTFClose(file);
  if (SUCCEEDED(result) && FAILED(closed)) result = closed;
  return result;
}

// ---- automatic includes -------------------------------------------------------------------------

void ZOTJubExpressionFeat::SetAutoIncludes(const ZOTListValZOTUnicodeString& names,
                                           const ZOTListValZOTBaseUnknown_var& providers) {
  for (int i = 1; i <= providers.Size(); ++i) {
    ZOTIWibFunctionsProvider_var provider;
    provider = providers[i];
    if (!provider) continue;
    // The reference is weak: the expression does not keep the provider alive, and CollectLiving
    // asks later whether it still exists.
    autoIncludes_.push_back(ZOTVar<ZOTSysWeakRef>::Adopt(provider->GetComponentWeakRef()));
    // One name is stored for each provider kept, empty if none was given, so that both members
    // stay parallel. Providers A, null, B with names a, n, b are stored as A, B with a, b.
    autoIncludeNames_.Append(i <= names.Size() ? names[i] : ZOTUnicodeString());
  }
}

// Appends to both output lists without emptying them first. A provider that has gone is left out
// together with its name, so the lists still match by position.
void ZOTJubExpressionFeat::CollectLiving(const ZOTListValZOTUnicodeString& names,
                                         const std::vector<ZOTVar<ZOTSysWeakRef>>& refs,
                                         ZOTListValZOTUnicodeString& outNames, ZOTListValZOTBaseUnknown_var& outProviders) {
  for (std::size_t i = 0; i < refs.size(); ++i) {
    ZOTBaseUnknown* object = refs[i] ? refs[i]->GetComponent() : nullptr;
    if (!object) continue;
    // The vector counts from 0 and the name list from 1: refs[1] goes with names[2].
    const int position = static_cast<int>(i) + 1;
    outProviders.Append(ZOTBaseUnknown_var(object));
    outNames.Append(position <= names.Size() ? names[position] : ZOTUnicodeString());
  }
}

void ZOTJubExpressionFeat::GetAutoIncludes(ZOTListValZOTUnicodeString& names, ZOTListValZOTBaseUnknown_var& providers) {
  CollectLiving(autoIncludeNames_, autoIncludes_, names, providers);
}

// No library is included here, so the lists stay as the caller passed them; InternalEvaluation
// passes lists it keeps empty between uses.
void ZOTJubExpressionFeat::GetIncludedLibs(ZOTListValZOTUnicodeString&, ZOTListValZOTBaseUnknown_var&) {}
// Must agree with GetIncludedLibs: a kind that changes one has to change the other.
// InternalEvaluation calls this first and installs the includes only on false. If one library is
// still set by a caller, the answer is false and empty lists are installed for the time of the
// evaluation.
bool ZOTJubExpressionFeat::IncludedLibsAre(const ZOTListValZOTUnicodeString& names,
                                           const ZOTListValZOTBaseUnknown_var& providers) {
  return names.IsEmpty() && providers.IsEmpty();
}

void ZOTJubExpressionFeat::ReleaseAutoIncludedLibs() { autoIncludes_.clear(); }

// ---- interface answers --------------------------------------------------------------------------

namespace {

template <class T>
class TIEZOTIJubExpression : public ZOTTie<ZOTIJubExpression, T> {
public:
  using ZOTTie<ZOTIJubExpression, T>::ZOTTie;
  // Gives a non-const object even from a const adapter, which lets const interface methods reach
  // operations that are not const.
  T* F() const { return this->Impl(); }
  ZOTUnicodeString Name() override { return F()->Name(); }
  void Rename(const ZOTUnicodeString& name) override { F()->Rename(name); }
  ZOTUnicodeString Show() override { return F()->ShowText(); }
  ZOTIJubType_var Type() override { return F()->Type(); }
  int UserAccess() override { return F()->UserAccess(); }
  // User access, constness and hiding can be read through this interface but not changed: the
  // three setters do nothing.
  void SetUserAccess(int) override {}
  ZOTJub::Boolean IsConst() override { return F()->IsConst(); }
  void SetConst(ZOTJub::Boolean) override {}
  ZOTJub::Boolean IsHidden() override { return F()->IsHidden(); }
  void SetHidden(ZOTJub::Boolean) override {}
  ZOTIJubSignature_var Signature() override { return F()->Signature(); }
  ZOTUnicodeString SignatureAsString() override { return F()->SignatureAsString(); }
  ZOTUnicodeString Body() override { return F()->Body(); }
  // The parameters come first and the body second; this is not the overload with one text that
  // Replace uses.
  HRESULT SetBody(const ZOTUnicodeString& params, const ZOTUnicodeString& body) override {
    return F()->SetBody(params, body);
  }
  ZOTUnicodeString ViewBody(const ZOTListValZOTUnicodeString& names) override { return F()->ViewBody(names); }
  ZOTIJubExpression_var Copy() override { return F()->Copy(); }
  HRESULT Replace(const ZOTIJubTerm_var& term) override { return F()->Replace(term); }
  HRESULT Replace(const ZOTIJubExpression_var& expression) override { return F()->Replace(expression); }
  ZOTJub::Boolean CanBeEdited() override { return F()->CanBeEdited(); }
  ZOTJub::Boolean CanBeEvaluated() override { return F()->CanBeEvaluated(); }
  ZOTJub::Boolean UsesExternalFunctions() override { return F()->UsesExternalFunctions(); }
  ZOTJub::Boolean IsBroken() override { return F()->IsBroken(); }
  ZOTJub::Boolean IsTimeConsuming() override { return F()->IsTimeConsuming(); }
  HRESULT SpecifyOptions(unsigned long options) override { return F()->SpecifyOptions(options); }
  HRESULT RetrieveOptions(unsigned long& options) override { return F()->RetrieveOptions(options); }
  HRESULT ParseSubExpression(ZOTJub::Boolean& ok) override { return F()->ParseSubExpression(ok); }
  HRESULT CreateFileFromProgram(const ZOTUnicodeString& path) override { return F()->CreateFileFromProgram(path); }
  void SetAutoIncludes(const ZOTListValZOTUnicodeString& names, const ZOTListValZOTBaseUnknown_var& providers) override {
    F()->SetAutoIncludes(names, providers);
  }
  void GetAutoIncludes(ZOTListValZOTUnicodeString& names, ZOTListValZOTBaseUnknown_var& providers) override {
    F()->GetAutoIncludes(names, providers);
  }
  void GetIncludedLibs(ZOTListValZOTUnicodeString& names, ZOTListValZOTBaseUnknown_var& providers) override {
    F()->GetIncludedLibs(names, providers);
  }
};

template <class T>
class TIEZOTIJubEvaluatorExpression : public ZOTTie<ZOTIJubEvaluator, T> {
public:
  using ZOTTie<ZOTIJubEvaluator, T>::ZOTTie;
  T* F() const { return this->Impl(); }
  // Answers without raising, while the layer and parameter calls below go through
  // GetEvaluatorToUseIt, which raises when the expression cannot be evaluated. Ask this first.
  ZOTJub::Boolean IsRunnable() override { return F()->CanBeEvaluated(); }
  void SelectLayer(int layer) override { F()->SelectLayer(layer); }
  void RemoveLayer(int layer) override { F()->RemoveLayer(layer); }
  // The number is not used by the object, which opens the layer after the current one: from layer
  // 2 it opens 3, whatever is passed.
  void NewLayer(int layer) override { F()->NewLayer(layer); }
  void DeleteLayers() override { F()->DeleteLayers(); }
  int Layers() const override { return F()->Layers(); }
  int CurrentLayer() const override { return F()->CurrentLayer(); }
  int ParmNumber() const override { return F()->ParmNumber(); }
  void Assign(int index, const ZOTIJubParm_var& parameter) override { F()->Assign(index, parameter); }
  void SetParameters(ZOTListValZOTBaseUnknown_var* parameters) override { F()->SetParameters(parameters); }
  // Fatal when there is no evaluator, whereas Result answers null in that case.
  ZOTIJubParm_var GetParm(int index) const override { return F()->GetParm(index); }
  ZOTIJubParm_var Result() const override { return F()->Result(); }
  // Assigns at a running index that starts at 0 and moves up with each call. SelectLayer,
  // NewLayer, DeleteLayers and Clear set it back to 0; Assign leaves it alone.
  void Push(const ZOTIJubParm_var& parameter) override { F()->Push(parameter); }
  // With JUB_NO_CLEAR defined the evaluator is not cleared, but the index used by Push still
  // returns to 0.
  void Clear() override { F()->Clear(); }
  // Takes no inputs: the evaluation works on the parameters already assigned.
  void Evaluate(const ZOTJubEvalContext* context) override { F()->Evaluate(context); }
  ZOTJub::Boolean CheckMagnitude(ZOTIJubMKSUnit_var& unit, const ZOTJubEvalContext* context) override {
    return F()->CheckMagnitude(unit, context);
  }
};

template <class T>
class TIEZOTIJubFunctionExpression : public ZOTTie<ZOTIJubFunction, T> {
public:
  using ZOTTie<ZOTIJubFunction, T>::ZOTTie;
  ZOTIJubSignature_var GetDescription() override { return this->Impl()->Signature(); }
  ZOTJub::Boolean IsRunnable() override { return this->Impl()->CanBeEvaluated(); }
  // A call made while this same expression is being evaluated gets a value layer of its own, and
  // the caller's layer is selected again afterwards, also after an error.
  void Run(ZOTListValZOTBaseUnknown_var* inputs, const ZOTIJubParm_var& output,
           const ZOTJubEvalContext* context) override {
    this->Impl()->Run(inputs, output, context);
  }
};

template <class T>
class TIEZOTIJubExpressionTree : public ZOTTie<ZOTIJubExpressionTree, T> {
public:
  using ZOTTie<ZOTIJubExpressionTree, T>::ZOTTie;
  ZOTIJubTerm_var AccessTreeRoot() override { return this->Impl()->AccessTreeRoot(); }
};

// Only the comment is passed on to the object; the rest of the interface is left to the base
// ZOTUserInfoWithoutLinks.
template <class T>
class TIEZOTIAllowUserInfo : public ZOTUserInfoWithoutLinks<ZOTTie<ZOTIAllowUserInfo, T>> {
public:
  using ZOTUserInfoWithoutLinks<ZOTTie<ZOTIAllowUserInfo, T>>::ZOTUserInfoWithoutLinks;
  ZOTUnicodeString GetComment() override { return this->Impl()->GetComment(); }
  void SetComment(const ZOTUnicodeString& comment) override { this->Impl()->SetComment(comment); }
};

}  // namespace

using ZOTJubFeat = ZOTJubExpressionFeat;
// The alias above becomes part of the generated names, as in CreateTIEZOTIJubExpressionZOTJubFeat,
// so renaming it means renaming the creators used in the rows below.
ZOT_DEFINE_CREATE_TIE(ZOTIJubExpression, ZOTJubFeat, TIEZOTIJubExpression<ZOTJubFeat>)
ZOT_DEFINE_CREATE_TIE(ZOTIJubEvaluator, ZOTJubFeat, TIEZOTIJubEvaluatorExpression<ZOTJubFeat>)
ZOT_DEFINE_CREATE_TIE(ZOTIJubFunction, ZOTJubFeat, TIEZOTIJubFunctionExpression<ZOTJubFeat>)
ZOT_DEFINE_CREATE_TIE(ZOTIJubExpressionTree, ZOTJubFeat, TIEZOTIJubExpressionTree<ZOTJubFeat>)
ZOT_DEFINE_CREATE_TIE(ZOTIAllowUserInfo, ZOTJubFeat, TIEZOTIAllowUserInfo<ZOTJubFeat>)

namespace {

// The three classes answer the same interfaces through the same adapters, which reach the
// kind's own operations virtually (Show, Copy, Replace, the parse entry).
void RegisterExpressionObjectRows(const ZOTMetaClass* meta) {
  // A new adapter needs both a creator defined above and a row here; the row then serves all three
  // classes.
  ZOTJubRow<ZOTIAllowUserInfo>(meta, CreateTIEZOTIAllowUserInfoZOTJubFeat, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIJubEvaluator>(meta, CreateTIEZOTIJubEvaluatorZOTJubFeat, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIJubExpression>(meta, CreateTIEZOTIJubExpressionZOTJubFeat, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIJubExpressionTree>(meta, CreateTIEZOTIJubExpressionTreeZOTJubFeat, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIJubFunction>(meta, CreateTIEZOTIJubFunctionZOTJubFeat, ZOTFillDictionary::TIE);
}

}  // namespace

// The adapters are built on ZOTJubExpressionFeat, so a class registered this way must derive from
// it. Each class gets the rows under its own meta object.
void ZOTJubRegisterCheckFeatRows() { RegisterExpressionObjectRows(ZOTJubCheckFeat::MetaObject()); }
void ZOTJubRegisterExpressionFeatRows() { RegisterExpressionObjectRows(ZOTJubExpressionFeat::MetaObject()); }
void ZOTJubRegisterProgramFeatRows() { RegisterExpressionObjectRows(ZOTJubProgramFeat::MetaObject()); }
