// ZOTJubTypeProtectedServices: the typing rules that protect the attributes of instances; and
// ZOTJubPLMDefinitions, the names of the PLM attributes those rules name.
//
//   disciplines        a type lists the disciplines its objects may be given (its own and those of
//                      its parents: ZOTJubTypeImpl::SetDisciplines)
//   new-typing traces  a process switch, off unless the host turns it on
//   protected writes   two codes of three characters allow writing read-only attributes: the
//                      authority-control code and the policy code. They come from the setting
//                      repository "ProtectedAttributes" (texts "AuthorityControlCode" and
//                      "PolicyCode"); nothing is built in, and a code that is absent or not three
//                      characters long allows nothing.
//   dynamic properties texts a host gives a type by key (SetDynamicProperty); a type inherits
//                      those of its parents, its own winning
#pragma once

#include "ZOTIJubInst.h"
#include "ZOTIType.h"

// The keys of the type properties the engine reads.
struct ZOTJubPropertiesKeysPrivate {
  static constexpr const char* Abbreviation = "Abbreviation";
};

struct ZOTJubPLMDefinitions {
  static constexpr const char* Attribute_Discipline = "V_discipline";
  static constexpr const char* Attribute_Policy = "V_policy";
};

class ZOTJubTypeProtectedServices {
public:
  // S_OK when objects of type may take discipline (one the type or a parent lists); S_FALSE
  // when not; E_FAIL for a null type or one of another platform. mode is reserved.
  static HRESULT DisciplineCompatible(const ZOTIType_var& type, const ZOTUnicodeString& discipline, int mode);

  // S_OK for a PLM type, S_FALSE for another, E_FAIL for a null one (ZOTJubPLMTyping.cpp).
  static HRESULT IsAPLMType(const ZOTIType_var& type);
  // The discipline value an extension gives: S_OK and it, E_FAIL when it gives none.
  static HRESULT GetDisciplineAttribute(const ZOTIType_var& type, ZOTUnicodeString& discipline);
  // S_OK when the type is a discipline (gives one), with its sub-discipline mark; E_FAIL else.
  static HRESULT IsADiscipline(const ZOTIType_var& type, bool& subDiscipline);
  // The modeler type a sub-discipline names: S_OK and it, E_FAIL and null when none is known.
  static HRESULT FindFirstModelerType(const ZOTIType_var& type, ZOTIType_var& modeler);

  // Whether objects of the type cannot be made: S_OK and 0 here (no type is abstract).
  static HRESULT GetAbstractStatus(const ZOTIType_var& type, int& abstract);
  // The first delivered type (ZOTJubPLMMarks::delivered) from type up its parents, type itself
  // first: S_OK and it; E_FAIL and null when there is none or for a null type.
  static HRESULT FindFirstVNDType(const ZOTIType_var& type, ZOTIType_var& vnd);
  // S_OK with whether the type is a customer extension; E_FAIL for a type of another platform.
  static HRESULT IsACustomerExtension(const ZOTIType_var& type, bool& customer);
  // Loads the knowledge type of that name when the host keeps it apart: nothing to load here.
  static HRESULT RetrieveKnowledgeType(const ZOTUnicodeString& name);

  static bool NewTypingTracesActive();
  static void SetNewTypingTracesActive(bool active);

  // The two access codes; false (and the code left empty) when the setting gives none.
  static bool AuthorityControlCode(ZOTUnicodeString& code);
  static bool PolicyCode(ZOTUnicodeString& code);

  // The property key of type, or of the nearest parent that has it: S_OK and a new String
  // value; E_FAIL and null when none has it. Locate also gives the type that holds it.
  static HRESULT ReadDynamicPropertyWithInheritance(const ZOTIType_var& type, const ZOTUnicodeString& key,
                                                    ZOTIValue_var& value);
  static HRESULT LocateDynamicPropertyWithInheritance(const ZOTIType_var& type, const ZOTUnicodeString& key,
                                                      ZOTIValue_var& value, ZOTIType_var& holder);
  // Host side: the property key of the type named typeName is text from now on.
  static void SetDynamicProperty(const ZOTUnicodeString& typeName, const ZOTUnicodeString& key,
                                 const ZOTUnicodeString& text);

  // Tests only: the switch back to off, no property.
  static void ResetForTests();
};
