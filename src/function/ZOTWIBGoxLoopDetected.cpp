// The loop-detected error.
#include "ZOTWIBGoxLoopDetected.h"

#include "ZOTMsgCatalog.h"

// Builds the error in its constructor: reason and kind are stored, then source, severity, catalog,
// key and parameters are set, and last the message text is looked up. KeyOf supplies the same key
// to the stored reference and to the lookup.
ZOT_DEFINE_CLASS(ZOTWIBGoxLoopDetected, ZOTMetaClass::Implementation, ZOTGoxError::MetaObject(), "ZOTNull",
                 "ZOTFormulary")

namespace {
ZOTUnicodeString NameOf(const ZOTIJubRelation_var& relation) { return relation ? relation->Name() : ZOTUnicodeString(); }
}  // namespace

const char* ZOTWIBGoxLoopDetected::KeyOf(int kind) {
  switch (kind) {
    case Conflict: return "Conflict";
    case Loop: return "Loop";
    case SelfActivity: return "SelfActivity";
    // MeasuredConstraint has no case of its own: 2 lands here just as 7 or -1 does, so a new kind
    // without a case would take this key too.
    default: return "MeasuredConstraint";
  }
}

ZOTWIBGoxLoopDetected::ZOTWIBGoxLoopDetected(const ZOTIJubRelation_var& current, KindOfLoop kind,
                                             const ZOTIJubRelation_var& reason)
    : reason_(reason), kind_(kind) {
  // Set first because the early return and the empty-text test below both leave this blank in
  // place.
  SetMessage(" ");
  SetSummary(" ");
  SetSource(ZOTBaseUnknown_var(current));
  SetSeverity(ZOTWIBErrorSeverity::Error);
  const std::vector<ZOTUnicodeString> parameters{NameOf(current), NameOf(reason)};
  SetCatalogAndKey(CatalogName, KeyOf(kind));
  SetParameters(parameters);
  ZOTMsgCatalog catalog;
  if (!catalog.LoadMsgCatalog(CatalogName)) return;
  const ZOTUnicodeString text = catalog.BuildMessage(KeyOf(kind), parameters);
  if (!text.IsEmpty()) SetMessage(text);
}

ZOTWIBGoxLoopDetected* ZOTWIBGoxLoopDetected::Clone() const { return new ZOTWIBGoxLoopDetected(*this); }

void ZOTWIBGoxLoopDetected::SetAlreadyValuatedParameters(const ZOTListValZOTBaseUnknown_var& parameters) {
  const ZOTListValZOTBaseUnknown_var items = parameters;   // parameters may be this error's own list
  alreadyValuated_.Append(items);
}
