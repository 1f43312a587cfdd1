// The object built-ins that name objects, test their types and find types, federations and
// owners: Name, IsSupporting, IsASortOf, FindType, AccessFederatedExtension, GetPLMOwner, and the
// naming parameters of a type (RetrieveNamingParameters, RetrieveNamingParametersWithSeparator)
// (ZOTWibObjectFunctions.cpp); those that make, extend, delete and update objects: new, newInit,
// AddExtension, RemoveExtension, Delete, Update, IsUpToDate (ZOTWibObjectLifeFunctions.cpp).
// Each is an evaluation function of the shape BuiltinEvaluationFunction.
#pragma once

#include "ZOTJubBuiltinFunction.h"

#define ZOTWIB_OBJECT_FUNCTION(Name) \
  void Name(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context)

// The name of the language object argument 1 holds; none is a broken invariant.
ZOTWIB_OBJECT_FUNCTION(NameObjectMethod);
// Whether the object supports the named type ("IsSupportingError" / "IsASortOfError" when the
// name names no type), or is of a type that derives from it; false is always written.
ZOTWIB_OBJECT_FUNCTION(IsSupportingMethod);
ZOTWIB_OBJECT_FUNCTION(IsASortOfMethod);
// The named type as an instance of "Type" (ZOTJubTypeAsInstance); no object when there is none.
ZOTWIB_OBJECT_FUNCTION(FindTypeMethod);
// The object seen under the named type (an instance federation the host's accessor allows):
// "AccessFederatedExtensionNotExisting" for a name that names no type,
// "AccessFederatedExtensionNotImpl" when no federation can be made; no object then.
ZOTWIB_OBJECT_FUNCTION(AccessFederatedExtensionMethod);
// The product-structure component that owns the object or parameter; none for a volatile
// parameter.
ZOTWIB_OBJECT_FUNCTION(GetPLMOwnerMethod);
// The prefix, interfix and suffix (and the separator and the type that holds them) of the
// naming of a type: the host's PLM naming when the type dictionary gives one, else the type's
// "Abbreviation" property (its own or a parent's) as prefix; "-" as separator. Raise nothing.
ZOTWIB_OBJECT_FUNCTION(RetrieveNamingParametersMethod);
ZOTWIB_OBJECT_FUNCTION(RetrieveNamingParametersWithSeparatorMethod);

// Making, extending, deleting and updating objects, through the language services.
// "new" (type, name, father, further arguments): an object of the type under the father, or the
// father's component of that name unless the check of existing components is off.
ZOTWIB_OBJECT_FUNCTION(NewObjectMethod);
// The type added to the object as an extension; no object comes back for an in-memory instance.
ZOTWIB_OBJECT_FUNCTION(AddExtensionMethod);
// "newInit" (name, father, initialisation object, further objects): an object of the
// initialisation object's type made by the host from it; none with no initialisation object.
ZOTWIB_OBJECT_FUNCTION(NewInitMethod);
// Deletes the object and unsets its parameter; "DeleteImpossible" when it cannot be deleted.
ZOTWIB_OBJECT_FUNCTION(DeleteObjectMethod);
// Takes the named extension type off the object; its Integer result is never written.
ZOTWIB_OBJECT_FUNCTION(RemoveExtensionMethod);
// The object updates itself ("SolveFailed", "SolveFailedNotImpl").
ZOTWIB_OBJECT_FUNCTION(UpdateObjectMethod);
// Whether the object is up to date; "CannotInterrogateOnUpdateStatus" when it cannot say.
ZOTWIB_OBJECT_FUNCTION(IsUpToDateMethod);
