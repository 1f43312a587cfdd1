// The PLM typing of the platform, over the marks a host puts on its types (ZOTJubPLMMarks in
// ZOTJubType.h): which types are PLM types, which are extensions of what kind, the discipline
// an extension gives, what extensions bring along, and the attributes PLM types describe.
//
//   ZOTJubTypeServices                         questions on types (their super type too), the
//                                              process typing version and the new-typing switch
//   ZOTJubObjectTypeAccessServices             the type and the extensions of an object, and the
//                                              type under which it meets business rules
//   ZOTJubObjectTypeAccessProtectedServices    whether an object is a PLM object
//   ZOTJubPLMTypeAttrPrivateServices           the attributes a PLM type describes
//
// The process works in typing version 2 with new typing on; objects answer version 1. Tests and
// hosts may change both; ResetForTests puts them back.
#pragma once

#include "ZOTIAttributesDescription.h"
#include "ZOTIJubObjectAttributes.h"

#include <vector>

class ZOTJubTypeServices {
public:
  // The super type of a type, null for a root type or a null type.
  static ZOTIType_var RetrieveRealSuperType(const ZOTIType_var& type);
  // Where the objects of a type live: 0 in the session (the language's and the host libraries'
  // types), 1 in the product structure, whose objects the product services prepare before they
  // are navigated. 0 for a null type or one of another platform.
  static int GetLocation(const ZOTIType_var& type);
  // Whether the discipline an extension gives must be written on the objects it extends: it
  // gives one.
  static bool NeedToValuateDisciplineAttribute(const ZOTIType_var& type);
  // The type or the nearest parent that gives a discipline: S_OK and it, E_FAIL and null.
  static HRESULT FindFirstDiscipline(const ZOTIType_var& type, ZOTIType_var& discipline);
  // The extensions type brings along, in the order it names them (names the dictionary does not
  // know are skipped): S_OK, E_FAIL for a type of another platform.
  static HRESULT RelatedExtensions(const ZOTIType_var& type, std::vector<ZOTIType_var>& related);
  // The nature number of a type (0 when it has none).
  static int GetNature(const ZOTIType_var& type);
  // The type objects of type are made as, when the host makes them as another: 1 here (none).
  static int RetrieveInstantiationTypes(const ZOTIType_var& type, ZOTIType_var& instantiation,
                                        std::vector<ZOTIType_var>& types, ZOTIType_var& other);
  static int TypingVersion();
  static void SetTypingVersion(int version);
  static bool IsNewTypingOn();
  static void SetNewTyping(bool on);
  static void ResetForTests();
};

class ZOTJubObjectTypeAccessServices {
public:
  // The fact type of an object in a business-rule call: its main type (ZOTJubSharedServices::Type);
  // null for a null object.
  static ZOTIType_var GetBusinessRulesPolymorphismType(const ZOTBaseUnknown_var& object);
  // The object's main type (its ZOTIInstance Type); null for none.
  static ZOTIType_var GetObjectTypeInV1(const ZOTBaseUnknown_var& object);
  // The typing version of an object: 1 for every object, 0 for a null one.
  static int GetTypingVersion(const ZOTBaseUnknown_var& object);
  // The types the object supports beside its main type that are extensions of that kind.
  static HRESULT ListDeploymentExtensions(const ZOTBaseUnknown_var& object, std::vector<ZOTIType_var>& types);
  static HRESULT ListApplicativeExtensionTypes(const ZOTBaseUnknown_var& object, std::vector<ZOTIType_var>& types);
  static HRESULT ListCustomerExtensions(const ZOTBaseUnknown_var& object, std::vector<ZOTIType_var>& types);
  // S_OK when the object supports type (its ZOTIInstance IsSupporting), S_FALSE when not,
  // E_FAIL for a null argument or an object that is no instance.
  static HRESULT DoesObjectSupportsType(const ZOTBaseUnknown_var& object, const ZOTIType_var& type);
};

class ZOTJubObjectTypeAccessProtectedServices {
public:
  // S_OK when the object's main type is a PLM type, S_FALSE when not, E_FAIL for no object.
  static HRESULT IsAPLMObject(const ZOTBaseUnknown_var& object);
  // The object's main type (null for none).
  static ZOTIType_var GetPrimaryType(const ZOTBaseUnknown_var& object);
  // The first delivered type of the object's primary type (FindFirstVNDType), else the primary type
  // itself: a type with no delivered type above it is its modeler's own (null for none).
  static ZOTIType_var GetFirstVNDType(const ZOTBaseUnknown_var& object);
};

class ZOTJubPLMTypeAttrPrivateServices {
public:
  // Appends to list the attributes type describes, its own then the inherited ones; with a
  // name, only that one. criterion and the flags choose among the platform's searches; this
  // platform has one. E_FAIL for a type that describes no attributes.
  static HRESULT FindAttributes(int criterion, const ZOTIType_var& type, const ZOTUnicodeString& name,
                                ZOTListValZOTAttributeInfos& list, int flag1, int flag2, bool formerTyping,
                                int flag4, int flag5, int search);
};
