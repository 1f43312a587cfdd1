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
  if (functionText_.IsEmpty() || ZOTJubSignature::EvalFunction()) return;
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
  if (!creator->CanBeEvaluated(program_) || !function) return;
  ZOTIJubSignature_var compiled = ZOTJubMethodFactory::Instance().CreateSubFunction(function);
  if (compiled) SetEvaluator(compiled->EvalFunction());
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
