// ZOTJubSignatureWithEvalProxy: compilation on first use and runs with their debug node.
#include "ZOTJubSignatureWithEvalProxy.h"

#include "ZOTIJubFunction.h"
#include "ZOTJubContext.h"
#include "ZOTJubMethodFactory.h"
#include "ZOTWibDebugTreeServices.h"
#include "ZOTWibIncludesSourceGeneric.h"

ZOT_DEFINE_CLASS(ZOTJubSignatureWithEvalProxy, ZOTMetaClass::Implementation, ZOTJubSignature::MetaObject(), "ZOTNull",
                 "ZOTFormulary")

ZOTJubProxyProgramCreator* ZOTJubEngineProgramCreator();   // ZOTJubSignatureWithEvalProxyProgram.cpp

namespace {
ZOTJubProxyProgramCreator*& Installed() {
  static ZOTJubProxyProgramCreator* creator = nullptr;
  return creator;
}
ZOTJubProxyProgramCreator* Creator() { return Installed() ? Installed() : ZOTJubEngineProgramCreator(); }

// The evaluation function of a proxy while its body compiles. A call of the function met in its
// own body (or in the body of a function it calls, in this library or another) resolves to the
// proxy: the declared signature is all the call needs, and the body is not compiled again. Run
// before the compilation ended, it runs what the proxy has by then.
class PendingEvalFunction : public ZOTIJubEvalFunction {
public:
  explicit PendingEvalFunction(ZOTJubSignatureWithEvalProxy* proxy) : proxy_(proxy) {}
  void Do(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
          const ZOTJubEvalContext* context) override {
    ZOTIJubSignature_var proxy(proxy_.Lock());
    ZOTIJubEvalFunction_var function = proxy ? proxy->EvalFunction() : nullptr;
    if (function && function.get() != this) function->Do(arguments, result, context);
  }

private:
  ZOTBaseUnknown_WR proxy_;
};

// Marks a proxy as compiling for the time of one compilation: its evaluation function is the
// pending one, and is null again afterwards unless the compilation set another.
class CompilingGuard {
public:
  CompilingGuard(ZOTJubSignatureWithEvalProxy* proxy, bool& compiling)
      : proxy_(proxy), compiling_(compiling), pending_(ZOTBaseUnknown_var::Adopt(new PendingEvalFunction(proxy))) {
    compiling_ = true;
    proxy_->SetEvaluator(pending_);
  }
  ~CompilingGuard() {
    if (proxy_->ZOTJubSignature::EvalFunction().get() == pending_.get()) proxy_->SetEvaluator(nullptr);
    compiling_ = false;
  }
  CompilingGuard(const CompilingGuard&) = delete;
  CompilingGuard& operator=(const CompilingGuard&) = delete;

private:
  ZOTJubSignatureWithEvalProxy* proxy_;
  bool& compiling_;
  ZOTIJubEvalFunction_var pending_;
};

}  // namespace

void ZOTJubSignatureWithEvalProxy::SetProgramCreator(ZOTJubProxyProgramCreator* creator) { Installed() = creator; }
ZOTJubProxyProgramCreator* ZOTJubSignatureWithEvalProxy::GetProgramCreator() { return Creator(); }

ZOTJubSignatureWithEvalProxy::ZOTJubSignatureWithEvalProxy(const ZOTIJubType_var& type,
                                                           const ZOTUnicodeString& functionText,
                                                           const ZOTIWibFunctionsProvider_var& provider)
    : ZOTJubSignature(type, ZOTUnicodeString()), functionText_(functionText) {
  if (!provider) return;
  libraryNames_.Append(ZOTWibIncludesSourceGeneric::GetStringForCurrentLib());
  links_.emplace_back(provider->GetImpl(0));
}

ZOTJubSignatureWithEvalProxy::~ZOTJubSignatureWithEvalProxy() {
  links_.clear();
  program_ = nullptr;
}

void ZOTJubSignatureWithEvalProxy::Compile() {
  if (compiling_ || functionText_.IsEmpty() || ZOTJubSignature::EvalFunction()) return;
  ZOTJubProxyProgramCreator* creator = Creator();
  if (!creator || !creator->IsAvailable()) return;
  ZOTUnicodeString parameters, body;
  if (creator->ExtractBody(functionText_, parameters, body) < 0) return;
  program_ = creator->CreateProgram(Name(), "<KBERule>", parameters, body);
  programBody_ = body;
  ZOTListValZOTUnicodeString names;
  ZOTListValZOTBaseUnknown_var providers;
  for (std::size_t i = 0; i < links_.size(); ++i) {
    ZOTBaseUnknown_var provider = links_[i].Lock();
    if (!provider) continue;   // died since: left out, still recorded
    names.Append(libraryNames_[static_cast<int>(i) + 1]);
    providers.Append(provider);
  }
  if (!program_) ZOTRaiseNullHandle("ZOTIJubExpression");
  creator->SetAutoIncludes(program_, names, providers);
  ZOTIJubFunction_var function(program_);
  ZOTIJubSignature_var compiled;
  {
    CompilingGuard guard(this, compiling_);
    if (!creator->CanBeEvaluated(program_) || !function) return;
    compiled = ZOTJubMethodFactory::Instance().CreateSubFunction(function);
  }
  if (compiled) SetEvaluator(compiled->EvalFunction());
}

void ZOTJubSignatureWithEvalProxy::ReleaseProgram() {
  if (compiling_) return;
  ZOTBaseUnknown_var program = std::move(program_);
  program_ = nullptr;
  const bool compiled = ZOTJubSignature::EvalFunction() != nullptr;
  ResetEvalFunction();
  // Only a compiled program has a tree; asking another one for it would parse it again.
  if (program && compiled) Creator()->Release(program);
}

ZOTIJubEvalFunction_var ZOTJubSignatureWithEvalProxy::EvalFunction() {
  Compile();
  return ZOTJubSignature::EvalFunction();
}

ZOTIJubEvaluator_var ZOTJubSignatureWithEvalProxy::Evaluator() {
  Compile();
  return ZOTJubSignature::Evaluator();
}

void ZOTJubSignatureWithEvalProxy::Run(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                       const ZOTJubEvalContext* context) {
  ZOTIJubEvalFunction_var function = EvalFunction();
  const ZOTUnicodeString category("RYL_EXP");
  const ZOTUnicodeString node = Name();
  bool started = false;
  if (!links_.empty() && program_ && ZOTWibDebugTreeServices::DebugSessionActive() &&
      ZOTWibDebugTreeServices::IsDebugEnabled(category, context)) {
    ZOTWibDebugTreeServices::Start(category, context, program_, node, ZOTUnicodeString(), false);
    ZOTWibDebugTreeServices::SetNodeMetaInfo("BODY", programBody_);
    ZOTWibDebugTreeServices::SetNodeMetaInfo("IsRelation", "TRUE");
    started = true;
  }
  try {
    if (function) function->Do(arguments, result, context);
  } catch (...) {
    if (started) ZOTWibDebugTreeServices::DebugTreeEnd(node, E_FAIL);
    throw;
  }
  if (started) ZOTWibDebugTreeServices::DebugTreeEnd(node, S_OK);
}
