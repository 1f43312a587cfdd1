// The catalog trace lines of the family index and of the selection.
#include "ZOTBRFamily.h"

#include "ZOTBRInternalServices.h"
#include "ZOTJubBLTraces.h"
#include "ZOTJubSharedServices.h"
#include "ZOTMsgCatalog.h"

void ZOTBRFamily::PrintStaticBusinessRulesTrace(ZOTBRInternalServices* services, const char* catalog, const char* key,
                                                const std::vector<ZOTUnicodeString>& params) {
  // Without services the process level applies as it is; with them the call's own level does,
  // which the restriction list may have cut to 0.
  const int level = services ? services->BusinessRulesTrace() : ZOTJubSharedServices::BusinessRulesTrace();
  if (level < 1) return;
  const ZOTMsgCatalog messages(catalog);
  if (!messages.IsLoaded()) return;
  ZOTBRTraceLine(messages.BuildMessage(key, params));
}

void ZOTBRFamily::PrintBusinessRulesTrace(const char* catalog, const char* key,
                                          const std::vector<ZOTUnicodeString>& params) {
  // Passing services_ is what makes the line follow the restriction of the current call instead of
  // the process level alone.
  PrintStaticBusinessRulesTrace(services_, catalog, key, params);
}
