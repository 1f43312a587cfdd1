// The walk of a path of names down components and the product structure, and the built-ins
// Access and AccessResource.
#include "ZOTWibPathVisitor.h"

#include "ZOTGoxEvaluationError.h"
#include "ZOTIDynamicAttributes.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTIList.h"
#include "ZOTIPLMNavigation.h"
#include "ZOTITypeDictionary.h"
#include "ZOTJubContext.h"
#include "ZOTJubDictionary.h"
#include "ZOTJubEvalContext.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubRegistration.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubValueServices.h"
#include "ZOTSession.h"
#include "ZOTTie.h"
#include "ZOTWibBuiltinArguments.h"

// Gives the visitor its metaobject as an implementation of ZOTIVisitor, the interface under which
// it hands itself to VisitComponents.
ZOT_DEFINE_CLASS(ZOTWibPathVisitor, ZOTMetaClass::Implementation, ZOTInterfaceMetaObject<ZOTIVisitor>(), "ZOTnull",
                 "ZOTFormulary")

namespace {

// Defines CreateBOAZOTIVisitorZOTWibPathVisitor, the creation function that the registration row
// below needs.
ZOT_DEFINE_CREATE_BOA(ZOTIVisitor, ZOTWibPathVisitor)

ZOTIWibProductOptional_var ProductServices() {
  // Null when there is no type dictionary or it does not offer the product services; callers test
  // for that and do without them.
  return ZOTIWibProductOptional_var(ZOTGlobalFunctions::GetTypeDictionary());
}

// Handles to one object may hold different interface pointers, so identity is compared on the
// implementation behind them. Null stays null.
const ZOTBaseUnknown* ImplOf(const ZOTBaseUnknown_var& object) { return object ? object->GetImpl(0) : nullptr; }

}  // namespace

void ZOTWibRegisterPathVisitorRows() {
  // Links the class to ZOTIVisitor in the dictionary. The walk depends on it, since Find and
  // TakeFirst convert this into a ZOTIVisitor_var.
  ZOTJubRow<ZOTIVisitor>(ZOTWibPathVisitor::MetaObject(), CreateBOAZOTIVisitorZOTWibPathVisitor, ZOTFillDictionary::BOA);
}

int& ZOTWibPathVisitor::SegmentCounter() {
  // One counter shared by all visitors, not one per walk. It is -1 at rest; Find raises it before
  // each segment, so a fresh visitor shows 0 during the first segment and 1 during the second.
  static int counter = -1;
  return counter;
}

// ---- construction ---------------------------------------------------------------------------

ZOTWibPathVisitor::ZOTWibPathVisitor(const ZOTIType_var& type, const ZOTUnicodeString& path,
                                     const ZOTBaseUnknown_var& start)
    : type_(type), path_(path), startPublisher_(start), startChildren_(start) {
  ZOTJubRegisterLibrary();
  // For "A\B" the loop finds the separator at 1, appends "A" and sets from to 2; the append after
  // the loop adds "B". That last append always runs, so an empty path gives one empty segment and
  // a trailing separator gives an empty last one.
  int from = 0;
  for (int at = path.SearchChar('\\'); at >= 0; at = path.SearchChar('\\', from)) {
    segments_.Append(path.SubString(from, at - from));
    from = at + 1;
  }
  segments_.Append(path.SubString(from, path.GetLengthInChar() - from));
  const ZOTIJubType_var wanted(type);
  const ZOTIJubType_var atom = ZOTJubContext::AtomType;
  // False only when the wanted type is a kind of Atom: the last segment then names an attribute.
  // With no type at all the search is for an object.
  objectSearch_ = !(wanted && atom && wanted->IsaKindOf(atom));
  SegmentCounter() = -1;
}

ZOTWibPathVisitor::~ZOTWibPathVisitor() { SegmentCounter() = -1; }

// ---- the walk -------------------------------------------------------------------------------

HRESULT ZOTWibPathVisitor::Find(ZOTBaseUnknown_var& object) {
  object = nullptr;
  if (!startPublisher_ && !startChildren_) return E_FAIL;
  // Access to children is preferred; the publisher serves only when the start has none.
  current_ = startChildren_ ? ZOTBaseUnknown_var(startChildren_) : ZOTBaseUnknown_var(startPublisher_);
  // Counts the start as found, so a path with no object segment passes the test after the loop.
  // For an attribute path of one segment n is 0, and the attribute is looked up on the start
  // itself.
  found_ = 1;
  // For "A\B\Length" an object search walks 3 segments; an attribute search walks 2 and leaves
  // "Length" to FindAttribute.
  const int n = segments_.Size() - (objectSearch_ ? 0 : 1);
  for (int i = 1; i <= n && current_; ++i) {
    // Switches on the type test and the search of publications. An attribute search never sets it,
    // so there the wanted type does not filter the objects on the way.
    if (objectSearch_ && i == n) lastSegment_ = 1;
    currentName_ = segments_[i];
    found_ = 0;
    // A copy, because Visit overwrites current_ on a match while visited must still name the
    // object being searched. WalkProduct may move both further down.
    ZOTBaseUnknown_var visited = current_;
    ++SegmentCounter();
    segmentIndex_ = i;
    // WalkProduct returns true only for a publication that matches the last segment; found_ is
    // then set and nothing is left to walk.
    if (ZOTJubExprServices::IsAPLMInstanceOrReference(visited) && WalkProduct(visited, i)) break;
    ZOTJubExprServices::VisitComponents(visited, ZOTIVisitor_var(this), 0);
    // A miss under something other than an instance does not end the walk: current_ stays and the
    // next segment is tried from the same place. For "X\B" with no X there, B is still looked for.
    // A miss on the last segment leaves found_ at 0 and fails below.
    if (found_) continue;
    // Under an instance a segment must match: its "Children" list is the last chance. A match
    // there walks on as any other; nothing there ends the walk.
    if (!ZOTIInstance_var(visited)) continue;
    MatchChildren(visited);
    if (!found_) break;
  }
  if (!found_) return E_FAIL;
  if (objectSearch_) {
    // The object can be null although found_ is set, when a publication matched but gave no
    // published object; that counts as a failure.
    object = current_;
    return object ? S_OK : E_FAIL;
  }
  object = FindAttribute();
  return object ? S_OK : E_FAIL;
}

bool ZOTWibPathVisitor::WalkProduct(ZOTBaseUnknown_var& visited, int i) {
  // Taken before visited is replaced, since the test further down is about the object the walk
  // arrived at.
  const bool repInstance = ZOTJubExprServices::IsARepInstance(visited);
  if (repInstance) lastRepInstance_ = visited;
  // On the first of several segments the start is not entered, and its own components are matched
  // by name. For "A\B" this returns at i = 1; for the object path "A" the segment is also the
  // last, so the steps below run.
  if (i == 1 && !lastSegment_) return false;
  // An instance (or a representation instance) stands for what it instantiates: its first
  // component.
  if (ZOTJubExprServices::IsAnInstance(visited)) {
    instancesOnPath_.Append(visited);
    lastInstance_ = visited;
  }
  if (repInstance || ZOTJubExprServices::IsAnInstance(visited)) {
    // If there is no component, current_ is unchanged and visited remains the instance.
    TakeFirst(visited, nullptr);
    visited = current_;
  }
  NoteReference(visited);
  // TakeFirst leaves found_ at 1 on success, and Visit ignores what it is shown while that is set.
  // Without this reset neither the next TakeFirst nor the match by name could find anything.
  found_ = 0;
  // Past a product representation, the walk goes on in its part.
  if (ZOTJubExprServices::IsaProductRepReference(visited) && !ZOTJubExprServices::IsATechnoRep(visited)) {
    if (const ZOTIWibProductOptional_var product = ProductServices(); product) product->Prepare(visited, 0);
    TakeFirst(visited, "MechanicalPart");
    // When no component is a MechanicalPart, the walk goes back to the last reference noted.
    // current_ is set to the same object so that a later miss leaves the walk there.
    visited = found_ ? current_ : lastReference_;
    current_ = visited;
    found_ = 0;
  }
  return lastSegment_ && LookUpPublication();
}

void ZOTWibPathVisitor::TakeFirst(const ZOTBaseUnknown_var& visited, const char* classFilter) {
  // Puts Visit into a mode that accepts the first component, of the given class if there is one,
  // whatever its name. found_ must be 0 on entry. Both fields are reset afterwards because the
  // same Visit then matches by name.
  takeFirst_ = 1;
  classFilter_ = classFilter;
  ZOTJubExprServices::VisitComponents(visited, ZOTIVisitor_var(this), 0);
  classFilter_ = nullptr;
  takeFirst_ = 0;
}

void ZOTWibPathVisitor::NoteReference(const ZOTBaseUnknown_var& object) {
  // A representation reference becomes the place to look for publications but does not replace
  // lastReference_, which WalkProduct needs as its way back.
  if (ZOTJubExprServices::IsAReference(object)) lastReference_ = object;
  if (ZOTJubExprServices::IsAReference(object) || ZOTJubExprServices::IsARepReference(object))
    publicationContext_ = object;
}

bool ZOTWibPathVisitor::LookUpPublication() {
  const ZOTIWibProductOptional_var product = ProductServices();
  if (!product || !publicationContext_) return false;
  ZOTBaseUnknown_var publication, published;
  // Until a publication is certain no member is changed, so after false the walk can go on with
  // the components of the same object.
  if (FAILED(product->FindPublication(publicationContext_, currentName_, publication)) || !publication) return false;
  product->GetPublishedObject(publication, published);
  current_ = published;
  publication_ = publication;
  found_ = 1;
  return true;
}

void ZOTWibPathVisitor::MatchChildren(const ZOTBaseUnknown_var& visited) {
  // The caller must have checked that visited offers ZOTIInstance, as Find does; the conversion is
  // used here without a test.
  const ZOTIList_var children(ZOTIInstance_var(visited)->GetValue("Children"));
  if (!children) return;
  for (int i = 1; i <= children->Size(); ++i) {
    const ZOTBaseUnknown_var item = children->Item(i);
    const ZOTIAlias_var alias(item);
    // Only the alias is compared, whereas Visit also accepts the object's Name. The first child
    // that fits both name and type wins, so a namesake of the wrong type is passed over.
    if (!alias || alias->GetAlias() != currentName_ || !PassesTypeTest(item)) continue;
    current_ = item;
    found_ = 1;
    return;
  }
}

HRESULT ZOTWibPathVisitor::Visit(const ZOTBaseUnknown_var& object) {
  // The visit is not stopped by a match; later objects are ignored instead, so the first match
  // stands. S_OK is returned in every case.
  if (!object || found_) return S_OK;
  if (takeFirst_) {
    if (classFilter_ && !object->GetImpl(0)->IsAKindOf(classFilter_)) return S_OK;
    found_ = 1;
    current_ = object;
    return S_OK;
  }
  const ZOTIAlias_var alias(object);
  if (!alias) return S_OK;
  const ZOTIJubObject_var named(object);
  // Either name is enough: the alias or, for an object with ZOTIJubObject, its Name. An object
  // without an alias has already been left out, even if its Name would match.
  if (alias->GetAlias() != currentName_ && (!named || named->Name() != currentName_)) return S_OK;
  if (!PassesTypeTest(object)) return S_OK;
  found_ = 1;
  current_ = object;
  return S_OK;
}

bool ZOTWibPathVisitor::PassesTypeTest(const ZOTBaseUnknown_var& object) const {
  // Objects on the way to the last segment may be of any type, and without a wanted type so may
  // the last.
  if (!lastSegment_ || !type_) return true;
  const ZOTIJubObject_var named(object);
  return named && ZOTJubSharedServices::IsSupporting(ZOTBaseUnknown_var(named), ZOTIJubType_var(type_));
}

ZOTBaseUnknown_var ZOTWibPathVisitor::FindAttribute() const {
  const ZOTUnicodeString& name = segments_[segments_.Size()];
  // A volatile attribute is accepted only when its owner is a ZOTIKbeObject; otherwise the search
  // goes on among the parameters below the owner.
  if (const ZOTIJubParm_var attribute = ZOTJubValueServices::FindAttributeValue(current_, name, 0); attribute)
    if (!ZOTJubExprServices::IsVolatile(attribute) || ZOTIKbeObject_var(current_)) return ZOTBaseUnknown_var(attribute);
  ZOTListValZOTBaseUnknown_var parameters;
  ZOTJubExprServices::VisitComponents<ZOTIJubParm>(current_, parameters, 0);
  const ZOTIParmPublisher_var publisher(current_);
  for (const ZOTBaseUnknown_var& candidate : parameters) {
    const ZOTIJubParm_var parm(candidate);
    // A parameter matches by its internal role or by its name relative to the owner, and the first
    // match is returned.
    if (parm && (parm->InternalRole() == name || parm->RelativeName(publisher) == name)) return candidate;
  }
  return nullptr;
}

HRESULT ZOTWibPathVisitor::CorrectPath(ZOTUnicodeString& path, const ZOTBaseUnknown_var& object) {
  if (!found_) {
    if (segmentIndex_ > segments_.Size() || !ZOTIParmPublisher_var(current_)) return E_FAIL;
    ZOTListValZOTBaseUnknown_var none;
    ZOTJubExprServices::VisitComponents<ZOTIParmPublisher>(current_, none, 0);
    if (!found_) return E_FAIL;
  }
  // The path is given back only if the walk ended on the very object passed in, whichever
  // interface each handle holds.
  if (ImplOf(current_) != ImplOf(object)) return E_FAIL;
  ZOTUnicodeString joined;
  // The separator goes before each segment but the first, so "A" and "B" give "A\B". path is
  // assigned only after this, which leaves it untouched on failure.
  for (int i = 1; i <= segments_.Size(); ++i) joined += (i > 1 ? ZOTUnicodeString("\\") : ZOTUnicodeString()) + segments_[i];
  path = joined;
  return S_OK;
}

// ---- the shared routine ---------------------------------------------------------------------

namespace {

ZOTIType_var WantedType(const ZOTUnicodeString& name) {
  // No name means no wanted type: the walk then searches for an object and accepts any type.
  if (name.IsEmpty()) return nullptr;
  ZOTIType_var type;
  if (const ZOTITypeDictionaryInternal_var internal(ZOTGlobalFunctions::GetTypeDictionary()); internal)
    internal->FindType(name, type);
  if (type) return type;
  // The language's own dictionary is asked only when the type dictionary has no such type. A name
  // unknown to both gives null, which the walk treats like no name at all.
  if (ZOTJubDictionary* dictionary = ZOTJubEquationContext::GetDictionary())
    return ZOTIType_var(dictionary->FindType(name, ZOTUnicodeString(), 1));
  return nullptr;
}

// The host's instance that an object found stands for, when the session's path-element services
// give one; else the object itself.
ZOTBaseUnknown_var AsHostInstance(const ZOTBaseUnknown_var& found) {
  const ZOTIPathElementServices_var services(ZOTSession::GetPtrSession());
  if (!found || !services) return found;
  ZOTBaseUnknown_var converted;
  services->ConvertToInstance(found, converted);
  const ZOTIInstance_var instance(converted);
  return instance ? ZOTBaseUnknown_var(instance) : found;
}

ZOTBaseUnknown_var Walk(const ZOTIType_var& type, const ZOTUnicodeString& path, const ZOTBaseUnknown_var& start) {
  const ZOTWibPathVisitor_var visitor(ZOTMakeNew<ZOTWibPathVisitor>(type, path, start));
  ZOTBaseUnknown_var found;
  // The outcome is not needed separately, because Find sets found to null first and fills it only
  // on success.
  visitor->Find(found);
  return found;
}

}  // namespace

ZOTBaseUnknown_var ResolveObjectPath(const ZOTBaseUnknown_var& start, const ZOTUnicodeString& path,
                                     const ZOTUnicodeString& typeName, bool retryQuoted) {
  // An empty path names the start itself, returned as it is, without a type test or conversion to
  // a host instance.
  if (path.IsEmpty()) return start;
  if (!ZOTIParmPublisher_var(start) && !ZOTIChildrenAccess_var(start)) return nullptr;
  const ZOTIType_var type = WantedType(typeName);
  ZOTBaseUnknown_var found = Walk(type, path, start);
  const ZOTUnicodeString grave("`");
  // A second try takes the whole path as one quoted name: "a b" becomes "`a b`". A path that
  // already starts with a grave accent, where SearchChar gives 0, is not quoted again. This try
  // starts from the publisher only, so a start without one finds nothing.
  if (!found && retryQuoted && path.SearchChar('`') != 0)
    found = Walk(type, grave + path + grave, ZOTBaseUnknown_var(ZOTIParmPublisher_var(start)));
  return AsHostInstance(found);
}

// ---- the built-ins --------------------------------------------------------------------------

namespace {

using ZOTWibBuiltins::ObjectOf;

// A reference of the product structure is opened by the session's open manager, when there is one;
// what it opened is kept for the call only.
void OpenReference(const ZOTBaseUnknown_var& resource) {
  void* reference = nullptr;
  if (FAILED(ZOTQueryInterfaceByName(resource.get(), "ZOTIPLMNavReference", &reference)) || !reference) return;
  // Adopt takes over the reference that the query returned, so it is released when held goes out
  // of scope.
  const ZOTIPLMNavReference_var held = ZOTIPLMNavReference_var::Adopt(static_cast<ZOTIPLMNavReference*>(reference));
  const ZOTIWibOpenManager_var manager(ZOTSession::GetPtrSession());
  if (!manager) return;
  ZOTQibLifeCycleRootsBag roots;
  manager->Open(ZOTBaseUnknown_var(held), 1, 1, roots);
}

void GiveResult(const ZOTBaseUnknown_var& found, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  // With a context the value goes through it and result is not touched; the parameter is written
  // only without one.
  if (context) context->ValuateResult(found, false);
  else if (result) result->ValuateObject(found);
}

}  // namespace

void AccessObjectMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context) {
  using namespace ZOTWibBuiltins;
  const ZOTBaseUnknown_var found = ResolveObjectPath(ObjectOf(Parm(arguments, 1)), TextOf(Parm(arguments, 2)),
                                                     TextOf(Parm(arguments, 3)), true);
  // Nothing found is written straight to the parameter as a null instance, even when there is a
  // context, so the result does not keep an earlier value.
  if (found) GiveResult(found, result, context);
  else if (result) result->Valuate(ZOTIJubInst_var());
}

void AccessResourceMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                          const ZOTJubEvalContext* context) {
  using namespace ZOTWibBuiltins;
  const ZOTIJubParm_var identifier = Parm(arguments, 1);
  if (!identifier) return;
  ZOTUnicodeString message;
  const ZOTBaseUnknown_var resource =
      ZOTJubExprServices::GetResource(TextOf(identifier), "AccessResource", message, context);
  if (resource) {
    // The resource is prepared before it is opened, with 1 as second argument where the walk
    // passes 0.
    if (const ZOTIWibProductOptional_var product = ProductServices(); product) product->Prepare(resource, 1);
    OpenReference(resource);
  } else {
    // GetResource fills message when it finds nothing, and that text is raised as the error.
    ZOTGoxEvaluationError::RaiseEvaluationErrorWithMessage(message, context, ZOTWIBErrorSeverity::Error, 0);
  }
  // Also runs after the error was raised, handing on a null object as the result.
  GiveResult(resource, result, context);
}
