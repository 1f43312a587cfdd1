// ZOTWibDebugTreeServices, the nodes: forwarded to the installed sink, or nothing recorded.
#include "ZOTWibDebugTreeServices.h"

#include "ZOTJubEvalContext.h"

bool ZOTWibDebugTreeServices::IsDebugEnabled(const ZOTUnicodeString& category, const ZOTJubEvalContext* context) {
  return sink_ && sink_->IsDebugEnabled(category, context);
}

HRESULT ZOTWibDebugTreeServices::Start(const ZOTUnicodeString& category, const ZOTJubEvalContext* context,
                                       const ZOTBaseUnknown_var& element, const ZOTUnicodeString& nodeName,
                                       const ZOTUnicodeString& icon, bool hidden) {
  if (!IsDebugEnabled(category, context)) return E_FAIL;
  return sink_->Start(category, context, element, nodeName, icon, hidden);
}

HRESULT ZOTWibDebugTreeServices::StartNode(const ZOTUnicodeString& category, const ZOTJubEvalContext* context,
                                           const ZOTBaseUnknown_var& element, const ZOTUnicodeString& nodeName,
                                           const ZOTUnicodeString& icon, bool hidden) {
  if (!IsDebugEnabled(category, context)) return S_OK;
  return sink_->Start(category, context, element, nodeName, icon, hidden);
}

HRESULT ZOTWibDebugTreeServices::DebugTreeEnd(const ZOTUnicodeString& nodeName, HRESULT status) {
  return sink_ ? sink_->DebugTreeEnd(nodeName, status) : E_FAIL;
}

void ZOTWibDebugTreeServices::SetNodeMetaInfo(const ZOTUnicodeString& key, const ZOTUnicodeString& value) {
  if (sink_) sink_->SetNodeMetaInfo(key, value);
}

void ZOTWibDebugTreeServices::SetLineNumbers(int start, int end) {
  if (!sink_) return;
  sink_->SetNodeMetaInfo("LineNumber", ZOTUnicodeString::BuildFromNum(start));
  if (end >= 0) sink_->SetNodeMetaInfo("EndLineNumber", ZOTUnicodeString::BuildFromNum(end));
}

void ZOTWibDebugTreeServices::LogAllInputVars(const ZOTIJubTerm_var&) {}

void ZOTWibDebugTreeServices::DebugTreeAddAttribute(const ZOTBaseUnknown_var& value, const void*, int ioType,
                                                    const ZOTUnicodeString&) {
  if (sink_) sink_->DebugTreeAddAttribute(value, ioType);
}

void ZOTWibDebugTreeServices::DebugTreeAddMessage(const void*, const ZOTUnicodeString& text, bool level) {
  if (sink_) sink_->DebugTreeAddMessage(text, level);
}

void ZOTWibDebugTreeServices::SendMessageW(const ZOTUnicodeString& text, const ZOTUnicodeString& category,
                                           const ZOTJubEvalContext* context) {
  if (IsDebugEnabled(category, context)) sink_->SendMessageW(text);
}

ZOTUnicodeString ZOTWibDebugTreeServices::FormalVarsNameDeref(const ZOTUnicodeString& text, const ZOTIJubTerm_var&) {
  return text;
}

void ZOTWibDebugTreeServices::ExtractAndLogLineNumbersFromEvalTerm(const ZOTBaseUnknown_var&, const ZOTUnicodeString&,
                                                                   const ZOTJubEvalContext*) {}
