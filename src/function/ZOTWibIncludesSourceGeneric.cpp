// The include resolver of one parse.
#include "ZOTWibIncludesSourceGeneric.h"

#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExprServices.h"
#include "ZOTMsgCatalog.h"
#include "ZOTSystem.h"
#include "ZOTTie.h"
#include "ZOTWIBError.h"
#include "ZOTWibIncludeLines.h"
#include "ZOTJubRegistration.h"


// Turns library names into function providers for one parse and records which ones were included.
// FindAndParse and FindIdOfProvider both look a name up through FindProviderFromName, which tries
// the automatic includes, then the resource tables, then a finder cached in a static that all
// resolvers share. SetTablesProvider and SetAutoIncludes supply those sources, so they must run
// before the look-ups that depend on them. FindAndParse and DoAutoIncludes each extend two pairs
// of lists, the caller's and the resolver's own, in which a name and its provider are appended
// together.
ZOT_DEFINE_CLASS(ZOTWibIncludesSourceGeneric, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTFormulary")

namespace {

template <class T>
class TIEZOTIWibIncludesSource : public ZOTTie<ZOTIWibIncludesSource, T> {
public:
  using ZOTTie<ZOTIWibIncludesSource, T>::ZOTTie;
  ZOTBaseUnknown_var FindAndParse(const ZOTUnicodeString& name, ZOTListValZOTUnicodeString& names,
                                  ZOTListValZOTBaseUnknown_var& providers) override {
    return this->Impl()->FindAndParse(name, names, providers);
  }
  ZOTUnicodeString FindIdOfProvider(const ZOTUnicodeString& name) override { return this->Impl()->FindIdOfProvider(name); }
  void SetTablesProvider(const ZOTIWibResourceTableProvider_var& provider) override {
    this->Impl()->SetTablesProvider(provider);
  }
  void CleanDico(const ZOTListValZOTBaseUnknown_var& providers) override { this->Impl()->CleanDico(providers); }
  void DoAutoIncludes(ZOTListValZOTUnicodeString& names, ZOTListValZOTBaseUnknown_var& providers) override {
    this->Impl()->DoAutoIncludes(names, providers);
  }
  void SetAutoIncludes(const ZOTListValZOTUnicodeString& names, const ZOTListValZOTBaseUnknown_var& providers) override {
    this->Impl()->SetAutoIncludes(names, providers);
  }
  void GetAutoIncludes(ZOTListValZOTUnicodeString& names, ZOTListValZOTBaseUnknown_var& providers) override {
    this->Impl()->GetAutoIncludes(names, providers);
  }
  void GetAllIncludableLibs(ZOTListValZOTUnicodeString& names) override { this->Impl()->GetAllIncludableLibs(names); }
  ZOTIWibFunctionsProvider_var FindProviderFromName(const ZOTUnicodeString& name) override {
    return this->Impl()->FindProviderFromName(name);
  }
  void GetIncludedLibs(ZOTListValZOTUnicodeString& names, ZOTListValZOTBaseUnknown_var& providers) override {
    this->Impl()->GetIncludedLibs(names, providers);
  }
};

// The evaluation context of a resource look-up: its source is the tables provider.
class TablesContext : public ZOTJubEvalContextSimple {
public:
  explicit TablesContext(const ZOTIWibResourceTableProvider_var& provider) : ZOTJubEvalContextSimple(0, 0, 0) {
    source_ = provider;
  }
  // GetResource is handed this context by address and can reach the resource tables through this
  // method.
  ZOTIJubNaming_var Source() override { return source_; }

private:
  ZOTIJubNaming_var source_;
};

// Where list holds the same object as item: the first position under another name than the
// current library's (0 when none), and whether it is there under the current library's name.
struct SamePosition {
  int position = 0;
  bool asCurrentLibrary = false;
};

// Positions count from 1, which leaves 0 free for "none". Implementation objects are compared, not
// handles, so a library is recognised whatever name it was asked for under. With names {"this",
// "Geometry"} and providers {P, P}, looking for P sets asCurrentLibrary at 1, then answers
// position 2.
SamePosition LocateSame(const ZOTListValZOTBaseUnknown_var& list, const ZOTListValZOTUnicodeString& names,
                        const ZOTBaseUnknown_var& item) {
  const ZOTUnicodeString current = ZOTWibIncludesSourceGeneric::GetStringForCurrentLib();
  ZOTBaseUnknown* wanted = item ? item->GetImpl(0) : nullptr;
  SamePosition found;
  for (int i = 1; i <= list.Size(); ++i) {
    if (!list[i] || list[i]->GetImpl(0) != wanted) continue;
    // An entry without a matching name counts as held under another name. The position can then
    // exceed names.Size(), which is why FindAndParse checks it before reading the name.
    if (i > names.Size() || !(names[i] == current)) {
      found.position = i;
      return found;
    }
    // The scan goes on, because the same object may stand further down under its ordinary name,
    // and that entry decides whether a new include is refused.
    found.asCurrentLibrary = true;
  }
  return found;
}

}  // namespace

ZOT_DEFINE_CREATE_TIE(ZOTIWibIncludesSource, ZOTWibIncludesSourceGeneric,
                      TIEZOTIWibIncludesSource<ZOTWibIncludesSourceGeneric>)

void ZOTJubRegisterIncludesSourceRows() {
  ZOTJubRow<ZOTIWibIncludesSource>(ZOTWibIncludesSourceGeneric::MetaObject(),
                                   CreateTIEZOTIWibIncludesSourceZOTWibIncludesSourceGeneric, ZOTFillDictionary::TIE);
}

ZOTWibIncludesSourceGeneric::ZOTWibIncludesSourceGeneric() { ZOTJubRegisterLibrary(); }

// ---- the process-wide setup-data finder ----

ZOTISetupDataFinder_var& ZOTWibIncludesSourceGeneric::RYLLibFinder() {
  static ZOTISetupDataFinder_var finder;
  return finder;
}

int ZOTWibIncludesSourceGeneric::CleanStatic(int) {
  // The next look-up that needs the finder fetches it again. Without this reset, a finder
  // installed or removed later would go unnoticed while the old one stayed cached.
  RYLLibFinder() = nullptr;
  return 0;
}

// ---- providers ----

ZOTIWibFunctionsProvider_var ZOTWibIncludesSourceGeneric::FindProviderFromName(const ZOTUnicodeString& name) {
  // The two automatic lists are set without comparing their lengths, hence the second test. With
  // three names and two providers, the third name falls through to the resource look-up, as does
  // an entry that is not a functions provider.
  if (const int position = autoNames_.Locate(name); position && position <= autoProviders_.Size()) {
    ZOTIWibFunctionsProvider_var automatic(autoProviders_[position]);
    if (automatic) return automatic;
  }
  TablesContext context(tablesProvider_);
  ZOTUnicodeString message;   // why nothing was found: not used here
  ZOTBaseUnknown_var resource = ZOTJubExprServices::GetResource(name, "Include", message, &context);
  if (resource.IsNull()) {
    ZOTISetupDataFinder_var& finder = RYLLibFinder();
    if (finder.IsNull()) {
      // A null answer is not remembered: as long as no finder is set, each look-up that gets this
      // far asks again, so one installed later is still picked up.
      finder = ZOTSetupDataGlobalFunctions::GetSetupDataFinder("RYLLibFinder");
      if (finder) ZOTCallOnExit([] { CleanStatic(0); }, 3);
    }
    ZOTBaseUnknown_var found;
    if (finder && SUCCEEDED(finder->Find(name, nullptr, found)) && found) resource = found;
  }
  // Inserted before the conversion below, so the object is held even if it turns out not to be a
  // functions provider. Automatic includes returned earlier and are held by autoProviders_
  // instead.
  if (resource) roots_.Insert(resource);
  return ZOTIWibFunctionsProvider_var(resource);
}

ZOTUnicodeString ZOTWibIncludesSourceGeneric::FindIdOfProvider(const ZOTUnicodeString& name) {
  // Only a look-up: nothing is parsed and the included lists stay as they are, though the object
  // found may be added to roots_.
  ZOTIWibFunctionsProvider_var provider = FindProviderFromName(name);
  return provider ? provider->GetIdentifier() : ZOTUnicodeString();
}

void ZOTWibIncludesSourceGeneric::RaiseAlreadyIncluded(const ZOTUnicodeString& name, const ZOTUnicodeString& includedAs) {
  ZOTGoxError_var error = ZOTGoxError_var::Adopt(
      new ZOTGoxError(AlreadyIncludedCatalog, AlreadyIncludedKey, {name, includedAs}, ZOTWIBErrorSeverity::Error));
  // The summary has to be set before Throw, which may not return.
  error->SetSummary(ZOTGetNlsString(AlreadyIncludedCatalog, "AlreadyIncludedLibTitle"));
  error->Throw();   // kept inside an error-keeping scope; unwinds otherwise
}

ZOTBaseUnknown_var ZOTWibIncludesSourceGeneric::FindAndParse(const ZOTUnicodeString& name,
                                                             ZOTListValZOTUnicodeString& names,
                                                             ZOTListValZOTBaseUnknown_var& providers) {
  ZOTIWibFunctionsProvider_var provider = FindProviderFromName(name);
  if (provider.IsNull()) return nullptr;
  const ZOTBaseUnknown_var item(provider);
  // Only the caller's lists are searched, not includedProviders_, so a library included through
  // other lists is not refused here.
  const SamePosition same = LocateSame(providers, names, item);
  if (same.position) {
    // The name comes from the list the position was found in (the caller's, kept position for
    // position with its providers).
    RaiseAlreadyIncluded(name, same.position <= names.Size() ? names[same.position] : name);
    return nullptr;
  }
  // A reusable function that includes its own library by name: the library is there already
  // (as the current library, parsed), and the name becomes a second name of it.
  if (!same.asCurrentLibrary) provider->Parse();
  // Reached only once any parsing is done, so a Parse that unwinds leaves all four lists
  // unchanged. For {"this"} and {P}, including P as "Geometry" gives {"this", "Geometry"} and {P,
  // P}; asking for "Geometry" again finds position 2 and is refused.
  providers.Append(item);
  names.Append(name);
  includedProviders_.Append(item);
  includedNames_.Append(name);
  return item;
}

// The entries stay in the list passed in, and the resolver's own included lists are not touched.
void ZOTWibIncludesSourceGeneric::CleanDico(const ZOTListValZOTBaseUnknown_var& providers) {
  for (const ZOTBaseUnknown_var& item : providers) {
    ZOTIWibFunctionsProvider_var provider(item);
    if (provider) provider->Clean();
  }
}

// ---- automatic includes ----

void ZOTWibIncludesSourceGeneric::DoAutoIncludes(ZOTListValZOTUnicodeString& names,
                                                 ZOTListValZOTBaseUnknown_var& providers) {
  // The names drive the loop, so providers beyond the last name are ignored. There is no check for
  // duplicates as in FindAndParse: a second call appends everything again. If one entry unwinds,
  // those before it remain in the lists.
  for (int i = 1; i <= autoNames_.Size(); ++i) {
    ZOTIWibFunctionsProvider_var provider(i <= autoProviders_.Size() ? autoProviders_[i] : ZOTBaseUnknown_var());
    provider->Parse();   // the null-handle error for one that is not a provider
    const ZOTBaseUnknown_var item(provider);
    providers.Append(item);
    names.Append(autoNames_[i]);
    includedProviders_.Append(item);
    includedNames_.Append(autoNames_[i]);
  }
}

void ZOTWibIncludesSourceGeneric::SetAutoIncludes(const ZOTListValZOTUnicodeString& names,
                                                  const ZOTListValZOTBaseUnknown_var& providers) {
  autoNames_ = names;
  autoProviders_ = providers;
}

void ZOTWibIncludesSourceGeneric::GetAutoIncludes(ZOTListValZOTUnicodeString& names,
                                                  ZOTListValZOTBaseUnknown_var& providers) {
  names = autoNames_;
  providers = autoProviders_;
}

void ZOTWibIncludesSourceGeneric::GetIncludedLibs(ZOTListValZOTUnicodeString& names,
                                                  ZOTListValZOTBaseUnknown_var& providers) {
  // Replaces what the caller's lists held. Automatic and explicit includes appear together, in the
  // order they were added.
  names = includedNames_;
  providers = includedProviders_;
}

void ZOTWibIncludesSourceGeneric::GetAllIncludableLibs(ZOTListValZOTUnicodeString& names) {
  // Collected apart and assigned at the end, so earlier contents of names are dropped. A library
  // offered by both a table and the setup data is listed twice.
  ZOTListValZOTUnicodeString all;
  if (tablesProvider_)
    for (const ZOTIWibAppResourcesTable_var& table : tablesProvider_->ListResourcesTables()) {
      if (table.IsNull()) continue;
      for (const ZOTBaseUnknown_var& entry : table->ListItems()) {
        ZOTIWibAppResourceItem_var item(entry);
        if (item && item->GetKind() == ZOTIWibAppResourceItem::IncludeKind) all.Append(item->GetName());
      }
    }
  // Asks for the current finder directly and leaves the cached one alone.
  if (ZOTISetupDataFinder_var finder = ZOTSetupDataGlobalFunctions::GetSetupDataFinder()) {
    std::vector<ZOTUnicodeString> libraries;
    // The result code is not consulted: names delivered before a failure are still listed.
    finder->ListLibraries(libraries);
    for (const ZOTUnicodeString& library : libraries) all.Append(library);
  }
  names = all;
}

void ZOTWibIncludesSourceGeneric::GetListOfIncludedLibs(const ZOTUnicodeString& text, ZOTListValZOTUnicodeString& names) {
  ZOTWibIncludeLines::GetListOfIncludedLibs(text, names);
}
