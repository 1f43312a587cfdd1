// ZOTJubProc: the root term of a user expression, check, program, rule or reusable function.
//
// Its signature is the function's own; it owns one formal variable per argument of the
// signature, plus "ToReturn" when the function returns a value (then also its output variable),
// and its single sub-term is the body. The user-function evaluator binds the actual parameters
// to the formal variables and calls Eval, which evaluates the body.
//
// Recursion works on value layers: before a nested evaluation the caller opens a layer on every
// formal variable and intermediate result (NewLayer), and removes it afterwards, so each level
// has its own values while the term tree is shared.
#pragma once

#include "ZOTJubExpr.h"

class ZOTJubProc : public ZOTJubExpr {
  ZOT_DECLARE_CLASS(ZOTJubProc);
  // Without a body the formal variables are made at once from the signature.
  ZOTJubProc(const ZOTIJubSignature_var& signature, const ZOTIJubTerm_var& body, const ZOTIJubType_var& type,
             unsigned char returnsValue);

  void NewLayer(int layer) override;
  void DeleteLayers() override;
  void RemoveLayer(int layer) override;
  void SelectLayer(int layer) override;
  // ZOTJubFctExpr::CollectLayered for the procedure: its formal variables, its body's, its
  // output variable.
  bool CollectLayered(std::vector<ZOTJubFvar*>& variables);
  void Clear() override;
  ZOTIJubArg::Mode CheckMode(const ZOTIJubFvar_var& variable, ZOTIJubArg::Mode mode) override;
  void Eval(const ZOTJubEvalContext* context) override;
  ZOTJub::Boolean CheckMagnitude(const ZOTJubEvalContext* context) override;
  // A new list (the caller deletes it) of the formal variables' current parameters.
  ZOTListValZOTBaseUnknown_var* Interface() override;
  int InterfaceSize() override { return FormalVars()->Size(); }
  ZOTListValZOTIJubTerm_var* SubExpressions() override { return &subTerms_; }
  // The body, whatever the index.
  ZOTIJubTerm_var GetSubExpr(int index) override;
  // Installs the body; it gives the procedure its outside variables and, for a function,
  // writes its value straight into "ToReturn".
  void AddSubExpr(const ZOTIJubTerm_var& body) override;
  HRESULT ParseSubExpression(ZOTJub::Boolean& ok) override;

  const ZOTUnicodeString& GetText() const { return text_; }
  void SetText(const ZOTUnicodeString& text) { text_ = text; }
  ZOTIJubTerm_var Body() const { return body_; }
  bool HasToReturn() const { return hasToReturn_ != 0; }

protected:
  ~ZOTJubProc() override = default;
  ZOTJubStream& GenExpr(ZOTJub::Boolean values, ZOTJubStream& stream, const ZOTIParmPublisher_var& publisher) override;
  int EvalTrace() override { return 0; }

private:
  void CreateFvars();
  // Applies op to every non-constant formal variable, then the body, then the output variable.
  template <class Op>
  void ForLayers(Op op);

  ZOTUnicodeString text_;
  ZOTIJubTerm_var body_;
  ZOTListValZOTIJubTerm_var subTerms_;
  unsigned char hasToReturn_ = 0;
  unsigned char returnsValue_;
};
