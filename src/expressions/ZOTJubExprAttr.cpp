// ZOTJubExprAttr: binding the attribute parameter of an attribute access.
#include "ZOTJubExprAttr.h"

#include "ZOTFatalError.h"
#include "ZOTJubContext.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubParmAttr.h"
#include "ZOTJubStream.h"

#include <memory>

// Evaluating an attribute access reads nothing from the object: Eval only leaves a bound parameter
// in the result for the enclosing call to use. The constructor prepares the output variable, Eval
// fills the parameter behind it, and Clear empties that parameter before the base class clears the
// rest. Both go through AttributeParm, which stops with a fatal error when the result holds
// another kind of parameter.
ZOT_DEFINE_CLASS(ZOTJubExprAttr, ZOTMetaClass::Implementation, ZOTJubFctExpr::MetaObject(), "ZOTNull", "ZOTFormulary")

namespace {

// The attribute parameter behind a result handle (the factories make it so).
ZOTJubParmAttr* AttributeParm(const ZOTIJubParm_var& result, int line) {
  auto* parm = dynamic_cast<ZOTJubParmAttr*>(result->GetImpl(1));
  if (!parm) ZOTFatalError("patt", "ZOTJubExprAttr", line);
  return parm;
}

}  // namespace

ZOTJubExprAttr::ZOTJubExprAttr(const ZOTIJubSignature_var& signature)
    : ZOTJubFctExpr(signature, ZOTJubContext::ExprType, 0) {
  // Without a signature there is no returned argument to build from, so no output variable is set.
  // Kind 2 is also the value for which CreateParm makes a ZOTJubParmAttr, the class AttributeParm
  // insists on.
  if (signature) SetOutVar(ZOTJubExprFactory::Current().CreateFormalVar(signature->ReturnedArg(), 2, ""));
}

void ZOTJubExprAttr::Eval(const ZOTJubEvalContext* context) {
  const bool tracing = EvalTrace() == 1;
  ZOTJubStream& out = ZOTJubOStream::out;
  if (tracing) {
    out << "> solving: " << myendl;
    out.AddMargin(2);
    out << Show() << myendl;
    out.AddMargin(-2);
    if (TraceEvaluator()) {
      out << "> eval   : " << myendl;
      out.AddMargin(2);
      GenExpr(ZOTJub::True, out, nullptr);
      out << myendl;
      out.AddMargin(-2);
    }
  }
  // Sub-expression 0 is the object whose attribute is accessed. It is evaluated before the
  // parameters are collected, so the binding below uses its new value.
  if (NbArguments() > 0)
    if (ZOTIJubTerm_var object = GetSubExpr(0)) object->Eval(context);

  std::unique_ptr<ZOTListValZOTBaseUnknown_var> parameters(Interface());
  if (!parameters || parameters->Size() == 0) ZOTFatalError("pl && pl->Size()", "ZOTJubExprAttr", 92);
  // This list counts from 1 whereas GetSubExpr counts from 0, so entry 1 is the object. The size
  // test above guarantees that the entry exists.
  ZOTIJubParm_var object((*parameters)[1]);
  if (!object) ZOTFatalError("pobjet != NULL_var", "ZOTJubExprAttr", 100);
  // The handle taken above keeps the object parameter, so the list can be freed before the
  // binding.
  parameters.reset();

  ZOTIJubParm_var result = Result();
  if (!result) ZOTFatalError("p != NULL_var", "ZOTJubExprAttr", 105);
  ZOTJubParmAttr* attribute = AttributeParm(result, 109);
  attribute->SetObject(object);
  attribute->SetSignature(Signature(), context);
  if (tracing) out << "< no output   " << myendl;
}

void ZOTJubExprAttr::Clear() {
  // A term without a result has nothing to unbind. Otherwise the unbinding comes before the base
  // Clear, while Result() still gives the parameter.
  if (ZOTIJubParm_var result = Result()) {
    ZOTJubParmAttr* attribute = AttributeParm(result, 138);
    attribute->SetObject(nullptr);
    attribute->SetSignature(nullptr, nullptr);
  }
  ZOTJubFctExpr::Clear();
}
