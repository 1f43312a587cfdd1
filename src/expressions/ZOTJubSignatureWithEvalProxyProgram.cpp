// The engine's compiler of signature proxies: the term factory splits the function text and the
// volatile expression factory makes the program.
#include "ZOTJubSignatureWithEvalProxy.h"

#include "ZOTIJubExpression.h"
#include "ZOTJubExpressionFeat.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubTermFactory.h"

namespace {

class EngineProgramCreator : public ZOTJubProxyProgramCreator {
public:
  bool IsAvailable() override { return Factory() != nullptr; }
  int ExtractBody(const ZOTUnicodeString& text, ZOTUnicodeString& parameters, ZOTUnicodeString& body) override {
    return SUCCEEDED(ZOTJubTermFactory::ExtractBody(text, parameters, body)) ? 0 : -1;
  }
  ZOTBaseUnknown_var CreateProgram(const ZOTUnicodeString& name, const ZOTUnicodeString& comment,
                                   const ZOTUnicodeString& parameters, const ZOTUnicodeString& body) override {
    ZOTIJubExpressionFactory_var factory = Factory();
    return factory ? ZOTBaseUnknown_var(factory->CreateProgram(name, comment, parameters, body)) : nullptr;
  }
  void SetAutoIncludes(const ZOTBaseUnknown_var& program, const ZOTListValZOTUnicodeString& names,
                       const ZOTListValZOTBaseUnknown_var& providers) override {
    ZOTIJubExpression_var expression(program);
    expression->SetAutoIncludes(names, providers);   // a program that is no expression: the null-handle error
  }
  bool CanBeEvaluated(const ZOTBaseUnknown_var& program) override {
    ZOTIJubExpression_var expression(program);
    return expression && expression->CanBeEvaluated() != ZOTJub::False;
  }
  // The tree of a parsed program that is not being evaluated is taken from it and cleaned, as
  // the program's destruction would do.
  void Release(const ZOTBaseUnknown_var& program) override {
    ZOTJubExpressionFeat* feat = ZOTJubExpressionFeat::Of(program.get());
    ZOTIJubExpression_var expression(program);
    if (!feat || !expression || feat->EvaluationCount() != 0 || feat->ParseLevel() < 2) return;
    ZOTIJubTerm_var root;
    try {
      root = feat->AccessTreeRoot();
    } catch (const ZOTErrorException&) {
      return;   // not evaluable after all: no tree to clean
    }
    expression->Replace(ZOTIJubTerm_var());
    if (root && root->RefCount() == 1) root->Clean();
  }

private:
  static ZOTIJubExpressionFactory_var Factory() {
    return ZOTIJubExpressionFactory_var(ZOTJubGlobalFunctions::GetVolatileExpressionFactory());
  }
};

}  // namespace

// Never destroyed: libraries let their compiled functions go when they are destroyed, which may
// be at the end of the process, after the function-local objects.
ZOTJubProxyProgramCreator* ZOTJubEngineProgramCreator() {
  static EngineProgramCreator* const creator = new EngineProgramCreator();
  return creator;
}
