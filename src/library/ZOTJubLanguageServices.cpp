// The language services: creation, extension, deletion and update of objects.
#include "ZOTJubLanguageServices.h"

#include "ZOTError.h"
#include "ZOTFatalError.h"
#include "ZOTFillDictionary.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTIDynamicAttributes.h"
#include "ZOTIWibErrorManager.h"
#include "ZOTJubBLTraces.h"
#include "ZOTJubDebugGenerative.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubInstance.h"
#include "ZOTJubPLMTyping.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubTypeDictionary.h"
#include "ZOTJubTypeProtectedServices.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibEnvVarServices.h"
#include "ZOTWibPLMCustomizationServices.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

using Text = ZOTUnicodeString;
constexpr const char* kCatalog = "ZOTWibEvaluationErrors";

// The XML node types: no component is reused for them.
bool IsExcluded(const Text& typeName) {
  // The list is built once, at the first call, and the names are compared whole and case by case
  // as UTF-8. "XMLText" is excluded, "xmltext" is not.
  static const std::array<std::string, 4> excluded = {"XMLElement", "XMLCData", "XMLText", "XMLComment"};
  return std::find(excluded.begin(), excluded.end(), typeName.ConvertToUTF8()) != excluded.end();
}

// Gives an empty text when the object answers no alias, so that New and Solve can build their
// error parameters without a check of their own.
Text Alias(const ZOTBaseUnknown_var& object) {
  const ZOTIAlias_var alias(object);
  return alias ? alias->GetAlias() : Text();
}

// The object is tested before its type is asked for: New calls this with a father that may be null
// while it prepares the parameters of an error.
Text TypeName(const ZOTBaseUnknown_var& object) {
  const ZOTIJubType_var type = object ? ZOTJubSharedServices::Type(object) : nullptr;
  return type ? type->Name() : Text();
}

Text UserName(const ZOTIType_var& type) { return type ? type->DisplayName() : Text(); }

// The internal dictionary is asked first and the public one only while the type is still null.
// Success is judged by the handle alone, since the status of both lookups is dropped. A null
// answer means that neither knows the name.
ZOTIType_var FindType(const Text& name) {
  ZOTIType_var type;
  const ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
  if (const ZOTITypeDictionaryInternal_var internal(dictionary); internal) internal->FindType(name, type);
  if (!type && dictionary) dictionary->FindType(name, type);
  return type;
}

// A delegate of the class named name, null when the object modeler makes none.
ZOTIDelegateInstanciation_var MakeDelegate(const Text& className) {
  // Adopt takes over the reference that the creation handed out. An ordinary handle made from the
  // pointer would add one more, and the object would never be freed. A success that leaves the
  // pointer null counts as no delegate.
  void* out = nullptr;
  if (FAILED(ZOTCreateClassInstance(className.c_str(), IID_ZOTIDelegateInstanciation, &out)) || !out) return nullptr;
  return ZOTIDelegateInstanciation_var::Adopt(static_cast<ZOTIDelegateInstanciation*>(out));
}

// A missing factory is treated as fatal here, which is why ModelerContext and NewPLMObject use the
// answer unchecked.
ZOTIJubParmFactory_var Factory() {
  ZOTIJubParmFactory_var factory = ZOTJubGlobalFunctions::GetVolatileFactory();
  if (!factory) ZOTFatalError("volfact != NULL_var", "ZOTJubLanguageServices", 1);
  return factory;
}

// "TypeName", "Name" and the father (an unvalued parameter of the base object type without one),
// then the caller's parameters.
ZOTInstanciationContext ModelerContext(const Text& typeName, const Text& name, const ZOTBaseUnknown_var& father,
                                       const std::vector<ZOTIJubParm_var>* parameters) {
  // The place of a parameter matters: 0 is the type name, 1 the name, 2 the father, and the
  // caller's own follow from 3. With two caller parameters the list holds five, the caller's at 3
  // and 4. NewPLMObject fills the same places by hand, so a change of order here has to be made
  // there too.
  const ZOTIJubParmFactory_var factory = Factory();
  ZOTInstanciationContext context;
  context.parameters.push_back(factory->CreateString("TypeName", typeName));
  context.parameters.push_back(factory->CreateString("Name", name));
  const ZOTIJubType_var base(ZOTParmDictionary::FeatureType);
  // Without a father the place is still taken, by a parameter with no value, so that the caller's
  // parameters do not move up from place 3 to place 2.
  context.parameters.push_back(father ? factory->CreateObjectParm(base, "", father) : factory->CreateParm(base, "Name"));
  if (parameters) context.parameters.insert(context.parameters.end(), parameters->begin(), parameters->end());
  context.flag = 1;
  return context;
}

void TraceLine(const Text& text) { ZOTJubNewTypingTraceLine(text); }

// Closes an error collection that an exception leaves open; Release hands the closing back.
class CollectionGuard {
public:
  explicit CollectionGuard(const ZOTIWibErrorManager_var& errors) : errors_(errors) {}
  CollectionGuard(const CollectionGuard&) = delete;
  CollectionGuard& operator=(const CollectionGuard&) = delete;
  ~CollectionGuard() {
    if (errors_) errors_->EndErrorCollection(2);
  }
  // Forgets the manager without closing anything. From then on the caller has to see to the
  // closing itself, as NewPLMObject does once it has asked for the last error.
  void Release() { errors_ = nullptr; }

private:
  ZOTIWibErrorManager_var errors_;
};

// The extension mode of New: status and, after a failed extension, the two user names.
int Extend(const Text& typeName, const ZOTBaseUnknown_var& father, Text& message, Text& primary, Text& extension) {
  // The name is looked up again instead of taking the type New already has, because
  // FindInstanciatorOfType may have put another type in its place. The extension must be of the
  // type that was named.
  ZOTIType_var type;
  const ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
  if (!dictionary || FAILED(dictionary->FindType(typeName, type)) || !type) return ZOTJubLanguageServices::NoType;
  const ZOTIWibPLMTypeAttrServices2_var rules(dictionary);
  if (!rules) return ZOTJubLanguageServices::Done;
  const ZOTIVolatileInstance_var volatileFather(father);
  // The rules are asked only when the father does not accept every extension. An answer other than
  // 0 refuses, and the text left in message is then what New raises.
  if (!volatileFather->CanBeExtendedByAnykindOfExtension() && rules->CheckExtension(father, type, message) != 0)
    return ZOTJubLanguageServices::ExtensionRefused;
  if (FAILED(ZOTWibPLMCustomizationServices::ExtendProxyWithType(ZOTIInstance_var(father), type, nullptr))) {
    // The two names serve the "CannotExtend" error: first the father's primary type, then the type
    // that could not be added.
    primary = UserName(ZOTJubObjectTypeAccessProtectedServices::GetPrimaryType(father));
    extension = UserName(type);
    return ZOTJubLanguageServices::ExtensionRefused;
  }
  return ZOTJubLanguageServices::Done;
}

}  // namespace

// ---- finding what makes objects -----------------------------------------------------------------

int ZOTJubLanguageServices::FindInstanciatorOfType(const Text& typeName, ZOTIType_var& type,
                                                  ZOTIInstanciation_var& instanciation, Text& delegateClass) {
  // The outputs are cleared first, so that an early return hands on nothing from a previous call.
  // With NoType the type is null. With NoInstanciator it stays set, and New relies on that to look
  // for a reusable component all the same.
  type = nullptr;
  instanciation = nullptr;
  delegateClass = Text();
  type = FindType(typeName);
  if (!type) return NoType;
  instanciation = ZOTIInstanciation_var(type);
  // Starts as abstract, so that the fallback below is taken only when the query succeeds and says
  // 0.
  int abstract = 1;
  if (!instanciation && SUCCEEDED(ZOTJubTypeProtectedServices::GetAbstractStatus(type, abstract)) && !abstract) {
    ZOTIType_var vnd;
    if (SUCCEEDED(ZOTJubTypeProtectedServices::FindFirstVNDType(type, vnd)) && vnd) {
      // The type and its instanciator change together. If the replacing type has no instanciator
      // either, the answer is NoInstanciator with the type already replaced.
      type = vnd;
      instanciation = ZOTIInstanciation_var(type);
    }
  }
  if (!instanciation) return NoInstanciator;
  ZOTIType_var made, other;
  std::vector<ZOTIType_var> types;
  // The type handed back may be the one really made instead of the one asked for, while the
  // instanciator remains that of the type found above. When the query fails or names no type, the
  // type stays as it is.
  if (ZOTJubTypeServices::RetrieveInstantiationTypes(type, made, types, other) == 0 && made) type = made;
  return Done;
}

HRESULT ZOTJubTypeInstanciator::Create(const Text& typeName, std::unique_ptr<ZOTJubTypeInstanciator>& instanciator) {
  instanciator.reset();
  ZOTIType_var type;
  ZOTIInstanciation_var instanciation;
  Text delegateClass;
  // The status is not read: what counts is whether an instanciator came back. A delegate is sought
  // only without one, so an instanciator made here holds exactly one of the two, which MakeOfType
  // depends on when it chooses the call.
  ZOTJubLanguageServices::FindInstanciatorOfType(typeName, type, instanciation, delegateClass);
  const ZOTIDelegateInstanciation_var delegate = instanciation ? nullptr : MakeDelegate(delegateClass);
  if (!instanciation && !delegate) return E_FAIL;
  instanciator.reset(new ZOTJubTypeInstanciator());
  instanciator->instanciation_ = instanciation;
  instanciator->delegate_ = delegate;
  return S_OK;
}

// ---- New ----------------------------------------------------------------------------------------

HRESULT ZOTJubLanguageServices::New(bool skipExistingCheck, bool isNew, const Text& typeName, const Text& name,
                                    const ZOTBaseUnknown_var& father, ZOTIJubObject_var& object, const char* prefix,
                                    const ZOTJubEvalContext* context, ZOTInstanciationContext* instanciation,
                                    const ZOTIJubObject_var& initialisation) {
  // Three ways lead from here: an existing component is reused, the father is extended, or an
  // object is made. Each leaves a status, which decides the error to raise, and a result for the
  // caller. The two are separate: Done can go with a failing result.
  object = nullptr;
  ZOTIType_var type;
  ZOTIInstanciation_var direct;
  Text delegateClass;
  int status = FindInstanciatorOfType(typeName, type, direct, delegateClass);
  HRESULT created = S_OK;
  Text message, primary, extension;

  // A component is looked for only under a named father and a given name. The type is tested for
  // null before its name is read, and that name is the one of the type found, which can differ
  // from typeName.
  const bool reusable = !skipExistingCheck && !name.IsEmpty() && father && type && !IsExcluded(type->Name());
  if (reusable && ZOTJubExprServices::FindComponent(father, name, object)) {
    // Reuse overrides a NoInstanciator found above, so no error is raised. The caller gets the
    // component in object together with E_INVALIDARG, and therefore cannot take a failing result
    // to mean that object is null.
    status = Done;
    created = E_INVALIDARG;
  } else {
    ZOTIDelegateInstanciation_var delegate;
    if (!direct && ZOTWibEnvVarServices::JUB_HYBRIDBODY_PHASE2()) delegate = MakeDelegate(delegateClass);
    // With neither an instanciator nor a delegate, the status from FindInstanciatorOfType stands
    // and chooses the error below.
    if (direct || delegate) {
      ZOTInstanciationContext own;
      own.initialisation = initialisation;
      // The caller's context replaces the local one entirely: initialisation then has no effect,
      // and the caller must set it in its own context, as NewPLMObject does.
      ZOTInstanciationContext* given = instanciation ? instanciation : &own;
      if (!isNew && ZOTIVolatileInstance_var(father)) {
        // Extending makes no new object: object stays null and created stays S_OK unless the
        // extension fails.
        status = Extend(typeName, father, message, primary, extension);
      } else {
        // Clears the NoType or NoInstanciator that may be left when a delegate does the work in
        // place of an instanciator.
        status = Done;
        if (direct) {
          created = direct->Instanciate(ZOTIJubObject_var(father), name, object, given, typeName);
          // A success that leaves no object is a failure too; the result is turned into E_FAIL
          // further down.
          if (FAILED(created) || !object) status = CreationFailed;
        } else {
          created = delegate->Instanciate(father, name, typeName, object, given);
          // E_INVALIDARG from a delegate is let through: the status stays Done, no error is raised
          // and the caller receives the code. E_FAIL, or S_OK without an object, gives
          // CreationFailed.
          if (created != E_INVALIDARG && (FAILED(created) || !object)) status = CreationFailed;
        }
        // The container is handed to the evaluation only after a creation that worked. Calls
        // without an evaluation context, such as those of NewForModelers, skip this.
        if (status == Done && given->RetrieveContainer() && context)
          const_cast<ZOTJubEvalContext*>(context)->SetContainer(given->RetrieveContainer());
      }
    }
    if (status != Done) {
      const std::string key = std::string(prefix ? prefix : "");
      // The order is that of the message's parameters: type asked for, alias of the father, type
      // of the father. "CannotExtend" overwrites the first two and leaves the third.
      std::vector<Text> params = {typeName, Alias(father), TypeName(father)};
      if (status == ExtensionRefused && !message.IsEmpty()) {
        ZOTGoxEvaluationError::RaiseEvaluationErrorWithMessage(message, context, ZOTWIBErrorSeverity::Error);
      } else {
        // The catalog key is the caller's prefix and this suffix. With the prefix "New", NoType
        // gives "NewError1", NoInstanciator "NewError2", CreationFailed "NewError3" and a refused
        // extension without a message "NewCannotExtend".
        const char* suffix = status == NoType ? "Error1" : status == NoInstanciator ? "Error2" : "Error3";
        if (status == ExtensionRefused) {
          suffix = "CannotExtend";
          params[0] = primary;
          params[1] = extension;
        }
        ZOTGoxEvaluationError::RaiseEvaluationError(kCatalog, (key + suffix).c_str(), params, context,
                                                    ZOTWIBErrorSeverity::Error, 0);
      }
      // The raise came back: the error was kept.
      if (status != CreationFailed) created = E_INVALIDARG;
      else if (SUCCEEDED(created)) created = E_FAIL;   // no object made is a failure
    }
  }
  // Also reached after a kept error, so a failed creation is registered with its status, as is a
  // reused component. An unknown type, a missing instanciator and a refused extension are not.
  if ((status == Done || status == CreationFailed) && ZOTJubDebugGenerative::IsDebugSpyActive()) {
    if (isNew) ZOTJubDebugGenerative::RegisterNew(object, ZOTIJubObject_var(father), status);
    else ZOTJubDebugGenerative::RegisterAddExtension(object, ZOTIJubObject_var(father), status);
  }
  return created;
}

HRESULT ZOTJubLanguageServices::NewForModelers(bool isNew, const Text& typeName, const Text& name,
                                               const ZOTBaseUnknown_var& father, ZOTIJubObject_var& object,
                                               const char* prefix, const std::vector<ZOTIJubParm_var>* parameters) {
  // The context is local and lent to New for the call. The check for an existing component is
  // skipped, so a name already used under the father does not bring back the old object, and
  // errors are raised without an evaluation context.
  ZOTInstanciationContext context = ModelerContext(typeName, name, father, parameters);
  return New(true, isNew, typeName, name, father, object, prefix, nullptr, &context, nullptr);
}

// ---- NewPLMObject -------------------------------------------------------------------------------

HRESULT ZOTJubLanguageServices::NewPLMObject(const ZOTIType_var& given, const ZOTIJubObject_var& father,
                                             const ZOTIJubObject_var& initialisation, ZOTIJubObject_var& object,
                                             Text& message, bool flag, const ZOTListValZOTBaseUnknown_var* objects,
                                             const std::vector<ZOTIJubParm_var>* extra) {
  TraceLine("NewPLMObject");
  const ZOTBRTraceIndent indent;   // taken off on every return
  message = Text();
  object = nullptr;
  const ZOTIType_var type =
      given ? given : ZOTJubObjectTypeAccessProtectedServices::GetPrimaryType(ZOTBaseUnknown_var(initialisation));
  // Leaves before the error collection is opened, so there is nothing to close on this path.
  if (!type) return E_INVALIDARG;

  const ZOTIJubParmFactory_var factory = Factory();
  ZOTInstanciationContext context;
  // The same places as in ModelerContext, except that the father's is filled by an object
  // parameter even when father is null.
  context.parameters.push_back(factory->CreateString("", type->Name()));
  context.parameters.push_back(factory->CreateString("", ""));
  context.parameters.push_back(
      factory->CreateObjectParm(ZOTIJubType_var(ZOTParmDictionary::FeatureType), "", ZOTBaseUnknown_var(father)));
  if (extra) context.parameters.insert(context.parameters.end(), extra->begin(), extra->end());
  context.initialisation = initialisation;
  context.flag = flag ? 1 : 0;
  context.objects = objects;
  if (ZOTJubTypeProtectedServices::NewTypingTracesActive()) TraceLine("PLM New UI of an object of type " + type->Name());

  const ZOTIWibErrorManager_var errors(ZOTJubGlobalFunctions::GetErrorManager());
  if (!errors) ZOTFatalError("eManager!=NULL_var", "ZOTJubLanguageServices", 2);
  // The guard comes after the opening, so that it closes only what was opened. From there until
  // Release, an exception from New closes the collection on its way out.
  errors->BeginErrorCollection();
  CollectionGuard collection(errors);   // closed also when the creation raises past it
  // New gets the type's name and looks it up again, so its replacements of the type apply here
  // too. The flags rule out both reuse and extension.
  const HRESULT result = New(true, true, type->Name(), Text(), ZOTBaseUnknown_var(father), object, "New", nullptr,
                             &context, nullptr);
  // The guard has to let go before the query below, which may close the collection itself. Still
  // armed, it would close a second one on return, and that could be the caller's.
  collection.Release();
  if (FAILED(result)) {
    // The last error of the creation comes first as the message; the collected one fills in only
    // when this leaves it empty.
    if (const ZOTError* last = ZOTError::ZOTGetLastError()) message = last->GetMessage();
    if (ZOTJubTypeProtectedServices::NewTypingTracesActive()) TraceLine("Creation failed");
  }
  // The query closes the collection when it finds an error; only otherwise is it closed here, so
  // that the caller's own collection stays open.
  Text last;
  int line = 0, kind = 0;
  if (!errors->GetLastError(ZOTIWibErrorManager::EvaluationErrors, 2, last, line, kind)) errors->EndErrorCollection(2);
  // Not tied to a failure: a creation that succeeds can still hand back the text of an error
  // collected on the way.
  if (message.IsEmpty()) message = last;
  return result;
}

// ---- NewPLMObjectWithInitialization -------------------------------------------------------------

namespace {

void TraceOfType(const char* text, const Text& typeName) {
  if (ZOTJubTypeProtectedServices::NewTypingTracesActive()) TraceLine(text + typeName);
}

// The object the instanciator of the type named typeName makes under father; what names the
// type in the traces ("Primary", "Secondary", "Extension"). E_FAIL, traced, when nothing makes
// the type's objects or the making fails.
HRESULT MakeOfType(const char* what, const Text& typeName, const ZOTIJubObject_var& father,
                   ZOTInstanciationContext& context, ZOTIJubObject_var& made) {
  // Cleared first, and again after a failed making, so that the caller never goes on with a
  // half-made object.
  made = nullptr;
  const std::string kind = what;
  std::unique_ptr<ZOTJubTypeInstanciator> instanciator;
  if (FAILED(ZOTJubTypeInstanciator::Create(typeName, instanciator))) {
    TraceOfType((kind + " type not instanciable : ").c_str(), typeName);
    return E_FAIL;
  }
  // The context is registered only around the making. The removal stands before the test of the
  // result, so that a failed making is taken off as well.
  ZOTJubSharedServices::AddContextForIncrementalMode(&context);
  // The two interfaces take the same values in a different order: the direct one wants the type
  // name last, the delegate wants it before the object.
  const HRESULT result = instanciator->IsDirect()
                             ? instanciator->GetInstanciation()->Instanciate(father, Text(), made, &context, typeName)
                             : instanciator->GetDelegate()->Instanciate(ZOTBaseUnknown_var(father), Text(), typeName,
                                                                        made, &context);
  ZOTJubSharedServices::RemoveContextForIncrementalMode(&context);
  if (FAILED(result) || !made) {
    made = nullptr;
    TraceOfType((kind + " type instanciation failed : ").c_str(), typeName);
    return E_FAIL;
  }
  return result;
}

// A secondary or extension type made on the working object: the making must answer that same
// object (it becomes the working object when there is none yet, for a secondary type only).
HRESULT MakeOnWorking(const char* what, const Text& typeName, ZOTIJubObject_var& working, bool mayStart,
                      ZOTInstanciationContext& context) {
  // The working object is passed as the father of the making. It is null when no primary type was
  // given, and then only a secondary type may go on.
  ZOTIJubObject_var made;
  const HRESULT result = MakeOfType(what, typeName, working, context, made);
  if (FAILED(result)) return result;
  if (!working && mayStart) {
    working = made;
    return result;
  }
  // The objects are compared by implementation, not by handle. An extension without a working
  // object ends here too, since nothing exists that it could extend.
  if (!working || made->GetImpl(1) != working->GetImpl(1)) {
    TraceOfType((std::string(what) + " type instanciation created a second object : ").c_str(), typeName);
    return E_FAIL;
  }
  return result;
}

}  // namespace

HRESULT ZOTJubLanguageServices::NewPLMObjectWithInitialization(const Text& primary, const Text& secondary,
                                                               const std::vector<Text>& extensions,
                                                               const ZOTIJubObject_var& father,
                                                               ZOTIJubObject_var& object,
                                                               const std::vector<ZOTIJubParm_var>* initialisation,
                                                               const ZOTBaseUnknown_var& extras) {
  TraceLine("NewPLMObjectWithInitialization");
  const ZOTBRTraceIndent indent;   // taken off on every return
  // One context serves each making in turn and carries the father and the caller's parameters. The
  // type's name travels as an argument of MakeOfType.
  ZOTInstanciationContext context = ModelerContext(Text(), Text(), ZOTBaseUnknown_var(father), initialisation);
  ZOTIJubObject_var working;
  // Starts as a failure, so that a call that names no type and finds no rules service does not
  // report success.
  HRESULT result = E_FAIL;
  if (!primary.IsEmpty()) {
    result = MakeOfType("Primary", primary, father, context, working);
    if (FAILED(result)) return E_FAIL;
  }
  if (!secondary.IsEmpty()) {
    ZOTJubTypeProtectedServices::RetrieveKnowledgeType(secondary);
    result = MakeOnWorking("Secondary", secondary, working, true, context);
    if (FAILED(result)) return E_FAIL;
  }
  // The extensions are added in the order given, and the first that fails ends the call.
  for (const Text& extension : extensions) {
    result = MakeOnWorking("Extension", extension, working, false, context);
    if (FAILED(result)) return E_FAIL;
  }
  // The finishing step replaces the result of the last making. Without the rules service that
  // earlier result stands.
  if (const ZOTIWibPLMTypeAttrServices2_var rules(ZOTGlobalFunctions::GetTypeDictionary()); rules)
    result = rules->FinishCreation(ZOTIInstance_var(working), extras);
  if (FAILED(result)) return E_FAIL;
  // Written only once everything has succeeded. On each failure above, the caller's handle keeps
  // what it held, unlike New, which clears it at the start.
  object = working;
  return S_OK;
}

// ---- Delete -------------------------------------------------------------------------------------

HRESULT ZOTJubLanguageServices::Delete(bool useFirstVNDType, const ZOTIJubObject_var& object, const ZOTIType_var& type,
                                       const char* prefix, const ZOTJubEvalContext* context) {
  if (!object) return E_INVALIDARG;
  // For a volatile instance with a type given, only that type's support is taken off and the
  // object itself remains. Other calls go on to the deletion of the object.
  if (ZOTIVolatileInstance_var(object) && type) {
    bool customer = false;
    // A query that fails counts as "not a customer extension", so that an unknown answer does not
    // allow the removal.
    const bool isCustomer = SUCCEEDED(ZOTJubTypeProtectedServices::IsACustomerExtension(type, customer)) && customer;
    if (ZOTJubTypeServices::GetNature(type) != 3 && !isCustomer) {
      ZOTGoxEvaluationError::RaiseEvaluationError(kCatalog, (std::string(prefix ? prefix : "") + "Error1").c_str(),
                                                  std::vector<Text>{type->Name()}, context,
                                                  ZOTWIBErrorSeverity::Error, 0);
      // Reached when the raise comes back because the error was kept; the type must not be removed
      // then either.
      return E_INVALIDARG;
    }
    const ZOTIDynamicAttributes_var dynamic(object);
    if (!dynamic) ZOTFatalError("dyn!= NULL_var", "ZOTJubLanguageServices", 3);
    return dynamic->RemoveTypeSupport(type);
  }
  const ZOTIType_var deleted =
      useFirstVNDType ? ZOTJubObjectTypeAccessProtectedServices::GetFirstVNDType(ZOTBaseUnknown_var(object)) : type;
  if (!deleted) return E_INVALIDARG;
  // This platform's types have no applicative factory: the default deletion.
  return ZOTJubSharedServices::SuppressObjectDefaultImplementation(ZOTBaseUnknown_var(object), type, context);
}

HRESULT ZOTJubLanguageServices::DeleteForModelers(bool useFirstVNDType, const ZOTIJubObject_var& object,
                                                  const ZOTIType_var& type, const char* prefix) {
  return Delete(useFirstVNDType, object, type, prefix, nullptr);
}

// ---- sub-types and Solve ------------------------------------------------------------------------

HRESULT ZOTJubLanguageServices::ListNewableSubtypes(const ZOTIType_var& type, std::vector<ZOTIType_var>& types) {
  // Emptied before the checks, so that a refused call leaves no types from an earlier one.
  types.clear();
  const ZOTITypeDictionaryInternal_var internal(ZOTGlobalFunctions::GetTypeDictionary());
  if (!type || !internal) return E_INVALIDARG;
  for (const ZOTJubTypeImpl_var& candidate : ZOTJubTypeDictionary::Current()->Types()) {
    const ZOTIType_var sub(static_cast<ZOTIType*>(candidate.get()));
    // The type itself is left out, compared by implementation because the handles may differ.
    if (sub->GetImpl(1) == type->GetImpl(1) || !sub->IsaKindOfType(type.get())) continue;
    // Only a type that answers the instanciation interface itself is listed. The fallback of
    // FindInstanciatorOfType to another type is not tried, so a type New can make that way may be
    // absent.
    if (ZOTIInstanciation_var(sub)) types.push_back(sub);
  }
  return S_OK;
}

HRESULT ZOTJubLanguageServices::Solve(const ZOTIJubSolve_var& object, const ZOTJubEvalContext* context) {
  // A null object takes the same path as one that answers E_INVALIDARG: both raise
  // "SolveFailedNotImpl", and another failure raises "SolveFailed". If the error is kept, the
  // failing result still reaches the caller.
  const HRESULT result = object ? object->Solve() : E_INVALIDARG;
  if (SUCCEEDED(result)) return result;
  ZOTGoxEvaluationError::RaiseEvaluationError(kCatalog, result == E_INVALIDARG ? "SolveFailedNotImpl" : "SolveFailed",
                                              std::vector<Text>{Alias(ZOTBaseUnknown_var(object))}, context,
                                              ZOTWIBErrorSeverity::Error, 0);
  return result;
}
