// ZOTJubProc: formal variables, body, layers, evaluation and the unit check of a procedure.
#include "ZOTJubProc.h"

#include "ZOTFatalError.h"
#include "ZOTIJubMagnitude.h"
#include "ZOTJubEvalContext.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubFvar.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubStatementsDebug.h"
#include "ZOTJubStream.h"
#include "ZOTParmDictionary.h"
#include "ZOTWIBError.h"

#include <algorithm>

// Evaluates and checks a procedure by handing the work to its body term, with the formal variables
// as the place where arguments and the returned value live. A procedure made without a body builds
// those variables from its signature first, and AddSubExpr then ties a body to them. Eval and
// CheckMagnitude need that body and raise the null-pointer error without it, while parsing,
// clearing and layer changes accept its absence. ForLayers and CollectLayered walk the same
// variables, one to act on them, the other to list them.
ZOT_DEFINE_CLASS(ZOTJubProc, ZOTMetaClass::Implementation, ZOTJubTerm::MetaObject(), "ZOTNull", "ZOTFormulary")

namespace {

// Being noreturn, it lets callers use body_ right after their null test.
[[noreturn]] void RaiseNoBody(int line) {
  ZOTJubRaiseExc::Locate("ZOTJubProc", line);
  ZOTJubRaiseExc::RaiseNullPtrAccess();
}

}  // namespace

ZOTJubProc::ZOTJubProc(const ZOTIJubSignature_var& signature, const ZOTIJubTerm_var& body, const ZOTIJubType_var& type,
                       unsigned char returnsValue)
    : ZOTJubExpr(signature, type), body_(body), returnsValue_(returnsValue) {
  // With a body given here no formal variables are made and hasToReturn_ stays 0, so a later
  // AddSubExpr does not redirect the value of its body.
  if (!body_) CreateFvars();
  subTerms_.Append(body_);
}

// Arguments come first and "ToReturn" last: a signature (x, y) returning a Real appends x, y,
// ToReturn.
void ZOTJubProc::CreateFvars() {
  ZOTIJubSignature_var signature = Signature();
  if (!signature) ZOTFatalError("_proto", "ZOTJubProc", 124);
  ZOTJubExprFactory& factory = ZOTJubExprFactory::Current();
  if (ZOTListValZOTBaseUnknown_var* prototype = signature->Prototype())
    for (const ZOTBaseUnknown_var& argument : *prototype)
      FormalVars()->Append(ZOTBaseUnknown_var(factory.CreateFormalVar(ZOTIJubArg_var(argument), 1, "")));
  if (!returnsValue_) return;
  ZOTIJubArg_var returned = signature->ReturnedArg();
  ZOTIJubType_var returnedType = returned ? returned->Type() : nullptr;
  // A ZOTJubSignature whose returned argument was never set answers one of the void type, so a
  // null test alone would give such a procedure a "ToReturn".
  if (!returnedType || ZOTParmDictionary::VoidType == returnedType.get()) return;
  ZOTIJubFvar_var toReturn = factory.CreateFormalVar(returnedType, "ToReturn", ZOTJub::True);
  FormalVars()->Append(ZOTBaseUnknown_var(toReturn));
  SetOutVar(toReturn);
  hasToReturn_ = 1;
}

void ZOTJubProc::AddSubExpr(const ZOTIJubTerm_var& body) {
  body_ = body;
  StructureChanged();
  if (body_) {
    // The body takes its outside variables from this procedure, so the formal variables must exist
    // before the body is installed.
    body_->AddVars(ZOTIJubTerm_var(static_cast<ZOTIJubTerm*>(this)));
    if (returnsValue_ && hasToReturn_) {
      ZOTIJubFvar_var toReturn = OutVar();
      body_->Add(toReturn);
      // Sharing the output variable spares a copy after evaluation. A body that is not a
      // ZOTJubExpr keeps its own output variable.
      if (auto* expr = dynamic_cast<ZOTJubExpr*>(body_->GetImpl(1))) expr->SetOutVar(toReturn);
    }
  }
  // Emptied first, since the list must hold the current body and not the one it replaces.
  subTerms_.RemoveAll();
  subTerms_.Append(body_);
}

ZOTIJubTerm_var ZOTJubProc::GetSubExpr(int) { return body_; }

// An element that is no formal variable adds a null handle instead of being skipped, so positions
// still match FormalVars and the size InterfaceSize reports.
ZOTListValZOTBaseUnknown_var* ZOTJubProc::Interface() {
  auto* list = new ZOTListValZOTBaseUnknown_var();
  for (const ZOTBaseUnknown_var& element : *FormalVars()) {
    ZOTIJubFvar_var variable(element);
    list->Append(ZOTBaseUnknown_var(variable ? variable->Result() : nullptr));
  }
  return list;
}

ZOTIJubArg::Mode ZOTJubProc::CheckMode(const ZOTIJubFvar_var& variable, ZOTIJubArg::Mode mode) {
  return body_ ? body_->CheckMode(variable, mode) : mode;
}

HRESULT ZOTJubProc::ParseSubExpression(ZOTJub::Boolean& ok) {
  if (!body_) {
    ok = ZOTJub::True;
    return S_OK;
  }
  return body_->ParseSubExpression(ok);
}

void ZOTJubProc::Clear() {
  for (const ZOTBaseUnknown_var& element : *FormalVars())
    if (ZOTIJubFvar_var variable{element}) variable->Clear();
  if (body_) body_->Clear();
}

// op is a generic lambda because it gets pointers of different types: our own variable class, the
// variable interface and the body term. "ToReturn" is both a formal variable and the output
// variable, so op can reach it twice with the same layer number and must bear the repetition.
template <class Op>
void ZOTJubProc::ForLayers(Op op) {
  for (const ZOTBaseUnknown_var& element : *FormalVars()) {
    // Our own variables are reached without asking for their interface at every call.
    if (ZOTJubFvar* own = ZOTJubFvarImpl(element.get())) {
      if (!own->IsConst()) op(own);
      continue;
    }
    ZOTIJubFvar_var variable(element);
    if (variable && !variable->IsConst()) op(variable.get());
  }
  if (body_) op(body_.get());
  ZOTIJubFvar_var out = OutVar();
  if (out && !out->IsConst()) op(out.get());
}

// False means that some variable cannot be listed as a ZOTJubFvar. The list may be partly filled
// by then, so the caller must not take it as complete. The search before each insertion keeps a
// variable once, for instance "ToReturn", met as formal variable and again as output.
bool ZOTJubProc::CollectLayered(std::vector<ZOTJubFvar*>& variables) {
  auto add = [&](ZOTJubFvar* variable) {
    if (!variable->IsConst() && std::find(variables.begin(), variables.end(), variable) == variables.end())
      variables.push_back(variable);
  };
  for (const ZOTBaseUnknown_var& element : *FormalVars()) {
    if (ZOTJubFvar* own = ZOTJubFvarImpl(element.get())) add(own);
    else if (ZOTIJubFvar_var{element}) return false;   // a variable of another class
  }
  if (body_ && !ZOTJubCollectLayered(body_.get(), variables)) return false;
  // An output variable that only OutVar reports is of another class, which makes the list unusable
  // just as a foreign formal variable does.
  if (ZOTJubFvar* out = OutputVariable()) add(out);
  else if (OutVar()) return false;
  return true;
}

void ZOTJubProc::NewLayer(int layer) {
  ForLayers([layer](auto* term) { term->NewLayer(layer); });
}
void ZOTJubProc::RemoveLayer(int layer) {
  ForLayers([layer](auto* term) { term->RemoveLayer(layer); });
}
void ZOTJubProc::SelectLayer(int layer) {
  ForLayers([layer](auto* term) { term->SelectLayer(layer); });
}
void ZOTJubProc::DeleteLayers() {
  ForLayers([](auto* term) { term->DeleteLayers(); });
}

void ZOTJubProc::Eval(const ZOTJubEvalContext* context) {
  if (!body_) RaiseNoBody(243);
  // The step is a local object, so it lasts until the evaluation of the body ends, also when that
  // ends by an exception.
  ZOTJubRelationStep step(ZOTBaseUnknown_var(static_cast<ZOTIJubTerm*>(this)));
  body_->Eval(context);
}

ZOTJubStream& ZOTJubProc::GenExpr(ZOTJub::Boolean values, ZOTJubStream& stream, const ZOTIParmPublisher_var& publisher) {
  if (values) {
    ZOTIJubFvar_var out = body_ ? body_->OutVar() : nullptr;
    stream << Name() << " " << (out ? out->Content() : ZOTUnicodeString()) << myendl;
    return stream;
  }
  if (body_) body_->Gen(stream, publisher);
  return stream << myendl;
}

// The body is checked first, then its unit is compared with that of the declared returned type. A
// body result in a length unit under a declared angle throws ZOTJubAssignMKS; under a type with
// the same unit it passes.
ZOTJub::Boolean ZOTJubProc::CheckMagnitude(const ZOTJubEvalContext* context) {
  if (!body_) RaiseNoBody(266);
  if (!body_->CheckMagnitude(context)) return ZOTJub::False;
  ZOTIJubMKS_var carrier(body_->Result());
  ZOTIJubMKSUnit_var bodyUnit = carrier ? carrier->GetMKS() : nullptr;
  ZOTIJubSignature_var signature = Signature();
  ZOTIJubArg_var returned = signature ? signature->ReturnedArg() : nullptr;
  // Null for a returned type that is no magnitude, and the check then accepts the body's unit.
  ZOTIJubMagnitude_var declared(returned ? returned->Type() : nullptr);
  // A number without unit fits any declared magnitude.
  if (!bodyUnit || bodyUnit->IsDimensionless() || !declared) return ZOTJub::True;
  ZOTIJubMKSUnit_var declaredUnit = declared->GetMKSUnit();
  if (!declaredUnit || declaredUnit->IsSameUnit(bodyUnit.get())) return ZOTJub::True;
  ZOTVar<ZOTJubAssignMKS> error = ZOTMakeNew<ZOTJubAssignMKS>(bodyUnit->Name(), declared->Name(), ZOTUnicodeString());
  error->Throw();
  return ZOTJub::False;
}
