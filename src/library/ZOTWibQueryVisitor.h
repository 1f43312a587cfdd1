// The search built-ins: Query collects the components of an object (at every depth) that are of
// a type and satisfy a condition written in the language; Find gives the first of them, or
// searches up the owners of the object (Down false). The condition is compiled once as a
// sub-expression of one input x of the type, then evaluated for each candidate by the visitor
// that the component walk calls.
//
//   ZOTWibQueryVisitor   the candidates' test and the objects accepted, each once
//   QueryObjectsMethod, FindObjectMethod   the built-ins
//
// A type name that names no type raises "QueryError1" / "FindError1", a condition that does not
// compile "QueryError2" / "FindError2"; an error raised while the walk runs (the condition's
// too) becomes "QueryError" / "FindError" (catalog "ZOTWibEvaluationErrors"), keeping what was
// accepted before it. Under a kept-errors scope Query then answers the empty list and Find the
// empty value.
#pragma once

#include "ZOTIChildrenAccess.h"
#include "ZOTIJubEvalFunction.h"
#include "ZOTJubBuiltinFunction.h"
#include "ZOTListVal.h"
#include "ZOTMetaClass.h"
#include "ZOTSysSimpleHashTable.h"

class ZOTWibQueryVisitor : public ZOTIVisitor {
  ZOT_DECLARE_CLASS(ZOTWibQueryVisitor);
  // condition: none accepts every object of the type; accepted: where the accepted objects go
  // (the caller's, it must outlive the visitor). The root is prepared for the walk.
  ZOTWibQueryVisitor(const ZOTIType_var& type, const ZOTIJubEvaluator_var& condition, const ZOTJubEvalContext* context,
                     const ZOTBaseUnknown_var& root, ZOTListValZOTBaseUnknown_var* accepted);

  // Appends an object of the type that satisfies the condition, once. E_FAIL without a type.
  // For a type of the product structure (location 1) every object visited is prepared first.
  HRESULT Visit(const ZOTBaseUnknown_var& object) override;
  // Whether object is of the type (or a parameter of a sort of it) and satisfies the condition.
  bool MatchesCondition(const ZOTBaseUnknown_var& object);
  // Whether the condition raised an error inside an error frame: the walk then ends.
  bool Failed() const { return failed_; }

protected:
  ~ZOTWibQueryVisitor() override;

private:
  ZOTSysSimpleHashTable seen_;
  ZOTIType_var type_;
  ZOTIJubEvaluator_var condition_;
  const ZOTJubEvalContext* context_;
  ZOTListValZOTBaseUnknown_var* accepted_;
  bool failed_ = false;
};
using ZOTWibQueryVisitor_var = ZOTVar<ZOTWibQueryVisitor>;

// Query (object, type name, condition): the list of the components accepted, in walk order.
void QueryObjectsMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context);
// Find (object, type name, condition, Down): the first component accepted (Down true, the
// default), or the first owner up from the object (never the object itself); an empty value
// when none.
void FindObjectMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                      const ZOTJubEvalContext* context);
