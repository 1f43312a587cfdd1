// A formal variable of the tests: its name, the argument it is declared as and its value, each
// given (the others neutral). Its name is its own, whatever its declared argument is named.
#pragma once

#include "ZOTIJubFvar.h"

// Stands in for a variable wherever code needs the full interface but a test cares only about a
// name, a declared argument and a result. These three are set at construction and handed back by
// the getters, while the other overrides answer null, zero, a fixed flag or their own input.
// Evaluating, assigning, unsetting or adding sub-terms has no effect, so a test cannot observe
// such calls through this object. Among the overrides, Rename alone changes its state.
class FakeFormalVariable : public ZOTIJubFvar {
public:
  // Without an argument or value, Argument and Result answer null, so code under test must accept
  // that or be given both.
  explicit FakeFormalVariable(const char* name, const ZOTIJubArg_var& argument = nullptr,
                              const ZOTIJubParm_var& value = nullptr)
      : name_(name), argument_(argument), value_(value) {}
  ZOTUnicodeString Name() override { return name_; }

  ZOTUnicodeString Show() override { return name_; }
  ZOTIJubType_var Type() override { return nullptr; }
  ZOTIJubArg_var ReturnedArg() override { return nullptr; }
  // The value given at construction is visible through this method only: Value still answers null
  // and IsSet still answers False, even when a value was supplied.
  ZOTIJubParm_var Result() override { return value_; }
  ZOTVar<ZOTIJubFvar> OutVar() override { return nullptr; }
  int Layers() override { return 0; }
  int CurrentLayer() override { return 0; }
  void NewLayer(int) override {}
  void DeleteLayers() override {}
  void RemoveLayer(int) override {}
  void SelectLayer(int) override {}
  void Clear() override {}
  ZOTListValZOTBaseUnknown_var* FormalVars() override { return nullptr; }
  ZOTUnicodeString Content() override { return name_; }
  // Writes nothing, not even the name, and returns the same stream so that chained output
  // continues.
  ZOTJubStream& Gen(ZOTJubStream& stream, const ZOTIParmPublisher_var&) override { return stream; }
  // Accepts whatever mode is asked for, so a mode check never fails because of this variable.
  ZOTIJubArg::Mode CheckMode(const ZOTVar<ZOTIJubFvar>&, ZOTIJubArg::Mode mode) override { return mode; }
  ZOTJub::Boolean IsRunnable() override { return ZOTJub::True; }
  void Eval(const ZOTJubEvalContext*) override {}
  ZOTJub::Boolean CheckMagnitude(const ZOTJubEvalContext*) override { return ZOTJub::True; }
  void AddVars(const ZOTIJubTerm_var&) override {}
  void Add(const ZOTVar<ZOTIJubFvar>&) override {}
  ZOTUnicodeString Identify() override { return name_; }
  ZOTIJubSignature_var Signature() override { return nullptr; }
  void SetPrototype(const ZOTIJubSignature_var&) override {}
  void EvalSubTerm(int, const ZOTJubEvalContext*) override {}
  ZOTListValZOTBaseUnknown_var* Interface() override { return nullptr; }
  // Ignored, as are Valuate and Assign: Result keeps answering the parameter from the constructor.
  void SetResult(const ZOTIJubParm_var&) override {}
  void SetLocalVars(const ZOTListValZOTBaseUnknown_var&) override {}
  ZOTListValZOTBaseUnknown_var* LocalVars() override { return nullptr; }
  ZOTListValZOTIJubTerm_var* SubExpressions() override { return nullptr; }
  ZOTIJubTerm_var GetSubExpr(int) override { return nullptr; }
  void AddSubExpr(const ZOTIJubTerm_var&) override {}
  void SetLineno(int) override {}
  void SetLineno(int, int) override {}
  int GetStartLineno() override { return 0; }
  int GetLineno() override { return 0; }
  // Reports success in both ways, through ok and through the HRESULT, without parsing anything.
  HRESULT ParseSubExpression(ZOTJub::Boolean& ok) override {
    ok = ZOTJub::True;
    return S_OK;
  }
  int IsDebugable() override { return 0; }
  ZOTUnicodeString RelativeName(const ZOTIParmPublisher_var&) override { return name_; }
  // Name, Show, Content, Identify and RelativeName all read name_, so they change together; the
  // declared argument keeps its own name.
  void Rename(const ZOTUnicodeString& name) override { name_ = name; }
  ZOTIJubArg_var Argument() override { return argument_; }
  ZOTJub::Boolean IsSet() override { return ZOTJub::False; }
  ZOTJub::Boolean IsOutside() override { return ZOTJub::False; }
  ZOTIJubInst_var Value() override { return nullptr; }
  ZOTJub::Boolean IsConst() override { return ZOTJub::False; }
  void Valuate(const ZOTIJubInst_var&) override {}
  void Assign(const ZOTIJubParm_var&) override {}
  void Unset() override {}
  ZOTIJubUnit_var Unit() override { return nullptr; }
  void SetUnit(const ZOTIJubUnit_var&) override {}

private:
  ZOTUnicodeString name_;
  ZOTIJubArg_var argument_;
  ZOTIJubParm_var value_;
};
