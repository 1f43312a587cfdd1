// ZOTJubCallToReusable: a call of a reusable function, looked up again at every evaluation.
#include "ZOTJubCallToReusable.h"

#include "ZOTGoxEvaluationError.h"
#include "ZOTJubEvalContext.h"
#include "ZOTWibDebugTreeServices.h"

// Evaluates a call of a reusable function by its current definition. Eval fetches the function by
// name from the provider, takes it as the new prototype if its implementation differs, and only
// then runs the base evaluation, which works on the prototype held. In a debug session a tree node
// is opened before that evaluation and closed after it, whether it returns or throws.
ZOT_DEFINE_CLASS(ZOTJubCallToReusable, ZOTMetaClass::Implementation, ZOTJubFctExpr::MetaObject(), "ZOTNull",
                 "ZOTFormulary")

ZOTJubCallToReusable::ZOTJubCallToReusable(const ZOTIJubSignature_var& signature, const ZOTIJubType_var& type,
                                           const ZOTIWibFunctionsProvider_var& provider,
                                           const ZOTUnicodeString& library, int callMode)
    : ZOTJubFctExpr(signature, type, callMode), provider_(provider), library_(library) {
  roots_.Insert(ZOTBaseUnknown_var(provider_));
}

void ZOTJubCallToReusable::Eval(const ZOTJubEvalContext* context) {
  // Tested before the lookup, so a skipped instruction neither reports a missing function nor
  // opens a debug node.
  if (context && context->ShouldJumpInstruction()) return;
  ZOTIJubSignature_var signature = Signature();
  if (!provider_ || !signature) return;

  const ZOTUnicodeString name = signature->Name();
  ZOTIJubSignature_var current(provider_->GetFunction(name));
  if (!current) {
    ZOTGoxEvaluationError::RaiseEvaluationError(ZOTGoxEvaluationError::ZOTGoxEvaluationErrors_CatalogName,
                                                "ReusableFunctionNotFoundAtEvaluation", {name, library_}, context);
    // Leaving here keeps the former prototype from being evaluated once the function is gone.
    return;
  }
  // The library may have been reloaded since the parse: call the function as it is now.
  if (current->GetImpl(1) != signature->GetImpl(1)) SetPrototype(current);

  // The node's name is made only for a debug session.
  static const ZOTUnicodeString category("RYL_EXP");
  // Declared outside the test because both closing calls need the same text, such as "Geo::Area"
  // for function Area of library Geo.
  ZOTUnicodeString node;
  // Remembers that Start was called, so the closing call matches it even if debugging is switched
  // during the evaluation.
  bool started = false;
  if (ZOTWibDebugTreeServices::DebugSessionActive() && ZOTWibDebugTreeServices::IsDebugEnabled(category, context)) {
    node = library_ + "::" + current->Name();
    ZOTWibDebugTreeServices::Start(category, context, ZOTBaseUnknown_var(static_cast<ZOTIJubTerm*>(this)), node,
                                   "I_WibDebugTreeKLGeneric", false);
    ZOTWibDebugTreeServices::SetLineNumbers(GetStartLineno(), GetLineno());
    started = true;
  }
  try {
    ZOTJubFctExpr::Eval(context);
  } catch (...) {
    if (started) ZOTWibDebugTreeServices::DebugTreeEnd(node, E_FAIL);
    throw;
  }
  if (started) ZOTWibDebugTreeServices::DebugTreeEnd(node, S_OK);
}
