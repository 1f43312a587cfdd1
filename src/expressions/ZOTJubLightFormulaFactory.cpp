// Light formulas, checks and rules over the host's own parameters.
#include "ZOTJubLightFormulaFactory.h"

#include "ZOTGoxErrorManager.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubMajordomeParm2.h"
#include "ZOTJubTermFactory.h"

#include <functional>
#include <memory>

namespace {

using Text = ZOTUnicodeString;
using Parse = std::function<ZOTJubParseError*(ZOTJubMajordomeParm2&, ZOTIJubTerm_var&)>;
using Create = std::function<ZOTIJubExpression_var(ZOTIJubExpressionFactory&)>;

// The common road: the arguments checked (outputs untouched on a refusal), the outputs cleared,
// the text parsed over the candidates, the in-memory expression made around the parsed term and
// the used parameters handed out.
HRESULT Make(ZOTListValZOTBaseUnknown_var* candidates, ZOTIJubExpression_var& expression,
             ZOTListValZOTBaseUnknown_var* used, const Parse& parse, const Create& create) {
  if (!candidates || !used) return E_INVALIDARG;
  expression = nullptr;
  used->RemoveAll();

  ZOTJubMajordomeParm2 majordome(candidates, ZOTJub::True, nullptr, nullptr);
  ZOTIJubTerm_var term;
  {
    // A refused result type is thrown through the error manager: kept here, then passed on to
    // the manager's enclosing scope or its last errors, instead of unwinding through the host.
    ZOTGoxErrorScope refusals(ZOTGoxErrorManager::CloseForward);
    std::unique_ptr<ZOTJubParseError> error{parse(majordome, term)};
    if (error || !term) return S_FALSE;
  }

  ZOTIJubExpressionFactory_var factory = ZOTJubExpressionVolatileFactory::Get();
  ZOTIJubExpression_var made = create(*factory);
  // Links the term, and rebuilds the stored parameter text and body from it.
  made->Replace(term);
  expression = made;

  std::unique_ptr<ZOTListValZOTBaseUnknown_var> deduced(majordome.DeduceParms());
  if (deduced)
    for (const ZOTBaseUnknown_var& item : *deduced) used->Append(item);
  return S_OK;
}

}  // namespace

HRESULT ZOTJubLightFormulaFactory::CreateFormula(ZOTListValZOTBaseUnknown_var*& candidates,
                                                 const ZOTIType_var& expectedType, const Text& body,
                                                 ZOTIJubExpression_var& expression,
                                                 ZOTListValZOTBaseUnknown_var*& usedParameters) {
  if (!candidates || !usedParameters) return E_INVALIDARG;
  ZOTIJubType_var expected;
  expected = expectedType;
  if (!expected) return E_INVALIDARG;
  return Make(
      candidates, expression, usedParameters,
      [&](ZOTJubMajordomeParm2& majordome, ZOTIJubTerm_var& term) {
        return ZOTJubTermFactory::myFactory().ParseFormula(majordome, expected, body, term);
      },
      [&](ZOTIJubExpressionFactory& factory) { return factory.CreateFunctionalExpression(Text(), Text(), Text(), body); });
}

HRESULT ZOTJubLightFormulaFactory::CreateCheck(ZOTListValZOTBaseUnknown_var*& candidates, const Text& body,
                                               ZOTIJubExpression_var& expression,
                                               ZOTListValZOTBaseUnknown_var*& usedParameters) {
  return Make(
      candidates, expression, usedParameters,
      [&](ZOTJubMajordomeParm2& majordome, ZOTIJubTerm_var& term) {
        return ZOTJubTermFactory::myFactory().ParseCheck(majordome, body, term);
      },
      [&](ZOTIJubExpressionFactory& factory) { return factory.CreateConstraint(Text(), Text(), Text(), body); });
}

HRESULT ZOTJubLightFormulaFactory::CreateRule(ZOTListValZOTBaseUnknown_var*& candidates, const Text& body,
                                              ZOTIJubExpression_var& expression,
                                              ZOTListValZOTBaseUnknown_var*& usedParameters) {
  return Make(
      candidates, expression, usedParameters,
      [&](ZOTJubMajordomeParm2& majordome, ZOTIJubTerm_var& term) {
        return ZOTJubTermFactory::myFactory().ParseRule(majordome, body, term);
      },
      [&](ZOTIJubExpressionFactory& factory) { return factory.CreateProgram(Text(), Text(), Text(), body); });
}
