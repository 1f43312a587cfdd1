// The functions behind the statement signatures of the method dictionary.
//
// Each statement signature (and, or, the declarative if, the block, the conditions and the
// loops, the single-line if-else) is bound to an evaluation function, which runs the statement
// over the sub-terms of its call term, and to a renderer, which writes the statement as text.
// The dictionary takes both from the one table below, so the statement library binds every
// statement in one place.
//
// The table and the evaluator maker are in ZOTJubStatementTable.cpp; the functions
// themselves are the statement library's (ZOTJubStatements.h).
#pragma once

#include "ZOTIJubEvalTerm.h"
#include "ZOTIJubSignature.h"

// Runs a statement: the calling evaluator (through which the sub-terms are reached) and the
// evaluation context; the statement's value, or null when it yields none.
using StatementEvaluationFunction = ZOTIJubInst_var (*)(const ZOTIJubEvalTerm_var& evaluator,
                                                        const ZOTJubEvalContext* context);

// The statements, in the dictionary's registration order; SingleLineIfElse is registered on
// demand, one signature per result type name.
enum class ZOTJubStatement : int {
  And, Or, IfThenD, Block, IfThen, ElseIf, IfThenElse, ElseIfElse, Else, For, ForWhile, ForWhileWithInit,
  SingleLineIfElse,
  Count
};

struct ZOTJubStatementBinding {
  StatementEvaluationFunction evaluate;
  ZOTIJubSignature::ShowExprFct render;   // null: the statement has no renderer of its own
};

// The binding of a statement (never null for the statements above).
const ZOTJubStatementBinding& ZOTJubStatementBindingOf(ZOTJubStatement statement);

// The evaluator object installed on a statement signature, built on its evaluation function.
ZOTIJubEvalFunction_var ZOTJubCreateStatementEvaluator(StatementEvaluationFunction evaluate);
