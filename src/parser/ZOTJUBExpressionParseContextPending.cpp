// Actions of the next stage: calls (functions, methods, attributes, libraries), control
// statements, and the texts' headers, bodies, signatures, edits and matrices. Until they are
// built each one reports the parse error "not supported yet: <action>" and ends the pass, so
// a text that needs one fails cleanly instead of producing a half-built tree.
#include "ZOTJUBExpressionParseContext.h"

// Each action ignores its arguments, which is why the parameters are unnamed, and passes its own
// name as a literal to NotSupportedYet, the one place where the failure is raised. The bodies that
// yield a Term contain no return statement, so they rely on NotSupportedYet leaving by an
// exception or some other non-returning path; if it came back, control would run off the end of a
// value-returning function, which is undefined behaviour. The bodies themselves read and write no
// parse state, so they need no order of calls among themselves.
ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprMethod(const Term&, const Text&) { NotSupportedYet("MakeExprMethod"); }
ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprAttribute(const Term&, const Text&) { NotSupportedYet("MakeExprAttribute"); }
ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprFunction(const Text&) { NotSupportedYet("MakeExprFunction"); }
ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprReusableFunction(const Text&, const Text&) { NotSupportedYet("MakeExprReusableFunction"); }
ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprReusableMethod(const Term&, const Text&, const Text&) { NotSupportedYet("MakeExprReusableMethod"); }
// The operands are not looked at, so a null condition or branch gives the same report as a
// complete one: the message depends on the action alone.
ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprIfThenElse(int, const Term&, const Term&, const Term&) { NotSupportedYet("MakeExprIfThenElse"); }
ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprFor(const Term&, const Term&, const Term&, int) { NotSupportedYet("MakeExprFor"); }
ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprForWithInit(const Term&, const Term&, const Term&) { NotSupportedYet("MakeExprForWithInit"); }
ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprSingleLineIfElse(const Term&, const Term&, const Term&) { NotSupportedYet("MakeExprSingleLineIfElse"); }
ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprIfThenDeclarative(const Term&, const Term&) { NotSupportedYet("MakeExprIfThenDeclarative"); }
ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprBreak() { NotSupportedYet("MakeExprBreak"); }
ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprContinue() { NotSupportedYet("MakeExprContinue"); }
ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprExit() { NotSupportedYet("MakeExprExit"); }
// The void actions need the same non-returning call for another reason: if it came back, the
// reduction would look successful and the parse would go on without a header, with no compiler
// warning about a missing value.
void ZOTJUBExpressionParseContext::MakeEquation(const Text&) { NotSupportedYet("MakeEquation"); }
void ZOTJUBExpressionParseContext::MakeSignature(const Text&) { NotSupportedYet("MakeSignature"); }
void ZOTJUBExpressionParseContext::MakeListSignature(const Text&) { NotSupportedYet("MakeListSignature"); }
// The literal is typed by hand and not derived from the method, so it repeats the spelling
// "Methode" exactly; renaming an action means changing both.
void ZOTJUBExpressionParseContext::MakeListSignatureMethode(const Text&) { NotSupportedYet("MakeListSignatureMethode"); }
void ZOTJUBExpressionParseContext::MakeListSignatureEvent(const Text&) { NotSupportedYet("MakeListSignatureEvent"); }
// The body arrives by const reference and is not attached to any other term here, so the caller's
// handle remains responsible for it.
void ZOTJUBExpressionParseContext::LinkEquationBody(const Term&) { NotSupportedYet("LinkEquationBody"); }
void ZOTJUBExpressionParseContext::MakeEquationEdit(const Term&) { NotSupportedYet("MakeEquationEdit"); }
// Nothing is appended or counted in this body, so there is no partial row to undo when the pass
// ends.
void ZOTJUBExpressionParseContext::AddMatrixElement(const Term&) { NotSupportedYet("AddMatrixElement"); }
void ZOTJUBExpressionParseContext::CreateNewMatrixLine() { NotSupportedYet("CreateNewMatrixLine"); }
ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprMatrix() { NotSupportedYet("MakeExprMatrix"); }
void ZOTJUBExpressionParseContext::MakeFormula(const Text&) { NotSupportedYet("MakeFormula"); }
void ZOTJUBExpressionParseContext::MakeCheck(const Text&) { NotSupportedYet("MakeCheck"); }
void ZOTJUBExpressionParseContext::MakeConstraint(const Text&) { NotSupportedYet("MakeConstraint"); }
void ZOTJUBExpressionParseContext::MakeRule(const Text&) { NotSupportedYet("MakeRule"); }
void ZOTJUBExpressionParseContext::LinkFormulaBody(const Term&) { NotSupportedYet("LinkFormulaBody"); }
void ZOTJUBExpressionParseContext::LinkCheckBody(const Term&) { NotSupportedYet("LinkCheckBody"); }
void ZOTJUBExpressionParseContext::LinkRuleBody(const Term&) { NotSupportedYet("LinkRuleBody"); }
void ZOTJUBExpressionParseContext::MakeFormulaEdit(const Term&) { NotSupportedYet("MakeFormulaEdit"); }
void ZOTJUBExpressionParseContext::MakeCheckEdit(const Term&) { NotSupportedYet("MakeCheckEdit"); }
void ZOTJUBExpressionParseContext::MakeRuleEdit(const Term&) { NotSupportedYet("MakeRuleEdit"); }
void ZOTJUBExpressionParseContext::MakeMatrix(const Term&) { NotSupportedYet("MakeMatrix"); }
