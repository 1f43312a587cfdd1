// The object built-ins that make, extend, delete and update objects: new, newInit,
// AddExtension, RemoveExtension, Delete, Update and IsUpToDate. The work is the language
// services'; these read the arguments, hand back the object and raise what the services leave.
#include "ZOTWibObjectFunctions.h"

#include "ZOTITypeDictionary.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubInstance.h"
#include "ZOTJubLanguageServices.h"
#include "ZOTJubPLMTyping.h"
#include "ZOTWibBuiltinArguments.h"

#include <vector>

using namespace ZOTWibBuiltins;

namespace {

// An object that does not offer ZOTIAlias, or a null one, gives an empty string, so the caller
// needs no test of its own. Delete puts the result into its error text.
ZOTUnicodeString AliasOf(const ZOTBaseUnknown_var& object) {
  const ZOTIAlias_var alias(object);
  return alias ? alias->GetAlias() : ZOTUnicodeString();
}

// The object result of new and AddExtension: it propagates a pointer held by a datum.
void GiveMade(const ZOTIJubObject_var& made, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  // A null made gives a null object here, and GiveObject is still called, so the two callers need
  // no branch for a creation that gave nothing.
  const ZOTBaseUnknown_var object(made);
  GiveObject(object, result, context, true);
  // The marking is done only when there is no evaluation context. The second argument is the made
  // object seen as a parameter, which is null when the object is not one.
  if (!context && result)
    ZOTJubExprServices::MarkParmSpecAsPropagatingPointerOnDatumIfNeeded(result, ZOTIJubParm_var(object));
}

// Both callers negate this for the first argument of New: with the check on, new and AddExtension
// pass false there.
bool CheckPreexisting() { return ZOTJubExprServices::DoesNewFunctionCheckPreexising(); }

// The modification-reset locks newInit sets on the in-memory instances it hands over; they are
// cleared when it ends, also when the creation raises.
class ResetLocks {
public:
  ResetLocks() = default;
  // A copy would hold the same list and clear the locks a second time, possibly while the creation
  // still needs them, so copying is ruled out.
  ResetLocks(const ResetLocks&) = delete;
  ResetLocks& operator=(const ResetLocks&) = delete;
  ~ResetLocks() {
    for (const ZOTBaseUnknown_var& object : locked_)
      if (ZOTJubInstance* instance = ZOTJubInstance::AsInstance(object)) instance->LockModificationsReset(0);
  }
  void Lock(const ZOTBaseUnknown_var& object) {
    // What is not an in-memory instance is skipped and not recorded, so the destructor visits just
    // the objects locked here. The list holds handles, which keep those objects referenced until
    // the locks are cleared.
    if (ZOTJubInstance* instance = ZOTJubInstance::AsInstance(object)) {
      instance->LockModificationsReset(1);
      locked_.push_back(object);
    }
  }

private:
  std::vector<ZOTBaseUnknown_var> locked_;
};

// A proxy handed to newInit a second time in one evaluation is finished again first.
void MarkProxyUsed(const ZOTBaseUnknown_var& object, const ZOTJubEvalContext* context) {
  ZOTJubEvalContextSimple* simple = ZOTJubEvalContextSimple::From(context);
  const ZOTIInstance_var instance(object);
  // Without a simple evaluation context there is nowhere to remember proxies, and without
  // ZOTIInstance nothing to finish, so both cases leave quietly.
  if (!simple || !instance) return;
  const ZOTIWibPLMTypeAttrServices2_var rules(ZOTGlobalFunctions::GetTypeDictionary());
  // The test must come before StoreProxyAsUsed, or a first use would already look like a second.
  // If newInit gets the same object as arguments 3 and 4, the first round only stores it and the
  // second finds it stored and calls FinishCreation.
  if (rules && simple->HasAlreadyBeenUsedProxy(object)) rules->FinishCreation(instance, nullptr);
  simple->StoreProxyAsUsed(object);
}

// The type named name: the internal dictionary's, else the dictionary's.
ZOTIType_var TypeNamed(const ZOTUnicodeString& name) {
  ZOTIType_var type;
  const ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
  // A failed lookup resets type to null, so that a value left behind by the failing call cannot
  // suppress the second lookup. An internal lookup that succeeds with a null type also falls
  // through to it. A name unknown to both gives null.
  if (const ZOTITypeDictionaryInternal_var internal(dictionary); internal && FAILED(internal->FindType(name, type)))
    type = nullptr;
  if (!type && dictionary && FAILED(dictionary->FindType(name, type))) type = nullptr;
  return type;
}

}  // namespace

void NewObjectMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                     const ZOTJubEvalContext* context) {
  // The creation is handed every argument, the first three included.
  ZOTInstanciationContext instanciation;
  // Positions count from 1. A missing parameter is left out rather than kept as a null entry, so
  // later ones move up: with argument 2 missing, argument 3 becomes the second entry.
  for (int i = 1; i <= Count(arguments); ++i)
    if (const ZOTIJubParm_var parm = Parm(arguments, i); parm) instanciation.parameters.push_back(parm);
  instanciation.flag = 1;
  ZOTIJubObject_var made;
  ZOTJubLanguageServices::New(!CheckPreexisting(), true, TextOf(Parm(arguments, 1)), TextOf(Parm(arguments, 2)),
                              ObjectOf(Parm(arguments, 3)), made, "New", context, &instanciation, nullptr);
  GiveMade(made, result, context);
}

void AddExtensionMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context) {
  ZOTIJubObject_var made;
  // The object to extend goes where new passes the father, and the name is empty because an
  // extension gets none. The second flag, false here and true in new, tells the two uses of the
  // service apart.
  ZOTJubLanguageServices::New(!CheckPreexisting(), false, TextOf(Parm(arguments, 2)), ZOTUnicodeString(),
                              ObjectOf(Parm(arguments, 1)), made, "AddExtension", context, nullptr, nullptr);
  GiveMade(made, result, context);
}

void NewInitMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                   const ZOTJubEvalContext* context) {
  const ZOTIJubObject_var father(ObjectOf(Parm(arguments, 2)));
  // From argument 3 on, the objects: the first the initialisation object, the others the list.
  ZOTIJubObject_var initialisation;
  ZOTListValZOTBaseUnknown_var others;
  for (int i = 3; i <= Count(arguments); ++i) {
    // The place decides the role, not the order of the objects present. With argument 3 empty and
    // an object X as argument 4, initialisation stays null and others holds X; X is not promoted.
    const ZOTBaseUnknown_var object = ObjectOf(Parm(arguments, i));
    if (!object) continue;
    if (i == 3) initialisation = ZOTIJubObject_var(object);
    else others.Append(object);
  }
  const ZOTIType_var type =
      initialisation ? ZOTJubObjectTypeAccessProtectedServices::GetPrimaryType(ZOTBaseUnknown_var(initialisation))
                     : nullptr;
  ZOTIJubObject_var made;
  {
    // The inner block ends the life of locks before the result is written, so the modification
    // resets are allowed again by the time the parameter receives the object.
    ResetLocks locks;
    std::vector<ZOTBaseUnknown_var> handed;
    if (initialisation) handed.emplace_back(initialisation);
    for (int i = 1; i <= others.Size(); ++i) handed.push_back(others[i]);
    for (const ZOTBaseUnknown_var& object : handed) {
      // The lock comes before MarkProxyUsed because that call may finish the creation of a reused
      // proxy, and the lock has to be in place by then.
      locks.Lock(object);
      MarkProxyUsed(object, context);
    }
    ZOTUnicodeString message;
    ZOTJubLanguageServices::NewPLMObject(type, father, initialisation, made, message, true, &others, nullptr);
  }
  // The result is written even when nothing was made; it then holds a null object instead of an
  // earlier value.
  if (result) result->ValuateObject(ZOTBaseUnknown_var(made));
}

void DeleteObjectMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&,
                        const ZOTJubEvalContext* context) {
  if (!UnsetCheckPasses(arguments, context, "Delete")) return;
  const ZOTIJubParm_var parm = Parm(arguments, 1);
  const ZOTBaseUnknown_var object = ObjectOf(parm);
  if (!object) return;
  // True asks for the whole object to be deleted and needs no type; RemoveExtension passes false
  // with the extension type to the same service.
  if (FAILED(ZOTJubLanguageServices::Delete(true, ZOTIJubObject_var(object), nullptr, "Delete", context))) {
    const std::vector<ZOTUnicodeString> params = {AliasOf(object)};
    ZOTGoxEvaluationError::RaiseEvaluationError(ZOTGoxEvaluationError::ZOTGoxEvaluationErrors_CatalogName,
                                                "DeleteImpossible", &params, context, ZOTWIBErrorSeverity::Error, 0);
    return;
  }
  // Reached only after a successful deletion: when it fails, the parameter keeps its object.
  parm->Unset();
}

void RemoveExtensionMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&,
                           const ZOTJubEvalContext* context) {
  const ZOTBaseUnknown_var object = ObjectOf(Parm(arguments, 1));
  if (!object) return;
  // The Integer result is never written.
  ZOTJubLanguageServices::Delete(false, ZOTIJubObject_var(object), TypeNamed(TextOf(Parm(arguments, 2))),
                                 "RemoveExtension", context);
}

void UpdateObjectMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&,
                        const ZOTJubEvalContext* context) {
  if (!UnsetCheckPasses(arguments, context, "Update")) return;
  // The conversion gives null for an object that cannot solve itself, and that null is handed to
  // Solve, which also receives the context for its errors.
  if (const ZOTIJubParm_var parm = Parm(arguments, 1); parm)
    ZOTJubLanguageServices::Solve(ZOTIJubSolve_var(ObjectOf(parm)), context);
}

void IsUpToDateMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                      const ZOTJubEvalContext* context) {
  if (!UnsetCheckPasses(arguments, context, "IsUpToDate")) return;
  const ZOTIJubParm_var parm = Parm(arguments, 1);
  if (!parm) return;
  const ZOTBaseUnknown_var object = ObjectOf(parm);
  // An object that can solve itself settles the question here, so the error below is kept for one
  // that cannot, a null object included.
  if (const ZOTIJubSolve_var solve(object); solve) {
    if (result) result->Valuate(solve->IsUpToDate());
    return;
  }
  const ZOTIAlias_var alias(object);
  const std::vector<ZOTUnicodeString> params = {alias ? alias->GetAlias() : ZOTUnicodeString("???")};
  Raise("CannotInterrogateOnUpdateStatus", params, context);
}
