// RetrieveCriteriaParameters: the setup-data look-up of its file, the reading of the file and the
// conversion of what was collected.
#include "ZOTWibCompliancyFunctions.h"

#include "ZOTRetrieveXMLHandler.h"
#include "ZOTWibBuiltinArguments.h"

#include "ZOTIList.h"
#include "ZOTIWibResources.h"
#include "ZOTJubContext.h"
#include "ZOTJubEvalContext.h"
#include "ZOTParmDictionary.h"
#include "ZOTSAX.h"
#include "ZOTSystem.h"

#include <string>

using namespace ZOTWibBuiltins;

namespace {

// The path of a file name: a name that begins with "Knowledge" is a setup-data file, resolved
// by the setup-data finder; false when it cannot be.
bool ResolveFileName(ZOTUnicodeString& name) {
  if (name.ConvertToUTF8().rfind("Knowledge", 0) != 0) return true;
  const ZOTISetupDataFinder_var finder = ZOTSetupDataGlobalFunctions::GetSetupDataFinder();
  if (finder.IsNull()) return false;
  ZOTBaseUnknown_var resource;
  ZOTUnicodeString path;
  finder->FindPath(name, resource, path);
  if (path.IsEmpty()) return false;
  name = path;
  return true;
}

// One value of the criteria as a volatile parameter: a String named stringName, or an Integer
// "dec" (the leading integer of the text, so a decimal is cut); null for another type.
ZOTIJubParm_var ValueParameter(const ZOTIJubParmFactory_var& factory, const ZOTUnicodeString& type,
                               const ZOTUnicodeString& text, const char* stringName) {
  if (type == "string") return factory->CreateString(stringName, text);
  if (type == "decimal" || type == "integer") return factory->CreateInteger("dec", ZOTJubContext::AtoI(text));
  return nullptr;
}

}  // namespace

ZOTListValZOTUnicodeString ZOTWibParseCriteriaTexts(const std::string& bytes, const ZOTUnicodeString& criterion,
                                                    const ZOTUnicodeString& key) {
  ZOTIXMLSAX2Factory_var factory;
  ZOTISAXInputSource_var source;
  ZOTISAXXMLReader_var reader;
  if (FAILED(CreateZOTIXMLSAX2Factory(factory, CLSID_XML4C_SAX)) || factory.IsNull() ||
      FAILED(factory->CreateInputSource(bytes.data(), bytes.size(), "publicID", source)) || source.IsNull() ||
      FAILED(factory->CreateXMLReader(reader)) || reader.IsNull() ||
      FAILED(reader->SetFeature(ZOTSAXXMLReaderOptions::ValidationFeature, false)))
    return {};
  const ZOTVar<ZOTRetrieveXMLHandler> handler = ZOTMakeNew<ZOTRetrieveXMLHandler>(criterion, key);
  const ZOTISAXContentHandler_var content(static_cast<ZOTBaseUnknown*>(handler.get()));
  const ZOTISAXErrorHandler_var errors(static_cast<ZOTBaseUnknown*>(handler.get()));
  if (content.IsNull() || errors.IsNull() || FAILED(reader->SetContentHandler(content)) ||
      FAILED(reader->SetErrorHandler(errors)))
    return {};
  const HRESULT parsed = reader->Parse(source);
  reader->SetContentHandler(nullptr);
  reader->SetErrorHandler(nullptr);
  return SUCCEEDED(parsed) ? handler->Texts() : ZOTListValZOTUnicodeString();
}

ZOTListValZOTUnicodeString ZOTWibReadCriteriaTexts(const ZOTUnicodeString& path, const ZOTUnicodeString& criterion,
                                                   const ZOTUnicodeString& key) {
  std::string bytes;
  if (FAILED(ZOTFReadAll(path.c_str(), bytes))) return {};
  return ZOTWibParseCriteriaTexts(bytes, criterion, key);
}

ZOTIJubParm_var ZOTWibCriteriaParameter(const ZOTListValZOTUnicodeString& texts) {
  const int n = texts.Size();
  const ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  if (n < 3 || factory.IsNull()) return nullptr;
  const ZOTUnicodeString& kind = texts[1];
  if (n == 3) return kind == "value" ? ValueParameter(factory, texts[2], texts[3], "str") : nullptr;
  const ZOTIList_var list = factory->CreateList("ListofParms");
  if (list.IsNull()) return nullptr;
  if (kind == "minmax" || kind == "tuple" || kind == "value") {
    const char* stringName = kind == "minmax" ? "a" : "str";
    for (int i = 2; i + 1 <= n; i += 2)
      if (const ZOTIJubParm_var item = ValueParameter(factory, texts[i], texts[i + 1], stringName))
        list->SetItem(0, ZOTBaseUnknown_var(item));   // 0 appends
  }
  return ZOTIJubParm_var(list);
}

void RetrieveCriteriaParametersMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                      const ZOTJubEvalContext* context) {
  if (!arguments || !result) return;
  if (Count(arguments) < 3) {
    result->Unset();
    return;
  }
  const ZOTIJubParm_var name = Parm(arguments, 1), criterion = Parm(arguments, 2), key = Parm(arguments, 3);
  if (!name || !criterion || !key) return;
  ZOTUnicodeString path = TextOf(name);
  // A "Knowledge..." name that the setup data does not resolve gives no value either, so that
  // an earlier call's value is never read as this one's.
  const ZOTIJubParm_var value =
      ResolveFileName(path) ? ZOTWibCriteriaParameter(ZOTWibReadCriteriaTexts(path, TextOf(criterion), TextOf(key)))
                            : nullptr;
  if (context) context->ValuateResult(ZOTBaseUnknown_var(value), false);
}
