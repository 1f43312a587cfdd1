// Control statements: the conditional forms (if-then, if-then-else, else-if, else), the
// declarative condition, the one-line conditional expression, the loops over a collection or
// while a condition holds, the loop with an initialisation, and break, continue and exit.
//
// The actions check the types of conditions, collections and loop variables; the terms come from
// the term factory's builders, which pick the statement signatures of the method dictionary.
#include "ZOTJUBExpressionParseContext.h"

#include "ZOTFatalError.h"
#include "ZOTJubDictionary.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubParseErrors.h"
#include "ZOTJubSignatureFromExprTree.h"
#include "ZOTJubTermFactory.h"
#include "ZOTMsgCatalog.h"

namespace {
const char* const kSource = "ZOTJUBExpressionParseContext";

// The enhanced parser (types of undetermined variables settled elsewhere) is off in this system.
constexpr int kEnhancedParser = 0;

ZOTIJubType_var DeclaredType(const ZOTIJubTerm_var& term) {
  ZOTIJubArg_var returned = term ? term->ReturnedArg() : nullptr;
  return returned ? returned->Type() : nullptr;
}

ZOTUnicodeString NameOf(const ZOTIJubType_var& type) { return type ? type->Name() : ZOTUnicodeString(); }

// Whether a value of the term's type may be passed where expected is declared.
bool Fulfils(const ZOTIJubTerm_var& term, const ZOTIJubType_var& expected) {
  const ZOTIJubType_var type = DeclaredType(term);
  return type && expected && ZOTJubExprServices::FulfillArgumentType(expected, type) != ZOTJub::False;
}

void Release(ZOTJubParseException* error) {
  if (error) error->Release();
}
}  // namespace

bool ZOTJUBExpressionParseContext::IsBooleanTerm(const Term& term) {
  const Type type = DeclaredType(term);
  return type && type->IsaKindOf(ZOTParmDictionary::BooleanType.get()) != ZOTJub::False;
}

// ---- conditionals ------------------------------------------------------------------------------

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprIfThenElse(int node, const Term& condition,
                                                                          const Term& thenTerm, const Term& elseTerm) {
  using Node = ZOTJubMethodDictionary::IfThenElseNode;
  const bool withCondition = node != Node::Else;
  const bool withElse = node == Node::ElseIfElse || node == Node::IfThenElse;
  if (node < Node::Else || node > Node::IfThenElse) ZOTFatalError("NULL", kSource, __LINE__);
  if (withElse && (!condition || !thenTerm || !elseTerm))
    ZOTFatalError("exprif != NULL_var && exprthen != NULL_var && exprelse != NULL_var", kSource, __LINE__);
  if (!thenTerm || !condition != !withCondition || !elseTerm != !withElse) ZOTFatalError("NULL", kSource, __LINE__);

  // The line just before the then part is the line of its condition.
  if (condition && !IsBooleanTerm(condition)) Fail(new ZOTJubNotParsable(Text(), thenTerm->GetStartLineno() - 1));
  Term term = termFactory_->IfThenElse(static_cast<Node>(node));
  if (!term) Fail(new ZOTJubNotParsable(Text(), Lineno(1)));
  int rank = 0;
  if (condition) Release(AddSubExpr(term, condition, ++rank, OperatorKind, Text()));
  Release(AddSubExpr(term, thenTerm, ++rank, OperatorKind, Text()));
  if (elseTerm) Release(AddSubExpr(term, elseTerm, ++rank, ComparisonKind, Text()));
  term->SetLineno(firstLineOfInstruction_, Lineno(1));
  return term;
}

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprIfThenDeclarative(const Term& premise,
                                                                                 const Term& conclusion) {
  if (!premise || !conclusion) ZOTFatalError("exprif != NULL_var && exprthen != NULL_var", kSource, __LINE__);
  if (!IsBooleanTerm(premise)) Fail(new ZOTJubNotParsable(Text(), Lineno(1)));
  Term term = termFactory_->IfThenDeclarative();
  if (!term) Fail(new ZOTJubNotParsable(Text(), Lineno(1)));
  Release(AddSubExpr(term, premise, 1, OperatorKind, Text()));
  Release(AddSubExpr(term, conclusion, 2, OperatorKind, Text()));
  term->SetLineno(firstLineOfInstruction_, Lineno(1));
  return term;
}

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprSingleLineIfElse(const Term& condition,
                                                                                const Term& thenTerm,
                                                                                const Term& elseTerm) {
  if (!condition || !thenTerm || !elseTerm) ZOTFatalError("NULL", kSource, __LINE__);
  Type declaredA, typeA, declaredB, typeB, common;
  TypeOfTerm(majordome_, thenTerm, declaredA, typeA);
  TypeOfTerm(majordome_, elseTerm, declaredB, typeB);
  if (typeA && typeB) GetCommonType(typeA, typeB, common);
  const int lineA = thenTerm->GetStartLineno() - 1;
  if (!IsBooleanTerm(condition)) Fail(new ZOTJubNotParsable(Text("Boolean expression expected."), lineA));
  if (!common)
    Fail(new ZOTJubNotParsable(Text("No commmon type between ") + thenTerm->Show() + Text(" and ") + elseTerm->Show() +
                                   Text("."),
                               lineA));
  for (const Term* value : {&thenTerm, &elseTerm}) {
    const Type& type = value == &thenTerm ? typeA : typeB;
    if (type->Isa(ZOTJubContext::UndefinedType.get()))
      Fail(new ZOTJubNotParsable(Text("Undefined type: ") + (*value)->Show() + Text(". Use a cast."),
                                 (*value)->GetStartLineno() - 1));
  }
  const Text name = Text("_single_line_if_else_") + common->Name() + Text("_");
  Term term = termFactory_->SingleLineIfElse(name, common);
  if (!term) Fail(new ZOTJubNotParsable(Text(), Lineno(1)));
  Release(AddSubExpr(term, condition, 1, OperatorKind, Text()));
  Release(AddSubExpr(term, thenTerm, 2, OperatorKind, Text()));
  Release(AddSubExpr(term, elseTerm, 3, OperatorKind, Text()));
  term->SetLineno(firstLineOfInstruction_, Lineno(1));
  return term;
}

// ---- loops -------------------------------------------------------------------------------------

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprFor(const Term& variable, const Term& over,
                                                                   const Term& body, int kind) {
  if (!variable || !over || !body) ZOTFatalError("NULL", kSource, __LINE__);
  const int line = Lineno(1);
  Term term = termFactory_->For(variable, over, body, kind);
  if (!term) Fail(new ZOTJubNotParsable(Text(), line));

  // Form 0 runs over a collection, any other form while a condition holds.
  Type expected = ZOTParmDictionary::BooleanType;
  if (kind == 0 && ZOTGlobalFunctions::GetTypeDictionary()) expected = ZOTParmDictionary::ListType;
  const Type overType = DeclaredType(over);
  bool accepted = false;
  if (kind == 0 && kEnhancedParser == 0 && overType && overType->Isa(ZOTJubContext::UndeterminedType.get())) {
    // A variable whose type is not known yet becomes a list.
    ZOTJubSignatureFromExprTree actuals(nullptr, over, nullptr, majordome_);
    actuals.SetExpectedType(actuals.GetFvar(2), expected);
    accepted = expected && actuals.IsSupporting(2, expected) != ZOTJub::False;
  }
  if (!accepted) accepted = Fulfils(over, expected);
  const Text keyword = TypeOperateur(KeywordKind);
  if (!accepted) Fail(new ZOTJubBadKindOfArg(keyword, Text("for"), 2, NameOf(overType), NameOf(expected), Lineno(1)));
  if (kind != 0 && !Fulfils(variable, ZOTParmDictionary::IntegerType))
    Fail(new ZOTJubBadKindOfArg(keyword, Text("for"), 2, NameOf(DeclaredType(variable)),
                                NameOf(ZOTParmDictionary::IntegerType), Lineno(1)));
  // Every pass writes the loop variable, as an assignment would: a constant or an input argument
  // of the function (both with an own argument of mode out) cannot be it, or the loop would
  // change the caller's parameter.
  const ZOTIJubArg_var own = variable->ReturnedArg();
  if (own && own->GetMode() == ZOTIJubArg::Out)
    Fail(new ZOTJubConstantModified(keyword, Text("for"), 1, firstLineOfInstruction_));
  term->SetLineno(firstLineOfInstruction_, line);
  return term;
}

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprForWithInit(const Term& init, const Term& condition,
                                                                           const Term& body) {
  if (!init || !condition || !body) ZOTFatalError("NULL", kSource, __LINE__);
  const int line = Lineno(1);
  // Only an assignment "=" starts the loop; a statement without a signature (a call of a
  // statement kind the builders do not name) is refused the same way instead of being dropped
  // with the whole loop.
  const Signature signature = init->Signature();
  if (!signature || signature->Name() != Text("="))
    Fail(ZOTJubNewFromCatalog<ZOTJubNotParsable>("ZOTWibParseErrors", "ExprIsNotAffectationForWithInit", {}, line));
  ZOTListValZOTIJubTerm_var* subs = init->SubExpressions();
  if (!subs || subs->Size() < 2) ZOTFatalError("NULL", kSource, __LINE__);
  const Term loopVariable = init->GetSubExpr(0);
  const Term initialValue = init->GetSubExpr(1);
  if (!loopVariable || !initialValue) ZOTFatalError("NULL", kSource, __LINE__);

  const Text integer = NameOf(ZOTParmDictionary::IntegerType);
  const Text assignment = TypeOperateur(AssignmentKind);
  if (!Fulfils(loopVariable, ZOTParmDictionary::IntegerType))
    Fail(new ZOTJubBadKindOfArg(assignment, Text("="), 1, NameOf(DeclaredType(loopVariable)), integer, line));
  if (!Fulfils(initialValue, ZOTParmDictionary::IntegerType))
    Fail(new ZOTJubBadKindOfArg(assignment, Text("="), 2, NameOf(DeclaredType(initialValue)), integer, line));
  if (!Fulfils(condition, ZOTParmDictionary::BooleanType))
    Fail(new ZOTJubBadKindOfArg(TypeOperateur(KeywordKind), Text("for"), 2, NameOf(DeclaredType(condition)),
                                NameOf(ZOTParmDictionary::BooleanType), line));
  Term term = termFactory_->ForWithInit(loopVariable, init, condition, body);
  if (!term) Fail(new ZOTJubNotParsable(Text(), line));
  term->SetLineno(firstLineOfInstruction_, line);
  return term;
}

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprBreak() { return ZOTJubExprFactory::Current().CreateBreak(); }

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprContinue() {
  return ZOTJubExprFactory::Current().CreateContinue();
}

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprExit() { return ZOTJubExprFactory::Current().CreateExit(); }
