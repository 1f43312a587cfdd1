// ZOTJubSharedServices: static services shared by the engine and the host.
// Defined by the parameter library (zot_parmcore).
#pragma once

#include "ZOTIJubParm.h"

struct ZOTAttributeInfos;

#include <vector>

class ZOTJubSharedServices {
public:
  // Non-zero when the parameter's value (or, unset, its type) is a kind of type. An Integer
  // parameter is a kind of Real; a value holding an instance (ZOTIInstance) is of the
  // instance's type. mode is reserved (callers pass 0). Null handles give 0.
  static int IsaKindOf(const ZOTIJubParm_var& parm, const ZOTIJubType_var& type, int mode);
  // Non-zero when object is of type: a parameter by IsaKindOf, a type object when type is a
  // kind of "Type", a list when type is a kind of "List", any other object when type is a kind
  // of "Feature".
  static int IsaKindOfObject(const ZOTBaseUnknown_var& object, const ZOTIJubType_var& type, int mode);
  // The parameter's identification through ZOTIParmVariable; E_FAIL when it does not answer.
  static HRESULT IdentifyParameter(const ZOTIJubParm_var& parm, ZOTIParmVariable::ParameterIdentification& id);
  // The language type of an object: a parameter's type, "Type" for a type, "List" for a list,
  // an instance's own type (ZOTIInstance), "Feature" for any other object; null for a null handle.
  static ZOTIJubType_var Type(const ZOTBaseUnknown_var& object);
  static ZOTJub::Boolean IsaList(const ZOTBaseUnknown_var& object);
  // The object itself when it is of type (IsaKindOfObject), else null.
  static ZOTBaseUnknown_var IsSupporting(const ZOTBaseUnknown_var& object, const ZOTIJubType_var& type);
  // The types an object supports: its main type (none for a null object).
  static std::vector<ZOTIJubType_var> ListSupportedTypes(const ZOTBaseUnknown_var& object);

  // Reads a whole text file (UTF-8). The path may use "\" as separator. S_OK and the text, or
  // E_FAIL (text empty) when the file cannot be read.
  static HRESULT LoadScriptFromFile(const ZOTUnicodeString& path, ZOTUnicodeString& text);

  // The attribute of a type that describes attributes (ZOTIAttributesDescription): S_OK with a
  // new record (the caller deletes it) and the precise type, the type that describes the
  // attribute when it is not type itself (null here: a type describes what it inherits);
  // E_FAIL, null and null when type describes no attribute of that name.
  static HRESULT FindAttributeAndPreciseTypeFromNameAndType(const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                                                            ZOTAttributeInfos*& infos, ZOTIJubType_var& preciseType);

  // Attribute values of objects, by name. An access the instance layer installs answers first;
  // without one an object that answers ZOTIInstance is read and written through it, and any
  // other object answers null (GetValue) and E_FAIL (SetValue), as does a null object.
  using GetValueFn = ZOTIValue_var (*)(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name);
  using SetValueFn = HRESULT (*)(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name,
                                 const ZOTIValue_var& value);
  static void SetAttributeAccess(GetValueFn get, SetValueFn set);
  static ZOTIValue_var GetValue(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name);
  static HRESULT SetValue(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name, const ZOTIValue_var& value);

  // The trace level of the business rules: the value of the switch JUB_CUSTO_TRACES read as a
  // whole number, 1 when it is defined but not a number, 0 when it is not defined.
  static int BusinessRulesTrace();

  // True while the host is opening a document. Set by the host (and tests).
  static bool IsDuringOpen();
  static void SetDuringOpen(bool duringOpen);
};
