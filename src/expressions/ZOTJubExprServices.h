// ZOTJubExprServices: the static services of the expression model and its process-wide state.
//
// One header, one source file per concern:
//   ZOTJubExprServicesNames.cpp   names and keywords, loop levels, switches, sub-expression
//                                 includes, current function, line and ToReturn markers,
//                                 language version, flush of the process-wide dictionaries
//   ZOTJubExprServicesAttributes.cpp   the right to modify an object
//   ZOTJubExprServicesTypes.cpp   type aliases and type tests, parameter tests, default values
//                                 of optional arguments
//   ZOTJubExprServicesResources.cpp   resources by identifier, the language settings loaded
//                                 into the type dictionary
//   ZOTJubExprServicesValuation.cpp   assignments to parameters: plain, checked with the pointer
//                                 rules, of an object, of a text
//   ZOTJubExprServicesInstances.cpp   volatile instances, lists, the components of objects
//   ZOTJubExprServicesComponents.cpp  components by name and type, product-structure tests, the
//                                 PLM component of an object
//   ZOTJubExprServicesRanges.cpp  range bounds and tolerances of parameters
//
// All state is process-wide and unlocked: one evaluation or parse at a time.
#pragma once

#include "ZOTIChildrenAccess.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTIJubParm.h"
#include "ZOTIList.h"
#include "ZOTIJubSignature.h"
#include "ZOTIWibResources.h"
#include "ZOTListVal.h"

class ZOTJubEvalContext;
class ZOTIJubExpression;

class ZOTJubExprServices {
public:
  ZOTJubExprServices() = default;
  // Copying has no effect on the state.
  ZOTJubExprServices& operator=(const ZOTJubExprServices&) { return *this; }

  // ---- Names (Names.cpp) ----
  // Whether text may be used as a name: back-quoted texts always; otherwise no text after a
  // point but digits, no leading digit, no keyword, no prohibited substring. An empty text is
  // not a name.
  static ZOTJub::Boolean AnalyseName(const ZOTUnicodeString& text);
  // "if", "else", "and", "or", "then" (filled on first use, again after a flush).
  static ZOTListValZOTUnicodeString* GetKeywords();
  // The 22 characters a name may not hold (filled on first use, again after a flush).
  static ZOTListValZOTUnicodeString* GetProhibitedSubStrings();
  // Always the empty text.
  static ZOTUnicodeString GetFunctionIdentFromDecl(const ZOTUnicodeString& declaration);
  // The path name of an object, relative to publisher when one is given: the host's naming
  // manager's when one is installed (mode 1 without a publisher or for a parameter that is not a
  // feature, 0 otherwise); without one, the name of a naming, a host object or a parameter,
  // made relative to publisher. Empty for a null object or one without a name.
  static ZOTUnicodeString GetObjectPathname(const ZOTBaseUnknown_var& object, const ZOTIParmPublisher_var& publisher);

  // ---- Loops being evaluated: iteration number of each, outermost first (Names.cpp) ----
  static void IncreaseLoopLevel();
  static void SetCurrentLoopIteration(int iteration);
  static void DecreaseLoopLevel();
  // "2-5-" for levels 2 and 5; empty with no loop open.
  static ZOTUnicodeString ComputeLoopIdentifier();

  // ---- Switches (Names.cpp) ----
  static HRESULT EnableParseForced();
  static HRESULT DisableParseForced();
  static int IsParseForced();
  // True at load: a new function declaration checks for an existing function.
  static bool DoesNewFunctionCheckPreexising();
  static void SetNewFunctionCheckPreexisting(bool check);
  static void SetCreateLightList(bool light);
  // Whether lists are made light: SetCreateLightList(true) was called, or WibUseLightLists is
  // defined.
  static bool ShouldCreateLightLists();

  // ---- Includes handed to sub-expressions (Names.cpp) ----
  static void SetIncludesForSubExpression(const ZOTListValZOTUnicodeString& names,
                                          const ZOTListValZOTBaseUnknown_var& providers);
  static void GetIncludesForSubExpression(ZOTListValZOTUnicodeString& names, ZOTListValZOTBaseUnknown_var& providers);
  // Whether those are names and providers already (the same names, the same objects).
  static bool IncludesForSubExpressionAre(const ZOTListValZOTUnicodeString& names,
                                          const ZOTListValZOTBaseUnknown_var& providers);
  // The same lists in place, for a comparison that makes none.
  static const ZOTListValZOTUnicodeString& IncludeNamesForSubExpression();
  static const ZOTListValZOTBaseUnknown_var& IncludeProvidersForSubExpression();

  // ---- Markers (Names.cpp) ----
  // The function being evaluated. The evaluation context points the marker at the top of its
  // call stack (SetCurrentFunctionRef) instead of copying the name at every call.
  static const ZOTUnicodeString& GetCurrentFunction();
  static void SetCurrentFunction(const ZOTUnicodeString& name);
  static void SetCurrentFunctionRef(const ZOTUnicodeString* name) {   // null: the empty text
    FunctionRefSlot() = name ? name : &emptyFunctionName_;
  }
  static const ZOTUnicodeString* GetCurrentFunctionRef() { return FunctionRefSlot(); }
  static int GetCurrentLineno() { return LinenoSlot(); }
  static void SetCurrentLineno(int line) { LinenoSlot() = line; }
  static unsigned char IsExpressionWithToReturn();
  static void SetExpressionWithToReturn(unsigned char withToReturn);

  // ---- Language version: read and written directly (2 at load) ----
  static inline int LanguageVersion = 2;

  // ---- Types of the built-in library (set by its registration, cleared by the flush) ----
  static inline ZOTIType_var PointerType;
  static inline ZOTIType_var ValuePointerType;

  // ---- Flush (Names.cpp) ----
  // Drops the business-rule family index (through the hook the business rules install on their
  // first use), empties the name-rule lists (they refill on next use), clears the Pointer types
  // and flushes the execution steps.
  static void FlushDictionaries();
  using FlushHook = void (*)();
  static void SetBusinessRulesFlush(FlushHook hook);
  // Tests only: every field back to its value at load.
  static void ResetForTests();

  // ---- Types and parameters (Types.cpp) ----
  // The fixed alias pairs of type names, in either order; two equal names are no pair.
  static bool AreCompatibleTypes(const ZOTUnicodeString& name1, const ZOTUnicodeString& name2);
  // Whether a value of valueType may be passed where argumentType is declared.
  static ZOTJub::Boolean FulfillArgumentType(const ZOTIJubType_var& argumentType, const ZOTIJubType_var& valueType);
  // FulfillArgumentType with the two types exchanged.
  static ZOTJub::Boolean CanBeValuatedBy(const ZOTIJubType_var& first, const ZOTIJubType_var& second);
  static int IsaKindOf(const ZOTIJubParm_var& parm, const ZOTIJubType_var& type);
  static int IsaKindOfObject(const ZOTBaseUnknown_var& object, const ZOTIJubType_var& type);
  static ZOTIJubType_var MainType(const ZOTBaseUnknown_var& object);
  static HRESULT IdentifyParameter(const ZOTIJubParm_var& parm, ZOTIParmVariable::ParameterIdentification& id);
  // True unless the parameter answers ZOTIParmVariable, which then tells.
  static ZOTJub::Boolean IsVolatile(const ZOTIJubParm_var& parm);
  // The parameter itself when it is a non-volatile variable; the object of its value when it is
  // a volatile one holding an object by reference; null otherwise.
  static ZOTBaseUnknown_var RetrieveObjectToReference(const ZOTIJubParm_var& parm);
  // Marks a ParmSpec parameter as propagating a pointer on its datum when pointed points
  // at a datum (identification 5): S_OK; E_FAIL and no change otherwise.
  static HRESULT MarkParmSpecAsPropagatingPointerOnDatumIfNeeded(const ZOTIJubParm_var& spec,
                                                                 const ZOTIJubParm_var& pointed);

  // ---- Attribute writing (Attributes.cpp) ----
  // The right to modify object: S_OK when allowed; E_FAIL for a null object or when the context
  // forbids modifying objects (after raising "ObjectModificationInfringement"). An unprotected
  // volatile instance may always be modified.
  static HRESULT AttemptToModifyObject(const ZOTIJubObject_var& object, const ZOTUnicodeString& attribute,
                                       const ZOTJubEvalContext* context);

  // The parameter container of the object's technological representation: the object itself
  // when it is a representation reference, else the one under the reference (made when create
  // is set); the model services give the container (made when create is set). Null when none.
  static ZOTIParmPublisher_var GetTechnoRepContainer(const ZOTBaseUnknown_var& object, bool create);
  // Writes the attribute name of object with value: the attribute found on the object, else on
  // its technological representation (made, with the attribute, when create is set), else a
  // new dynamic attribute when create is set. Checks the right to modify, the read-only flag
  // and the types (type, or the value's type when null); writes through the object, else the
  // attribute's parameter. Returns the attribute written or refused; null for a null value, a
  // dynamic attribute made, or nothing found. unchanged: JUB_MODIFIEDATTR_OLD is defined and
  // the attribute held the value already (nothing written).
  static ZOTIJubParm_var SetAttributeValue(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name,
                                           const ZOTIJubParm_var& value, const ZOTJub::Boolean& create,
                                           const ZOTJubEvalContext* context, ZOTJub::Boolean& unchanged,
                                           const ZOTIJubType_var& type);
  // An event of the package "ZOTPackageEvents": one in argument per name, of the type the
  // parameter dictionary gives for the type name; E_INVALIDARG for lists of different sizes,
  // an empty name, an unknown type or an empty argument name. WithReturnValue adds the Integer
  // argument "ReturnValue".
  static HRESULT CreateEventW(const ZOTUnicodeString& name, const ZOTListValZOTUnicodeString& argumentNames,
                              const ZOTListValZOTUnicodeString& typeNames);
  static HRESULT CreateEventWithReturnValue(const ZOTUnicodeString& name,
                                            const ZOTListValZOTUnicodeString& argumentNames,
                                            const ZOTListValZOTUnicodeString& typeNames);

  // Whether expression can be evaluated (it parses itself to tell); when it cannot, message gets
  // the text of the first parse error it raised. A null expression is a broken invariant.
  static ZOTJub::Boolean CanBeEvaluated(const ZOTVar<ZOTIJubExpression>& expression, ZOTUnicodeString& message);

  // ---- Optional arguments (Types.cpp) ----
  // The default value of the argument of 1-based rank, when rank lies between the rank of the
  // first optional argument and the prototype size and the argument carries one; else null.
  static ZOTIJubParm_var GetArgumentDefaultValue(const int& rank, const ZOTIJubSignature_var& signature);
  // Replaces the argument of that rank by one carrying value (same type, name and mode).
  static void SetArgumentDefaultValue(const int& rank, const ZOTIJubSignature_var& signature,
                                      const ZOTIJubParm_var& value);

  // ---- Valuation of parameters (Valuation.cpp) ----
  // Plain assignment: an unset or null value unsets the target. E_FAIL for a null target only.
  static HRESULT Valuation(const ZOTIJubParm_var& target, const ZOTIJubParm_var& value, const ZOTJubEvalContext* context);
  // Assignment with the type check and the pointer rules: S_OK when a value was written, else
  // the target is unset and E_FAIL (traced at evaluation-trace level 1 when mode is 0).
  static HRESULT ValuationSet(const ZOTIJubParm_var& target, const ZOTIJubParm_var& value,
                              const ZOTJubEvalContext* context, int mode);
  static HRESULT ValuationSetWithObject(const ZOTIJubParm_var& target, const ZOTBaseUnknown_var& object,
                                        const ZOTJubEvalContext* context);
  // The text read by the target's type; a text that is not wholly a value of it writes nothing
  // and still answers S_OK. E_FAIL for a null target, one without type or of another type.
  static HRESULT ValuateParamFromString(ZOTIJubParm_var& target, const ZOTUnicodeString& text);

  // ---- Range bounds and tolerances (Ranges.cpp) ----
  // Reads (read true) the inferior or the superior bound of parm's manipulator into value, in
  // the language's units (-1e12 for a bound not set), or writes value's real as that bound (kind
  // 1), the other bound kept. A written bound that leaves parm's set value outside moves the
  // value onto it, unless a relation computes parm; relation, when given, then gets the delayed
  // message "OutOfRange". E_FAIL for a null parm or value, no manipulator, or an unset value to
  // write.
  static HRESULT ReadOrValuateRange(ZOTJub::Boolean inferior, ZOTJub::Boolean read, const ZOTIJubParm_var& parm,
                                    const ZOTIJubParm_var& value, const ZOTIJubRelation_var& relation);
  // The same for the minimum or the maximum of parm's tolerance (ZOTIParmTolerance; E_FAIL
  // without one); a tolerance written moves nothing. relation is not used.
  static HRESULT ReadOrValuateTolerance(ZOTJub::Boolean minimum, ZOTJub::Boolean read, const ZOTIJubParm_var& parm,
                                        const ZOTIJubParm_var& value, const ZOTIJubRelation_var& relation);

  // ---- Volatile instances, lists and components (Instances.cpp) ----
  // A new light list named name, or a list of the volatile parameter factory when
  // WibGraphUseJubList is defined; the handle holds the only reference.
  static ZOTIList_var CreateLightList(const ZOTUnicodeString& name);
  // target becomes a new list (CreateLightList, empty name) holding a copy of each item of
  // source that is a list, a copy of each volatile parameter and every other item itself; a list
  // already being copied on the way down is shared. E_FAIL (target untouched) for a null source.
  // With WibGraphUseJubList defined, the list services' volatile copy.
  static HRESULT CopyLightList(const ZOTIList_var& source, ZOTIList_var& target);

  // A new volatile instance named name of type, or of "VolatileInstance" when type is null,
  // tracking its modifications; the handle holds the only reference. flag is not used.
  static ZOTIInstance_var CreateInternalVolatileInstance(const ZOTUnicodeString& name, const ZOTIType_var& type,
                                                         unsigned char flag);
  // A new PLM proxy (ZOTJubPLMProxy.h) made with these arguments; it owns the lists it is given
  // (each may be null). The handle holds the only reference.
  static ZOTIInstance_var CreateVolatileInstance(const ZOTUnicodeString& name, const ZOTIType_var& type,
                                                 ZOTListValZOTBaseUnknown_var* attributes,
                                                 ZOTListValZOTBaseUnknown_var* components, unsigned char tracking,
                                                 const ZOTIType_var& plmType, unsigned char authorizeReadOnly);
  // object shown as an instance of type (a path element, ZOTPathElementAsInstance); without a
  // type, of the type "ObjectPath" of the type dictionary. Null when there is no such type.
  static ZOTIInstance_var CreatePathElementObject(const ZOTBaseUnknown_var& object, const ZOTIType_var& type);
  // The object a path element shows: S_OK; E_FAIL and null for a null instance or one of
  // another class.
  static HRESULT GetUnderlyingObject(const ZOTIInstance_var& instance, ZOTBaseUnknown_var& object);
  // Appends to components those of object (as its children visit lists them, recursive when
  // flag is non-zero) that answer the interface I.
  template <class I>
  static void VisitComponents(const ZOTBaseUnknown_var& object, ZOTListValZOTBaseUnknown_var& components, int flag) {
    ZOTVar<ZOTJubStandardVisitor> visitor = ZOTJubCreateStandardVisitor<I>();
    VisitComponents(object, ZOTIVisitor_var(visitor.get()), flag);
    for (const ZOTBaseUnknown_var& found : visitor->Collected()) components.Append(found);
  }
  // Hands visitor and depth to the components visit of object (ZOTIChildrenAccess), or to the
  // children visit of its parameter publisher (ZOTIJubVisitable); nothing when it has neither.
  static void VisitComponents(const ZOTBaseUnknown_var& object, const ZOTIVisitor_var& visitor, int depth);

  // ---- Components by name and product-structure tests (Components.cpp) ----
  // The first component answering ZOTIJubObject (children only) named name and, when type is
  // given, supporting it: 1 and the component; 0 and null when none.
  static int FindComponentOfType(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name,
                                 const ZOTIType_var& type, ZOTIJubObject_var& component);
  static int FindComponent(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name,
                           ZOTIJubObject_var& component);
  // The technological representation under a reference (the first of its representation
  // instances whose representation is one); when there is none and create is non-zero, a new
  // object of the type "Pellucine" made under object. Null when none.
  static ZOTBaseUnknown_var FindTechnoRepUnderCurrentObject(const ZOTBaseUnknown_var& object, unsigned char create);
  // The object itself when it is a product-structure component; for a linkable object, the
  // object the "ZOTPLMLinkable" component maps it to. Null otherwise.
  static ZOTIJubObject_var GetPLMComponentFromLinkable(const ZOTBaseUnknown_var& object);
  // The navigation interface the object answers.
  static bool IsAReference(const ZOTBaseUnknown_var& object);
  static bool IsAnInstance(const ZOTBaseUnknown_var& object);
  static bool IsARepReference(const ZOTBaseUnknown_var& object);
  static bool IsARepInstance(const ZOTBaseUnknown_var& object);
  static bool IsAPLMInstanceOrReference(const ZOTBaseUnknown_var& object);
  // A product representation reference (an instance) of discipline "Pellucine" and nature
  // "Specification".
  static bool IsATechnoRep(const ZOTBaseUnknown_var& object);
  // The exact class of the object's implementation (false for a null object).
  static bool IsaMechanicalPart(const ZOTBaseUnknown_var& object);
  static bool IsaProduct(const ZOTBaseUnknown_var& object);
  static bool IsaProductRepInstance(const ZOTBaseUnknown_var& object);
  static bool IsaProductRepReference(const ZOTBaseUnknown_var& object);

  // ---- Resources and language settings (Resources.cpp) ----
  // The resource of identifier: "a>b" goes to the host's resource management services,
  // "table|name" to the setup data, a plain name to the resources tables reachable from the
  // context (its container, its source, the object the source designates). Null when nothing
  // is found, with message set (catalog ZOTWibEvaluationErrors: "SetupDataError1",
  // "ARMErrorResourceNotFound", "ARMErrorNoTable") where a reason is known. Never raises.
  static ZOTBaseUnknown_var GetResource(const ZOTUnicodeString& identifier, const ZOTUnicodeString& caller,
                                        ZOTUnicodeString& message, const ZOTJubEvalContext* context);
  // The first application resources table among the children of publisher; null when none.
  static ZOTIWibAppResourcesTable_var GetResourcesTable(const ZOTIParmPublisher_var& publisher);
  // The type dictionary's list of libraries from the "KnowledgeLanguage" settings: "ALL" with
  // "AllPackages", else the library of each package of "LoadPackage", each followed by "_".
  static void LoadSettingPackages();
  // The directory of user type files: QEX_DefaultTypesDirectory, else "OutputDirectoryForTypes".
  static void LoadSettingTypesDirectory();
  // The settings object of the two operations above, made on first use; the flush releases it.
  static void ReleaseLanguageSheet();

private:
  // The line and the function's name are written by every evaluation: they live apart from the
  // rest of the process-wide state, in one load each (ResetForTests resets them with it).
  static int& LinenoSlot() {
    static int line = -1;
    return line;
  }
  static const ZOTUnicodeString*& FunctionRefSlot() {
    static const ZOTUnicodeString* name = nullptr;   // when set, wins over SetCurrentFunction's name
    return name;
  }
  static inline const ZOTUnicodeString emptyFunctionName_;
};
