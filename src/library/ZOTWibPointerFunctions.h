// The built-ins that reach a parameter itself rather than its value: value pointers
// (GetAttributeValuePointer, ValuatePointer, SetValue) and the properties of a parameter
// written in attribute notation (p.InferiorRange, p.SuperiorRange, p.ToleranceMin,
// p.ToleranceMax, p.Constant, p.Show, p.AuthorizedValues, p.UserInfoComment).
//
// In attribute notation argument 1 is the parameter p and argument 2 the value: the one to
// write, or the one that receives what is read; the evaluation context's attribute information
// tells which (access 0 reads). The ranges and tolerances are those of
// ZOTJubExprServices::ReadOrValuateRange and ReadOrValuateTolerance, on behalf of the context's
// source when it is a relation.
#pragma once

#include "ZOTJubBuiltinFunction.h"

#define ZOTWIB_POINTER_FUNCTION(Name) \
  void Name(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context)

// GetAttributeValuePointer (object, attribute name): the attribute's parameter, found as a path
// of type Atom from the object; no object when none is found.
ZOTWIB_POINTER_FUNCTION(GetAttributeValuePointerMethod);
// ValuatePointer (pointer, start, path, type name): an empty path and a pointer as start copy
// that pointer; otherwise the pointer designates what the path finds from the start (the start
// itself for an empty path), and is left as it was when nothing is found.
ZOTWIB_POINTER_FUNCTION(ValuatePointerMethod);
// SetValue (pointer, value): the parameter the pointer designates takes the value. A parameter
// read-only as an attribute is refused ("ReadOnlyAttribute", catalog "ZOTGoxEvaluationErrors")
// and keeps its value.
ZOTWIB_POINTER_FUNCTION(SetValuePointerMethod);

ZOTWIB_POINTER_FUNCTION(InferiorRangeMethod);
ZOTWIB_POINTER_FUNCTION(SuperiorRangeMethod);
ZOTWIB_POINTER_FUNCTION(ToleranceMinMethod);
ZOTWIB_POINTER_FUNCTION(ToleranceMaxMethod);
// Constant (is constant / SetConst), Show (not hidden / SetHidden of the opposite),
// UserInfoComment (the comment of ZOTIAllowUserInfo, "" without it), AuthorizedValues (a list
// of the manipulator's authorized texts for a String parameter, reals otherwise; written back
// from a list).
ZOTWIB_POINTER_FUNCTION(ConstantAttributeMethod);
ZOTWIB_POINTER_FUNCTION(ShowAttributeMethod);
ZOTWIB_POINTER_FUNCTION(AuthorizedValuesMethod);
ZOTWIB_POINTER_FUNCTION(UserInfoCommentMethod);

// The magnitude check of InferiorRange and SuperiorRange: the result takes the unit of argument
// 1 when it has one; always true.
ZOTJub::Boolean CheckMagnitudeRange(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                    const ZOTJubEvalContext* context);
