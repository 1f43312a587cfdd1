// ZOTWibIncludesSourceGeneric: the include resolver of one parse.
//
// It answers, for the texts of one parse, which libraries a text includes, which provider gives
// the functions of a library name, which libraries are included automatically and which the
// parse included so far; it refuses a library that the parse includes twice and lists every
// library that could be included. Providers come from the automatic includes, from the resource
// tables of the object being parsed (resources of kind "Include"), or from the host's setup
// data (the finder "RYLLibFinder"); every provider found through a resource or the setup data is
// kept alive for the resolver's life.
//
// It answers ZOTIWibIncludesSource through a forwarding adapter.
#pragma once

#include "ZOTIWibFunctionsProvider.h"
#include "ZOTIWibResources.h"
#include "ZOTMetaClass.h"
#include "ZOTQibLifeCycleRootsBag.h"

class ZOTWibIncludesSourceGeneric : public ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTWibIncludesSourceGeneric);
  ZOTWibIncludesSourceGeneric();

  // The provider of library name, parsed and appended to the caller's lists (names and
  // providers, position for position) and to the resolver's included lists. Null when no
  // provider is found, and null with the "AlreadyIncludedLib" error when the provider is
  // already among providers: the error names the library asked for and the name under which
  // the caller's lists hold it. Inside an error-keeping scope the error is kept and the call
  // returns; otherwise it unwinds. A library that the lists hold only as the current library
  // (the automatic include of a reusable function's own library) may be included once by its
  // name: it is not parsed again and the name is added.
  virtual ZOTBaseUnknown_var FindAndParse(const ZOTUnicodeString& name, ZOTListValZOTUnicodeString& names,
                                          ZOTListValZOTBaseUnknown_var& providers);
  virtual void SetTablesProvider(const ZOTIWibResourceTableProvider_var& provider) { tablesProvider_ = provider; }
  // The identifier of the provider of library name; empty when there is none.
  virtual ZOTUnicodeString FindIdOfProvider(const ZOTUnicodeString& name);
  // An automatic include of that name, else a resource of kind "Include", else the setup data.
  virtual ZOTIWibFunctionsProvider_var FindProviderFromName(const ZOTUnicodeString& name);
  // Asks every provider of the list to clean itself (other entries are skipped).
  virtual void CleanDico(const ZOTListValZOTBaseUnknown_var& providers);
  // Parses every automatic include and appends it to the lists and to the included lists.
  virtual void DoAutoIncludes(ZOTListValZOTUnicodeString& names, ZOTListValZOTBaseUnknown_var& providers);
  virtual void SetAutoIncludes(const ZOTListValZOTUnicodeString& names, const ZOTListValZOTBaseUnknown_var& providers);
  // Items of kind 47 of the tables provider's tables, then the setup data's libraries.
  virtual void GetAllIncludableLibs(ZOTListValZOTUnicodeString& names);
  virtual void GetAutoIncludes(ZOTListValZOTUnicodeString& names, ZOTListValZOTBaseUnknown_var& providers);
  virtual void GetIncludedLibs(ZOTListValZOTUnicodeString& names, ZOTListValZOTBaseUnknown_var& providers);

  // The library names of the include lines of text, appended to names.
  static void GetListOfIncludedLibs(const ZOTUnicodeString& text, ZOTListValZOTUnicodeString& names);
  // The name under which a reusable function's own library is listed among its includes.
  static ZOTUnicodeString GetStringForCurrentLib() { return "this"; }
  // Forgets the process-wide setup-data finder (at process exit; tests).
  static int CleanStatic(int);

  // The error raised for a library included twice (catalog and key).
  static constexpr const char* AlreadyIncludedCatalog = "ZOTWibParseErrors";
  static constexpr const char* AlreadyIncludedKey = "AlreadyIncludedLib";

protected:
  ~ZOTWibIncludesSourceGeneric() override = default;

private:
  static ZOTISetupDataFinder_var& RYLLibFinder();
  void RaiseAlreadyIncluded(const ZOTUnicodeString& name, const ZOTUnicodeString& includedAs);

  ZOTIWibResourceTableProvider_var tablesProvider_;
  ZOTListValZOTUnicodeString autoNames_;
  ZOTListValZOTBaseUnknown_var autoProviders_;
  ZOTQibLifeCycleRootsBag roots_;
  ZOTListValZOTUnicodeString includedNames_;
  ZOTListValZOTBaseUnknown_var includedProviders_;
};
using ZOTWibIncludesSourceGeneric_var = ZOTVar<ZOTWibIncludesSourceGeneric>;
