// ZOTJubClause: local variables, their reset on entry, and the evaluation of a block.
#include "ZOTJubClause.h"

#include "ZOTEnv.h"
#include "ZOTIList.h"
#include "ZOTJubContext.h"
#include "ZOTJubFvar.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTParmDictionary.h"

#include <algorithm>

// Evaluates a block whose local variables start afresh on each entry. Both evaluation paths first
// reset the locals and then hand over to the base class. Layer operations go to the base class and
// then to the locals, so that all of them stay on the same layer. Add leaves the locals out of the
// variables it passes on to the base class.
ZOT_DEFINE_CLASS(ZOTJubClause, ZOTMetaClass::Implementation, ZOTJubFctExpr::MetaObject(), "ZOTNull", "ZOTFormulary")

namespace {

// Read once and cached by the switch reader.
bool ResetDisabled() {
  static const ZOTSwitchFlag flag("WibNoResetVarInBloc");
  return flag.IsDefined();
}

void Reset(const ZOTIJubParm_var& parm) {
  ZOTIJubType_var type = parm->Type();
  if (!type) return;
  // A real left at 12.5 by the last run starts again at 0.0. A parameter of none of the four kinds
  // tested here keeps its old value.
  if (type->IsaKindOf(ZOTParmDictionary::RealType.get())) {
    parm->Valuate(0.0);
  } else if (type->IsaKindOf(ZOTParmDictionary::EnumType.get())) {
    parm->Valuate(0);
  } else if (type->IsaKindOf(ZOTParmDictionary::ListType.get())) {
    // The list is emptied in place, so whoever else holds it sees it empty too.
    if (ZOTIList_var list{parm}) list->RemoveAll();
  } else if (type->IsaKindOf(ZOTParmDictionary::FeatureType.get())) {
    // This platform's object value of a null object: no object.
    parm->ValuateObject(nullptr);
  }
}

}  // namespace

ZOTJubClause::ZOTJubClause(const ZOTIJubSignature_var& signature, const ZOTIJubType_var& type, unsigned char mainBlock)
    : ZOTJubFctExpr(signature, type, 0), mainBlock_(mainBlock) {
  // A null type is refused like a wrong one; the location is set first so that it is known when
  // the error is raised.
  if (!type || !type->IsaKindOf(ZOTJubContext::ClauseType.get())) {
    ZOTJubRaiseExc::Locate("ZOTJubClause", 53);
    ZOTJubRaiseExc::RaiseInvalidType();
  }
}

// Op is called with two unrelated pointer types, so callers pass a generic lambda. An element that
// is no variable is skipped.
template <class Op>
void ZOTJubClause::ForLocals(Op op) {
  for (const ZOTBaseUnknown_var& element : locals_) {
    // Our own variables are reached without asking for their interface (the same operations).
    if (ZOTJubFvar* own = ZOTJubFvarImpl(element.get())) op(own);
    else if (ZOTIJubFvar_var variable{element}) op(variable.get());
  }
}

// On false the vector may already hold some variables, so it must not be taken as complete.
bool ZOTJubClause::CollectLayered(std::vector<ZOTJubFvar*>& variables) {
  if (!ZOTJubFctExpr::CollectLayered(variables)) return false;
  for (const ZOTBaseUnknown_var& element : locals_) {
    if (ZOTJubFvar* own = ZOTJubFvarImpl(element.get())) {
      // Constants are passed over without failing the collection, and a variable already listed is
      // not added twice.
      if (!own->IsConst() && std::find(variables.begin(), variables.end(), own) == variables.end())
        variables.push_back(own);
    } else if (ZOTIJubFvar_var{element}) {
      return false;   // a variable of another class
    }
  }
  return true;
}

void ZOTJubClause::NewLayer(int layer) {
  ZOTJubFctExpr::NewLayer(layer);
  ForLocals([layer](auto* v) { v->NewLayer(layer); });
}
void ZOTJubClause::RemoveLayer(int layer) {
  ZOTJubFctExpr::RemoveLayer(layer);
  ForLocals([layer](auto* v) { v->RemoveLayer(layer); });
}
void ZOTJubClause::SelectLayer(int layer) {
  ZOTJubFctExpr::SelectLayer(layer);
  ForLocals([layer](auto* v) { v->SelectLayer(layer); });
}
void ZOTJubClause::DeleteLayers() {
  ZOTJubFctExpr::DeleteLayers();
  ForLocals([](auto* v) { v->DeleteLayers(); });
}

void ZOTJubClause::Add(const ZOTIJubFvar_var& variable) {
  if (!variable || variable->IsConst()) return;
  // Compared by implementation, since two handles may reach the same variable through different
  // interfaces.
  ZOTBaseUnknown* impl = variable->GetImpl(1);
  for (const ZOTBaseUnknown_var& local : locals_)
    if (local && local->GetImpl(1) == impl) return;
  ZOTJubFctExpr::Add(variable);
}

ZOTIJubArg::Mode ZOTJubClause::Union(ZOTIJubArg::Mode first, ZOTIJubArg::Mode second) {
  // The order counts: Out then In stays Out, as the variable is written before it is read, while
  // In then Out follows the base rule.
  if (first == ZOTIJubArg::Out && second != ZOTIJubArg::Out) return ZOTIJubArg::Out;
  return ZOTJubExpr::Union(first, second);
}

void ZOTJubClause::ResetLocals() {
  ForLocals([](auto* v) {
    if (ZOTIJubParm_var parm = v->Result()) Reset(parm);
  });
}

// A block without locals (the usual loop body) has nothing to reset: the switch is not read.
void ZOTJubClause::Enter() {
  if (locals_.Size() > 0 && !ResetDisabled()) ResetLocals();
}

void ZOTJubClause::Eval(const ZOTJubEvalContext* context) {
  // Must come before the statements, or it would wipe what they computed. A loop body evaluated
  // three times is reset three times.
  Enter();
  ZOTJubFctExpr::Eval(context);
}

void ZOTJubClause::EvalUndebugged(const ZOTJubEvalContext* context, bool& unwatched) {
  // The same reset as in Eval, so a block gives the same start values on either path.
  Enter();
  ZOTJubFctExpr::EvalUndebugged(context, unwatched);
}
