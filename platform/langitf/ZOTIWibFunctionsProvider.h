// Libraries of reusable functions and their inclusion.
//
//   ZOTIWibFunctionsProvider   an object of the host that provides the functions of one
//                              library: it parses its library, tells its identifier and cleans
//                              itself at the end of a parse
//   ZOTIWibIncludesSource      the include resolver of one parse (the engine implements it)
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTListVal.h"
#include "ZOTUnicodeString.h"

class ZOTIWibFunctionsProvider : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibFunctionsProvider);
  // Parses the library's functions into the method dictionary.
  virtual HRESULT Parse() = 0;
  virtual ZOTUnicodeString GetIdentifier() = 0;
  // Forgets what the parse of the library left.
  virtual HRESULT Clean() = 0;
  // The function of the library named name as it is declared now (its signature), or null when
  // the library does not declare it. Calls of reusable functions ask it at every evaluation.
  virtual ZOTBaseUnknown_var GetFunction(const ZOTUnicodeString&) { return nullptr; }
};
ZOT_DEFINE_IID(ZOTIWibFunctionsProvider, 0x5a4f5445, 0x0007, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x10)
using ZOTIWibFunctionsProvider_var = ZOTVar<ZOTIWibFunctionsProvider>;

class ZOTIWibResourceTableProvider;

class ZOTIWibIncludesSource : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibIncludesSource);
  // The provider of library name, parsed and appended to the caller's lists; null when the
  // library is not found or is already among providers (then an error is raised).
  virtual ZOTBaseUnknown_var FindAndParse(const ZOTUnicodeString& name, ZOTListValZOTUnicodeString& names,
                                          ZOTListValZOTBaseUnknown_var& providers) = 0;
  virtual ZOTUnicodeString FindIdOfProvider(const ZOTUnicodeString& name) = 0;
  virtual void SetTablesProvider(const ZOTVar<ZOTIWibResourceTableProvider>& provider) = 0;
  virtual void CleanDico(const ZOTListValZOTBaseUnknown_var& providers) = 0;
  virtual void DoAutoIncludes(ZOTListValZOTUnicodeString& names, ZOTListValZOTBaseUnknown_var& providers) = 0;
  virtual void SetAutoIncludes(const ZOTListValZOTUnicodeString& names, const ZOTListValZOTBaseUnknown_var& providers) = 0;
  virtual void GetAutoIncludes(ZOTListValZOTUnicodeString& names, ZOTListValZOTBaseUnknown_var& providers) = 0;
  virtual void GetAllIncludableLibs(ZOTListValZOTUnicodeString& names) = 0;
  virtual ZOTIWibFunctionsProvider_var FindProviderFromName(const ZOTUnicodeString& name) = 0;
  virtual void GetIncludedLibs(ZOTListValZOTUnicodeString& names, ZOTListValZOTBaseUnknown_var& providers) = 0;
};
ZOT_DEFINE_IID(ZOTIWibIncludesSource, 0x5a4f5445, 0x0007, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x11)
using ZOTIWibIncludesSource_var = ZOTVar<ZOTIWibIncludesSource>;
