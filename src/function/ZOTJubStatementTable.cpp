// The binding table of the statement signatures: each statement's function of the statement
// library (ZOTJubStatements.h) and its renderer, and the sub-term evaluator that runs it.
#include "ZOTJubStatementFunctions.h"

#include "ZOTJubEvaluatorFct.h"
#include "ZOTJubStatements.h"

namespace {

constexpr int kCount = static_cast<int>(ZOTJubStatement::Count);

const ZOTJubStatementBinding kBindings[kCount] = {
    {_and_, nullptr},                                       // and
    {_or_, nullptr},                                        // or
    {_if_then_d_, _show_if_then_d_},                        // ifthenD
    {_fexec_, _show_block_},                                // block
    {_if_then_else_, _show_if_then_},                       // ifthen
    {_if_then_else_, _show_elseif_},                        // elseif
    {_if_then_else_, _show_ifthenelse_},                    // ifthenelse
    {_if_then_else_, _show_elseifelse_},                    // elseifelse
    {_do_, _show_else_},                                    // else
    {_for_, _show_for_},                                    // for
    {_forwhile_, _show_forwhile_},                          // forwhile
    {_forwhilewithinit_, _show_forwhilewithinit_},          // forwhilewithinit
    {_single_line_if_else_, _show_single_line_if_else_},    // single-line if-else
};

}  // namespace

const ZOTJubStatementBinding& ZOTJubStatementBindingOf(ZOTJubStatement statement) {
  int index = static_cast<int>(statement);
  if (index < 0 || index >= kCount) index = static_cast<int>(ZOTJubStatement::Block);
  return kBindings[index];
}

ZOTIJubEvalFunction_var ZOTJubCreateStatementEvaluator(StatementEvaluationFunction evaluate) {
  if (!evaluate) evaluate = _fexec_;
  ZOTBaseUnknown_var evaluator = ZOTBaseUnknown_var::Adopt(new ZOTJubEvaluatorSubTerm(evaluate));
  return ZOTIJubEvalFunction_var(evaluator);
}
