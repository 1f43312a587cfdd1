// ZOTWibPLMCustomizationServices: the volatile instances that stand for PLM objects (PLM
// proxies, ZOTJubPLMProxy.h) that rules and programs work on: a proxy of a type with one
// parameter per attribute holding its default, a proxy copied from an object with its current
// values, a proxy extended later by further types (extensions, disciplines) with their
// attributes, and the propagation of a fact's discipline, type and policy into a rule context.
//
// Attributes: one parameter per non-computed attribute, named after it and of its type; the first
// type that brings a name wins. A read-only attribute gives a constant parameter marked
// read-only. Attributes brought by an extension do not count as modifications of the proxy.
//
// Two switches, read once per process (through the switch cache): JUB_STRING_CAN_BE_UNSET (a String attribute whose default
// is unset stays unset; by default it gets the empty text) and JUB_PROPAG_UNSET_FROM_INST (an
// unset String attribute of a copied object stays unset on the copy; a Date one always does).
//
// The new-typing trace lines ("[JUB_NT]") are written while the platform's new-typing traces
// are on.
#pragma once

#include "ZOTIAttributesDescription.h"
#include "ZOTIBRExecutionServices.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTIJubParm.h"
#include "ZOTListVal.h"

#include <vector>

class ZOTWibPLMCustomizationServices {
public:
  // A proxy of type with its attributes' defaults, then the initial values (by name: an unknown
  // name gives E_INVALIDARG and nothing). E_FAIL for a null type.
  static HRESULT CreateVolatileInstanceFromType(const ZOTIType_var& type, ZOTIInstance_var& instance,
                                                const ZOTListValZOTIJubParm_var* initialValues);
  // The same, then extended by extension (its discipline written first, its related extensions
  // after); authorize non-zero lets the proxy write its read-only attributes. The caller's
  // initial values are never changed.
  static HRESULT CreateExtendedVolatileInstanceFromType(const ZOTIType_var& type, ZOTIInstance_var& instance,
                                                        const ZOTListValZOTIJubParm_var* initialValues,
                                                        const ZOTIType_var& extension, unsigned char authorize);
  // A volatile instance of the type "VolatileInstance", without name.
  static HRESULT CreateUnconstrainedVolatileInstance(ZOTIInstance_var& instance);
  // A proxy of source's type (or type) with its current values; with extensions non-zero also
  // with its applicative and customer extensions. E_FAIL for a null source or no type.
  static HRESULT CreateVolatileInstanceFromInstance(const ZOTBaseUnknown_var& source, const ZOTIType_var& type,
                                                    ZOTIInstance_var& instance, int extensions);
  // A proxy of the parameter dictionary's PLM entity type.
  static HRESULT CreateVolatilePLMEntity(ZOTIInstance_var& instance);
  // Adds type and its attributes (and, after, its related extensions) to the proxy: S_OK, S_FALSE
  // when the proxy supports it already, E_INVALIDARG for a null argument, E_FAIL when an
  // attribute could not be added (the others still are).
  static HRESULT ExtendProxyWithType(const ZOTIInstance_var& proxy, const ZOTIType_var& type,
                                     const ZOTListValZOTIJubParm_var* initialValues);
  // Extends the proxy by a discipline (not a sub-discipline) and writes its value on the proxy's
  // discipline attribute when that is still empty.
  static HRESULT ExtendProxyWithDiscipline(const ZOTIInstance_var& proxy, const ZOTIType_var& type);
  static int IsaKindOf(const ZOTIJubParm_var& parm, const ZOTIType_var& type);
  // Adds to the rule context "Discipline", "CustoType" and "Policy" as the fact has them (each by
  // its flag). E_INVALIDARG for no fact or a context that takes no attribute.
  static HRESULT PropagateFactAttributeToBRContext(const ZOTIInstance_var& fact, const ZOTIInstance_var& context,
                                                   int discipline, int type, int policy);

  // The new-typing traces: a text added to the line, the line's end, two more blanks.
  static void NewTypingTracesPrint(const ZOTUnicodeString& text);
  static void NewTypingTracesEndLine();
  static void NewTypingTracesIndent();

private:
  static HRESULT _CreateVolatileInstanceFromTypeInternal(const ZOTIType_var& type, ZOTIInstance_var& instance,
                                                         const ZOTListValZOTIJubParm_var* initialValues,
                                                         unsigned char authorize);
  static HRESULT CreateAttributesParms(bool plm, const ZOTIInstance_var& source, const ZOTIType_var& type,
                                       ZOTListValZOTBaseUnknown_var& attributes, ZOTListValZOTUnicodeString* names,
                                       int search);
  static HRESULT FillDefaultValues(ZOTListValZOTBaseUnknown_var& attributes, const ZOTListValZOTUnicodeString* names,
                                   const ZOTListValZOTIJubParm_var* initialValues);
  static HRESULT CreateAttributeParm(const ZOTAttributeInfos& infos, ZOTIJubParm_var& parm, ZOTUnicodeString& listText);
  static HRESULT ExtendProxyInternal(const ZOTIInstance_var& proxy, const ZOTIType_var& type, bool ignore,
                                     const ZOTListValZOTIJubParm_var* initialValues);
  // followed: the types this call has extended the proxy by, so that related extensions that
  // name each other end.
  static HRESULT ExtendProxyInternal(const ZOTIInstance_var& proxy, const ZOTIType_var& type, bool ignore,
                                     const ZOTListValZOTIJubParm_var* initialValues,
                                     std::vector<const ZOTBaseUnknown*>& followed);
  static void RemoveDisciplineParms(ZOTListValZOTIJubParm_var& initialValues);
};
