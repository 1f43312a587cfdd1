// The restriction checker: validation of a body, the walk of its tree and the refusals.
#include "ZOTJubParser.h"

#include "ZOTFatalError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTIJubEvalFunction.h"
#include "ZOTIJubFvar.h"
#include "ZOTJubContext.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubParseErrors.h"
#include "ZOTJubStream.h"

// ---- ZOTJubParser -------------------------------------------------------------------------------

ZOTJubParser* ZOTJubParser::Create(const ZOTIJubExpression_var& expression,
                                   const ZOTIJubExpressionRestriction_var& restriction) {
  return new ZOTJubParserExpression(expression, restriction);
}

void ZOTJubParser::Update(ZOTJubParser* parser, const ZOTIJubExpression_var& expression,
                          const ZOTIJubExpressionRestriction_var& restriction) {
  // A null parser, or one of another kind, fails the cast and the call does nothing; the caller is
  // not told.
  if (auto* checker = dynamic_cast<ZOTJubParserExpression*>(parser)) checker->SetExpression(expression, restriction);
}

// ---- ZOTJubParserExpression ---------------------------------------------------------------------

ZOTJubParserExpression::ZOTJubParserExpression(const ZOTIJubExpression_var& expression,
                                               const ZOTIJubExpressionRestriction_var& restriction) {
  restriction_ = restriction;
  TakeExpression(expression);
}

// A null expression only marks the checker invalid: body_ and parameters_ keep the values of the
// expression before it, so valid_ has to be looked at first.
void ZOTJubParserExpression::TakeExpression(const ZOTIJubExpression_var& expression) {
  expression_ = expression;
  if (!expression_) {
    valid_ = ZOTJub::False;
    return;
  }
  valid_ = expression_->CanBeEvaluated();
  body_ = expression_->Body();
  parameters_ = expression_->SignatureAsString();
}

// Points an existing checker at another expression. A signature set through SetSignature but not
// yet used by Validate is dropped here, since it was meant for the previous expression. The
// restriction is not applied until Validate runs.
void ZOTJubParserExpression::SetExpression(const ZOTIJubExpression_var& expression,
                                           const ZOTIJubExpressionRestriction_var& restriction) {
  TakeExpression(expression);
  restriction_ = restriction;
  signatureChanged_ = 0;
  checkNonAtomicTypes_ = checkAtomicTypes_ = checkKeywords_ = checkSignatures_ = checkOther_ = 1;
}

// Only records the text; the expression gets it at the next Validate. Setting the text already
// held returns early and leaves signatureChanged_ as it was, so a change still waiting is not
// lost.
void ZOTJubParserExpression::SetSignature(const ZOTUnicodeString& parameters) {
  if (parameters == parameters_) return;
  parameters_ = parameters;
  signatureChanged_ = 1;
}

// Stores the body in the expression, then narrows valid_ step by step: evaluable, subexpressions
// parsed, restriction respected. A step runs only while the earlier ones have left valid_ true.
ZOTJub::Boolean ZOTJubParserExpression::Validate(const ZOTUnicodeString& body, ZOTListValZOTBaseUnknown_var*) {
  body_ = body;
  // Without an expression there is nothing to store the body in.
  if (!expression_) return valid_ = ZOTJub::False;
  // The expression's own signature is used unless SetSignature changed it. The change serves one
  // call: the flag is cleared, and the next Validate asks the expression again.
  ZOTUnicodeString parameters = expression_->SignatureAsString();
  if (signatureChanged_) {
    parameters = parameters_;
    signatureChanged_ = 0;
  }
  expression_->SetBody(parameters, body_);
  valid_ = expression_->CanBeEvaluated();
  // What is raised from here on goes to the caller's scope, or to the last errors.
  ZOTGoxErrorScope scope(ZOTGoxErrorManager::CloseForward);
  if (valid_) {
    // Only an expression that is also an evaluator has its magnitude checked. The result is
    // ignored, so this step reports through raised errors and does not touch valid_ itself.
    if (ZOTIJubEvaluator_var evaluator = ZOTBaseUnknown_var(expression_)) {
      ZOTIJubMKSUnit_var unit;
      ZOTJubEvalContextSimple context(0, 0, 0);
      (void)evaluator->CheckMagnitude(unit, &context);
    }
    // Starts at False, so the body counts as parsed only when the call says so.
    ZOTJub::Boolean parsed = ZOTJub::False;
    expression_->ParseSubExpression(parsed);
    if (!parsed) valid_ = ZOTJub::False;
  }
  if (valid_) ValidateRestriction();
  // Read after ValidateRestriction, because a refusal clears valid_ through RaiseRestrictionError.
  return valid_;
}

// Without a restriction, an editable expression, a tree or a root there is nothing to walk, and
// valid_ stays as Validate left it.
void ZOTJubParserExpression::ValidateRestriction() {
  if (!restriction_) return;
  ZOTIJubExpressionTree_var tree = ZOTBaseUnknown_var(expression_);
  if (!tree || !expression_->CanBeEdited()) return;
  ZOTIJubTerm_var root = tree->AccessTreeRoot();
  if (!root) return;
  // The flags still hold the answers of the previous validation, so they are set again before the
  // restriction fills them. With all five at 0 the walk is skipped.
  checkNonAtomicTypes_ = checkAtomicTypes_ = checkKeywords_ = checkSignatures_ = checkOther_ = 1;
  restriction_->FillChecks(checkNonAtomicTypes_, checkAtomicTypes_, checkKeywords_, checkSignatures_, checkOther_);
  if (!checkNonAtomicTypes_ && !checkAtomicTypes_ && !checkKeywords_ && !checkSignatures_ && !checkOther_) return;
  restrictionName_ = restriction_->GetName();
  ZOTListValZOTIJubTerm_var* subTerms = root->SubExpressions();
  // The walk begins at the root's subterm of index 1; the root itself is not tested.
  if (subTerms && subTerms->Size() > 0) ValidateTerm((*subTerms)[1]);
}

// Tests a term before its subterms, recursively. A variable is judged by its type, any other term
// by its signature.
void ZOTJubParserExpression::ValidateTerm(const ZOTIJubTerm_var& term) {
  if (!term) return;
  if (!restriction_) ZOTFatalError("_Restriction!=NULL_var", "ZOTJubParserExpression", __LINE__);
  // break, continue and exit, and everything below them.
  ZOTBaseUnknown* impl = term->GetImpl(1);
  if (impl && impl->IsAKindOf("ZOTJubControlTerm")) return;
  ZOTIJubFvar_var variable = ZOTBaseUnknown_var(term);
  if (!variable) {
    if (ZOTIJubSignature_var signature = term->Signature()) {
      const ZOTIJubSignature::Mode notation = signature->Notation();
      // A statement is judged only as a keyword: with checkKeywords_ at 0 it passes, even if
      // checkSignatures_ is on. Attribute signatures are not tested at all.
      if (notation == ZOTIJubSignature::StatementMode) {
        if (checkKeywords_) ManageKeywordRefused(signature);
      } else if (notation != ZOTIJubSignature::AttributeMode && checkSignatures_) {
        if (restriction_->TestSignature(signature) == 1) ManageSignatureRefused(signature);
      }
    }
  } else if (!variable->IsConst()) {
    // The variable's own argument: the signature's argument it stands for, or the declaration of
    // a local variable (which stands for none).
    ZOTIJubArg_var argument = variable->Argument();
    if (!argument) argument = variable->ReturnedArg();
    ZOTIJubType_var type = argument ? argument->Type() : nullptr;
    if (type && (checkAtomicTypes_ || checkNonAtomicTypes_)) {
      // The kind of type selects both the flag and the second argument of TestType. An atomic type
      // with checkAtomicTypes_ at 0 goes untested, whatever checkNonAtomicTypes_ says.
      const bool atomic = type->IsaKindOf(ZOTJubContext::AtomType.get()) != ZOTJub::False;
      if (atomic && checkAtomicTypes_) {
        if (restriction_->TestType(type, 1) == 1) ManageTypeRefused(type);
      } else if (!atomic && checkNonAtomicTypes_) {
        if (restriction_->TestType(type, 0) == 1) ManageTypeRefused(type);
      }
    }
  }
  // Subterms are visited even after this term was refused, if the raise returned, so one
  // validation can report several refusals.
  if (ZOTListValZOTIJubTerm_var* subTerms = term->SubExpressions()) {
    // A copy: a restriction's answer must not change the list being walked.
    const ZOTListValZOTIJubTerm_var children = *subTerms;
    for (const ZOTIJubTerm_var& child : children) ValidateTerm(child);
  }
}

void ZOTJubParserExpression::ManageKeywordRefused(const ZOTIJubSignature_var& signature) {
  using Node = ZOTJubMethodDictionary::IfThenElseNode;
  ZOTJubMethodDictionary* dictionary = ZOTJubMethodDictionary::GetMethodDictionary();
  const char* keyword = nullptr;
  // The signature is recognised by identity, not by name, and the search stops at the first match.
  // Nodes up to IfThenElse are asked about as "if", later ones such as ForWhileWithInit as "for".
  for (int node = Node::Else; node <= Node::ForWhileWithInit && !keyword; ++node)
    if (dictionary->GetMethodIfThenElse(static_cast<Node>(node)).get() == signature.get())
      keyword = node <= Node::IfThenElse ? "if" : "for";
  // A statement that matches none of these nodes is let through without asking the restriction.
  if (!keyword || restriction_->TestKeyword(keyword) != 1) return;
  RaiseRestrictionError(new ZOTJubParseRestrictSignature(restrictionName_, keyword, 4));
}

void ZOTJubParserExpression::ManageSignatureRefused(const ZOTIJubSignature_var& signature) {
  RaiseRestrictionError(
      new ZOTJubParseRestrictSignature(restrictionName_, signature->Name(), static_cast<int>(signature->Notation())));
}

void ZOTJubParserExpression::ManageTypeRefused(const ZOTIJubType_var& type) {
  RaiseRestrictionError(new ZOTJubParseRestrictType(restrictionName_, type->Name()));
}

void ZOTJubParserExpression::RaiseRestrictionError(ZOTJubParseException* error) {
  // Cleared before the throw, which may unwind past the rest of this function.
  valid_ = ZOTJub::False;
  ZOTVar<ZOTJubParseException> held = ZOTVar<ZOTJubParseException>::Adopt(error);
  if (ZOTJubExprFactory::Current().ParseTrace())
    ZOTJubOStream::out << "> Parse Restriction ERROR  " << myendl << error->ToString() << myendl;
  // Kept by Validate's scope; without an error manager it unwinds to the caller.
  error->Throw();
}
