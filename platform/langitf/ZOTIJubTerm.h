// ZOTIJubTerm: a node of a term tree (formal variable, composite expression, call, procedure,
// control statement) as the rest of the engine and the host see it.
//
// Operations, in slot order after the base operations:
//   text and type       Show, Type, ReturnedArg, Result, OutVar
//   value layers        Layers, CurrentLayer, NewLayer, DeleteLayers, RemoveLayer, SelectLayer, Clear
//   variables, text     FormalVars, Content, Gen, CheckMode
//   evaluation          IsRunnable, Eval, CheckMagnitude
//   building            AddVars, Add, Identify, Signature, SetPrototype, EvalSubTerm, Interface,
//                       SetResult, SetLocalVars, LocalVars, SubExpressions, GetSubExpr, AddSubExpr
//   lines               SetLineno (line), SetLineno (start, end), GetStartLineno, GetLineno
//   the rest            ParseSubExpression, IsDebugable, Name, Rename, IsNamed, Clean
#pragma once

#include "ZOTIJubArg.h"
#include "ZOTIJubInst.h"
#include "ZOTIJubNaming.h"
#include "ZOTIJubParm.h"
#include "ZOTIJubSignature.h"
#include "ZOTListVal.h"

class ZOTIJubFvar;
class ZOTJubStream;
class ZOTJubEvalContext;

class ZOTIJubTerm : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubTerm);
  using TermList = ZOTListVal<ZOTVar<ZOTIJubTerm>>;

  virtual ZOTUnicodeString Show() = 0;
  virtual ZOTIJubType_var Type() = 0;
  virtual ZOTIJubArg_var ReturnedArg() = 0;
  virtual ZOTIJubParm_var Result() = 0;
  virtual ZOTVar<ZOTIJubFvar> OutVar() = 0;
  virtual int Layers() = 0;
  virtual int CurrentLayer() = 0;
  virtual void NewLayer(int layer) = 0;
  virtual void DeleteLayers() = 0;
  virtual void RemoveLayer(int layer) = 0;
  virtual void SelectLayer(int layer) = 0;
  virtual void Clear() = 0;
  // Owned by the term.
  virtual ZOTListValZOTBaseUnknown_var* FormalVars() = 0;
  virtual ZOTUnicodeString Content() = 0;
  // Writes the term's text relative to publisher (plain names without one).
  virtual ZOTJubStream& Gen(ZOTJubStream& stream, const ZOTIParmPublisher_var& publisher) = 0;
  virtual ZOTIJubArg::Mode CheckMode(const ZOTVar<ZOTIJubFvar>& variable, ZOTIJubArg::Mode mode) = 0;
  virtual ZOTJub::Boolean IsRunnable() = 0;
  // The context may be null.
  virtual void Eval(const ZOTJubEvalContext* context) = 0;
  virtual ZOTJub::Boolean CheckMagnitude(const ZOTJubEvalContext* context) = 0;
  virtual void AddVars(const ZOTVar<ZOTIJubTerm>& term) = 0;
  virtual void Add(const ZOTVar<ZOTIJubFvar>& variable) = 0;
  virtual ZOTUnicodeString Identify() = 0;
  virtual ZOTIJubSignature_var Signature() = 0;
  virtual void SetPrototype(const ZOTIJubSignature_var& signature) = 0;
  virtual void EvalSubTerm(int index, const ZOTJubEvalContext* context) = 0;
  // A new list of the argument parameters, which the caller deletes; null when none.
  virtual ZOTListValZOTBaseUnknown_var* Interface() = 0;
  virtual void SetResult(const ZOTIJubInst_var& value) = 0;
  virtual void SetLocalVars(const ZOTListValZOTBaseUnknown_var& variables) = 0;
  virtual ZOTListValZOTBaseUnknown_var* LocalVars() = 0;
  // Owned by the term.
  virtual TermList* SubExpressions() = 0;
  virtual ZOTVar<ZOTIJubTerm> GetSubExpr(int index) = 0;
  virtual void AddSubExpr(const ZOTVar<ZOTIJubTerm>& term) = 0;
  virtual void SetLineno(int line) = 0;
  virtual void SetLineno(int start, int end) = 0;
  virtual int GetStartLineno() = 0;
  virtual int GetLineno() = 0;
  virtual HRESULT ParseSubExpression(ZOTJub::Boolean& ok) = 0;
  virtual int IsDebugable() = 0;
  virtual ZOTUnicodeString Name() = 0;
  virtual void Rename(const ZOTUnicodeString& name) = 0;
  virtual ZOTJub::Boolean IsNamed() = 0;
  virtual void Clean() = 0;
};
ZOT_DEFINE_IID(ZOTIJubTerm, 0x5a4f5445, 0x0004, 0x0000, 0, 0, 0, 0, 0, 0, 0, 7)
using ZOTIJubTerm_var = ZOTVar<ZOTIJubTerm>;
using ZOTListValZOTIJubTerm_var = ZOTIJubTerm::TermList;
