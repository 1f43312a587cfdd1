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
#pragma once

#include "ZOTIType.h"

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

  // Tests only: the switch back to off.
  static void ResetForTests();
};
