// The attribute built-ins: an object's attributes read, written, tested, listed and removed by
// name. Each is an evaluation function of the shape BuiltinEvaluationFunction (argument list,
// result parameter, evaluation context); the first argument's object is the object, the
// second argument's text the attribute name.
//
// The readers take the attribute on the object or, for a reference, on its technological
// representation; an attribute of another type raises "ReadAttributeBadKind" and a missing one
// "InexistingAttribute" (catalog "ZOTGoxEvaluationErrors"); after either the result is unset.
// The writers refuse an attribute driven by a relation ("SetValueOnParmWithFormula") and hand
// the rest to ZOTJubExprServices::SetAttributeValue, which makes a missing attribute.
#pragma once

#include "ZOTJubBuiltinFunction.h"

#define ZOTWIB_ATTRIBUTE_FUNCTION(Name)                                                          \
  void Name(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result, \
            const ZOTJubEvalContext* context)

ZOTWIB_ATTRIBUTE_FUNCTION(GetAttributeBooleanMethod);
ZOTWIB_ATTRIBUTE_FUNCTION(GetAttributeDateMethod);
ZOTWIB_ATTRIBUTE_FUNCTION(GetAttributeIntegerMethod);
ZOTWIB_ATTRIBUTE_FUNCTION(GetAttributeObjectMethod);
ZOTWIB_ATTRIBUTE_FUNCTION(GetAttributeRealMethod);
ZOTWIB_ATTRIBUTE_FUNCTION(GetAttributeStringMethod);
ZOTWIB_ATTRIBUTE_FUNCTION(SetAttributeBooleanMethod);
ZOTWIB_ATTRIBUTE_FUNCTION(SetAttributeDateMethod);
ZOTWIB_ATTRIBUTE_FUNCTION(SetAttributeDimensionMethod);
ZOTWIB_ATTRIBUTE_FUNCTION(SetAttributeIntegerMethod);
ZOTWIB_ATTRIBUTE_FUNCTION(SetAttributeObjectMethod);
ZOTWIB_ATTRIBUTE_FUNCTION(SetAttributeRealMethod);
ZOTWIB_ATTRIBUTE_FUNCTION(SetAttributeStringMethod);
// Whether the object has the attribute (on itself or its technological representation).
ZOTWIB_ATTRIBUTE_FUNCTION(HasAttributeMethod);
// The name of the attribute's type; "" when there is none (no error).
ZOTWIB_ATTRIBUTE_FUNCTION(AttributeTypeMethod);
// Removes a dynamic attribute; "RemoveAttribute" (catalog "ZOTWibEvaluationErrors") otherwise.
ZOTWIB_ATTRIBUTE_FUNCTION(RemoveAttributeMethod);
// The names of the object's attributes in the order of its description, of a type filter
// (a sort of it; "" for all) and, with DynamicOnly, only its dynamic ones. A filter that names
// no type raises "ListAttributesError1" and lists none.
ZOTWIB_ATTRIBUTE_FUNCTION(ListAttributeNamesMethod);
// Value pointers on the object's dynamic attributes of a type filter (as ListAttributeNames),
// each inserted at the list's insertion position 0; the result is left as it was without object.
ZOTWIB_ATTRIBUTE_FUNCTION(ListAttributesValuePointersMethod);

#undef ZOTWIB_ATTRIBUTE_FUNCTION
