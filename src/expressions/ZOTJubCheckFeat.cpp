// The check object.
#include "ZOTJubCheckFeat.h"

#include "ZOTJubExprServices.h"
#include "ZOTJubExpressionBase.h"
#include "ZOTJubTermFactory.h"
#include "ZOTWibIncludesSourceGeneric.h"

#include <memory>

// Gives a check its own copy, text and parse on top of the general expression object. The parse
// gathers the automatic includes, hands them with the parameter and body texts to the term
// factory, and returns the term or null.
ZOT_DEFINE_CREATABLE_CLASS_EXTENDING(ZOTJubCheckFeat, ZOTMetaClass::DataExtension, ZOTJubExpressionFeat::MetaObject(),
                                     "Check", "ZOTFormulary", "ZOTJubCheckVol")

ZOTIJubExpression_var ZOTJubCheckFeat::Copy() {
  ZOTIJubExpressionFactory_var factory = GetExpressionBase()->GetFactory();
  if (!factory) return nullptr;
  return factory->CreateConstraint(Name(), GetComment(), GetParam(), Body());
}

ZOTUnicodeString ZOTJubCheckFeat::Show() { return Name() + " " + GetParam(); }

const ZOTJubTypeConstant& ZOTJubCheckFeat::KindType() const { return ZOTJubContext::ConstraintType; }

ZOTIJubTerm_var ZOTJubCheckFeat::JustParse() {
  ZOTJubExpressionBase* base = GetExpressionBase();
  // Must stand before the parse: the guard keeps this expression's parser version in force until
  // the function returns.
  ZOTJubLanguageVersionGuard version(base->GetParserVersion());
  ZOTListValZOTUnicodeString names;
  ZOTListValZOTBaseUnknown_var providers;
  GetAutoIncludes(names, providers);
  ZOTIWibIncludesSource_var includes;
  // Without names the include source stays null and the parser gets none.
  if (names.Size() != 0) {
    auto resolver = ZOTMakeNew<ZOTWibIncludesSourceGeneric>();
    includes = ZOTBaseUnknown_var(resolver.get());
    if (includes) includes->SetAutoIncludes(names, providers);
  }
  ZOTIJubTerm_var term;
  // The returned error is owned and deleted here, so the caller learns of a failure only by the
  // null term.
  std::unique_ptr<ZOTJubParseError> error(ZOTJubTermFactory::myFactory().ParseCheck(
      "ConstraintName", Comment(), base->GetParam(), base->GetBody(), term, includes));
  return error ? nullptr : term;
}
