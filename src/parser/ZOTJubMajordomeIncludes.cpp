// The Majordome's included libraries: the include lines of a text are read through the
// include resolver, inside error-silencing scopes, and failures become one parse error.
#include "ZOTJubMajordome.h"

#include "ZOTGoxErrorManager.h"
#include "ZOTJubParseErrors.h"
#include "ZOTMsgCatalog.h"
#include "ZOTWibIncludesSourceGeneric.h"

#include <exception>
#include <vector>

void ZOTJubMajordome::SetIncludesSource(const ZOTIWibIncludesSource_var& source) {
  includesSource_ = source;
  includesSourceChosen_ = true;
}

const ZOTIWibIncludesSource_var& ZOTJubMajordome::IncludesSource() {
  if (!includesSourceChosen_) {
    includesSourceChosen_ = true;
    includesSource_ = ZOTMakeNew<ZOTWibIncludesSourceGeneric>();
    if (includesSource_ && tablesProvider_) includesSource_->SetTablesProvider(tablesProvider_);
  }
  return includesSource_;
}

ZOTJubParseError* ZOTJubMajordome::ReadIncludes(const ZOTUnicodeString& text) {
  const ZOTIWibIncludesSource_var& source = IncludesSource();
  if (!source) return nullptr;
  ZOTListValZOTUnicodeString libraries;
  try {
    source->DoAutoIncludes(includedNames_, includedProviders_);
    ZOTWibIncludesSourceGeneric::GetListOfIncludedLibs(text, libraries);
  } catch (const ZOTErrorException& e) {
    // Never out of here: the failure is the result.
    return e.Error() ? ZOTJubParseError::FromError(*e.Error(), 0) : new ZOTJubParseError();
  }
  return ReadLibraries(libraries, [this](const ZOTUnicodeString& library) { return FindAndParse(library); });
}

bool ZOTJubMajordome::FindAndParse(const ZOTUnicodeString& library) {
  const ZOTIWibIncludesSource_var& source = IncludesSource();
  return source && source->FindAndParse(library, includedNames_, includedProviders_);
}

// A library is included only through the resolver: none is before it is made.
ZOTUnicodeString ZOTJubMajordome::GetIdOfLib(const ZOTUnicodeString& library) {
  if (!includesSource_ || !includedNames_.Locate(library)) return ZOTUnicodeString();
  return includesSource_->FindIdOfProvider(library);
}

ZOTIWibFunctionsProvider_var ZOTJubMajordome::GetProvider(const ZOTUnicodeString& library) {
  if (!includesSource_ || !includedNames_.Locate(library)) return nullptr;
  return includesSource_->FindProviderFromName(library);
}

namespace {

// The parse error of a library that was not found and raised no error of its own; the same
// text also goes to the error manager as a language error.
ZOTJubParseError* NotFound(const ZOTUnicodeString& library) {
  ZOTGoxError_var error = ZOTGoxError_var::Adopt(
      new ZOTGoxError(ZOTWibParseErrorsCatalog, "IncludesRetrieveError", {library}, ZOTWIBErrorSeverity::Error));
  error->SetSummary(ZOTGetNlsString(ZOTWibParseErrorsCatalog, "IncludesRetrieveErrorTitle"));
  try {
    error->Throw();   // kept by the open scope; without an error manager it unwinds
  } catch (const ZOTErrorException&) {
  }
  return ZOTJubParseError::FromCatalog(ZOTWibParseErrorsCatalog, "IncludesRetrieveError", {library}, 0);
}

// The first collected error of severity error, as a parse error; null when there is none.
ZOTJubParseError* FirstSevereError(const std::vector<ZOTWIBError_var>& errors) {
  for (const ZOTWIBError_var& e : errors)
    if (e && e->GetSeverity() == ZOTWIBErrorSeverity::Error) {
      ZOTJubParseError* record = ZOTJubParseError::FromError(*e, 0);
      record->SetMessage(e->ToString());
      return record;
    }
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
          failure = ZOTJubParseError::FromError(*e.Error(), 0);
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
