// ZOTJubSignatureWithEvalProxy: the signature of a reusable function of a library, which keeps
// the whole text of the function and compiles its body into an evaluator the first time
// somebody asks for its evaluator or runs it.
//
// The compiled form is a volatile program wrapped as a sub-function signature, whose evaluation
// function becomes the proxy's. Without a volatile expression factory, or with a text that does
// not compile, the proxy has no evaluation function and tries again at the next request.
//
// While the body compiles, the proxy answers a pending evaluation function: a call of the
// function in its own body, directly or through other functions, resolves to it without a second
// compilation, and runs the compiled body once the compilation ended.
//
// The proxy keeps weak links to the functions providers of its library: a provider that died is
// left out of the program's includes.
#pragma once

#include "ZOTIWibFunctionsProvider.h"
#include "ZOTJubSignature.h"
#include "ZOTWeakRef.h"

#include <vector>

// What compiles the text of a proxy: by default the engine's volatile expression factory, with
// the term factory splitting the text (ZOTJubSignatureWithEvalProxyProgram.cpp); tests install
// their own.
class ZOTJubProxyProgramCreator {
public:
  virtual ~ZOTJubProxyProgramCreator() = default;
  // False when nothing can be compiled now (the engine's creator: no volatile expression
  // factory); the proxy then stays as it is.
  virtual bool IsAvailable() { return true; }
  // Splits a function text into its parameter part and its body; negative when it cannot.
  virtual int ExtractBody(const ZOTUnicodeString& text, ZOTUnicodeString& parameters, ZOTUnicodeString& body) = 0;
  // A new volatile program, or null.
  virtual ZOTBaseUnknown_var CreateProgram(const ZOTUnicodeString& name, const ZOTUnicodeString& comment,
                                           const ZOTUnicodeString& parameters, const ZOTUnicodeString& body) = 0;
  // Gives the program the libraries it includes automatically.
  virtual void SetAutoIncludes(const ZOTBaseUnknown_var& program, const ZOTListValZOTUnicodeString& names,
                               const ZOTListValZOTBaseUnknown_var& providers) = 0;
  // Whether the program parsed and can be evaluated.
  virtual bool CanBeEvaluated(const ZOTBaseUnknown_var& program) = 0;
  // Lets go of a program that its proxy no longer runs (nothing by default).
  virtual void Release(const ZOTBaseUnknown_var& /*program*/) {}
};

class ZOTJubSignatureWithEvalProxy : public ZOTJubSignature {
  ZOT_DECLARE_CLASS(ZOTJubSignatureWithEvalProxy);

  // The creator the proxies compile with (null: the engine's own); not owned.
  static void SetProgramCreator(ZOTJubProxyProgramCreator* creator);
  static ZOTJubProxyProgramCreator* GetProgramCreator();

  // An empty name, no evaluation function; one provider link (the current library) unless the
  // provider is null.
  ZOTJubSignatureWithEvalProxy(const ZOTIJubType_var& type, const ZOTUnicodeString& functionText,
                               const ZOTIWibFunctionsProvider_var& provider);

  ZOTIJubEvaluator_var Evaluator() override;
  void Run(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
           const ZOTJubEvalContext* context) override;
  ZOTIJubEvalFunction_var EvalFunction() override;
  // Back to not compiled: the next request compiles the text again.
  virtual void ResetEvalFunction() { SetEvaluator(nullptr); }
  // Back to not compiled, and the program let go: the calls in a recursive body hold the proxy,
  // and through it their own program, so the program's tree is cleaned to end that cycle. The
  // library of the function calls it when it drops or reloads its functions. Nothing happens
  // while the proxy compiles.
  void ReleaseProgram();

  const ZOTUnicodeString& GetFunctionText() const { return functionText_; }
  const ZOTBaseUnknown_var& GetProgram() const { return program_; }
  int ProviderLinks() const { return static_cast<int>(links_.size()); }

protected:
  ~ZOTJubSignatureWithEvalProxy() override;

private:
  void Compile();

  ZOTUnicodeString functionText_;
  bool compiling_ = false;   // a compilation is on the stack: it is not started again
  ZOTBaseUnknown_var program_;
  ZOTUnicodeString programBody_;
  ZOTListValZOTUnicodeString libraryNames_;
  std::vector<ZOTBaseUnknown_WR> links_;   // parallel to libraryNames_
};
