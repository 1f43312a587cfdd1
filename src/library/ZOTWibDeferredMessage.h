// The deferred message: the type "NLSMessage" (a catalog, a key and the arguments of a message
// that its reader resolves later), its instantiation, the built-in BuildDeferredMessageNLS
// that makes one, and the type "RuleContext" of the business rules' contexts.
#pragma once

#include "ZOTJubBuiltinFunction.h"
#include "ZOTJubDicoLibraryRows.h"

// A volatile instance of "NLSMessage" named name with the attributes Catalog and Key (empty
// texts) and Arguments (an empty list). The father is not used. S_OK.
HRESULT InstanciateNLSMessage(const ZOTIJubObject_var& father, const ZOTUnicodeString& name,
                              ZOTIJubObject_var& object);

// BuildDeferredMessageNLS(MessageCatalog, MessageKey, argument...): a new NLSMessage with the
// catalog, the key and the arguments. Nothing without two arguments and a result.
void BuildDeferredMessageNLSMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                   const ZOTJubEvalContext* context);

// The type NLSMessage (package "Standard"), made when the library is added (null when it could not
// be made); the row of BuildDeferredMessageNLS, which makes one, in the current package of r
// (none without the type).
ZOTIType_var ZOTJubRegisterDeferredMessageType();
void ZOTJubRegisterDeferredMessageRows(ZOTJubDicoRows::Registrar& r, const ZOTIType_var& type);
// The type RuleContext (package "Standard"), made by ZOTJubInstance::InstanciateRuleContext.
void ZOTJubRegisterRuleContextType();
