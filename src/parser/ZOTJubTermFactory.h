// ZOTJubTermFactory: the parse entry of the engine and the builder of the terms that the
// semantic actions ask for.
//
// Contents and sources
//   term builders: statements (Action, Predicate, And, Or, Bloc, IfThenDeclarative, IfThenElse,
//   For, ForWithInit, SingleLineIfElse), constants (CstBoolean ... CstDim), procedures
//   (Constraint, FunctionalExpression, Program, SetOfEquations) and the text form of a
//   signature (ComputeInternalSignature) ............................. ZOTJubTermFactoryBuilders.cpp
//   text entry points (ParseFormula, ParseCheck, ...): not built yet
//
// Builders pick the built-in signature of the method dictionary and the term kind, and ask the
// expression factory for the term; they return null when they refuse. Two switches are read
// once per process: WIB_PREDICATE_OP (And and Or build predicate-typed calls instead of the
// Boolean short-circuit terms) and JUB_ASSERT_CHECKTYPE (Constraint on a body of the wrong kind
// is a fatal assertion instead of the invalid-type exception).
#pragma once

#include "ZOTIJubSignature.h"
#include "ZOTIJubTerm.h"
#include "ZOTJubContext.h"
#include "ZOTJubMethodDictionary.h"

class ZOTJubTermFactory : public ZOTJubContext {
public:
  ZOTJubTermFactory() = default;
  ZOTJubTermFactory(const ZOTJubTermFactory&) = default;
  ~ZOTJubTermFactory() override = default;

  // The process-wide factory.
  static ZOTJubTermFactory& myFactory();
  // Process-wide option bits of the parse in progress (set by the expression objects).
  static inline std::uint32_t ParseOption_ = 0;

  using Term = ZOTIJubTerm_var;
  using Signature = ZOTIJubSignature_var;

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
  Term Composed(const Signature& signature) const;
  Term Procedure(const Signature& signature, const Term& body, const ZOTIJubType_var& kind) const;
  Term Constant(const ZOTIJubInst_var& value) const;
};
