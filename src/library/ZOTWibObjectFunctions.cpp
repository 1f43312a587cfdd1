// Names, type tests, types, owners and the naming parameters of types.
#include "ZOTWibObjectFunctions.h"

#include "ZOTIJubObjectAttributes.h"
#include "ZOTITypeDictionary.h"
#include "ZOTIWibPLMTypeAttrServices2.h"
#include "ZOTJubEvalContext.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubInstanceFederation.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubTypeAsInstance.h"
#include "ZOTJubTypeProtectedServices.h"
#include "ZOTFatalError.h"
#include "ZOTWibBuiltinArguments.h"
#include "ZOTWibSubExpressions.h"

using namespace ZOTWibBuiltins;

namespace {

// IsASortOf and IsSupporting: false unless the object supports the type or is of a type that
// derives from it; the result is written in every case.
void TestObjectType(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result, const char* operation,
                    const char* key, const ZOTJubEvalContext* context) {
  // When this check fails the method ends before the result is written; past this point the
  // result, if there is one, receives true or false.
  if (!UnsetCheckPasses(arguments, context, operation)) return;
  bool supports = false;
  // With a missing parameter the answer stays false and is still written.
  if (AreParms(arguments, 2)) {
    const ZOTBaseUnknown_var object = ObjectOf(Parm(arguments, 1));
    const ZOTIJubObject_var named(object);
    // The lookup is given the key of the calling function for its report. A name that is not found
    // leaves type null, so both tests below are passed over.
    const ZOTIJubType_var type(FindTypeOrReport(0, TextOf(Parm(arguments, 2)), key, context));
    // Two tests in a row: whether the object supports the type, then whether its own type derives
    // from it. The second also runs for an object that has no ZOTIJubObject interface, and for one
    // whose first test said no.
    if (named && type && ZOTJubSharedServices::IsSupporting(object, type)) {
      supports = true;
    } else if (object && type) {
      // The sort of the object's own type (a feature's type that derives from the named one).
      const ZOTIJubType_var own = ZOTJubSharedServices::Type(object);
      supports = own && own->IsaKindOf(type.get());
    }
  }
  if (result) result->Valuate(ZOTJub::FromBool(supports));
}

// The naming parameters of the type named name into prefix, interfix, suffix and separator;
// holder becomes the name of the type that holds the abbreviation, when one does.
void NamingOf(const ZOTUnicodeString& name, bool locate, ZOTUnicodeString& prefix, ZOTUnicodeString& interfix,
              ZOTUnicodeString& suffix, ZOTUnicodeString& separator, ZOTUnicodeString& holder) {
  // The defaults are set before anything can fail, because the early return below leaves them as
  // the answer: empty texts, "-" as separator and the given name as holder.
  prefix = interfix = suffix = ZOTUnicodeString();
  separator = "-";
  holder = name;
  const ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
  const ZOTITypeDictionaryInternal_var internal(dictionary);
  ZOTIType_var type;
  if (!internal || name.IsEmpty() || FAILED(internal->FindType(name, type)) || !type) return;
  // The naming service goes first. Its answer 0 means it has filled the texts, so the abbreviation
  // is not read and holder stays the given name.
  if (const ZOTIWibPLMTypeAttrServices2_var plm(dictionary); plm)
    if (plm->GetNamingParameters(type, prefix, interfix, suffix, separator) == 0) return;
  ZOTIValue_var abbreviation;
  ZOTIType_var holding;
  // Both calls look for the abbreviation through inheritance, but only the locating one receives
  // holding. Without locate, holding stays empty and holder keeps the given name.
  const HRESULT found =
      locate ? ZOTJubTypeProtectedServices::LocateDynamicPropertyWithInheritance(
                   type, ZOTJubPropertiesKeysPrivate::Abbreviation, abbreviation, holding)
             : ZOTJubTypeProtectedServices::ReadDynamicPropertyWithInheritance(
                   type, ZOTJubPropertiesKeysPrivate::Abbreviation, abbreviation);
  if (SUCCEEDED(found) && abbreviation) {
    // The abbreviation becomes the prefix. If it was inherited and located, holder changes from
    // the given type to the one that carries it.
    prefix = abbreviation->AsString();
    if (holding) holder = holding->Name();
  }
  // Clears what a GetNamingParameters call that did not answer 0 may have left in suffix.
  suffix = ZOTUnicodeString();
}

// Arguments 2, 3 and 4 receive prefix, interfix and suffix, and withSeparator 5 and 6 the
// separator and the type that holds the naming.
void GiveNaming(ZOTListValZOTBaseUnknown_var* arguments, bool withSeparator) {
  // The slots follow the order of the output arguments, so texts[i] belongs to argument i + 2: the
  // prefix in slot 0 goes to argument 2, the holder in slot 4 to argument 6.
  ZOTUnicodeString texts[5];
  NamingOf(TextOf(Parm(arguments, 1)), withSeparator, texts[0], texts[1], texts[2], texts[3], texts[4]);
  // The short form still computes all five texts but hands out only the first three.
  const int count = withSeparator ? 5 : 3;
  // A missing output argument is passed over and the others are still filled.
  for (int i = 0; i < count; ++i)
    if (const ZOTIJubParm_var out = Parm(arguments, i + 2); out) out->Valuate(texts[i]);
}

}  // namespace

// An argument that gives no object raises a failed assertion instead of yielding an empty name. A
// missing result is accepted.
void NameObjectMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
  const ZOTIJubObject_var object(ObjectOf(Parm(arguments, 1)));
  if (!object) {
    ZOTJubRaiseExc::Locate("ZOTJubFunctions", __LINE__);
    ZOTJubRaiseExc::RaiseAssertFailed();
  }
  if (result) result->Valuate(object->Name());
}

// Differs from IsASortOf only in the operation named to the unset check and in the key of the
// error report; the test itself is shared, so a change in TestObjectType affects both.
void IsSupportingMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context) {
  TestObjectType(arguments, result, "IsSupporting", "IsSupportingError", context);
}

void IsASortOfMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                     const ZOTJubEvalContext* context) {
  TestObjectType(arguments, result, "IsASortOf", "IsASortOfError", context);
}

// The type is handed back wrapped as an instance, because the result is valued with an object. An
// unknown name is not reported: the result then receives a null object.
void FindTypeMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
  const ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
  if (!dictionary) ZOTFatalError("dico != NULL_var", __FILE__, __LINE__);
  ZOTIType_var type;
  ZOTBaseUnknown_var shown;
  if (SUCCEEDED(dictionary->FindType(TextOf(Parm(arguments, 1)), type)) && type)
    shown = ZOTBaseUnknown_var(ZOTIInstance_var(ZOTBaseUnknown_var(ZOTMakeNew<ZOTJubTypeAsInstance>(type).get())));
  if (result) result->ValuateObject(shown);
}

// federation starts out null and only RetrieveInstanceUsedForFederation fills it. Missing
// arguments or a missing dictionary therefore hand a null object to GiveObject without any report.
void AccessFederatedExtensionMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                    const ZOTJubEvalContext* context) {
  ZOTIInstance_var federation;
  const ZOTITypeDictionaryInternal_var internal(ZOTGlobalFunctions::GetTypeDictionary());
  if (AreParms(arguments, 2) && internal) {
    const ZOTUnicodeString typeName = TextOf(Parm(arguments, 2));
    const ZOTIInstance_var instance(ObjectOf(Parm(arguments, 1)));
    ZOTIType_var type;
    // Drops whatever a failed lookup may have left in type, so the next test treats each failure
    // as a type that does not exist.
    if (FAILED(internal->FindType(typeName, type))) type = nullptr;
    if (!type)
      Raise("AccessFederatedExtensionNotExisting", {typeName}, context);
    else if (FAILED(ZOTJubObjectAttrReadServices::RetrieveInstanceUsedForFederation(instance, type, federation)))
      Raise("AccessFederatedExtensionNotImpl", {typeName}, context);
  }
  GiveObject(ZOTBaseUnknown_var(federation), result, context, false);
}

// The search for the owner starts from the parameter itself when it is a plain datum, and
// otherwise from the object it stands for.
void GetPLMOwnerMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                       const ZOTJubEvalContext* context) {
  const ZOTIJubParm_var parm = Parm(arguments, 1);
  ZOTBaseUnknown_var owner;
  if (parm) {
    ZOTIParmVariable::ParameterIdentification id = ZOTIParmVariable::Datum;
    // A parameter that cannot be identified counts as a datum; the value is set again because the
    // failed call may have changed it.
    if (FAILED(ZOTJubSharedServices::IdentifyParameter(parm, id))) id = ZOTIParmVariable::Datum;
    const bool plain = id == ZOTIParmVariable::Datum;
    // A volatile datum is not searched for at all, and the result receives a null owner.
    if (!(plain && ZOTJubExprServices::IsVolatile(parm))) {
      const ZOTBaseUnknown_var source = plain ? ZOTBaseUnknown_var(parm) : ObjectOf(parm);
      owner = ZOTBaseUnknown_var(ZOTJubExprServices::GetPLMComponentFromLinkable(source));
    }
  }
  GiveObject(owner, result, context, false);
}

// The answers go into arguments 2 to 4, not into the result parameter, which stays untouched.
void RetrieveNamingParametersMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&,
                                    const ZOTJubEvalContext*) {
  GiveNaming(arguments, false);
}

// The flag does more than add two outputs: it also makes NamingOf locate the type that holds the
// abbreviation, which argument 6 needs.
void RetrieveNamingParametersWithSeparatorMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&,
                                                 const ZOTJubEvalContext*) {
  GiveNaming(arguments, true);
}
