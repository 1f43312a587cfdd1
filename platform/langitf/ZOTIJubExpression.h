// The expression objects as the host sees them: formulas, checks and programs that keep their
// texts, parse them on demand, link and evaluate.
//
//   ZOTIJubExpression          texts, signature, edition, copies, state questions, includes
//   ZOTIJubExpressionTree      the procedure term of a parsed expression
//   ZOTIAllowUserInfo          comment and documentation links of an object
//   ZOTIJubExpressionFactory   the factory that makes in-memory expressions (and their copies)
#pragma once

#include "ZOTIJubSignature.h"
#include "ZOTIJubTerm.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTIList.h"
#include "ZOTIType.h"
#include "ZOTListVal.h"

class ZOTIJubExpression : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubExpression);
  // Every operation has a neutral answer, so that an object may stand for an expression
  // without being one (the parser's recording test kit); the expression objects answer all.
  virtual ZOTUnicodeString Name() { return ZOTUnicodeString(); }
  virtual void Rename(const ZOTUnicodeString& /*name*/) {}
  virtual ZOTUnicodeString Show() { return ZOTUnicodeString(); }
  virtual ZOTIJubType_var Type() { return nullptr; }
  virtual int UserAccess() { return 0; }
  virtual void SetUserAccess(int /*access*/) {}
  virtual ZOTJub::Boolean IsConst() { return ZOTJub::False; }
  virtual void SetConst(ZOTJub::Boolean /*constant*/) {}
  virtual ZOTJub::Boolean IsHidden() { return ZOTJub::False; }
  virtual void SetHidden(ZOTJub::Boolean /*hidden*/) {}
  virtual ZOTIJubSignature_var Signature() { return nullptr; }
  virtual ZOTUnicodeString SignatureAsString() { return ZOTUnicodeString(); }
  virtual ZOTUnicodeString Body() { return ZOTUnicodeString(); }
  virtual HRESULT SetBody(const ZOTUnicodeString& /*params*/, const ZOTUnicodeString& /*body*/) { return E_NOTIMPL; }
  virtual ZOTUnicodeString ViewBody(const ZOTListValZOTUnicodeString& /*names*/) { return ZOTUnicodeString(); }
  virtual ZOTVar<ZOTIJubExpression> Copy() { return nullptr; }
  virtual HRESULT Replace(const ZOTIJubTerm_var& /*term*/) { return E_NOTIMPL; }
  virtual HRESULT Replace(const ZOTVar<ZOTIJubExpression>& /*expression*/) { return E_NOTIMPL; }
  virtual ZOTJub::Boolean CanBeEdited() { return ZOTJub::False; }
  virtual ZOTJub::Boolean CanBeEvaluated() { return ZOTJub::False; }
  virtual ZOTJub::Boolean UsesExternalFunctions() { return ZOTJub::False; }
  virtual ZOTJub::Boolean IsBroken() { return ZOTJub::False; }
  virtual ZOTJub::Boolean IsTimeConsuming() { return ZOTJub::False; }
  virtual HRESULT SpecifyOptions(unsigned long /*options*/) { return E_NOTIMPL; }
  virtual HRESULT RetrieveOptions(unsigned long& /*options*/) { return E_NOTIMPL; }
  virtual HRESULT ParseSubExpression(ZOTJub::Boolean& /*ok*/) { return E_NOTIMPL; }
  virtual HRESULT CreateFileFromProgram(const ZOTUnicodeString& /*path*/) { return E_NOTIMPL; }
  virtual void SetAutoIncludes(const ZOTListValZOTUnicodeString& /*names*/, const ZOTListValZOTBaseUnknown_var& /*providers*/) {}
  virtual void GetAutoIncludes(ZOTListValZOTUnicodeString& /*names*/, ZOTListValZOTBaseUnknown_var& /*providers*/) {}
  virtual void GetIncludedLibs(ZOTListValZOTUnicodeString& /*names*/, ZOTListValZOTBaseUnknown_var& /*providers*/) {}
};
ZOT_DEFINE_IID(ZOTIJubExpression, 0x5a4f544a, 0x0803, 0x0000, 0, 0, 0, 0, 0, 0, 0, 1)
using ZOTIJubExpression_var = ZOTVar<ZOTIJubExpression>;

class ZOTIJubExpressionTree : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubExpressionTree);
  virtual ZOTIJubTerm_var AccessTreeRoot() = 0;
};
ZOT_DEFINE_IID(ZOTIJubExpressionTree, 0x5a4f544a, 0x0803, 0x0000, 0, 0, 0, 0, 0, 0, 0, 2)
using ZOTIJubExpressionTree_var = ZOTVar<ZOTIJubExpressionTree>;

class ZOTIAllowUserInfo : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIAllowUserInfo);
  virtual ZOTUnicodeString GetComment() = 0;
  virtual void SetComment(const ZOTUnicodeString& comment) = 0;
  // New lists that the caller deletes.
  virtual ZOTListValZOTUnicodeString* GetURLs() = 0;
  virtual ZOTListValZOTUnicodeString* GetNameOfURLs() = 0;
  virtual ZOTUnicodeString GetURL(int index) = 0;
  virtual ZOTUnicodeString GetNameOfURL(int index) = 0;
  virtual void SetURL(const ZOTUnicodeString& url, const ZOTUnicodeString& name) = 0;
  virtual void RemoveURL(int index) = 0;
  virtual void RemoveURL(const ZOTUnicodeString& url) = 0;
  virtual void RemoveURLByName(const ZOTUnicodeString& name) = 0;
};

// The user information of an object that keeps a comment and no links: its lists of links are
// new empty lists, and the operations that set or remove a link do nothing. Base is
// ZOTIAllowUserInfo or an adapter of it.
template <class Base>
class ZOTUserInfoWithoutLinks : public Base {
public:
  using Base::Base;
  ZOTListValZOTUnicodeString* GetURLs() override { return new ZOTListValZOTUnicodeString(); }
  ZOTListValZOTUnicodeString* GetNameOfURLs() override { return new ZOTListValZOTUnicodeString(); }
  ZOTUnicodeString GetURL(int) override { return ZOTUnicodeString(); }
  ZOTUnicodeString GetNameOfURL(int) override { return ZOTUnicodeString(); }
  void SetURL(const ZOTUnicodeString&, const ZOTUnicodeString&) override {}
  void RemoveURL(int) override {}
  void RemoveURL(const ZOTUnicodeString&) override {}
  void RemoveURLByName(const ZOTUnicodeString&) override {}
};
ZOT_DEFINE_IID(ZOTIAllowUserInfo, 0x5a4f544a, 0x0803, 0x0000, 0, 0, 0, 0, 0, 0, 0, 3)
using ZOTIAllowUserInfo_var = ZOTVar<ZOTIAllowUserInfo>;

// The creation operations of the expression factory; texts in the order name, comment,
// parameter text, body.
class ZOTIJubExpressionFactory : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubExpressionFactory);
  virtual ZOTIJubExpression_var CreateOptConstraint(const ZOTUnicodeString& name, const ZOTUnicodeString& comment,
                                                    const ZOTUnicodeString& params, const ZOTUnicodeString& body) = 0;
  virtual ZOTIJubExpression_var CreateConstraint(const ZOTUnicodeString& name, const ZOTUnicodeString& comment,
                                                 const ZOTUnicodeString& params, const ZOTUnicodeString& body) = 0;
  virtual ZOTIJubExpression_var CreateProgram(const ZOTUnicodeString& name, const ZOTUnicodeString& comment,
                                              const ZOTUnicodeString& params, const ZOTUnicodeString& body) = 0;
  virtual ZOTIJubExpression_var CreateFunctionalExpression(const ZOTUnicodeString& name,
                                                           const ZOTUnicodeString& comment,
                                                           const ZOTUnicodeString& params,
                                                           const ZOTUnicodeString& body) = 0;
  virtual ZOTIJubExpression_var CopyExpression(const ZOTIJubExpression_var& expression) = 0;
  // Host preparation, list parameters and programs read from script files. Neutral answers, so
  // that a factory of other expressions need not supply them; the engine's factory answers all.
  virtual void Init() {}
  virtual ZOTIList_var CreateList(const ZOTUnicodeString& /*name*/) { return nullptr; }
  virtual HRESULT CreateProgramFromFile(const ZOTUnicodeString& /*path*/, ZOTVar<ZOTIJubExpression>& program) {
    program = nullptr;
    return E_NOTIMPL;
  }
  // A new in-memory instance named name of type ("VolatileInstance" when null); flag unused.
  virtual ZOTIInstance_var CreateInternalVolatileInstance(const ZOTUnicodeString& /*name*/, const ZOTIType_var& /*type*/,
                                                          unsigned char /*flag*/) {
    return nullptr;
  }
  // A new PLM proxy named name of type, owning the lists it is given (each may be null), that
  // tracks its modifications and has the PLM type (may be null).
  virtual ZOTIInstance_var CreateVolatileInstance(const ZOTUnicodeString& /*name*/, const ZOTIType_var& /*type*/,
                                                  ZOTListValZOTBaseUnknown_var* /*attributes*/,
                                                  ZOTListValZOTBaseUnknown_var* /*components*/,
                                                  unsigned char /*tracking*/, const ZOTIType_var& /*plmType*/) {
    return nullptr;
  }
};
ZOT_DEFINE_IID(ZOTIJubExpressionFactory, 0x5a4f544a, 0x0803, 0x0000, 0, 0, 0, 0, 0, 0, 0, 4)
using ZOTIJubExpressionFactory_var = ZOTVar<ZOTIJubExpressionFactory>;

// Answered by the host's stored expression features: the object behind the interface
// (GetImpl(1)) is their expression storage.
class ZOTIJubSpecImpl : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubSpecImpl);
};
ZOT_DEFINE_IID(ZOTIJubSpecImpl, 0x5a4f544a, 0x0803, 0x0000, 0, 0, 0, 0, 0, 0, 0, 5)
using ZOTIJubSpecImpl_var = ZOTVar<ZOTIJubSpecImpl>;
