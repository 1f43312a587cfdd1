// ZOTJubTermFactory: the parse entry of the engine and the builder of the terms that the
// semantic actions ask for.
//
// Contents and sources
//   term builders: statements (Action, Predicate, And, Or, Bloc, IfThenDeclarative, IfThenElse,
//   For, ForWithInit, SingleLineIfElse), constants (CstBoolean ... CstDim), procedures
//   (Constraint, FunctionalExpression, Program, SetOfEquations) and the text form of a
//   signature (ComputeInternalSignature) ............................. ZOTJubTermFactoryBuilders.cpp
//   text entry points (ParseFormula, ParseCheck, ...), the edit forms with a caller's
//   Majordome, ExtractBody, GenerateRuleTextFromParamBody ............ ZOTJubTermFactory.cpp
//   ParseAndEval ........................................................ ZOTJubParseAndEval.cpp
//
// Every Parse entry point answers null on success (the term or signature in its out argument)
// or a parse error that the caller owns and deletes: a copy of the error the parse context
// stored, or a generic parse error when a failed parse stored none.
//
// Builders pick the built-in signature of the method dictionary and the term kind, and ask the
// expression factory for the term; they return null when they refuse. Two switches are read
// once per process: WIB_PREDICATE_OP (And and Or build predicate-typed calls instead of the
// Boolean short-circuit terms) and JUB_ASSERT_CHECKTYPE (Constraint on a body of the wrong kind
// is a fatal assertion instead of the invalid-type exception).
#pragma once

#include "ZOTIJubMagnitude.h"
#include "ZOTIJubSignature.h"
#include "ZOTIJubTerm.h"
#include "ZOTJubContext.h"
#include "ZOTIWibFunctionsProvider.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubParseException.h"

class ZOTJubMajordome;
class ZOTJUBExpressionParseContext;

class ZOTJubTermFactory : public ZOTJubContext {
public:
  ZOTJubTermFactory() = default;
  ZOTJubTermFactory(const ZOTJubTermFactory&) = default;
  ~ZOTJubTermFactory() override = default;

  // The process-wide factory.
  static ZOTJubTermFactory& myFactory();
  // Process-wide option bits of the parse in progress (set by the expression objects).
  static inline std::uint32_t ParseOption_ = 0;
  // Option bit: attribute names are given in the user's language (their display names).
  static constexpr std::uint32_t ZOTJubParseOptionAttributesNLS = 1u;

  using Term = ZOTIJubTerm_var;
  using Signature = ZOTIJubSignature_var;
  using Text = ZOTUnicodeString;
  using Includes = ZOTIWibIncludesSource_var;

  // ---- text entry points (the comment arguments are not used) ----
  // "#Exp N P {\nB\n}", a term of ValuationType.
  ZOTJubParseError* ParseFormula(const Text& name, const Text& comment, const Text& params, const Text& body,
                                 Term& term);
  // "#Chk N P  {\nB\n}", ConstraintType; the includes of the body are read first when a source is given.
  ZOTJubParseError* ParseCheck(const Text& name, const Text& comment, const Text& params, const Text& body, Term& term,
                               const Includes& includes);
  // "#Con N P  {\nB\n}", OptConstraintExpType.
  ZOTJubParseError* ParseOptConstraint(const Text& name, const Text& comment, const Text& params, const Text& body,
                                       Term& term);
  // GenerateRuleTextFromParamBody's text, ProgramType; the includes of the body are always read first.
  ZOTJubParseError* ParseRule(const Text& name, const Text& comment, const Text& params, const Text& body, Term& term,
                              const Includes& includes, ZOTJub::Boolean reusableFunctionContext);
  // "#Prog " followed by text.
  ZOTJubParseError* ParseRule(const Text& text, Term& term);
  // "#Equ N P  {\nB\n}" on the given context.
  ZOTJubParseError* ParseSetOfEquations(const Text& name, const Text& comment, const Text& params, const Text& body,
                                        ZOTJUBExpressionParseContext* context, Term& term);
  // "#KbeL { { { T } } }" on the given context; null when it fails without a stored error.
  ZOTJubParseError* ParseKbeLanguage(const Text& name, const Text& comment, const Text& params, const Text& text,
                                     ZOTJUBExpressionParseContext* context, Term& term);
  // "N S" (the context puts "#Sig" and a newline in front).
  ZOTJubParseError* ParseSignature(const Text& name, const Text& signatureText, Signature& signature);
  ZOTJubParseError* ParseSignatureProxy(const Text& name, const Text& signatureText, const Text& proxyName,
                                        Signature& signature, const ZOTIWibFunctionsProvider_var& provider);
  // The signatures of the text are appended to list, also after a failure.
  ZOTJubParseError* ParseDictionary(const Text& text, ZOTListValZOTBaseUnknown_var* list);
  // "#Mat { \nT } \n".
  ZOTJubParseError* ParseMatrix(const Text& text, Term& term);

  // ---- edit forms: the body alone, with the caller's Majordome ----
  ZOTJubParseError* ParseFormula(ZOTJubMajordome& majordome, const ZOTIJubType_var& expected, const Text& body,
                                 Term& term);
  ZOTJubParseError* ParseCheck(ZOTJubMajordome& majordome, const Text& body, Term& term);
  ZOTJubParseError* ParseOptConstraint(ZOTJubMajordome& majordome, const Text& body, Term& term);
  ZOTJubParseError* ParseRule(ZOTJubMajordome& majordome, const Text& body, Term& term);
  ZOTJubParseError* ParseSetOfEquations(ZOTJubMajordome& majordome, const Text& body,
                                        ZOTJUBExpressionParseContext* context, Term& term);

  // ---- parse and evaluate (ZOTJubParseAndEval.cpp) ----
  // The value of a formula body typed by a user, checked or converted against magnitude (may be
  // null) at scale; null on any failure, whose errors are in the error manager.
  ZOTIJubInst_var ParseAndEval(const Text& text, const ZOTIJubMagnitude_var& magnitude, ZOTJubScale scale);

  // ---- text utilities ----
  // "#Prog N P  {B\n}"; always S_OK.
  static HRESULT GenerateRuleTextFromParamBody(const Text& name, const Text& params, const Text& body, Text& text);
  // The parameter text (from the first "(" up to the first "{") and the body (between that "{"
  // and the last "}", without one leading and one trailing newline) of a rule text; E_FAIL and
  // empty outputs when the three marks are missing or out of order.
  static HRESULT ExtractBody(const Text& text, Text& params, Text& body);

  // ---- statements ----
  Term Action(const Signature& signature) const;
  Term Predicate(const Signature& signature) const;
  Term And() const;
  Term Or() const;
  Term Bloc(unsigned char ruleFlag) const;
  Term IfThenDeclarative() const;
  Term IfThenElse(ZOTJubMethodDictionary::IfThenElseNode node) const;
  // kind 1: for-while, 2: for-while with an initialisation, otherwise for-inside; the three
  // terms become the sub-expressions in this order.
  Term For(const Term& a, const Term& b, const Term& c, int kind) const;
  Term ForWithInit(const Term& a, const Term& b, const Term& c, const Term& d) const;
  Term SingleLineIfElse(const ZOTUnicodeString& name, const ZOTIJubType_var& type) const;

  // ---- constants (unnamed constant formal variables) ----
  Term CstBoolean(ZOTJub::Boolean value) const;
  Term CstInteger(int value) const;
  Term CstReal(double value) const;
  Term CstString(const ZOTUnicodeString& value) const;
  Term CstDim(double valueInBase, const ZOTIJubType_var& magnitude) const;

  // ---- procedures ----
  Term Constraint(const Signature& signature, const Term& body) const;
  Term FunctionalExpression(const Signature& signature, const Term& body) const;
  Term Program(const Signature& signature, const Term& body) const;
  Term SetOfEquations(const Signature& signature, const Term& body) const;

  // "(x :  #In Real,y :  #Out Length) : Boolean" and a line feed.
  ZOTUnicodeString ComputeInternalSignature(const Signature& signature) const;

private:
  // The common frame of the text entry points over a context operation.
  ZOTJubParseError* ParseTerm(const Text& text, Term& term, const ZOTJubTypeConstant* kind,
                              ZOTJUBExpressionParseContext* given, ZOTJubMajordome* majordome,
                              const char* kindName);
  ZOTJubParseError* ParseEditForm(ZOTJubMajordome& majordome, const char* header, const Text& body, Term& term,
                                  ZOTJUBExpressionParseContext* given);
  // The procedure's text becomes the Majordome's renamed text; traces the deduced signature.
  void FinishEdit(ZOTJubMajordome& majordome, const Term& term, const Signature& signature);
  Term Composed(const Signature& signature) const;
  Term Procedure(const Signature& signature, const Term& body, const ZOTIJubType_var& kind) const;
  Term Constant(const ZOTIJubInst_var& value) const;
};
