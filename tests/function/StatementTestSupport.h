// Helpers shared by the tests of the statement functions: a sub-term evaluator whose sub-terms
// are small functions writing into their result parameters, a term with sub-terms for the
// renderers, the recorded debug tree, and a catcher of raised errors.
#pragma once

#include "ZOTIJubEvalTerm.h"
#include "ZOTIJubFvar.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubStream.h"
#include "ZOTJubTerm.h"
#include "ZOTJubUsrFactory.h"
#include "ZOTJubContext.h"
#include "ZOTParmDictionary.h"
#include "../debugtree/DebugTreeRecording.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A call term's sub-terms as a statement function sees them through its evaluator. A sub-term
// skips itself while a break, continue or exit is pending, as the statement terms do.
class FakeStatement : public ZOTIJubEvalTerm {
public:
  struct Sub {
    ZOTIJubParm_var parm;
    std::function<void(const ZOTJubEvalContext*)> eval;
    int evaluated = 0;
  };
  std::vector<Sub> subs;

  // Adds a sub-term; answers its 0-based index.
  int Add(const ZOTIJubParm_var& parm, std::function<void(const ZOTJubEvalContext*)> eval = nullptr) {
    subs.push_back({parm, std::move(eval), 0});
    return static_cast<int>(subs.size()) - 1;
  }
  void EvalSubTerm(int index, const ZOTJubEvalContext* context) override {
    Sub& s = subs.at(static_cast<std::size_t>(index));
    if (context && context->ShouldJumpInstruction()) return;
    ++s.evaluated;
    if (s.eval) s.eval(context);
  }
  int NbTerms() override { return static_cast<int>(subs.size()); }
  void Eval(const ZOTIJubTerm_var&, const ZOTJubEvalContext*) override {}
  ZOTJub::Boolean CheckMag(const ZOTIJubTerm_var&, const ZOTJubEvalContext*) override { return ZOTJub::True; }
  ZOTIJubParm_var GetSubTermParm(int index) override { return subs.at(static_cast<std::size_t>(index)).parm; }
};

inline ZOTIJubParm_var BoolParm(bool value) {
  return ZOTJubVolatileParmFactory::Instance()->CreateBoolean("b", ZOTJub::FromBool(value));
}
inline ZOTIJubParm_var IntParm(int value, const char* name = "i") {
  return ZOTJubVolatileParmFactory::Instance()->CreateInteger(name, value);
}
inline ZOTIJubParm_var UnsetParm(const ZOTIJubType_var& type) {
  return ZOTJubVolatileParmFactory::Instance()->CreateParm(type, "u");
}
inline bool ReadBool(const ZOTIJubInst_var& value) { return value && value->AsBoolean() != ZOTJub::False; }

// A term with sub-terms, written as its name.
class NamedTerm : public ZOTJubTerm {
public:
  explicit NamedTerm(const char* name, std::vector<ZOTIJubTerm_var> subTerms = {})
      : ZOTJubTerm(ZOTJubContext::ExprType, name) {
    for (auto& t : subTerms) list.Append(t);
  }
  ZOTIJubArg_var ReturnedArg() override { return nullptr; }
  ZOTIJubParm_var Result() override { return nullptr; }
  ZOTIJubFvar_var OutVar() override { return nullptr; }
  ZOTUnicodeString Content() override { return Name(); }
  ZOTJubStream& Gen(ZOTJubStream& stream, const ZOTIParmPublisher_var&) override { return stream << Name(); }
  ZOTIJubArg::Mode CheckMode(const ZOTIJubFvar_var&, ZOTIJubArg::Mode mode) override { return mode; }
  void AddVars(const ZOTIJubTerm_var&) override {}
  void Add(const ZOTIJubFvar_var&) override {}
  ZOTListValZOTIJubTerm_var* SubExpressions() override { return &list; }
  ZOTIJubTerm_var GetSubExpr(int index) override { return list[index + 1]; }
  ZOTListValZOTIJubTerm_var list;
};
inline ZOTIJubTerm_var Named(const char* name, std::vector<ZOTIJubTerm_var> subTerms = {}) {
  return ZOTIJubTerm_var::Adopt(new NamedTerm(name, std::move(subTerms)));
}

// The catalog key (or the raised-exception kind, as "raised:N") of what fn throws; "" when
// nothing.
inline std::string ThrownKey(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const ZOTErrorException& e) {
    if (const ZOTJubRaisedException* raised = ZOTJubRaiseExc::AsRaised(e))
      return "raised:" + std::to_string(raised->GetKind());
    return e.Error()->GetKey().str();
  }
  return "";
}
