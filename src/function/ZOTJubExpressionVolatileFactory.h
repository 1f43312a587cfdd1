// ZOTJubExpressionVolatileFactory: how the host and the library make in-memory ("volatile")
// expression objects that no document stores: programs, checks and formulas from their texts, a
// program read from a script file, a copy of an existing expression. Init prepares the loading
// of the type dictionary's function libraries before the engine is used.
//
// A code extension of the user factory (late type "ZOTJubUsrFactory"): callers obtain it as
// ZOTIJubExpressionFactory on the component that ZOTJubGlobalFunctions::GetVolatileExpressionFactory
// gives, through a forwarding adapter. Register() enters its rows once; the method dictionary
// runs it on first use, and a host that asks for the factory before that calls it itself.
//
// Not here: PLM proxies and instance federations.
//
// No state of its own besides the process-wide "initialised" flag that Init sets.
#pragma once

#include "ZOTEventSubscriber.h"
#include "ZOTIJubExpression.h"
#include "ZOTMetaClass.h"

class ZOTJubExpressionVolatileFactory : public ZOTEventSubscriber {
  ZOT_DECLARE_CLASS(ZOTJubExpressionVolatileFactory);
  ZOTJubExpressionVolatileFactory() = default;

  // Enters the interface row of the factory (once per process).
  static void Register();
  // The factory as the host reaches it (registering it first); never null.
  static ZOTIJubExpressionFactory_var Get();

  // ---- ZOTIJubExpressionFactory (texts in the order name, comment, parameters, body) ----
  // Not implemented: raises the not-yet-implemented error.
  ZOTIJubExpression_var CreateOptConstraint(const ZOTUnicodeString& name, const ZOTUnicodeString& comment,
                                            const ZOTUnicodeString& params, const ZOTUnicodeString& body);
  ZOTIJubExpression_var CreateConstraint(const ZOTUnicodeString& name, const ZOTUnicodeString& comment,
                                         const ZOTUnicodeString& params, const ZOTUnicodeString& body);
  ZOTIJubExpression_var CreateProgram(const ZOTUnicodeString& name, const ZOTUnicodeString& comment,
                                      const ZOTUnicodeString& params, const ZOTUnicodeString& body);
  ZOTIJubExpression_var CreateFunctionalExpression(const ZOTUnicodeString& name, const ZOTUnicodeString& comment,
                                                   const ZOTUnicodeString& params, const ZOTUnicodeString& body);
  // A new in-memory expression of the same kind with the same texts; null for a null handle or
  // an expression of another kind.
  ZOTIJubExpression_var CopyExpression(const ZOTIJubExpression_var& expression);
  // The type dictionary's libraries to load ("KnowledgeLanguage" settings, then
  // JUB_LOAD_LIBRARIES), the directory of user types, the dynamic-libraries switch (only ever
  // turned on).
  void Init();
  // A list parameter of the volatile parameter factory.
  ZOTIList_var CreateList(const ZOTUnicodeString& name);
  // instance seen under type (ZOTJubInstanceFederation), when the host's accessor
  // "ZOTInstanceFederation" + the type's name accepts it: S_OK; S_FALSE when it refuses,
  // E_FAIL without the accessor, E_INVALIDARG for a null instance or type (federation null).
  static HRESULT CreateInstanceFederation(const ZOTIInstance_var& instance, const ZOTIType_var& type,
                                          ZOTIInstance_var& federation);
  // ZOTJubExprServices::CreateInternalVolatileInstance with the same arguments.
  ZOTIInstance_var CreateInternalVolatileInstance(const ZOTUnicodeString& name, const ZOTIType_var& type,
                                                  unsigned char flag);
  // ZOTJubExprServices::CreateVolatileInstance, always tracking, without the read-only grant.
  ZOTIInstance_var CreateVolatileInstance(const ZOTUnicodeString& name, const ZOTIType_var& type,
                                          ZOTListValZOTBaseUnknown_var* attributes,
                                          ZOTListValZOTBaseUnknown_var* components, unsigned char tracking,
                                          const ZOTIType_var& plmType);
  // A program read from a script file: an optional "#Prog" marker, carriage returns ignored,
  // the name, the argument part from the first "(" up to the first "{", the body up to the last
  // "}". The reader's failure is returned unchanged; a text without those marks, or that does
  // not parse, gives E_FAIL; program stays null on every failure.
  HRESULT CreateProgramFromFile(const ZOTUnicodeString& path, ZOTIJubExpression_var& program);

  // Whether Init has run in this process.
  static unsigned char IsInitialized();
  // Tests only: forgets that Init ran.
  static void ResetForTests();

protected:
  ~ZOTJubExpressionVolatileFactory() override = default;

private:
  static unsigned char& InitializedFlag();
};
