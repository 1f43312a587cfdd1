// ZOTIJubFvar: a formal variable (argument, local variable, output variable or literal) as the
// engine sees it: the term operations up to Name, then its own.
#pragma once

#include "ZOTIJubTerm.h"

// Gives a variable two roles in one interface: the operations of a term, so that it can stand in
// an expression and be evaluated, and operations that bind, read, unset and give a unit to its
// value. It derives from ZOTBaseUnknown and not from ZOTIJubTerm, so there is no plain upcast from
// one to the other. Everything is pure virtual: an implementer has to supply each operation,
// without neutral answers to fall back on.
class ZOTIJubFvar : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubFvar);

  virtual ZOTUnicodeString Show() = 0;
  virtual ZOTIJubType_var Type() = 0;
  virtual ZOTIJubArg_var ReturnedArg() = 0;
  virtual ZOTIJubParm_var Result() = 0;
  // The handle type is spelled out because the alias ZOTIJubFvar_var is declared only after the
  // class.
  virtual ZOTVar<ZOTIJubFvar> OutVar() = 0;
  virtual int Layers() = 0;
  virtual int CurrentLayer() = 0;
  virtual void NewLayer(int layer) = 0;
  virtual void DeleteLayers() = 0;
  virtual void RemoveLayer(int layer) = 0;
  virtual void SelectLayer(int layer) = 0;
  virtual void Clear() = 0;
  virtual ZOTListValZOTBaseUnknown_var* FormalVars() = 0;
  virtual ZOTUnicodeString Content() = 0;
  virtual ZOTJubStream& Gen(ZOTJubStream& stream, const ZOTIParmPublisher_var& publisher) = 0;
  virtual ZOTIJubArg::Mode CheckMode(const ZOTVar<ZOTIJubFvar>& variable, ZOTIJubArg::Mode mode) = 0;
  virtual ZOTJub::Boolean IsRunnable() = 0;
  virtual void Eval(const ZOTJubEvalContext* context) = 0;
  virtual ZOTJub::Boolean CheckMagnitude(const ZOTJubEvalContext* context) = 0;
  virtual void AddVars(const ZOTIJubTerm_var& term) = 0;
  virtual void Add(const ZOTVar<ZOTIJubFvar>& variable) = 0;
  virtual ZOTUnicodeString Identify() = 0;
  virtual ZOTIJubSignature_var Signature() = 0;
  virtual void SetPrototype(const ZOTIJubSignature_var& signature) = 0;
  virtual void EvalSubTerm(int index, const ZOTJubEvalContext* context) = 0;
  virtual ZOTListValZOTBaseUnknown_var* Interface() = 0;
  // Replaces the value parameter (the layer list is untouched).
  virtual void SetResult(const ZOTIJubParm_var& value) = 0;
  virtual void SetLocalVars(const ZOTListValZOTBaseUnknown_var& variables) = 0;
  virtual ZOTListValZOTBaseUnknown_var* LocalVars() = 0;
  virtual ZOTListValZOTIJubTerm_var* SubExpressions() = 0;
  virtual ZOTIJubTerm_var GetSubExpr(int index) = 0;
  virtual void AddSubExpr(const ZOTIJubTerm_var& term) = 0;
  virtual void SetLineno(int line) = 0;
  virtual void SetLineno(int start, int end) = 0;
  virtual int GetStartLineno() = 0;
  virtual int GetLineno() = 0;
  // The outcome comes in two parts, the HRESULT and ok, so a caller has both to look at.
  virtual HRESULT ParseSubExpression(ZOTJub::Boolean& ok) = 0;
  virtual int IsDebugable() = 0;
  virtual ZOTUnicodeString Name() = 0;

  virtual ZOTUnicodeString RelativeName(const ZOTIParmPublisher_var& publisher) = 0;
  virtual void Rename(const ZOTUnicodeString& name) = 0;
  virtual ZOTIJubArg_var Argument() = 0;
  virtual ZOTJub::Boolean IsSet() = 0;
  virtual ZOTJub::Boolean IsOutside() = 0;
  virtual ZOTIJubInst_var Value() = 0;
  virtual ZOTJub::Boolean IsConst() = 0;
  // Takes a value object, while Assign takes a parameter, which itself holds a value handle.
  virtual void Valuate(const ZOTIJubInst_var& value) = 0;
  virtual void Assign(const ZOTIJubParm_var& parameter) = 0;
  virtual void Unset() = 0;
  // Magnitude parameters hold base units, so a unit's factor converts: 12 in mm, factor 0.001, is
  // held as 0.012.
  virtual ZOTIJubUnit_var Unit() = 0;
  virtual void SetUnit(const ZOTIJubUnit_var& unit) = 0;
};
ZOT_DEFINE_IID(ZOTIJubFvar, 0x5a4f5445, 0x0004, 0x0000, 0, 0, 0, 0, 0, 0, 0, 8)
using ZOTIJubFvar_var = ZOTVar<ZOTIJubFvar>;
