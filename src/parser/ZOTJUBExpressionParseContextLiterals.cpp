// Literals, operators, comparisons, assignments and casts.
//
// Operators, comparators, comparisons and assignments are resolved against the method
// dictionary with two candidates: the primary one from the operands' declared types (the one
// looked up) and the secondary one from their variable types (the one an error names, built
// only when the look-up fails).
// Comparisons and assignments make a signature of their own when the dictionary has none.
#include "ZOTJUBExpressionParseContext.h"

#include "ZOTFatalError.h"
#include "ZOTJubDictionary.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubFvar.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubParseErrors.h"
#include "ZOTJubSignatureFromExprTree.h"
#include "ZOTJubStream.h"
#include "ZOTJubTermFactory.h"
#include "ZOTJubUsrFactory.h"
#include "ZOTJubValueServices.h"
#include "ZOTWibVersions.h"

#include <cmath>
#include <cstdio>

namespace {
const char* const kSource = "ZOTJUBExpressionParseContext";

// A null type answers false, so callers can pass an operand type that was never resolved without
// testing it first.
bool IsUndetermined(const ZOTIJubType_var& type) {
  return type && type->Isa(ZOTJubContext::UndeterminedType.get());
}

// AddSubExpr hands back an error the caller must release, or null when there is none. Releasing it
// here drops the report: the parse goes on and nothing reaches parseError_.
void Release(ZOTJubParseException* error) {
  if (error) error->Release();
}

// Positions count from 1, so i must be at least 1; only the upper end is checked. A missing
// signature, a missing prototype, a position past the end or an empty argument all give a null
// type.
ZOTIJubType_var ArgType(const ZOTIJubSignature_var& signature, int i) {
  ZOTListValZOTBaseUnknown_var* prototype = signature ? signature->Prototype() : nullptr;
  if (!prototype || i > prototype->Size()) return nullptr;
  ZOTIJubArg_var arg((*prototype)[i]);
  return arg ? arg->Type() : nullptr;
}
}  // namespace

// ---- literals ----------------------------------------------------------------------------------

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprReal(double value) {
  Term term;
  // The range test must stay first: converting a double that does not fit an int is undefined, and
  // && skips the cast for large values, infinities and NaN. So 3.0 becomes the integer 3, 2.5
  // fails the comparison (the cast gives 2) and stays real, and -2147483648.0 stays real because
  // its magnitude is over the limit.
  if (std::fabs(value) <= 2147483647.0 && value == static_cast<double>(static_cast<int>(value)))
    term = termFactory_->CstInteger(static_cast<int>(value));
  // Reached for values that are not whole or not in range, and also when the factory returned no
  // integer constant.
  if (!term) term = termFactory_->CstReal(value);
  if (term) term->SetLineno(literalLine_, literalLine_);
  return term;
}

// Only the value 1 means true; 0, 2 or -1 all give the false constant.
ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprBoolean(int value) {
  Term term = termFactory_->CstBoolean(value == 1 ? ZOTJub::True : ZOTJub::False);
  if (term) term->SetLineno(literalLine_, literalLine_);
  return term;
}

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprString(const Text& text) {
  Term term = termFactory_->CstString(text);
  if (term) term->SetLineno(literalLine_, literalLine_);
  return term;
}

// Two attempts are made: the unit dictionary first, then the general value decoder on number and
// unit together. With unitsRefused_ set both are skipped, term stays null and the literal is
// reported as having a non-existing unit.
ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprDim(double value, const Text& unit) {
  Term term;
  ZOTIJubUnit_var found;
  ZOTIJubMagnitude_var magnitude;
  ZOTJubEquationContext::GetDictionary()->FindUnit(unit, found, magnitude);
  if (found && magnitude && !unitsRefused_) {
    // The constant holds the value converted to the base unit, typed by the magnitude. The unit as
    // written is kept separately on the variable below, so a reader of the value must not apply
    // the conversion a second time.
    term = termFactory_->CstDim(found->ToBase(value), ZOTIJubType_var(magnitude));
    ZOTJubFvar* fvar = ZOTJubFvarImpl(term.get());
    if (!fvar) ZOTFatalError("!!fvar", kSource, __LINE__);
    fvar->SetUnit(found);
    dimConstantSeen_ = 1;
  } else if (!unitsRefused_) {
    char number[64];
    std::snprintf(number, sizeof number, "%g", value);
    double decoded = 0.0;
    ZOTIJubMagnitude_var decodedMagnitude;
    // The decoder takes one string, so the number is printed and the unit appended: 2.5 with unit
    // mm is decoded from "2.5mm". A result without a magnitude is not accepted, since it would
    // lose the dimension.
    if (ZOTJubDecodeValue(Text(number) + unit, decoded, decodedMagnitude) >= 0 && decodedMagnitude) {
      ZOTIJubInst_var bound = ZOTJubUsrFactory::Current()->Bind(ZOTIJubType_var(decodedMagnitude), decoded);
      term = Term(ZOTJubExprFactory::Current().CreateConstant(bound, Text(), ZOTJub::False));
      dimConstantSeen_ = 1;
    }
  }
  // Fail raises the parse stop and does not come back, which is why term can be used below without
  // a test.
  if (!term) Fail(new ZOTJubNonExistingUnit(unit, Lineno(1)));
  term->SetLineno(literalLine_, literalLine_);
  return term;
}

// ---- shared steps ------------------------------------------------------------------------------

ZOTJUBExpressionParseContext::Binary ZOTJUBExpressionParseContext::ResolveBinary(const Term& left, const Term& right,
                                                                                 const CandidateMaker& make,
                                                                                 ZOTJubSignatureFromExprTree& actuals) {
  // The declared types build the candidate that is looked up; the variable types are only stored,
  // with the maker, for FailResolution. Some makers capture the operator text by reference, so a
  // Binary must not outlive the method that called this one. A null left operand is passed on for
  // unary operators.
  Binary b;
  TypeOfTerm(majordome_, left, b.declaredLeft, b.variableLeft);
  TypeOfTerm(majordome_, right, b.declaredRight, b.variableRight);
  b.primary = make(b.declaredLeft, b.declaredRight);
  b.make = make;
  b.found = FindBest(b.primary, actuals);
  return b;
}

// Call this only after ResolveBinary, whose stored maker rebuilds the candidate from the variable
// types. The nearest method is asked for without arguments, so it depends on what the dictionary
// holds from the look-up; keep other look-ups out of between. RaiseAccurateError ends the pass, so
// callers rely on this never returning.
void ZOTJUBExpressionParseContext::FailResolution(Binary& resolution, int kind) {
  Signature nearest = methodDictionary_->SoLetsGetTheNearestMethod();
  Signature secondary = resolution.make(resolution.variableLeft, resolution.variableRight);
  RaiseAccurateError(secondary, nearest, kind);
}

void ZOTJUBExpressionParseContext::AttachOperands(const Term& call, const Term& left, const Term& right, int kind,
                                                  const Text& name) {
  // Ranks follow the operands really present: "a - b" attaches a at 1 and b at 2, while "- b" has
  // no left term and attaches b at 1.
  int rank = 0;
  if (left) Release(AddSubExpr(call, left, ++rank, kind, name));
  Release(AddSubExpr(call, right, ++rank, kind, name));
}

// ---- comparisons and comparators -----------------------------------------------------------------

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprComparison(const Term& left, const Term& right,
                                                                          bool equal) {
  if (!left || !right) ZOTFatalError("left != NULL_var && right != NULL_var", kSource, __LINE__);
  const int line = OperandLine(left, right);
  const ZOTJub::Boolean eq = ZOTJub::FromBool(equal);
  TermList arguments;
  arguments.Append(left);
  arguments.Append(right);
  // The operands' places in this list are the numbers used later: GetFvar(1) is the left variable
  // and GetFvar(2) the right one.
  ZOTJubSignatureFromExprTree actuals(nullptr, nullptr, &arguments, majordome_);
  Binary b = ResolveBinary(left, right, [eq](const Type& l, const Type& r) { return CandidateComparison(l, r, eq); },
                           actuals);
  if (!b.found) {
    // No equality of these types is registered: compare as their common type.
    Type common;
    if (!actuals.CompatibleType(1, common)) FailResolution(b, ComparisonKind);
    // This signature is used for the present term only and is not added to the dictionary here, so
    // the next comparison of the same types goes through the look-up again.
    b.found = CandidateComparison(common, common, eq);
    if (Tracing())
      ZOTJubOStream::out << "> During the parse operation, the following comparison operator has been generated LOCALLY :  "
                         << b.found->Show() << myendl;
    // An operand of undetermined type learns its type from the comparison. If only the left one is
    // undetermined, only variable 1 receives the common type.
    if (IsUndetermined(b.declaredLeft)) actuals.SetExpectedType(actuals.GetFvar(1), common);
    if (IsUndetermined(b.declaredRight)) actuals.SetExpectedType(actuals.GetFvar(2), common);
  }
  majordome_->DeduceSignatureInfo(b.found);
  Term term = termFactory_->Predicate(b.found);
  AttachOperands(term, left, right, ComparisonKind, b.found->Name());
  term->SetLineno(firstLineOfInstruction_, line);
  return term;
}

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprComparator(const Term& left, const Text& op,
                                                                          const Term& right) {
  if (!left || !right) ZOTFatalError("left != NULL_var && right != NULL_var", kSource, __LINE__);
  const int line = OperandLine(left, right);
  TermList arguments;
  arguments.Append(left);
  arguments.Append(right);
  ZOTJubSignatureFromExprTree actuals(nullptr, nullptr, &arguments, majordome_);
  Binary b = ResolveBinary(left, right, [&op](const Type& l, const Type& r) { return CandidateComparator(op, l, r); },
                           actuals);
  // Unlike equality, an ordering comparator has no fallback to a common type: without a dictionary
  // entry the pass ends here.
  if (!b.found) FailResolution(b, ComparisonKind);
  majordome_->DeduceSignatureInfo(b.found);
  Term term = termFactory_->Predicate(b.found);
  AttachOperands(term, left, right, ComparisonKind, b.found->Name());
  term->SetLineno(firstLineOfInstruction_, line);
  return term;
}

// ---- operators -----------------------------------------------------------------------------------

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprOperation(const Term& left, const Text& op,
                                                                         const Term& right) {
  // Only the right operand is required. A null left means a unary operator, and the argument list
  // then holds one term instead of two.
  if (!right) ZOTFatalError("!!right", kSource, __LINE__);
  const int line = Lineno(1);
  TermList arguments(2);
  if (left) arguments.Append(left);
  arguments.Append(right);
  ZOTJubSignatureFromExprTree actuals(nullptr, nullptr, &arguments, majordome_);
  Binary b = ResolveBinary(
      left, right,
      [&op](const Type& l, const Type& r) { return CandidateOperator(op, ZOTJubContext::ObjectType, l, r); }, actuals);
  if (!b.found) FailResolution(b, OperatorKind);
  majordome_->DeduceSignatureInfo(b.found);
  Term term = ZOTJubExprFactory::Current().CreateFctExpr(b.found, ZOTJubContext::FunctionnalExprType, 0);
  AttachOperands(term, left, right, OperatorKind, b.found->Name());
  term->SetLineno(firstLineOfInstruction_, line);
  return term;
}

// ---- assignments ---------------------------------------------------------------------------------

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprAffectation(const Term& target, const Term& value,
                                                                           int kind) {
  if (!target || !value) ZOTFatalError("left != NULL_var && right != NULL_var", kSource, __LINE__);
  // The loose route skips the dictionary altogether. It needs all three conditions; ParseEdit sets
  // parseMode_ to 0, so an edited text takes the strict route below. The kind argument matters
  // only on this route.
  if (ZOTWibVersions::GetLooseParser() != 0 && parseMode_ == 1 && ZOTJubExprServices::LanguageVersion <= 2)
    return MakeExprSet(target, value, kind);
  const int line = Lineno(1);
  ZOTJubSignatureFromExprTree actuals(target, value, nullptr, majordome_);
  // The grammar's assignment kind is not part of the lookup.
  Binary b = ResolveBinary(target, value, [](const Type& l, const Type& r) { return CandidateAffectation(l, r, 0); },
                           actuals);
  // A reference, so that the signatures generated below land in the resolution itself.
  Signature& found = b.found;
  if (found) {
    // The two sides are treated differently: the target is marked undetermined again, while the
    // value takes the type of the second argument of the signature found.
    if (IsUndetermined(b.declaredLeft)) actuals.SetExpectedType(actuals.GetFvar(1), ZOTJubContext::UndeterminedType);
    if (IsUndetermined(b.declaredRight)) actuals.SetExpectedType(actuals.GetFvar(2), ArgType(found, 2));
  } else {
    Type common;
    const char* generated = "> During the parse operation, the following affectation operator has been generated LOCALLY :  ";
    const bool version2 = ZOTJubExprServices::LanguageVersion >= 2;
    const Type& l = b.declaredLeft;
    const Type& r = b.declaredRight;
    // The fallbacks run from general to special. A common type is accepted at every language
    // level; the enumeration and text cases need level 2 or more, and they keep the two different
    // types in the signature instead of one common type.
    if (actuals.CompatibleType(0, common)) {
      found = CandidateAffectation(common, common, 0);
      generated = "> During the parse operation, the following affectation operator has been generated LOCALLY:  ";
      if (IsUndetermined(l)) actuals.SetExpectedType(actuals.GetFvar(1), ZOTJubContext::UndeterminedType);
      if (IsUndetermined(r)) actuals.SetExpectedType(actuals.GetFvar(2), common);
    } else if (version2 && l && r && l->IsaKindOf(ZOTJubContext::EnumType.get()) &&
               (r->Isa(ZOTParmDictionary::StringType.get()) || r->Isa(l))) {
      found = CandidateAffectation(l, r, 0);   // an enumeration value given by its name
    } else if (version2 && l && r && l->IsStringType() && (r->IsBooleanType() || r->IsaKindOf(Text("Real")))) {
      found = CandidateAffectation(l, r, 0);   // a Boolean or a number written as a text
    } else {
      // Does not return, so found is set wherever the trace and the term below use it.
      FailResolution(b, AssignmentKind);
    }
    if (Tracing()) ZOTJubOStream::out << generated << found->Show() << myendl;
  }
  Term term = termFactory_->Action(found);
  // The term is built on the signature found, but the operands are attached with the primary
  // candidate, which carries their declared types.
  AttachStrict(term, target, 1, AssignmentKind, found->Name(), b.primary);
  AttachStrict(term, value, 2, AssignmentKind, found->Name(), b.primary);
  term->SetLineno(firstLineOfInstruction_, line);
  return term;
}

// Builds an assignment without any look-up: both sides of the signature get the target's
// supertype, and the value's type is examined only to see whether it is undetermined.
// AddParamLocal uses it to start an object local at NULL.
ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprSet(const Term& target, const Term& value, int kind) {
  if (!target || !value) ZOTFatalError("left != NULL_var && right != NULL_var", kSource, __LINE__);
  const int line = Lineno(1);
  Type left, variableLeft, right, variableRight;
  TypeOfTerm(majordome_, target, left, variableLeft);
  TypeOfTerm(majordome_, value, right, variableRight);
  if (IsUndetermined(left) && majordome_) {
    ZOTIJubFvar_var variable(target);
    // The main type is what the signature is built from; the expected type set next is FeatureType
    // and does not change left.
    left = majordome_->MainType(variable);
    majordome_->SetExpectedType(variable, ZOTParmDictionary::FeatureType);
  }
  Type super = left ? left->SuperType() : nullptr;
  if (!super) super = left;   // a root type is its own supertype here
  Signature signature = CandidateAffectation(super, super, kind);
  if (IsUndetermined(right) && majordome_)
    majordome_->SetExpectedType(ZOTIJubFvar_var(value), ZOTParmDictionary::FeatureType);
  Term term = termFactory_->Action(signature);
  AttachStrict(term, target, 1, AssignmentKind, signature->Name(), signature);
  AttachStrict(term, value, 2, AssignmentKind, signature->Name(), signature);
  term->SetLineno(firstLineOfInstruction_, line);
  return term;
}

// ---- "and" and "or" --------------------------------------------------------------------------------

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprPredicateOperation(const Term& left, const Text& op,
                                                                                  const Term& right) {
  if (!left || !right) ZOTFatalError("left != NULL_var && right != NULL_var", kSource, __LINE__);
  const int line = OperandLine(left, right);
  for (const Term* operand : {&left, &right}) {
    ZOTIJubArg_var returned = (*operand)->ReturnedArg();
    ZOTIJubType_var type = returned ? returned->Type() : nullptr;
    // Both operands are checked before any term is built. One that returns no argument or no type
    // is refused just like a non-Boolean one, with an error that has a line but no text.
    if (!type || !type->IsaKindOf(ZOTParmDictionary::BooleanType.get())) Fail(new ZOTJubNotParsable(Text(), line));
  }
  // Case does not matter: "AND" and "and" give the same term. Any other word is a fatal error, not
  // a parse error, so the caller must pass one of the two.
  const Text lower = op.ToLower();
  Term term;
  if (lower == "and") term = termFactory_->And();
  else if (lower == "or") term = termFactory_->Or();
  else ZOTFatalError("NULL", kSource, __LINE__);
  // No signature was looked up for these terms, so the operands are attached with an empty name
  // and a null signature.
  AttachStrict(term, left, 1, ComparisonKind, Text(), nullptr);
  AttachStrict(term, right, 2, ComparisonKind, Text(), nullptr);
  term->SetLineno(firstLineOfInstruction_, line);
  return term;
}

// ---- casts ---------------------------------------------------------------------------------------

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprCast(const Term& term, ZOTJubParseTool* typeName) {
  const Text name = typeName ? typeName->name_ : Text();
  Type type;
  if (!name.IsEmpty()) {
    ZOTIType_var found;
    if (ZOTGlobalFunctions::GetTypeDictionary()->FindType(name, found) >= 0 && found) type = found;
    // Second choice, tried only when the global type dictionary gave no usable type. A null or
    // empty type name skips both searches and fails below.
    if (!type) type = ZOTJubEquationContext::GetDictionary()->FindType(name, Text(), 1);
  }
  if (!type) Fail(new ZOTJubNonExistingType(name, Lineno(1), 0));
  const int line = Lineno(1);
  Signature signature = CandidateCast(type);
  Term cast = ZOTJubExprFactory::Current().CreateFctExpr(signature, ZOTJubContext::FunctionnalExprType, 0);
  // The cast is a function of two operands: the term at rank 1 and the type's name, as a string
  // constant, at rank 2.
  AttachOperands(cast, term, MakeExprString(name), OperatorKind, signature->Name());
  // A cast to a magnitude carries the magnitude's unit.
  ZOTIJubMKS_var result;
  result = cast->Result();
  ZOTIJubMagnitude_var magnitude;
  magnitude = type;
  // A type that is not a magnitude, or a magnitude without an MKS unit, leaves the result as it
  // was; the cast is still returned.
  if (result && magnitude) {
    if (ZOTIJubMKSUnit_var unit = magnitude->GetMKSUnit()) result->SetMKS(unit);
  }
  cast->SetLineno(firstLineOfInstruction_, line);
  return cast;
}
