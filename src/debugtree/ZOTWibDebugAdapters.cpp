// The identifier adapter's computation of an element's identifier.
#include "ZOTWibDebugAdapters.h"

#include "ZOTIJubExpression.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTJubExprServices.h"
#include "ZOTPLMComponent.h"

// Computes the debug identifier of an element from what the element itself can tell. The fields of
// an identifier already held are read first, then the element's component identifier, alias and
// expression name are laid over them, and a new identifier is built from the result. A helper that
// finds no answer mostly leaves its field alone, so earlier values carry through a recalculation.
ZOT_DEFINE_CLASS(ZOTWibDebugIDAdapter, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTWibDebugElementAdapter, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTWibDebugContextAdapter, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTFormulary")

void ZOTWibDebugIDAdapter::SetFileName(const ZOTUnicodeString& fileName) {
  calculateDID(ZOTBaseUnknown_var(this), fileName);
}

void ZOTWibDebugIDAdapter::calculateDID(const ZOTBaseUnknown_var& element, const ZOTUnicodeString& fileName) {
  ZOTUnicodeString name, path, plmId, file, ele, featName, funcName, opt;
  const ZOTUnicodeString held = did_.Serialize();
  if (!held.IsEmpty()) {
    ZOTWibDID::ParseXML(held, name, path, plmId, file, ele, featName, funcName, opt);
    // An empty fileName keeps the file name read from the held identifier.
    if (!fileName.IsEmpty()) file = fileName;
  }
  calculatePLMID(element, plmId);
  calculateDiaise(element, ele);
  calculateFeatName(element, featName);
  // The name is the alias field, and the function name only when that is empty. An element with
  // alias "A" and expression name "F" is named "A"; without an alias it is named "F".
  name = featName;
  calculateFuncName(element, funcName);
  if (name.IsEmpty()) name = funcName;
  did_ = ZOTWibDID(ZOTWibDID::BuildXml(name, path, plmId, file, ele, featName, funcName, opt));
}

// Writes plmId only when every step succeeds and the identifier is a simple one, since the
// physical id is read through the simple form. On any other path the caller's value stays.
void ZOTWibDebugIDAdapter::calculatePLMID(const ZOTBaseUnknown_var& element, ZOTUnicodeString& plmId) {
  ZOTIPLMComponent_var component(ZOTBaseUnknown_var(ZOTJubExprServices::GetPLMComponentFromLinkable(element)));
  ZOTIAdpPLMIdentificator_var identificator;
  if (!component || FAILED(component->GetAdpID(identificator))) return;
  ZOTPLMID id;
  bool simple = false;
  if (FAILED(ZOTPLMID::GetPLMIDFromAdpIdentificator(identificator, id)) || FAILED(id.IsSimple(simple)) || !simple)
    return;
  ZOTPLMID_Simple(id).GetPhysicalIdAsString(plmId);
}

void ZOTWibDebugIDAdapter::calculateDiaise(const ZOTBaseUnknown_var&, ZOTUnicodeString& ele) { ele = ZOTUnicodeString(); }

void ZOTWibDebugIDAdapter::calculateFeatName(const ZOTBaseUnknown_var& element, ZOTUnicodeString& featName) {
  // An element without the alias interface keeps the featName passed in, whereas one with an empty
  // alias clears it.
  if (ZOTIAlias_var alias = ZOTIAlias_var(element)) featName = alias->GetAlias();
}

void ZOTWibDebugIDAdapter::calculateFuncName(const ZOTBaseUnknown_var& element, ZOTUnicodeString& funcName) {
  // The same rule holds here: funcName changes only for an element that is an expression.
  if (ZOTIJubExpression_var expression = ZOTIJubExpression_var(element)) funcName = expression->Name();
}
