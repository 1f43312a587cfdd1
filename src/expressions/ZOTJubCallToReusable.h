// ZOTJubCallToReusable: a call "Library::Function (...)" of a reusable function. The function is
// looked up again through the library's provider at each evaluation, so a library reloaded with
// a new definition is called in its new form; the call keeps its provider alive.
#pragma once

#include "ZOTIWibFunctionsProvider.h"
#include "ZOTJubExpr.h"
#include "ZOTQibLifeCycleRootsBag.h"

class ZOTJubCallToReusable : public ZOTJubFctExpr {
  ZOT_DECLARE_CLASS(ZOTJubCallToReusable);
  ZOTJubCallToReusable(const ZOTIJubSignature_var& signature, const ZOTIJubType_var& type,
                       const ZOTIWibFunctionsProvider_var& provider, const ZOTUnicodeString& library, int callMode);

  void Eval(const ZOTJubEvalContext* context) override;
  const ZOTUnicodeString& Library() const { return library_; }
  const ZOTIWibFunctionsProvider_var& Provider() const { return provider_; }
  ZOTIWibFunctionsProvider* CalledLibrary() const override { return provider_.get(); }

protected:
  ~ZOTJubCallToReusable() override = default;

private:
  ZOTIWibFunctionsProvider_var provider_;
  ZOTUnicodeString library_;
  ZOTQibLifeCycleRootsBag roots_;
};
