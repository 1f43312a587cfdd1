// The method dictionary's loading on demand from the type dictionary's index, and what a look-up
// that gives up tells the error manager.
#include "ZOTJubMethodDictionaryIndex.h"

#include "ZOTGoxErrorManager.h"
#include "ZOTJubDictionaryIndex.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubMethodDictionary.h"

HRESULT ZOTJubLoadSignaturesFromIndex(const ZOTUnicodeString& name, ZOTListValZOTBaseUnknown_var& signatures) {
  ZOTITypeDictionaryInternal_var types(ZOTGlobalFunctions::GetTypeDictionary());
  if (types.IsNull()) return E_FAIL;
  ZOTJubDictionaryIndexVisitorMethod visitor(ZOTString(name.ConvertToUTF8()), &signatures, 1);
  return types->VisitIndex(visitor);
}

// The elements whose signature could not be had were kept as warnings while the look-up could
// still succeed; now that it gave up, each becomes an error.
void ZOTJubMethodDictionary::ReportNotLoadable() const {
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  if (!manager) return;
  const char* kind = ZOTWibMethodNotLoadableFromIndex::ClassName();
  std::vector<ZOTWIBError_var> kept;
  const int count = manager->GetKeptErrors(kept, kind, nullptr);
  for (int i = 0; i < count; ++i) manager->EscalateKeptError(kind, ZOTWIBErrorSeverity::Error, nullptr);
}
