// NOT YET IMPLEMENTED: placeholders for the statement library.
//
// Every statement evaluates to the not-yet-implemented error until the statement library fills
// the table with its evaluation functions and renderers. The evaluator object is a small one of
// this file until the sub-term evaluator exists; it answers runnable, so the dictionary lists
// the statements as it will with the real ones.
#include "ZOTJubStatementFunctions.h"

#include "ZOTJubRaiseExc.h"

namespace {

ZOTIJubInst_var NotYetImplemented(const ZOTIJubEvalTerm_var&, const ZOTJubEvalContext*) {
  ZOTJubRaiseExc::Locate(__FILE__, __LINE__);
  ZOTJubRaiseExc::RaiseNotYetImplemented();
}

constexpr int kCount = static_cast<int>(ZOTJubStatement::Count);

const ZOTJubStatementBinding kBindings[kCount] = {
    {NotYetImplemented, nullptr},   // and
    {NotYetImplemented, nullptr},   // or
    {NotYetImplemented, nullptr},   // ifthenD
    {NotYetImplemented, nullptr},   // block
    {NotYetImplemented, nullptr},   // ifthen
    {NotYetImplemented, nullptr},   // elseif
    {NotYetImplemented, nullptr},   // ifthenelse
    {NotYetImplemented, nullptr},   // elseifelse
    {NotYetImplemented, nullptr},   // else
    {NotYetImplemented, nullptr},   // for
    {NotYetImplemented, nullptr},   // forwhile
    {NotYetImplemented, nullptr},   // forwhilewithinit
    {NotYetImplemented, nullptr},   // single-line if-else
};

// Stands in for the sub-term evaluator: runnable, and running it is not implemented.
class PlaceholderStatementEvaluator : public ZOTIJubEvalFunction, public ZOTIJubEvaluator {
public:
  explicit PlaceholderStatementEvaluator(StatementEvaluationFunction evaluate) : evaluate_(evaluate) {}
  void Do(ZOTListValZOTBaseUnknown_var*, const ZOTIJubParm_var&, const ZOTJubEvalContext* context) override {
    evaluate_(nullptr, context);
  }
  ZOTJub::Boolean IsRunnable() override { return ZOTJub::True; }

private:
  StatementEvaluationFunction evaluate_;
};

}  // namespace

const ZOTJubStatementBinding& ZOTJubStatementBindingOf(ZOTJubStatement statement) {
  int index = static_cast<int>(statement);
  if (index < 0 || index >= kCount) index = static_cast<int>(ZOTJubStatement::Block);
  return kBindings[index];
}

ZOTIJubEvalFunction_var ZOTJubCreateStatementEvaluator(StatementEvaluationFunction evaluate) {
  if (!evaluate) evaluate = NotYetImplemented;
  return ZOTIJubEvalFunction_var::Adopt(new PlaceholderStatementEvaluator(evaluate));
}
