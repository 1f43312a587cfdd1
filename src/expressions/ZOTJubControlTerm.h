// ZOTJubControlTerm: the statements "break", "continue" and "exit".
//
// They talk to the loops only through the flags of the evaluation context: a break or continue
// outside any loop is an evaluation error ("BreakOutsideLoop", "ContinueOutsideLoop"); exit
// is allowed anywhere. While a flag is pending (ShouldJumpInstruction) a control term does
// nothing, so two breaks in a row raise no error.
//
// Text forms: "Break", "Continue" and "Exit", so that a program text regenerated from a term
// tree keeps every control statement.
#pragma once

#include "ZOTIJubFvar.h"
#include "ZOTJubTerm.h"

class ZOTJubControlTerm : public ZOTJubTerm {
  ZOT_DECLARE_CLASS(ZOTJubControlTerm);
  enum Kind : int { Break = 0, Continue = 1, Exit = 2 };

  explicit ZOTJubControlTerm(int kind);

  ZOTIJubArg_var ReturnedArg() override { return nullptr; }
  ZOTIJubParm_var Result() override { return nullptr; }
  ZOTVar<ZOTIJubFvar> OutVar() override { return nullptr; }
  ZOTUnicodeString Content() override;
  ZOTJubStream& Gen(ZOTJubStream& stream, const ZOTIParmPublisher_var& publisher) override;
  ZOTIJubArg::Mode CheckMode(const ZOTVar<ZOTIJubFvar>&, ZOTIJubArg::Mode) override { return ZOTIJubArg::Mode(0); }
  void Eval(const ZOTJubEvalContext* context) override;
  void AddVars(const ZOTIJubTerm_var&) override {}
  void Add(const ZOTVar<ZOTIJubFvar>&) override {}

  int GetKind() const { return kind_; }

protected:
  ~ZOTJubControlTerm() override = default;

private:
  int kind_;
};
