// The check of an expression against a host restriction.
//
//   ZOTJubParser             the body being edited, whether it is valid, the restriction
//   ZOTJubParserExpression   over an expression object: Validate stores the body in the
//                            expression, checks that it parses and evaluates, then walks the
//                            parsed tree and asks the restriction about every statement
//                            keyword ("if", "for"), every call and every variable type
//
// A refused element makes the body invalid and raises a ZOTJubParseRestrictSignature (keyword:
// mode 4; a call: the signature's notation) or a ZOTJubParseRestrictType through the error
// manager, and the walk goes on, so that one validation reports every refusal. The refusals are
// kept in a scope of Validate's own that hands them to the caller's scope, or to the manager's
// last errors when the caller has none open. break, continue and exit statements and what is
// below them are never reported.
#pragma once

#include "ZOTIJubExpression.h"
#include "ZOTIJubExpressionRestriction.h"
#include "ZOTIJubNaming.h"
#include "ZOTJub.h"
#include "ZOTListVal.h"

class ZOTJubParseException;

class ZOTJubParser {
public:
  // A new checker over expression (the caller deletes it).
  static ZOTJubParser* Create(const ZOTIJubExpression_var& expression, const ZOTIJubExpressionRestriction_var& restriction);
  // Gives parser (when not null) another expression and restriction.
  static void Update(ZOTJubParser* parser, const ZOTIJubExpression_var& expression,
                     const ZOTIJubExpressionRestriction_var& restriction);

  // Checks body (list: not used); answers whether it is valid.
  virtual ZOTJub::Boolean Validate(const ZOTUnicodeString& body, ZOTListValZOTBaseUnknown_var* list) = 0;
  virtual ZOTListValZOTBaseUnknown_var* BeginningList() { return nullptr; }
  virtual ~ZOTJubParser() = default;

  const ZOTUnicodeString& Body() const { return body_; }
  ZOTJub::Boolean IsValid() const { return valid_; }
  ZOTIJubExpressionRestriction_var GetRestriction() const { return restriction_; }
  void SetRestriction(const ZOTIJubExpressionRestriction_var& restriction) { restriction_ = restriction; }
  // Kept; the checks do not consult it.
  void SetAggregationContext(const ZOTIParmPublisher_var& context) { aggregationContext_ = context; }

protected:
  ZOTJubParser() = default;
  ZOTJubParser(const ZOTJubParser&) = default;
  ZOTJubParser& operator=(const ZOTJubParser&) = default;

  ZOTIParmPublisher_var publisher_;   // set by copy construction only
  ZOTUnicodeString body_;
  ZOTJub::Boolean valid_ = ZOTJub::True;
  ZOTIParmPublisher_var aggregationContext_;
  ZOTIJubExpressionRestriction_var restriction_;
};

class ZOTJubParserExpression : public ZOTJubParser {
public:
  // A null expression is invalid; otherwise the validity is whether it can be evaluated, and
  // the body and parameter text are the expression's.
  ZOTJubParserExpression(const ZOTIJubExpression_var& expression, const ZOTIJubExpressionRestriction_var& restriction);

  // The body is stored in the expression with the parameter text given by SetSignature when it
  // changed, else the expression's own; a null expression answers false.
  ZOTJub::Boolean Validate(const ZOTUnicodeString& body, ZOTListValZOTBaseUnknown_var* list) override;
  // A parameter text other than the current one is stored with the next body.
  virtual void SetSignature(const ZOTUnicodeString& parameters);
  // As the constructor, and the restriction replaced, the checks wanted set back to all.
  virtual void SetExpression(const ZOTIJubExpression_var& expression, const ZOTIJubExpressionRestriction_var& restriction);

private:
  void TakeExpression(const ZOTIJubExpression_var& expression);
  void ValidateRestriction();
  void ValidateTerm(const ZOTIJubTerm_var& term);
  void ManageKeywordRefused(const ZOTIJubSignature_var& signature);
  void ManageSignatureRefused(const ZOTIJubSignature_var& signature);
  void ManageTypeRefused(const ZOTIJubType_var& type);
  void RaiseRestrictionError(ZOTJubParseException* error);

  ZOTIJubExpression_var expression_;
  ZOTUnicodeString parameters_;
  unsigned char signatureChanged_ = 0;
  // The checks wanted, filled by the restriction before a walk.
  unsigned char checkNonAtomicTypes_ = 1;
  unsigned char checkAtomicTypes_ = 1;
  unsigned char checkKeywords_ = 1;
  unsigned char checkSignatures_ = 1;
  unsigned char checkOther_ = 1;
  ZOTUnicodeString restrictionName_;
};
