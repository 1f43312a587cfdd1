// ZOTJubExprFactory: statement, attribute and procedure terms, signature proxies and pointer
// parameters.
#include "ZOTJubExprFactory.h"

#include "ZOTFatalError.h"
#include "ZOTJubCallToReusable.h"
#include "ZOTJubClause.h"
#include "ZOTJubControlTerm.h"
#include "ZOTJubExprAttr.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubParmPointerVolatile.h"
#include "ZOTJubProc.h"
#include "ZOTJubSignatureWithEvalProxy.h"

namespace {

// Makes the terms that control the flow of a program, along with attribute terms, procedures,
// signature proxies and pointer parameters. Terms are built by NewTerm, and both pointer functions
// share one helper, differing only in the type they pass and in how the target is given. The
// numbers passed to the helpers serve only to identify the place in a fatal error report.
template <class T, class... Args>
ZOTIJubTerm_var NewTerm(Args&&... args) {
  // Adopt takes over the reference the new object starts with. Adding another one here would keep
  // the term alive after its last handle is gone.
  return ZOTIJubTerm_var::Adopt(new T(std::forward<Args>(args)...));
}

ZOTIJubTerm_var Control(int kind, int line) {
  ZOTIJubTerm_var term = NewTerm<ZOTJubControlTerm>(kind);
  if (!term) ZOTFatalError("pTerm", "ZOTJubExprFactory", line);
  return term;
}

ZOTIJubParm_var Pointer(const ZOTIType_var& type, const ZOTBaseUnknown_var& target, const ZOTUnicodeString& name,
                        int line) {
  // The type arrives as a general type handle and is converted to the ZOTIJubType_var the
  // parameter needs. The target may be null, as it is when CreateParm asks for a pointer that
  // points at nothing yet.
  auto* parm = new ZOTJubParmPointerVolatile(ZOTIJubType_var(type), target, name);
  if (!parm) ZOTFatalError("p", "ZOTJubExprFactory", line);
  return ZOTIJubParm_var::Adopt(parm);
}

}  // namespace

ZOTIJubTerm_var ZOTJubExprFactory::CreateAttribute(const ZOTIJubSignature_var& signature) {
  return NewTerm<ZOTJubExprAttr>(signature);
}

ZOTIJubTerm_var ZOTJubExprFactory::CreateClause(const ZOTIJubSignature_var& signature, const ZOTIJubType_var& type,
                                                std::uint8_t mainBlock) {
  return NewTerm<ZOTJubClause>(signature, type, mainBlock);
}

ZOTIJubTerm_var ZOTJubExprFactory::CreateCallToReusable(const ZOTIJubSignature_var& signature,
                                                        const ZOTIWibFunctionsProvider_var& provider,
                                                        const ZOTUnicodeString& library, const ZOTIJubType_var& type,
                                                        int callMode) {
  // The constructor takes the type before the provider and the library, in a different order from
  // this function's parameters.
  return NewTerm<ZOTJubCallToReusable>(signature, type, provider, library, callMode);
}

ZOTIJubTerm_var ZOTJubExprFactory::CreateBreak() { return Control(ZOTJubControlTerm::Break, 505); }
ZOTIJubTerm_var ZOTJubExprFactory::CreateContinue() { return Control(ZOTJubControlTerm::Continue, 514); }
ZOTIJubTerm_var ZOTJubExprFactory::CreateExit() { return Control(ZOTJubControlTerm::Exit, 523); }

ZOTIJubTerm_var ZOTJubExprFactory::CreateProcedure(const ZOTIJubSignature_var& signature, const ZOTIJubTerm_var& term,
                                                   const ZOTIJubType_var& type) {
  ZOTIJubTerm_var procedure = NewTerm<ZOTJubProc>(signature, term, type, 0);
  // The constructor receives the term as well, but the body is attached as a sub-expression here,
  // once the procedure exists. The 0 above means that it returns no value.
  procedure->AddSubExpr(term);
  return procedure;
}

ZOTIJubTerm_var ZOTJubExprFactory::CreateProcedure(const ZOTIJubSignature_var& signature, const ZOTIJubType_var& type,
                                                   std::uint8_t returnsValue) {
  // The null term marks a procedure whose body is still to come. Callers add it through
  // AddSubExpr, as the overload above does itself.
  return NewTerm<ZOTJubProc>(signature, nullptr, type, returnsValue);
}

ZOTIJubSignature_var ZOTJubExprFactory::CreateSignatureProxy(const ZOTIJubType_var& type,
                                                             const ZOTUnicodeString& functionText,
                                                             const ZOTIWibFunctionsProvider_var& provider) {
  return ZOTIJubSignature_var(ZOTMakeNew<ZOTJubSignatureWithEvalProxy>(type, functionText, provider).get());
}

ZOTIJubParm_var ZOTJubExprFactory::CreatePointer(const ZOTBaseUnknown_var& target, const ZOTUnicodeString& name) {
  return Pointer(ZOTJubExprServices::PointerType, target, name, 487);
}

ZOTIJubParm_var ZOTJubExprFactory::CreateValuePointer(const ZOTIJubParm_var& target, const ZOTUnicodeString& name) {
  // The target is a parameter here, so it is converted to the base handle that the shared helper
  // accepts.
  return Pointer(ZOTJubExprServices::ValuePointerType, ZOTBaseUnknown_var(target), name, 496);
}
