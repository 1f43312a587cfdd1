// Objects by path: a backslash-separated path of names walked from a start object down the
// components of objects and down the product structure (instances, references,
// representations, publications), to an object or, for an attribute search, a parameter.
//
//   ZOTWibPathVisitor    the walk of one path (exported); the component visits call its Visit
//   ResolveObjectPath    the routine Access and the pointer built-ins share
//   AccessObjectMethod, AccessResourceMethod   the built-ins Access and AccessResource
//
// A path is split at every backslash, with no escape and no trimming: "" is one empty segment,
// "A\" ends with an empty one. A segment names an object by its alias or its name. Where a
// segment matches nothing under an object that is no instance, the segment is passed over and
// the next one is looked for under the same object ("A\X\B" finds B under A).
#pragma once

#include "ZOTIChildrenAccess.h"
#include "ZOTIJubNaming.h"
#include "ZOTJubBuiltinFunction.h"
#include "ZOTListVal.h"
#include "ZOTMetaClass.h"

class ZOTWibPathVisitor : public ZOTIVisitor {
  ZOT_DECLARE_CLASS(ZOTWibPathVisitor);
  // type: the wanted type (may be null); a sort of "Atom" makes the last segment an attribute
  // name.
  ZOTWibPathVisitor(const ZOTIType_var& type, const ZOTUnicodeString& path, const ZOTBaseUnknown_var& start);

  // S_OK with the object or parameter reached; E_FAIL and null otherwise.
  HRESULT Find(ZOTBaseUnknown_var& object);
  // Called by the component visits: takes the first component (take-first mode) or the one the
  // current segment names. Always S_OK.
  HRESULT Visit(const ZOTBaseUnknown_var& object) override;
  // The path joined again, when the walk reached object: S_OK; E_FAIL otherwise.
  HRESULT CorrectPath(ZOTUnicodeString& path, const ZOTBaseUnknown_var& object);

  const ZOTUnicodeString& GetCurrentName() const { return currentName_; }
  const ZOTListValZOTBaseUnknown_var& GetInstancesOnPath() const { return instancesOnPath_; }
  // The last instance reached, else the last reference.
  ZOTBaseUnknown_var GetPrd() const { return lastInstance_ ? lastInstance_ : lastReference_; }
  ZOTBaseUnknown_var GetPublication() const { return publication_; }
  ZOTBaseUnknown_var GetRepInstance() const { return lastRepInstance_; }

  // Set to -1 by every construction and destruction of a visitor, increased for each segment
  // walked. Nothing reads it but tests.
  static int& SegmentCounter();

protected:
  ~ZOTWibPathVisitor() override;

private:
  // The product-structure steps of segment i on the visited object (an instance or a
  // reference); true when a publication ended the walk.
  bool WalkProduct(ZOTBaseUnknown_var& visited, int i);
  // Takes the first component of visited (of the class filter when one is given).
  void TakeFirst(const ZOTBaseUnknown_var& visited, const char* classFilter);
  // Remembers the reference reached and, for a reference or a representation reference, the
  // context of publications.
  void NoteReference(const ZOTBaseUnknown_var& object);
  // The publication of the current segment in the publication context: true when one was found.
  bool LookUpPublication();
  // The first item of visited's "Children" list whose alias is the current segment.
  void MatchChildren(const ZOTBaseUnknown_var& visited);
  // Whether object may end an object search (its type, when one is wanted).
  bool PassesTypeTest(const ZOTBaseUnknown_var& object) const;
  // The attribute of the last segment on the object reached.
  ZOTBaseUnknown_var FindAttribute() const;

  ZOTIType_var type_;
  ZOTUnicodeString path_;
  ZOTListValZOTUnicodeString segments_;
  ZOTIParmPublisher_var startPublisher_;
  ZOTIChildrenAccess_var startChildren_;
  ZOTBaseUnknown_var current_;
  ZOTUnicodeString currentName_;
  int found_ = 0;
  int lastSegment_ = 0;
  bool objectSearch_ = true;
  ZOTBaseUnknown_var lastInstance_, lastReference_, publicationContext_, lastRepInstance_;
  int segmentIndex_ = -1;
  int takeFirst_ = 0;
  const char* classFilter_ = nullptr;
  ZOTListValZOTBaseUnknown_var instancesOnPath_;
  ZOTBaseUnknown_var publication_;
};
using ZOTWibPathVisitor_var = ZOTVar<ZOTWibPathVisitor>;

// The object (or, for a type that is a sort of "Atom", the parameter) path names from start;
// start itself for an empty path; null when nothing is found. typeName names the wanted type
// (empty: any; a name that names no type: matched by name only). retryQuoted: a path that finds
// nothing is tried again enclosed in grave accents (Access only).
ZOTBaseUnknown_var ResolveObjectPath(const ZOTBaseUnknown_var& start, const ZOTUnicodeString& path,
                                     const ZOTUnicodeString& typeName, bool retryQuoted);

// Access (object, path, type name): the object found, or an empty value; raises nothing.
void AccessObjectMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context);
// AccessResource (identifier, type name): the resource, prepared and opened for the host; its
// type is not used at run time. A resource not found raises the message of the resource search.
void AccessResourceMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                          const ZOTJubEvalContext* context);
