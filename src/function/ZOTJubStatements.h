// The statement library: the functions behind the control statements of the method dictionary,
// the attribute-access function and the statement renderers.
//
//   ZOTJubStatementsConditions.cpp   _and_, _or_, _if_then_d_, _if_then_else_, _do_, _fexec_,
//                                    _single_line_if_else_
//   ZOTJubStatementsLoops.cpp        _for_, _forwhile_, _forwhilewithinit_ and their engine
//                                    _forwhile_loop_, the host refresh rule _commit_visu_events_
//   ZOTJubStatementsAttributes.cpp   _jubattrval_, the evaluation function of attribute accessors
//   ZOTJubStatementsTexts.cpp        the _show_ renderers
//   ZOTJubStatementsDebug.cpp        the debug-tree nodes and execution steps they record
//
// A statement function receives the sub-term evaluator of its call term (through which it
// reaches the sub-terms, numbered from 0) and the evaluation context (may be null); it answers
// the statement's value, or null when the statement yields none. Every function answers null at
// once for a null evaluator. Debug-tree nodes and execution steps opened by a statement are
// closed on every way out, with a failure status when an error passes through; loop state
// (context depth, process-wide loop level) is restored the same way.
#pragma once

#include "ZOTIJubEvalTerm.h"
#include "ZOTIJubSignature.h"
#include "ZOTJubStream.h"

class ZOTJubEvalContext;

// ---- Conditions and blocks ----
ZOTIJubInst_var _and_(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context);
ZOTIJubInst_var _or_(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context);
ZOTIJubInst_var _if_then_d_(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context);
ZOTIJubInst_var _if_then_else_(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context);
ZOTIJubInst_var _do_(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context);
ZOTIJubInst_var _fexec_(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context);
ZOTIJubInst_var _single_line_if_else_(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context);

// ---- Loops ----
ZOTIJubInst_var _for_(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context);
ZOTIJubInst_var _forwhile_(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context);
ZOTIJubInst_var _forwhilewithinit_(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context);
// withInit 0: sub-terms variable, condition, body; 1: variable, initialisation, condition, body.
ZOTIJubInst_var _forwhile_loop_(const ZOTIJubEvalTerm_var& evaluator, const ZOTJubEvalContext* context, int withInit);
// Asks the host to refresh its display when more than 2000 clock ticks (ZOTClockTicks: 2 seconds)
// passed since last (then last becomes now); never when WibNoVisuEventsCommit is defined.
void _commit_visu_events_(const ZOTBaseUnknown_var& source, int& last);

// ---- Attribute access ----
// arguments: [object parameter, value parameter]; the attribute name and the access (0 read,
// 1 write) come from the context's attribute information.
void _jubattrval_(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                  const ZOTJubEvalContext* context);

// ---- Renderers: write the statement of term into stream (nothing for a null term) ----
ZOTJubStream& _show_block_(const ZOTIJubSignature_var& signature, const ZOTIJubTerm_var& term, ZOTJubStream& stream);
ZOTJubStream& _show_else_(const ZOTIJubSignature_var& signature, const ZOTIJubTerm_var& term, ZOTJubStream& stream);
ZOTJubStream& _show_elseif_(const ZOTIJubSignature_var& signature, const ZOTIJubTerm_var& term, ZOTJubStream& stream);
ZOTJubStream& _show_elseifelse_(const ZOTIJubSignature_var& signature, const ZOTIJubTerm_var& term,
                                ZOTJubStream& stream);
ZOTJubStream& _show_if_then_(const ZOTIJubSignature_var& signature, const ZOTIJubTerm_var& term, ZOTJubStream& stream);
ZOTJubStream& _show_if_then_d_(const ZOTIJubSignature_var& signature, const ZOTIJubTerm_var& term,
                               ZOTJubStream& stream);
ZOTJubStream& _show_ifthenelse_(const ZOTIJubSignature_var& signature, const ZOTIJubTerm_var& term,
                                ZOTJubStream& stream);
ZOTJubStream& _show_for_(const ZOTIJubSignature_var& signature, const ZOTIJubTerm_var& term, ZOTJubStream& stream);
ZOTJubStream& _show_forwhile_(const ZOTIJubSignature_var& signature, const ZOTIJubTerm_var& term,
                              ZOTJubStream& stream);
ZOTJubStream& _show_forwhilewithinit_(const ZOTIJubSignature_var& signature, const ZOTIJubTerm_var& term,
                                      ZOTJubStream& stream);
ZOTJubStream& _show_single_line_if_else_(const ZOTIJubSignature_var& signature, const ZOTIJubTerm_var& term,
                                         ZOTJubStream& stream);
