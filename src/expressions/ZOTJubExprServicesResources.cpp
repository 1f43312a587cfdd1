// Expression services: resources named by an identifier, and the language settings that the
// volatile expression factory carries into the type dictionary.
#include "ZOTJubExprServices.h"

#include "ZOTEnv.h"
#include "ZOTIJubModelServices.h"
#include "ZOTJubDictionary.h"
#include "ZOTJubEvalContext.h"
#include "ZOTMsgCatalog.h"
#include "ZOTFillDictionary.h"
#include "ZOTYolLanguageSheetSettingCtrl.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kEvaluationErrors = "ZOTWibEvaluationErrors";

// The order of the three arguments is part of the contract with the message catalog: identifier,
// caller, then context name.
ZOTUnicodeString Message(const char* key, const ZOTUnicodeString& identifier, const ZOTUnicodeString& caller,
                         const ZOTUnicodeString& contextName) {
  return ZOTGetNlsString(kEvaluationErrors, key, {identifier, caller, contextName});
}

// The name of the context's source, "???" without context or source.
ZOTUnicodeString ContextName(const ZOTJubEvalContext* context) {
  if (!context) return "???";
  // Source() is not callable on a const context, hence the cast.
  ZOTIJubNaming_var source = const_cast<ZOTJubEvalContext*>(context)->Source();
  return source.IsNull() ? ZOTUnicodeString("???") : source->Name();
}

// A participant that is null or provides no tables adds nothing. Null tables are dropped here, so
// GetResource can use each entry without testing it.
void AddTablesOf(const ZOTBaseUnknown_var& participant, std::vector<ZOTIWibAppResourcesTable_var>& tables) {
  ZOTIWibResourceTableProvider_var provider(participant);
  if (provider.IsNull()) return;
  for (const ZOTIWibAppResourcesTable_var& table : provider->ListResourcesTables())
    if (table) tables.push_back(table);
}

// The tables of the context's container, of its source, then of the object the source designates.
std::vector<ZOTIWibAppResourcesTable_var> TablesOf(const ZOTJubEvalContext* context) {
  auto* ctx = const_cast<ZOTJubEvalContext*>(context);
  std::vector<ZOTIWibAppResourcesTable_var> tables;
  // The order decides which resource wins: GetResource stops at the first hit, so a table of the
  // container hides a resource of the same name further down.
  AddTablesOf(ZOTBaseUnknown_var(ctx->Container()), tables);
  ZOTIJubNaming_var source = ctx->Source();
  AddTablesOf(ZOTBaseUnknown_var(source), tables);
  ZOTILinkableObject_var linkable(source);
  if (linkable) AddTablesOf(linkable->GetLinkedObject(), tables);
  return tables;
}

// The settings object, made on first use and kept until the flush.
ZOTIYolLanguageSheetSettingAtt_var& LanguageSheet() {
  static ZOTIYolLanguageSheetSettingAtt_var sheet;
  return sheet;
}

ZOTIYolLanguageSheetSettingAtt_var GetLanguageSheet() {
  ZOTIYolLanguageSheetSettingAtt_var& sheet = LanguageSheet();
  // A failed creation is not remembered: the sheet stays null, the next call tries again, and
  // callers must be ready for a null result.
  if (sheet.IsNull()) {
    // The classes are registered first because the component is then instantiated by its class
    // name.
    ZOTYolLanguageSheetSettingCtrl::RegisterClasses();
    void* out = nullptr;
    if (SUCCEEDED(ZOTInstantiateComponent("ZOTYolLanguageSheetSettingCtrl", ZOTIYolLanguageSheetSettingAtt::ClassIID(),
                                          &out)) &&
        out)
      sheet = ZOTIYolLanguageSheetSettingAtt_var::Adopt(static_cast<ZOTIYolLanguageSheetSettingAtt*>(out));
  }
  return sheet;
}

}  // namespace

ZOTBaseUnknown_var ZOTJubExprServices::GetResource(const ZOTUnicodeString& identifier, const ZOTUnicodeString& caller,
                                                   ZOTUnicodeString& message, const ZOTJubEvalContext* context) {
  // An identifier with ">" goes entirely to the resource management services, which also receive
  // the message to fill. None of the table rules below apply to it.
  if (identifier.Contains(">")) {
    ZOTIResourceManagementServices_var services = ZOTGlobalFunctions2::GetResourceManagementServices();
    return services ? services->GetResource(identifier, caller, message, context) : nullptr;
  }
  const std::string text = identifier.ConvertToUTF8();
  const std::size_t bar = text.find('|');
  // "Tools|Drill" gives the table "Tools" and the resource "Drill". "Drill" and "|Drill" both give
  // an empty table name, and so take the route through the context.
  const std::string tableName = bar == std::string::npos ? std::string() : text.substr(0, bar);
  const ZOTUnicodeString resourceName(bar == std::string::npos ? text : text.substr(bar + 1));
  const ZOTUnicodeString contextName = ContextName(context);

  if (!tableName.empty()) {
    ZOTISetupDataFinder_var finder = ZOTSetupDataGlobalFunctions::GetSetupDataFinder();
    if (finder.IsNull()) return nullptr;
    ZOTBaseUnknown_var found;
    // The finder gets the whole identifier, table part included. A success status with a null
    // object still counts as not found.
    if (SUCCEEDED(finder->Find(identifier, nullptr, found)) && found) return found;
    message = Message("SetupDataError1", identifier, caller, contextName);
    return nullptr;
  }
  // Without a context there are no tables to search. The result is null and the message is left as
  // the caller passed it.
  if (!context) return nullptr;

  const std::vector<ZOTIWibAppResourcesTable_var> tables = TablesOf(context);
  for (const ZOTIWibAppResourcesTable_var& table : tables) {
    ZOTIWibResourceAccess_var access = table->GetResourceAccess();
    // A table that gives no access is skipped, yet it still counts as a table when the message is
    // chosen below.
    if (access.IsNull()) continue;
    ZOTBaseUnknown_var found;
    if (SUCCEEDED(access->FindResource(resourceName, nullptr, found)) && found) return found;
  }
  // Two cases are told apart for the user: no table was there to search, or tables were searched
  // without a hit.
  message = Message(tables.empty() ? "ARMErrorNoTable" : "ARMErrorResourceNotFound", identifier, caller, contextName);
  return nullptr;
}

ZOTIWibAppResourcesTable_var ZOTJubExprServices::GetResourcesTable(const ZOTIParmPublisher_var& publisher) {
  if (publisher.IsNull()) return nullptr;
  // The tables live among the children of the publisher's parameter publisher, which only the
  // host's model services know.
  ZOTIJubModelServices_var services(ZOTJubGlobalFunctions::GetModelServices());
  if (services.IsNull()) return nullptr;
  ZOTIParmPublisher_var parmPublisher;
  if (FAILED(services->GetParmPublisher(ZOTBaseUnknown_var(publisher), 1, 0, parmPublisher))) return nullptr;
  ZOTIJubVisitable_var children(parmPublisher);
  if (children.IsNull()) return nullptr;
  // The visitor is made for the table interface, and what it collects during the visit is read
  // back afterwards.
  ZOTVar<ZOTJubStandardVisitor> visitor = ZOTJubCreateStandardVisitor<ZOTIWibAppResourcesTable>();
  (void)children->VisitChildren(ZOTIJubVisitor_var(visitor.get()), 0);
  if (visitor->Collected().empty()) return nullptr;
  // With several tables the first one collected is returned and the others are ignored.
  return ZOTIWibAppResourcesTable_var(visitor->Collected().front());
}

void ZOTJubExprServices::LoadSettingPackages() {
  ZOTIYolLanguageSheetSettingAtt_var sheet = GetLanguageSheet();
  if (sheet.IsNull()) return;
  ZOTJubDictionary* types = ZOTJubEquationContext::GetDictionary();
  int all = 0;
  sheet->GetAllPackages(all);
  // The "all packages" setting replaces the list altogether, so the single packages are not even
  // read.
  if (all != 0) {
    types->SetLoadLibrary("ALL");
    return;
  }
  ZOTUnicodeString packages;
  sheet->GetLoadPackage(packages);
  // The added semicolon closes the last part, so the loop needs no special case after it: "A;B"
  // becomes "A;B;" and gives A and B. An empty setting gives one empty part, which is skipped.
  const std::string parts = packages.ConvertToUTF8() + ";";
  std::string list;
  std::vector<std::string> added;   // whole names: "Base" is not contained in "KnowledgeBase_"
  std::size_t start = 0;
  for (std::size_t end = parts.find(';'); end != std::string::npos; start = end + 1, end = parts.find(';', start)) {
    const std::string part = parts.substr(start, end - start);
    if (part.empty()) continue;
    ZOTRscCatalog catalog;
    // A package whose catalog cannot be loaded is left out, and the remaining ones are still
    // handled.
    if (!catalog.LoadRscCatalog(("ZOTPackage" + part).c_str())) continue;
    const std::string library = catalog.BuildResource("PackageImplementation").ConvertToUTF8();
    // Two packages may name the same library; it is listed once, at the place where it first
    // appeared.
    if (library.empty() || std::find(added.begin(), added.end(), library) != added.end()) continue;
    added.push_back(library);
    // Each name is followed by an underscore, the last one too: KnowledgeBase and Base give
    // "KnowledgeBase_Base_".
    list += library + "_";
  }
  // When no package qualifies the list is empty and is still set, replacing the former value.
  types->SetLoadLibrary(ZOTUnicodeString(list));
}

void ZOTJubExprServices::LoadSettingTypesDirectory() {
  ZOTIYolLanguageSheetSettingAtt_var sheet = GetLanguageSheet();
  ZOTUnicodeString directory;
  // The environment value takes precedence over the settings sheet. With neither of them the
  // dictionary keeps the directory it has.
  if (const char* fromEnv = ZOTCachedSwitch::Value("QEX_DefaultTypesDirectory")) directory = ZOTUnicodeString(fromEnv);
  else if (sheet) sheet->GetOutputDirectoryForTypes(directory);
  else return;
  ZOTJubEquationContext::GetDictionary()->SetLoadTypesDirectoryPath(directory);
}

void ZOTJubExprServices::ReleaseLanguageSheet() { LanguageSheet() = nullptr; }
