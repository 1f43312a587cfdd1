// The method dictionary: creation, registration, access, look-up by name, trace and removal.
#include "ZOTJubMethodDictionary.h"

#include "ZOTFatalError.h"
#include "ZOTJubEvaluatorFct.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubFunctionFactory.h"
#include "ZOTJubMethodDictionaryIndex.h"

namespace {

// Keeps the signatures, constants and reusable functions that calls are resolved against. A
// registered signature goes into a list for its name and into one list of all signatures, with a
// set of addresses beside it to detect repeats; removal has to keep these in step. Look-ups by
// name first enter the waiting rows of that name, and listing everything enters all of them.
// Registering or removing a signature also drops the remembered resolutions. The lists are owned
// here through raw pointers, and their positions count from 1.
ZOTIJubArg_var ArgAt(ZOTListValZOTBaseUnknown_var* prototype, int k) {
  if (!prototype || k < 1 || k > prototype->Size()) return nullptr;
  return ZOTIJubArg_var((*prototype)[k]);
}

// Whether parameter parm may be passed for the declared argument arg (a missing piece fits).
bool ParmFitsArg(const ZOTIJubParm_var& parm, const ZOTIJubArg_var& arg) {
  if (parm.IsNull() || arg.IsNull()) return true;
  ZOTIJubType_var parmType = parm->Type();
  ZOTIJubType_var argType = arg->Type();
  if (parmType.IsNull() || argType.IsNull()) return true;
  if (parmType.get() == argType.get() || parmType->IsaKindOf(argType)) return true;
  // Types that are neither the same object nor derived from one another can still match by their
  // names.
  return ZOTJubExprServices::AreCompatibleTypes(parmType->Name(), argType->Name());
}

// The prototype may be longer than the parameter list: two parameters can fit three declared
// arguments, but three never fit two. Neither signature nor parms may be null.
bool PrototypeFits(const ZOTIJubSignature_var& signature, ZOTListValZOTBaseUnknown_var* parms) {
  ZOTListValZOTBaseUnknown_var* prototype = signature->Prototype();
  if (!prototype || prototype->Size() < parms->Size()) return false;
  for (int k = 1; k <= parms->Size(); ++k)
    if (!ParmFitsArg(ZOTIJubParm_var((*parms)[k]), ArgAt(prototype, k))) return false;
  return true;
}

}  // namespace

// ---- creation and deletion ----

// Room made at creation for what the filling enters (a little more than the built-in library's
// names and signatures), so that the tables do not grow again and again while it runs.
constexpr int kBuiltinNames = 256;
constexpr int kBuiltinSignatures = 320;

// Returns the pointer by reference, so that creation and deletion can both change the one static
// variable.
ZOTJubMethodDictionary*& ZOTJubMethodDictionary::Instance() {
  static ZOTJubMethodDictionary* instance = nullptr;
  return instance;
}

ZOTJubMethodDictionary* ZOTJubMethodDictionary::GetMethodDictionary() {
  ZOTJubMethodDictionary*& instance = Instance();
  if (!instance) {
    ZOTJubFunctionFactory::Register();   // host registrations reach the dictionary through it
    instance = new ZOTJubMethodDictionary();
  }
  return instance;
}

// Pointers to the dictionary or to its lists obtained earlier are invalid after this call. Without
// an instance it does nothing.
void ZOTJubMethodDictionary::DeleteStaticMethodDictionary() {
  ZOTJubMethodDictionary*& instance = Instance();
  if (!instance) return;
  delete instance;
  instance = nullptr;
  // The base library registered into the dictionary just deleted: the next one loads it again.
  ZOTJubEquationContext::GetDictionary()->ForgetLoadedLibrary(ZOTJubMethodDictionary::BaseLibrary);
}

ZOTJubMethodDictionary::ZOTJubMethodDictionary()
    : constants_(new ZOTListValZOTBaseUnknown_var()),
      byName_(new ZOTHashDico(kBuiltinNames)),
      all_(new ZOTListValZOTBaseUnknown_var(kBuiltinSignatures)),
      reusable_(new ZOTHashDico(10)) {
  inAll_.reserve(kBuiltinSignatures);
  ZOTJubEquationContext::GetDictionary()->SetInitMethods(0);
}

ZOTJubMethodDictionary::~ZOTJubMethodDictionary() {
  // Detaches this object from the type dictionary before its tables are freed, so that no pointer
  // to it is left there.
  ZOTJubEquationContext::GetDictionary()->SetMethodContext(nullptr);
  // The table holds plain pointers, so the lists are deleted one by one while it can still be
  // walked.
  for (int i = 1; i <= byName_->Size(); ++i) delete static_cast<ZOTListValZOTBaseUnknown_var*>(byName_->ValueAt(i));
  delete byName_;
  delete all_;
  delete constants_;
  for (int i = 1; i <= reusable_->Size(); ++i)
    delete static_cast<ZOTListValZOTBaseUnknown_var*>(reusable_->ValueAt(i));
  delete reusable_;
}

ZOTIContainer_var ZOTJubMethodDictionary::Container() const { return ZOTJubEquationContext().Container(); }

// ---- registration ----

ZOTListValZOTBaseUnknown_var* ZOTJubMethodDictionary::ListOfName(const ZOTUnicodeString& name) {
  // Must come before Locate: entering the waiting rows may create the very list that is looked
  // for.
  EnterRowsNaming(name);
  return static_cast<ZOTListValZOTBaseUnknown_var*>(byName_->Locate(name));
}

void ZOTJubMethodDictionary::AddMethod(const ZOTIJubSignature_var& m) {
  if (m.IsNull()) ZOTFatalError("m!=NULL_var", __FILE__, __LINE__);
  InitMethods();
  // A remembered answer may no longer be the best one once another signature is registered.
  ForgetResolutions();
  const ZOTBaseUnknown_var item(m);
  const ZOTUnicodeString name = m->Name();
  // First the waiting rows of the name, which come before it in its list.
  ZOTListValZOTBaseUnknown_var* list = ListOfName(name);
  // The set tells whether the signature is new. Registering the same one twice leaves one entry in
  // all_ but two in the list of its name.
  if (inAll_.insert(item.get()).second) {
    all_->Append(item);
    NoteRank(item);
  }
  WatchEnteredName(name);
  if (!list) {
    list = new ZOTListValZOTBaseUnknown_var();
    byName_->Insert(name, list);
  }
  list->Append(item);
}

void ZOTJubMethodDictionary::AddConstant(const ZOTIJubParm_var& p) {
  if (p.IsNull()) return;
  const ZOTUnicodeString name = p->Name();
  if (name == "true" || name == "false") return;   // InitConstants puts those in itself
  InitMethods();
  constants_->Append(ZOTBaseUnknown_var(p));
}

// Reusable functions are kept by library only: they enter neither all_ nor the lists by name, and
// a repeated m is appended again.
void ZOTJubMethodDictionary::AddReusableMethod(const ZOTUnicodeString& library, const ZOTIJubSignature_var& m) {
  auto* list = static_cast<ZOTListValZOTBaseUnknown_var*>(reusable_->Locate(library));
  if (!list) {
    list = new ZOTListValZOTBaseUnknown_var();
    reusable_->Insert(library, list);
  }
  list->Append(ZOTBaseUnknown_var(m));
}

// ---- access ----

ZOTListValZOTBaseUnknown_var* ZOTJubMethodDictionary::Constants() {
  InitMethods();
  return constants_;
}

// The caller gets the dictionary's own list, not a copy: it must not delete it, and later
// registrations and removals change it.
ZOTListValZOTBaseUnknown_var* ZOTJubMethodDictionary::Methods() {
  InitMethods();
  EnterDeferredRows();
  return all_;
}

ZOTIJubSignature_var ZOTJubMethodDictionary::GetMethodAnd() {
  InitMethods();
  return and_;
}

ZOTIJubSignature_var ZOTJubMethodDictionary::GetMethodOr() {
  InitMethods();
  return or_;
}

ZOTIJubSignature_var ZOTJubMethodDictionary::GetMethodBlock() {
  InitMethods();
  return methodBlock_;
}

ZOTIJubSignature_var ZOTJubMethodDictionary::GetMethodIfThenDeclarative() {
  InitMethods();
  return methodIfThenDeclarative_;
}

ZOTIJubSignature_var ZOTJubMethodDictionary::GetMethodIfThenElse(IfThenElseNode node) {
  InitMethods();
  switch (node) {
    case Else: return else_;
    case ElseIf: return elseIf_;
    case ElseIfElse: return elseIfElse_;
    case IfThen: return ifThen_;
    case IfThenElse: return ifThenElse_;
    case For: return for_;
    case ForWhile: return forWhile_;
    case ForWhileWithInit: return forWhileWithInit_;
  }
  // Each enumerator has its case above, so only a value outside the enumeration arrives here. No
  // return follows, so the report must not come back.
  ZOTFatalError("NULL", __FILE__, __LINE__);
}

// Constants are appended without a test for repeats, so of two with the same name the one
// registered first is found.
ZOTIJubParm_var ZOTJubMethodDictionary::FindConstant(const ZOTUnicodeString& name) {
  InitMethods();
  for (const ZOTBaseUnknown_var& item : *constants_) {
    ZOTIJubParm_var constant(item);
    if (constant && constant->Name() == name) return constant;
  }
  return nullptr;
}

bool ZOTJubMethodDictionary::IsRunnable(const ZOTIJubSignature_var& signature) {
  if (signature.IsNull() || signature->EvalFunction().IsNull()) return false;
  ZOTIJubEvaluator_var evaluator = signature->Evaluator();
  return evaluator.IsNull() || evaluator->IsRunnable() != ZOTJub::False;
}

ZOTUnicodeString ZOTJubMethodDictionary::Trace() {
  InitMethods();
  EnterDeferredRows();
  ZOTUnicodeString text("Liste des formes generiques :\n");
  for (const ZOTBaseUnknown_var& item : *all_) {
    ZOTIJubSignature_var signature(item);
    if (signature.IsNull()) continue;
    text += IsRunnable(signature) ? ZOTUnicodeString("        ") : ZOTUnicodeString(" ?? --> ");
    text += signature->Name();
    text += "\n";
  }
  return text;
}

// ---- look-up by name ----

ZOTIJubSignature_var ZOTJubMethodDictionary::FindMethodByName(const ZOTUnicodeString& name,
                                                              ZOTListValZOTBaseUnknown_var* parms) {
  ZOTIJubSignature_var lastSameName;
  if (ZOTListValZOTBaseUnknown_var* list = ListOfName(name)) {
    for (const ZOTBaseUnknown_var& item : *list) {
      ZOTIJubSignature_var signature(item);
      if (signature.IsNull() || signature->Name() != name) continue;
      // Noted before the fit is tested, so that a signature that does not fit can still be the
      // fallback.
      lastSameName = signature;
      if (!parms || PrototypeFits(signature, parms)) return signature;
    }
  }
  // A result that is not null therefore does not prove that the parameters fit. With two
  // parameters and a single signature of one argument, that signature is still returned.
  if (!lastSameName.IsNull()) return lastSameName;
  // Not registered: the type dictionary's index may declare it, its library loaded on demand.
  ZOTListValZOTBaseUnknown_var loaded;
  // The first signature loaded is returned without being compared with parms.
  if (SUCCEEDED(ZOTJubLoadSignaturesFromIndex(name, loaded)) && !loaded.IsEmpty()) return ZOTIJubSignature_var(loaded[1]);
  ReportNotLoadable();
  return nullptr;
}

unsigned char ZOTJubMethodDictionary::AreCompatibleTypes(const ZOTUnicodeString& first,
                                                         const ZOTUnicodeString& second) {
  return ZOTJubExprServices::AreCompatibleTypes(first, second) ? 1 : 0;
}

// ---- removal ----

long ZOTJubMethodRemover::RemoveMethodByName(ZOTJubMethodDictionary* d, const ZOTUnicodeString& name) {
  if (!d || name.IsEmpty() || !d->byName_) return E_FAIL;
  ZOTListValZOTBaseUnknown_var* own = d->ListOfName(name);
  // ListOfName has already entered the waiting rows of this name, so all_ lacks none of them when
  // it is searched instead.
  ZOTListValZOTBaseUnknown_var* candidates = own ? own : d->all_;
  int position = 0;
  // Goes backwards and stops at the first match: with three signatures of the name in its list,
  // position becomes 3. Position 0 means none was found.
  for (int i = candidates->Size(); i >= 1 && !position; --i) {
    ZOTIJubSignature_var signature((*candidates)[i]);
    if (signature && signature->Name() == name) position = i;
  }
  if (!position) return E_FAIL;
  ZOTIJubSignature_var signature((*candidates)[position]);
  // Only a reusable function written in the language may go: its evaluator is a sub-function one.
  ZOTIJubEvalFunction_var evaluator = signature->EvalFunction();
  auto* subFunction =
      evaluator ? dynamic_cast<ZOTJubEvaluatorSubFunction*>(evaluator->GetImpl(1)) : nullptr;
  if (!subFunction || !subFunction->IsAKindOf("ZOTJubEvaluatorSubFunction")) return E_FAIL;
  // All checks are passed before anything changes. Remembered answers go first, since they hold
  // the address of the name's list, which may be deleted below.
  d->ForgetResolutions();
  subFunction->Clean();
  const ZOTBaseUnknown_var item(signature);
  if (own) {
    own->RemovePosition(position);
    // An empty list is taken out of the table before it is deleted, so the table never points to
    // freed memory. ListOfName then gives null for the name, and AddMethod makes a new list when
    // needed.
    if (own->IsEmpty()) {
      d->byName_->Remove(name);
      delete own;
    }
  }
  d->all_->RemoveValue(item);
  // Both containers are keyed by address. A stale entry would make a later signature allocated at
  // the same address look registered already, and AddMethod would leave it out of all_.
  d->inAll_.erase(item.get());
  d->rankInAll_.erase(item.get());
  return S_OK;
}

long ZOTJubMethodRemover::RemoveReusableMethod(ZOTJubMethodDictionary* d, const ZOTUnicodeString& library,
                                               const ZOTIJubSignature_var& m) {
  if (!d || !d->reusable_) return E_FAIL;
  auto* list = static_cast<ZOTListValZOTBaseUnknown_var*>(d->reusable_->Locate(library));
  if (!list) return S_OK;
  list->RemoveValue(ZOTBaseUnknown_var(m));
  // The entry goes together with the list, as the destructor deletes each list still in the table
  // and would otherwise free this one twice. AddReusableMethod makes a new list if the library is
  // used again.
  if (list->IsEmpty()) {
    d->reusable_->Remove(library);
    delete list;
  }
  return S_OK;
}
