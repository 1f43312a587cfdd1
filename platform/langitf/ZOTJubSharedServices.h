// ZOTJubSharedServices: static services shared by the engine and the host.
// Defined by the parameter library (zot_parmcore).
#pragma once

#include "ZOTIJubObjectAttributes.h"
#include "ZOTIJubParm.h"

struct ZOTAttributeInfos;

#include <vector>

class ZOTJubSharedServices {
public:
  // Non-zero when the parameter's value (or, unset, its type) is a kind of type. An Integer
  // parameter is a kind of Real; a value holding an instance (ZOTIInstance) is of the
  // instance's type and of the types it supports (ZOTIInstance IsSupporting: its extensions).
  // mode is reserved (callers pass 0). Null handles give 0.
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
  // The object itself when it is of type (IsaKindOfObject) or, as an instance, supports it (an
  // extension type too), else null.
  static ZOTBaseUnknown_var IsSupporting(const ZOTBaseUnknown_var& object, const ZOTIJubType_var& type);
  // The types an object supports: an instance's own list (main type, then its extension
  // types), else its main type (none for a null object).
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

  // The attribute of an object: the first description of that name among the types the object
  // supports (main type first, then its extensions; ZOTIInstance ListSupportedTypes). S_OK with
  // a new record (the caller deletes it) and the attribute's type; E_FAIL, null and null when no
  // type describes it (ZOTJubAttributeValidity.cpp).
  static HRESULT FindAttributeAndTypeFromNameAndObject(const ZOTUnicodeString& name, const ZOTIJubObject_var& object,
                                                       ZOTAttributeInfos*& infos, ZOTIJubType_var& type);
  // Whether value's text is one the description accepts: 0 when it lists none or lists the text;
  // 1 when it lists the text in another letter case, and then, with correction allowed,
  // corrected holds a new String parameter of the listed text; -1 when it is not listed (or the
  // value is unset or null while a list is given).
  static int CheckValueValidityAndApplyCorrection(const ZOTBaseUnknown_var& instance, const ZOTIJubParm_var& value,
                                                  const ZOTIJubType_var& type, const ZOTAttributeInfos* infos,
                                                  ZOTIJubParm_var& corrected, int correctionAllowed);

  // Creations with initialisation (ZOTJubTypeInstanciation.cpp): the host's incremental mode
  // around them (nothing to do on this platform), and the deletion of an object no factory
  // deletes: it leaves its owner's components (S_OK), E_FAIL when it has no owner that takes it
  // off. With a type, only that type goes: the object drops its support (an object with dynamic
  // attributes), any other is refused (E_FAIL) and left whole. The context is the caller's.
  static void AddContextForIncrementalMode(void* context);
  static void RemoveContextForIncrementalMode(void* context);
  static HRESULT SuppressObjectDefaultImplementation(const ZOTBaseUnknown_var& object, const ZOTIType_var& type,
                                                     const void* context);

  // Attribute values of objects, by name. An access the instance layer installs answers first;
  // without one an object that answers ZOTIInstance is read and written through it, and any
  // other object answers null (GetValue) and E_FAIL (SetValue), as does a null object. An
  // attribute that the description of the instance's type serves by an access implementation
  // is read and written by that provider instead (ZOTJubAttributeProviders.cpp): made by its
  // name, asked as ZOTIAttributeAccess, else as ZOTIAttributeComputed with the attribute's type;
  // a provider that cannot be made gives null and E_FAIL.
  using GetValueFn = ZOTIValue_var (*)(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name);
  using SetValueFn = HRESULT (*)(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name,
                                 const ZOTIValue_var& value);
  static void SetAttributeAccess(GetValueFn get, SetValueFn set);
  static ZOTIValue_var GetValue(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name);
  static HRESULT SetValue(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name, const ZOTIValue_var& value);
  // The provider's side of GetValue and SetValue: false when no description of the instance's
  // type names an access implementation for the attribute, else true with the provider's answer.
  static bool ReadProvidedValue(const ZOTIInstance_var& instance, const ZOTUnicodeString& name, ZOTIValue_var& value);
  static bool WriteProvidedValue(const ZOTIInstance_var& instance, const ZOTUnicodeString& name,
                                 const ZOTIValue_var& value, HRESULT& result);
  // Gives to the sub-characteristics of from (its range, its authorized values) that which names.
  enum SubCharacteristics { Range = 1, AuthorizedValues = 2, All = Range | AuthorizedValues };
  static void PropagateParameterSubCharacteristics(const ZOTIJubParm_var& from, const ZOTIJubParm_var& to, int which);

  // Attributes of instances (ZOTJubAttributeServices.cpp).
  // The instance that owns object (its ZOTIInstance GetOwner), null for none or for no instance.
  static ZOTIInstance_var GetOwner(const ZOTBaseUnknown_var& object);
  // Non-zero when users may not write the attribute: its user access is ReadOnly.
  static int ReadParmAsAttributeReadOnlyStatus(const ZOTIJubParm_var& attribute);
  // Marks the attribute's parameter as one users may not write (user access ReadOnly).
  static void MarkParmAsAttributeReadOnly(const ZOTIJubParm_var& attribute);
  // Writes the value of value into attribute: S_OK; for an unset value nothing is written (the
  // caller decides whether to unset). E_FAIL, nothing written, for a null handle, a value that
  // does not meet the attribute's type, or a number outside the attribute's range (the bounds
  // it uses, in base units). mode is reserved (callers pass 0).
  static HRESULT ValuatesAttributeValueWihRange(const ZOTIJubParm_var& attribute, const ZOTIJubParm_var& value,
                                                int mode);

  // True while the host is opening a document. Set by the host (and tests).
  static bool IsDuringOpen();
  static void SetDuringOpen(bool duringOpen);
  // The host's trace level of business rules: the level the host (or a test) set, else the value
  // of the switch JUB_CUSTO_TRACES read as a whole number (1 when it is defined but not a number,
  // 0 when it is not defined). At least 1 traces the business-rule calls, and 1 makes the message
  // functions echo their texts on the engine's output stream. A negative level given to
  // SetBusinessRulesTrace hands the answer back to the switch.
  static int BusinessRulesTrace();
  static void SetBusinessRulesTrace(int level);
};
