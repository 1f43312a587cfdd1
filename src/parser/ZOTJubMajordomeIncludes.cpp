// The Majordome's included libraries.
//
// Include resolver hook. The include resolver (the includes source interface and its generic
// implementation) is not part of the engine yet. When it is:
//   - the constructor creates the generic resolver, keeps it in includesSource_ and gives it the
//     tables provider; the destructor asks it to release includedProviders_ (CleanDico);
//   - ReadIncludes first lets it add the automatic includes (DoAutoIncludes with includedNames_
//     and includedProviders_);
//   - FindAndParse becomes its FindAndParse (with includedNames_ and includedProviders_, which
//     it extends);
//   - GetIdOfLib and GetProvider answer with its FindIdOfProvider and FindProviderFromName.
// Until then includesSource_ stays null unless a caller sets one, and no library is ever found.
#include "ZOTJubMajordome.h"

#include "ZOTGoxErrorManager.h"
#include "ZOTJubParseErrors.h"
#include "ZOTMsgCatalog.h"
#include "ZOTWibIncludeLines.h"

#include <exception>
#include <vector>

void ZOTJubMajordome::SetIncludesSource(const ZOTBaseUnknown_var& source) { includesSource_ = source; }

ZOTJubParseError* ZOTJubMajordome::ReadIncludes(const ZOTUnicodeString& text) {
  if (!includesSource_) return nullptr;
  ZOTListValZOTUnicodeString libraries;
  ZOTWibIncludeLines::GetListOfIncludedLibs(text, libraries);
  return ReadLibraries(libraries, [this](const ZOTUnicodeString& library) { return FindAndParse(library); });
}

// Include resolver hook: no resolver, no library.
bool ZOTJubMajordome::FindAndParse(const ZOTUnicodeString&) { return false; }

ZOTUnicodeString ZOTJubMajordome::GetIdOfLib(const ZOTUnicodeString& library) {
  if (!includesSource_ || !includedNames_.Locate(library)) return ZOTUnicodeString();
  return ZOTUnicodeString();   // include resolver hook: FindIdOfProvider
}

ZOTBaseUnknown_var ZOTJubMajordome::GetProvider(const ZOTUnicodeString& library) {
  if (!includesSource_ || !includedNames_.Locate(library)) return nullptr;
  return nullptr;   // include resolver hook: FindProviderFromName
}

namespace {

// The parse error of a library that was not found and raised no error of its own; the same
// text also goes to the error manager as a language error.
ZOTJubParseError* NotFound(const ZOTUnicodeString& library) {
  const ZOTUnicodeString text = ZOTGetNlsString(ZOTWibParseErrorsCatalog, "IncludesRetrieveError", {library});
  ZOTGoxError_var error = ZOTGoxError_var::Adopt(
      new ZOTGoxError(ZOTWibParseErrorsCatalog, "IncludesRetrieveError", {library}, ZOTWIBErrorSeverity::Error));
  error->SetSummary(ZOTGetNlsString(ZOTWibParseErrorsCatalog, "IncludesRetrieveErrorTitle"));
  try {
    error->Throw();   // kept by the open scope; without an error manager it unwinds
  } catch (const ZOTErrorException&) {
  }
  return new ZOTJubParseError(text, 0, ZOTJub::True);
}

// The first collected error of severity error, as a parse error; null when there is none.
ZOTJubParseError* FirstSevereError(const std::vector<ZOTWIBError_var>& errors) {
  for (const ZOTWIBError_var& e : errors)
    if (e && e->GetSeverity() == ZOTWIBErrorSeverity::Error) return new ZOTJubParseError(e->ToString(), 0, ZOTJub::True);
  return nullptr;
}

}  // namespace

ZOTJubParseError* ZOTJubMajordome::ReadLibraries(const ZOTListValZOTUnicodeString& libraries,
                                                 const FindAndParseFct& findAndParse) {
  ZOTJubParseError* result = nullptr;
  for (const ZOTUnicodeString& library : libraries) {
    ZOTJubParseError* failure = nullptr;
    {
      ZOTGoxErrorScope scope(ZOTGoxErrorManager::CloseForward);
      bool found = false;
      std::vector<ZOTWIBError_var> errors;
      try {
        found = findAndParse && findAndParse(library);
      } catch (const ZOTErrorException& e) {
        // An error that unwinds in spite of the scope counts as one raised inside it.
        ZOTWIBError_var raised(e.Error());
        if (raised)
          errors.push_back(raised);
        else if (e.Error())
          failure = new ZOTJubParseError(e.Error()->GetMessage(), 0, ZOTJub::True);
      } catch (const std::exception& e) {
        failure = new ZOTJubParseError(ZOTUnicodeString(e.what()), 0, ZOTJub::True);
      }
      if (ZOTGoxErrorManager* manager = scope.Manager()) manager->GetKeptErrors(errors, ZOTGoxError::ClassName());
      if (!failure && !errors.empty())
        failure = FirstSevereError(errors);   // errors below severity error do not count
      else if (!failure && !found)
        failure = NotFound(library);
    }
    if (failure) {
      delete result;   // only the last failure is reported
      result = failure;
    }
  }
  return result;
}
