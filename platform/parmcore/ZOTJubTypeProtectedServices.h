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
