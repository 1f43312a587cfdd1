// The attribute built-ins: readers, writers, tests, removal and the listing of names.
#include "ZOTWibAttributeFunctions.h"

#include "ZOTFatalError.h"
#include "ZOTIAttributesDescription.h"
#include "ZOTIDynamicAttributes.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTIJubParmFactory.h"
#include "ZOTIList.h"
#include "ZOTITypeDictionary.h"
#include "ZOTJubDictionary.h"
#include "ZOTJubContext.h"
#include "ZOTJubEvalContext.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubValueServices.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibBuiltinArguments.h"
#include "ZOTWibPathVisitor.h"
#include "ZOTWibSubExpressions.h"

using namespace ZOTWibBuiltins;

namespace {

// ---- reading the arguments and raising --------------------------------------------------------

ZOTUnicodeString AliasOf(const ZOTBaseUnknown_var& object) {
  // An object without the alias interface gives an empty text, so an error can still be raised
  // about it.
  const ZOTIAlias_var alias(object);
  return alias ? alias->GetAlias() : ZOTUnicodeString();
}

// Prefers the display name and falls back on the internal name; a null type gives an empty text,
// which keeps the error raisers usable for an attribute without a type.
ZOTUnicodeString UserName(const ZOTIJubType_var& type) {
  if (!type) return ZOTUnicodeString();
  const ZOTUnicodeString display = type->DisplayName();
  return display.IsEmpty() ? type->Name() : display;
}

// The raisers of the readers and writers are only called with a context: the evaluator always
// passes one.
void RequireContext(const ZOTJubEvalContext* context) {
  if (!context) ZOTFatalError("pevalcontext", "ZOTJubFunctionsInfra", __LINE__);
}

// The order of params must match what the message under key expects, since they are passed on as a
// plain sequence.
void RaiseGox(const char* key, const std::vector<ZOTUnicodeString>& params, const ZOTJubEvalContext* context) {
  ZOTGoxEvaluationError::RaiseEvaluationError(ZOTGoxEvaluationError::ZOTGoxEvaluationErrors_CatalogName, key, params,
                                              context, ZOTWIBErrorSeverity::Error, 0);
}

// The message takes the actual type before the expected one, the reverse of this function's own
// parameters.
void RaiseReadAttributeBadKind(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name,
                               const ZOTIJubType_var& expected, const ZOTIJubType_var& actual,
                               const ZOTJubEvalContext* context) {
  RequireContext(context);
  RaiseGox("ReadAttributeBadKind", {name, AliasOf(object), UserName(actual), UserName(expected)}, context);
}

void RaiseInexistingAttribute(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name,
                              const ZOTJubEvalContext* context) {
  RequireContext(context);
  RaiseGox("InexistingAttribute", {name, AliasOf(object)}, context);
}

// The attribute must not be null. SetAttributeOfType calls this only after finding one that has a
// relation, whose name goes into the message.
void RaiseSetValueOnParmWithFormula(const ZOTIJubParm_var& attribute, const ZOTJubEvalContext* context) {
  RequireContext(context);
  const ZOTIJubRelation_var relation = attribute->Relation();
  RaiseGox("SetValueOnParmWithFormula", {attribute->Name(), relation ? relation->Name() : ZOTUnicodeString()}, context);
}

// The attribute of the object, else of its technological representation.
ZOTIJubParm_var FindObjectAttribute(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name) {
  // The object's own attribute wins when both have one of that name; the container is asked for
  // only after the first search fails.
  if (ZOTIJubParm_var attribute = ZOTJubValueServices::FindAttributeValue(object, name, 0); attribute) return attribute;
  const ZOTIParmPublisher_var container = ZOTJubExprServices::GetTechnoRepContainer(object, false);
  return container ? ZOTJubValueServices::FindAttributeValue(ZOTBaseUnknown_var(container), name, 0) : nullptr;
}

// A null on either side answers false, so an attribute without a type fails the test instead of
// being dereferenced.
bool IsSortOf(const ZOTIJubType_var& type, const ZOTIJubType_var& of) { return type && of && type->IsaKindOf(of); }

ZOTIJubType_var DateType() { return ZOTJubGlobalFunctions::GetParmDictionary()->GetDateType(); }

// ---- the readers ----------------------------------------------------------------------------

enum class Reading { Boolean, Date, Integer, Real, String, Object };

// Decides whether an attribute's declared type suits the reader, before its value is touched. Most
// readings accept the named type and its sorts; Boolean is stricter.
bool Passes(Reading reading, const ZOTIJubType_var& type) {
  switch (reading) {
    case Reading::Boolean: {
      const ZOTIJubType_var boolean = ZOTParmDictionary::BooleanType;
      // Compares the implementation objects, so only the Boolean type itself passes, not a type
      // derived from it.
      return type && type->GetImpl(0) == boolean->GetImpl(0);
    }
    case Reading::Date: return IsSortOf(type, DateType());
    // Wider than the name suggests: an attribute of type Real passes GetAttributeInteger, and Read
    // hands its value to the result without rounding it here. Enumerations pass too, as they do
    // for String.
    case Reading::Integer: return IsSortOf(type, ZOTParmDictionary::RealType) || IsSortOf(type, ZOTParmDictionary::EnumType);
    case Reading::Real: return IsSortOf(type, ZOTParmDictionary::RealType);
    case Reading::String:
      return IsSortOf(type, ZOTParmDictionary::StringType) || IsSortOf(type, ZOTParmDictionary::EnumType);
    case Reading::Object: return IsSortOf(type, ZOTParmDictionary::FeatureType);
  }
  return false;
}

// Gives the type named in the error message, which can be narrower than what Passes accepts:
// Integer names IntegerType although reals and enumerations are let through.
ZOTIJubType_var Expected(Reading reading) {
  switch (reading) {
    case Reading::Boolean: return ZOTParmDictionary::BooleanType;
    case Reading::Date: return DateType();
    case Reading::Integer: return ZOTParmDictionary::IntegerType;
    case Reading::Real: return ZOTParmDictionary::RealType;
    case Reading::String: return ZOTParmDictionary::StringType;
    case Reading::Object: return ZOTParmDictionary::FeatureType;
  }
  return nullptr;
}

// An XML node lists its dynamic text attribute once asked for a text.
void PrepareXMLNode(const ZOTBaseUnknown_var& object) {
  // The class is tested by name on the implementation, so other objects, and null, are left
  // untouched.
  if (!object || !object->GetImpl(0)->IsAKindOf("ZOTWibXMLNodeImpl")) return;
  if (const ZOTIDynamicAttributes_var dynamic(object); dynamic)
    dynamic->Add("%%XML_DYNAMIC%%", ZOTIType_var(ZOTParmDictionary::StringType), nullptr, 0);
}

// The common path of the six readers: check the arguments, find the attribute, test its type, then
// hand over the value. A missing attribute and an unsuitable type raise different errors, and both
// unset the result.
void Read(Reading reading, const char* function, ZOTListValZOTBaseUnknown_var* arguments,
          const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  // The function name is passed so that the check knows which built-in it is running for. When it
  // fails, the result is left as it is.
  if (!UnsetCheckPasses(arguments, context, function)) return;
  const ZOTBaseUnknown_var object = ObjectOf(Parm(arguments, 1));
  const ZOTUnicodeString name = TextOf(Parm(arguments, 2));
  // Has to come before the search, because the dynamic attribute added here may be the very one
  // that is asked for.
  if (reading == Reading::String) PrepareXMLNode(object);
  const ZOTIJubParm_var attribute = FindObjectAttribute(object, name);
  if (!attribute) {
    RaiseInexistingAttribute(object, name, context);
    // Raising may return to this point, so the result is cleared explicitly to avoid keeping an
    // earlier value.
    if (result) result->Unset();
    return;
  }
  if (!Passes(reading, attribute->Type())) {
    RaiseReadAttributeBadKind(object, name, Expected(reading), attribute->Type(), context);
    // A kept error leaves no value of another evaluation behind.
    if (result) result->Unset();
    return;
  }
  // An object goes through the context instead of result. Without a context the reading falls
  // through to the plain Valuate below.
  if (reading == Reading::Object && context) {
    const ZOTIJubInst_var value = attribute->Value();
    // An attribute with no value yields a null object, not an error.
    context->ValuateResult(value ? value->AsObject() : nullptr, false);
    return;
  }
  if (result) result->Valuate(attribute->Value());
}

// ---- the writers ----------------------------------------------------------------------------

void SetAttributeOfType(ZOTListValZOTBaseUnknown_var* arguments, const ZOTJubEvalContext* context,
                        const ZOTIJubType_var& expected) {
  // The common path of the typed writers, which all use the name "SetAttribute" for the unset
  // check. It expects the object at 1, the name at 2 and the new value at 3, so callers with
  // another layout must rebuild the list first.
  if (!UnsetCheckPasses(arguments, context, "SetAttribute")) return;
  const ZOTBaseUnknown_var object = ObjectOf(Parm(arguments, 1));
  const ZOTUnicodeString name = TextOf(Parm(arguments, 2));
  const ZOTIJubParm_var value = Parm(arguments, 3);
  // Looks only at the object itself, not at its technological representation as the readers do.
  // Finding no attribute is not an error here: the name goes on to SetAttributeValue. An attribute
  // driven by a relation is refused before anything is written.
  if (const ZOTIJubParm_var attribute = ZOTJubValueServices::FindAttributeValue(object, name, 0);
      attribute && attribute->Relation()) {
    RaiseSetValueOnParmWithFormula(attribute, context);
    return;
  }
  // Required by the call as an output; its value is not used afterwards.
  ZOTJub::Boolean unchanged = ZOTJub::False;
  ZOTJubExprServices::SetAttributeValue(object, name, value, ZOTJub::True, context, unchanged, expected);
}

// Searches all magnitudes in turn and compares the internal name exactly, not the display name. An
// unknown name gives null, which the caller has to report.
ZOTIJubMagnitude_var FindMagnitude(const ZOTUnicodeString& name) {
  for (const ZOTIJubMagnitude_var& magnitude : ZOTJubGlobalFunctions::GetParmDictionary()->ListMagnitudes())
    if (magnitude && ZOTIJubType_var(magnitude) && ZOTIJubType_var(magnitude)->Name() == name) return magnitude;
  return nullptr;
}

}  // namespace

// Like the five readers after it, only fixes the reading and the name used by the argument check;
// the rest is in Read.
void GetAttributeBooleanMethod(ZOTListValZOTBaseUnknown_var* a, const ZOTIJubParm_var& r, const ZOTJubEvalContext* c) {
  Read(Reading::Boolean, "GetAttributeBoolean", a, r, c);
}
void GetAttributeDateMethod(ZOTListValZOTBaseUnknown_var* a, const ZOTIJubParm_var& r, const ZOTJubEvalContext* c) {
  Read(Reading::Date, "GetAttributeDate", a, r, c);
}
void GetAttributeIntegerMethod(ZOTListValZOTBaseUnknown_var* a, const ZOTIJubParm_var& r, const ZOTJubEvalContext* c) {
  Read(Reading::Integer, "GetAttributeInteger", a, r, c);
}
// The one reading whose value Read returns through the context when there is one.
void GetAttributeObjectMethod(ZOTListValZOTBaseUnknown_var* a, const ZOTIJubParm_var& r, const ZOTJubEvalContext* c) {
  Read(Reading::Object, "GetAttributeObject", a, r, c);
}
void GetAttributeRealMethod(ZOTListValZOTBaseUnknown_var* a, const ZOTIJubParm_var& r, const ZOTJubEvalContext* c) {
  Read(Reading::Real, "GetAttributeReal", a, r, c);
}
void GetAttributeStringMethod(ZOTListValZOTBaseUnknown_var* a, const ZOTIJubParm_var& r, const ZOTJubEvalContext* c) {
  Read(Reading::String, "GetAttributeString", a, r, c);
}

// The writers ignore the result parameter: they return no value, and the type given here is what
// SetAttributeValue is told to expect.
void SetAttributeBooleanMethod(ZOTListValZOTBaseUnknown_var* a, const ZOTIJubParm_var&, const ZOTJubEvalContext* c) {
  SetAttributeOfType(a, c, ZOTParmDictionary::BooleanType);
}
// The date type is asked from the dictionary on each call, where the other writers use a constant
// of ZOTParmDictionary.
void SetAttributeDateMethod(ZOTListValZOTBaseUnknown_var* a, const ZOTIJubParm_var&, const ZOTJubEvalContext* c) {
  SetAttributeOfType(a, c, DateType());
}
void SetAttributeIntegerMethod(ZOTListValZOTBaseUnknown_var* a, const ZOTIJubParm_var&, const ZOTJubEvalContext* c) {
  SetAttributeOfType(a, c, ZOTParmDictionary::IntegerType);
}
void SetAttributeRealMethod(ZOTListValZOTBaseUnknown_var* a, const ZOTIJubParm_var&, const ZOTJubEvalContext* c) {
  SetAttributeOfType(a, c, ZOTParmDictionary::RealType);
}
void SetAttributeStringMethod(ZOTListValZOTBaseUnknown_var* a, const ZOTIJubParm_var&, const ZOTJubEvalContext* c) {
  SetAttributeOfType(a, c, ZOTParmDictionary::StringType);
}

// Takes the object, the attribute name, a number and a magnitude name, and turns the last two into
// one dimension parameter. With "Width", 0.5 and "LENGTH", for instance, it builds a dimension
// called Width holding 0.5 and writes it with LENGTH as the expected type.
void SetAttributeDimensionMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&,
                                 const ZOTJubEvalContext* context) {
  // Anything but four arguments ends the call silently, so the fourth can be read below.
  if (!UnsetCheckPasses(arguments, context, "SetAttributeDimension") || Count(arguments) != 4) return;
  const ZOTUnicodeString magnitudeName = TextOf(Parm(arguments, 4));
  const ZOTIJubMagnitude_var magnitude = FindMagnitude(magnitudeName);
  if (!magnitude) {
    Raise("SetAttributeDimension", {magnitudeName}, context);
    return;
  }
  const ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  // The number is passed on as it stands; no unit conversion takes place here.
  const ZOTIJubParm_var dimension =
      factory ? factory->CreateDimension(magnitude, TextOf(Parm(arguments, 2)), RealOf(Parm(arguments, 3))) : nullptr;
  if (!dimension) return;
  // SetAttributeOfType reads the value at position 3, where this call has the bare number. The new
  // list keeps the object and the name at 1 and 2 and puts the dimension at 3; passing the
  // original arguments would write a number without its magnitude.
  ZOTListValZOTBaseUnknown_var list;
  list.Append((*arguments)[1]);
  list.Append((*arguments)[2]);
  list.Append(ZOTBaseUnknown_var(dimension));
  SetAttributeOfType(&list, context, ZOTIJubType_var(magnitude));
}

// Tries the direct way of setting the value first and falls back on the general writer. An
// argument list that fails AreParms, or a first argument that is not such an object, ends the call
// without an error from here.
void SetAttributeObjectMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&,
                              const ZOTJubEvalContext* context) {
  if (!AreParms(arguments, 3)) return;
  const ZOTIJubObject_var object(ObjectOf(Parm(arguments, 1)));
  if (!object) return;
  const ZOTUnicodeString name = TextOf(Parm(arguments, 2));
  const ZOTIJubParm_var argument = Parm(arguments, 3);
  // The argument is used directly if it answers the value interface; otherwise it is wrapped in a
  // volatile object parameter of the feature type, because SetValue takes a value.
  ZOTIValue_var value(argument);
  if (!value) {
    const ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
    if (factory) value = factory->CreateObjectParm(ZOTParmDictionary::FeatureType, ZOTUnicodeString(), argument);
  }
  // Asked before either way of writing, so a refusal leaves the attribute unchanged by both.
  if (FAILED(ZOTJubExprServices::AttemptToModifyObject(object, name, context))) return;
  // A failure is not reported, since it only means that the second way has to be tried.
  if (SUCCEEDED(ZOTJubSharedServices::SetValue(ZOTBaseUnknown_var(object), name, value))) return;
  const ZOTIJubType_var list = ZOTParmDictionary::ListType;
  // The fallback uses the original argument, not the wrapper. The list type is recognised by
  // identity, and every other type is written as a feature.
  const bool isList = argument->Type() && argument->Type()->GetImpl(0) == list->GetImpl(0);
  SetAttributeOfType(arguments, context, isList ? list : ZOTIJubType_var(ZOTParmDictionary::FeatureType));
}

// Uses the same search as the readers, so an attribute found only on the technological
// representation counts too. A true answer says nothing about its type: a reader of another kind
// can still raise an error.
void HasAttributeMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context) {
  if (!UnsetCheckPasses(arguments, context, "HasAttribute")) return;
  // The found pointer is converted to a boolean, so null becomes false and no error is raised for
  // a missing attribute.
  const bool has = FindObjectAttribute(ObjectOf(Parm(arguments, 1)), TextOf(Parm(arguments, 2)));
  if (result) result->Valuate(ZOTJub::FromBool(has));
}

// Answers the internal type name. A missing attribute, or one without a type, gives an empty text
// instead of an error. Only the object itself is searched, so HasAttribute can be true where this
// answers an empty text.
void AttributeTypeMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                         const ZOTJubEvalContext*) {
  const ZOTIJubObject_var object(ObjectOf(Parm(arguments, 1)));
  const ZOTIJubParm_var attribute =
      ZOTJubValueServices::FindAttributeValue(ZOTBaseUnknown_var(object), TextOf(Parm(arguments, 2)), 0);
  const ZOTIJubType_var type = attribute ? attribute->Type() : nullptr;
  if (result) result->Valuate(type ? type->Name() : ZOTUnicodeString());
}

// Only works through the dynamic attributes interface; an object that lacks it ends in the error.
void RemoveAttributeMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&,
                           const ZOTJubEvalContext* context) {
  if (!UnsetCheckPasses(arguments, context, "RemoveAttribute")) return;
  const ZOTBaseUnknown_var object = ObjectOf(Parm(arguments, 1));
  const ZOTUnicodeString name = TextOf(Parm(arguments, 2));
  const ZOTIDynamicAttributes_var dynamic(object);
  if (dynamic && SUCCEEDED(dynamic->Remove(name))) return;
  const ZOTIInstance_var instance(object);
  // Reached both when the interface is missing and when Remove fails. The logical name is given
  // only if the object has the dynamic interface and is an instance; otherwise the message gets
  // the word "empty".
  Raise("RemoveAttribute", {name, dynamic && instance ? instance->GetLogicalName() : ZOTUnicodeString("empty")}, context);
}

namespace {

// The attributes of the object (in the order of its description) whose type is a sort of the
// named filter type (all for an empty filter, none after "ListAttributesError1" for a name that
// names no type), and, with dynamicOnly, only the dynamic ones.
std::vector<ZOTUnicodeString> ListedAttributes(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& filterName,
                                               bool dynamicOnly, const ZOTJubEvalContext* context) {
  std::vector<ZOTUnicodeString> listed;
  ZOTIJubType_var filter;
  // An empty name leaves filter null, which the loop below reads as accepting every type.
  if (!filterName.IsEmpty()) {
    filter = ZOTIJubType_var(FindTypeOrReport(0, filterName, "ListAttributesError1", context));
    if (!filter) return listed;   // a filter that names no type lists none
  }
  const ZOTIAttributesDescription_var description(object);
  ZOTListValZOTAttributeInfos attributes;
  // An object without a description, or one whose listing fails, gives an empty result and no
  // error.
  if (!description || FAILED(description->List(&attributes, 1))) return listed;
  for (const ZOTAttributeInfos& infos : attributes) {
    // Sorts of the filter type pass as well as the type itself; an attribute without a type is
    // dropped as soon as a filter is set.
    if (filter && !IsSortOf(infos.type, filter)) continue;
    if (dynamicOnly && !infos.IsDynamic()) continue;
    listed.push_back(infos.name);
  }
  return listed;
}

}  // namespace

// Returns the names as a list of string parameters. The list is created first, and without it the
// result is left alone.
void ListAttributeNamesMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                              const ZOTJubEvalContext* context) {
  const ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  const ZOTIList_var names = factory ? factory->CreateList(ZOTUnicodeString()) : nullptr;
  if (!names) return;
  // A third argument that is absent or has no value counts as false, so static and dynamic
  // attributes are both listed.
  const bool dynamicOnly = Parm(arguments, 3) && Parm(arguments, 3)->Value() &&
                           Parm(arguments, 3)->Value()->AsBoolean() == ZOTJub::True;
  // Insertion positions start at 1 and advance only when a string was created, so a failed
  // creation leaves no gap and the order of the description is kept.
  int position = 1;
  for (const ZOTUnicodeString& name :
       ListedAttributes(ObjectOf(Parm(arguments, 1)), TextOf(Parm(arguments, 2)), dynamicOnly, context))
    if (const ZOTIJubParm_var item = factory->CreateString(ZOTUnicodeString(), name); item)
      names->InsertItem(position++, ZOTBaseUnknown_var(item));
  // Set even when nothing was listed: the caller then gets an empty list, not an unset result.
  if (result) result->ValuateObject(ZOTBaseUnknown_var(names));
}

// Builds a list of value pointers, one for each dynamic attribute that passes the filter and
// resolves to a parameter. Static attributes are excluded by the fixed true below, whatever the
// arguments.
void ListAttributesValuePointersMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                       const ZOTJubEvalContext* context) {
  const ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  const ZOTIList_var pointers = factory ? factory->CreateList(ZOTUnicodeString()) : nullptr;
  const ZOTBaseUnknown_var object = ObjectOf(Parm(arguments, 1));
  if (!pointers) return;
  const ZOTIJubType_var atom = ZOTJubContext::AtomType;
  for (const ZOTUnicodeString& name : ListedAttributes(object, TextOf(Parm(arguments, 2)), true, context)) {
    // Each name is resolved again as a path from the object, since ListedAttributes gives only
    // names. One that does not lead to a parameter is skipped, so the list can be shorter than the
    // listing.
    const ZOTIJubParm_var parm(ResolveObjectPath(object, name, atom->Name(), false));
    if (parm) pointers->InsertItem(0, ZOTBaseUnknown_var(ZOTJubExprFactory::Current().CreateValuePointer(parm, name)));
  }
  // A null object leaves the result untouched, unlike ListAttributeNamesMethod, which sets a list
  // in that case too.
  if (object && result) result->ValuateObject(ZOTBaseUnknown_var(pointers));
}
