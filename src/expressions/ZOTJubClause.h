// ZOTJubClause: a block of statements with the variables declared inside it.
//
// Entering the block resets its local variables (numbers and enumerations to 0, lists emptied,
// objects cleared; strings and Booleans keep their values) unless the environment defines
// WibNoResetVarInBloc; then the statements run in order as the arguments of the block statement,
// each skipped while a break, continue or exit is pending.
#pragma once

#include "ZOTJubExpr.h"

class ZOTJubClause : public ZOTJubFctExpr {
  ZOT_DECLARE_CLASS(ZOTJubClause);
  // type must be a kind of ClauseType (else the invalid-type exception). mainBlock: 1 for the
  // first block of a program or rule body.
  ZOTJubClause(const ZOTIJubSignature_var& signature, const ZOTIJubType_var& type, unsigned char mainBlock = 0);

  void NewLayer(int layer) override;
  void DeleteLayers() override;
  void RemoveLayer(int layer) override;
  void SelectLayer(int layer) override;
  // ZOTJubFctExpr::CollectLayered, with the block's local variables.
  bool CollectLayered(std::vector<ZOTJubFvar*>& variables);
  void Eval(const ZOTJubEvalContext* context) override;
  // Eval when no debug session is open, as ZOTJubFctExpr's: for a block of exactly this class.
  void EvalUndebugged(const ZOTJubEvalContext* context, bool& unwatched);
  // A variable used inside the block, unless it is a constant, already listed or a local.
  void Add(const ZOTIJubFvar_var& variable) override;
  // Keeps a copy of the list of the block's own variables.
  void SetLocalVars(const ZOTListValZOTBaseUnknown_var& variables) override {
    locals_ = variables;
    StructureChanged();
  }
  ZOTListValZOTBaseUnknown_var* LocalVars() override { return &locals_; }
  ZOTJub::Boolean IsaEllipse() override { return ZOTJub::True; }
  // An out mode met by any other gives out; otherwise the composite term's rule.
  ZOTIJubArg::Mode Union(ZOTIJubArg::Mode first, ZOTIJubArg::Mode second);
  unsigned char IsMainBlock() const { return mainBlock_; }

protected:
  ~ZOTJubClause() override = default;
  int EvalTrace() override { return 0; }
  int TraceEvaluator() override { return 0; }

private:
  // What entering the block does before its statements run: the reset of its locals.
  void Enter();
  void ResetLocals();
  template <class Op>
  void ForLocals(Op op);

  ZOTListValZOTBaseUnknown_var locals_;
  unsigned char mainBlock_;
};
