// Overload resolution of attribute accesses (notation 5): the attribute is looked up in the
// attribute descriptions of the owner's type, not among the registered signatures, and the
// result is a fresh attribute signature made for that owner.
#include "ZOTJubMethodDictionary.h"

#include "ZOTIAttributesDescription.h"
#include "ZOTJubContext.h"
#include "ZOTJubMethodFactory.h"
#include "ZOTJubSignatureFromExprTree.h"
#include "ZOTJubTermFactory.h"

#include <memory>

namespace {
// The platform switch of the enhanced parser, which types variables itself: off on this platform.
constexpr int kEnhancedParser = 0;
}  // namespace

ZOTIJubSignature_var ZOTJubMethodDictionary::FindAttribute(const ZOTIJubSignature_var& m,
                                                           ZOTJubSignatureFromExprTree* actuals,
                                                           ZOTUnicodeString* text) {
  if (m->Notation() != ZOTIJubSignature::AttributeMode) return nullptr;
  ZOTListValZOTBaseUnknown_var* prototype = m->Prototype();
  ZOTIJubArg_var owner = prototype && prototype->Size() >= 1 ? ZOTIJubArg_var((*prototype)[1]) : nullptr;
  if (!owner) return nullptr;
  const ZOTIJubType_var t = owner->Type();
  const ZOTUnicodeString name = m->Name();

  ZOTAttributeInfos* found = nullptr;
  ZOTIAttributesDescription_var description;
  const bool undetermined = t && t.get() == ZOTJubContext::UndeterminedType.get() && kEnhancedParser == 0 && actuals;
  if (undetermined) {
    description = actuals->FindAttributesDescription(1, name, found, text);
  } else if ((description = ZOTIAttributesDescription_var(t))) {
    const bool nls = (ZOTJubTermFactory::ParseOption_ & ZOTJubTermFactory::ZOTJubParseOptionAttributesNLS) != 0;
    if (nls) description->FindByNLSName(name, found);
    else description->FindByName(name, found);
  }
  const std::unique_ptr<ZOTAttributeInfos> infos(found);
  if (!infos || !description) return nullptr;
  // The signature is named after the attribute's own name, also when the text gave it in the
  // user's language, so that the evaluation reads the attribute the object knows.
  return ZOTJubMethodFactory::Instance().CreateAttribute(infos->name, infos->type, ZOTIJubType_var(description));
}
