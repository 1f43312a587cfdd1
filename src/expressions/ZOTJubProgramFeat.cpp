// The program object and its included libraries.
#include "ZOTJubProgramFeat.h"

#include "ZOTIWibResources.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubExpressionBase.h"
#include "ZOTJubTermFactory.h"
#include "ZOTWibIncludesSourceGeneric.h"

#include <memory>

// Parses a program's text and remembers which libraries the parse found. JustParse gives the
// parser a resolver for includes, then KeepIncludedLibs replaces the held names and weak
// references with what that resolver found. Readers go through ForLivingIncludedLibs, which passes
// over libraries that have gone since. The two stores run in parallel, so a name and its reference
// must be added together.
ZOT_DEFINE_CREATABLE_CLASS_EXTENDING(ZOTJubProgramFeat, ZOTMetaClass::DataExtension,
                                     ZOTJubExpressionFeat::MetaObject(), "Program", "ZOTFormulary", "ZOTJubRuleVol")

ZOTJubProgramFeat::ZOTJubProgramFeat() : withToReturn_(ZOTJubExprServices::IsExpressionWithToReturn()) {}

ZOTJubProgramFeat::~ZOTJubProgramFeat() { ReleaseIncludedLibs(); }

// Only name, comment, parameters and body go to the factory; the held libraries are not handed
// over.
ZOTIJubExpression_var ZOTJubProgramFeat::Copy() {
  ZOTIJubExpressionFactory_var factory = GetExpressionBase()->GetFactory();
  return factory->CreateProgram(Name(), GetComment(), GetParam(), Body());   // null: the null-handle error
}

const ZOTJubTypeConstant& ZOTJubProgramFeat::KindType() const { return ZOTJubContext::ProgramType; }

HRESULT ZOTJubProgramFeat::CreateTextFromProgram(const ZOTUnicodeString& name, const ZOTUnicodeString& params,
                                                 const ZOTUnicodeString& body, ZOTUnicodeString& text) {
  return ZOTJubTermFactory::GenerateRuleTextFromParamBody(name, params, body, text);
}

template <class Op>
bool ZOTJubProgramFeat::ForLivingIncludedLibs(Op op) {
  static const ZOTUnicodeString unnamed;
  for (std::size_t i = 0; i < included_.size(); ++i) {
    // The weak reference gives null once its library is gone, and the entry is then skipped but
    // not removed.
    ZOTBaseUnknown* object = included_[i] ? included_[i]->GetComponent() : nullptr;
    if (!object) continue;
    ZOTIWibFunctionsProvider_var provider;
    provider = ZOTBaseUnknown_var(object);
    if (!provider) continue;
    // The vector counts from 0 and the name list from 1, so entry 0 has its name at position 1.
    const int position = static_cast<int>(i) + 1;
    if (!op(position <= includedNames_.Size() ? includedNames_[position] : unnamed, ZOTBaseUnknown_var(provider)))
      return false;
  }
  return true;
}

void ZOTJubProgramFeat::GetIncludedLibs(ZOTListValZOTUnicodeString& names, ZOTListValZOTBaseUnknown_var& providers) {
  ForLivingIncludedLibs([&](const ZOTUnicodeString& name, const ZOTBaseUnknown_var& provider) {
    names.Append(name);
    providers.Append(provider);
    return true;
  });
}

// Compares in order with the living libraries only. With A and B held and B gone, asking for A
// alone answers true, while asking for A and B leaves k at 1 against 2 and answers false.
bool ZOTJubProgramFeat::IncludedLibsAre(const ZOTListValZOTUnicodeString& names,
                                        const ZOTListValZOTBaseUnknown_var& providers) {
  if (names.Size() != providers.Size()) return false;
  int k = 0;
  const bool same = ForLivingIncludedLibs([&](const ZOTUnicodeString& name, const ZOTBaseUnknown_var& provider) {
    ++k;
    // The size test comes first because there may be more living libraries than the caller's lists
    // have entries.
    return k <= providers.Size() && providers[k].get() == provider.get() && names[k] == name;
  });
  return same && k == providers.Size();
}

// The names stay behind but are not read, as the walk is bounded by included_; KeepIncludedLibs
// empties them before it adds new ones.
void ZOTJubProgramFeat::ReleaseIncludedLibs() { included_.clear(); }

ZOTIJubTerm_var ZOTJubProgramFeat::JustParse() {
  ZOTJubExpressionBase* base = GetExpressionBase();
  // Must live until the parse is over, so that the text is read under the parser version of its
  // own expression base.
  ZOTJubLanguageVersionGuard version(base->GetParserVersion());
  ZOTIWibResourceTableProvider_var tables;
  tables = ZOTBaseUnknown_var(GetImpl(0));
  ZOTListValZOTUnicodeString names;
  ZOTListValZOTBaseUnknown_var providers;
  GetAutoIncludes(names, providers);
  ZOTIWibIncludesSource_var includes;
  // An in-memory program with automatic includes (the body of a reusable function, which
  // includes its own library) gets a resolver too, or its calls of them would find nothing.
  if (tables || names.Size() != 0) {
    auto resolver = ZOTMakeNew<ZOTWibIncludesSourceGeneric>();
    includes = ZOTBaseUnknown_var(resolver.get());
    if (includes) {
      if (tables) includes->SetTablesProvider(tables);
      includes->SetAutoIncludes(names, providers);
    }
  }
  // Decided by the providers, not the names: automatic include names without providers bring a
  // resolver but do not by themselves make the parse a reusable one.
  const ZOTJub::Boolean reusable = ZOTJub::FromBool(providers.Size() != 0 || withToReturn_ != 0);
  ZOTIJubTerm_var term;
  // A null error means success. The unique_ptr deletes the error object, and a term set by a
  // failed parse is not returned.
  std::unique_ptr<ZOTJubParseError> error(ZOTJubTermFactory::myFactory().ParseRule(
      "RuleName", Comment(), base->GetParam(), base->GetBody(), term, includes, reusable));
  // Also after a failed parse: what the resolver found before the failure is kept.
  KeepIncludedLibs(includes);
  return error ? nullptr : term;
}

void ZOTJubProgramFeat::KeepIncludedLibs(const ZOTIWibIncludesSource_var& includes) {
  // Released before the null test, so a parse without a resolver leaves the program with no
  // libraries rather than those of an earlier text.
  ReleaseIncludedLibs();
  if (!includes) return;
  ZOTListValZOTUnicodeString foundNames;
  ZOTListValZOTBaseUnknown_var found;
  includes->GetIncludedLibs(foundNames, found);
  // Names and references stay position for position: a library kept with its name.
  includedNames_.RemoveAll();
  for (int i = 1; i <= found.Size(); ++i) {
    ZOTIWibFunctionsProvider_var provider;
    provider = found[i];
    ZOTSysWeakRef* ref = provider ? provider->GetComponentWeakRef() : nullptr;
    // Skips name and reference together: if A, X and B are found and X gives no weak reference,
    // both stores end up with A and B.
    if (!ref) continue;
    included_.push_back(ZOTVar<ZOTSysWeakRef>::Adopt(ref));
    includedNames_.Append(i <= foundNames.Size() ? foundNames[i] : ZOTUnicodeString());
  }
}
