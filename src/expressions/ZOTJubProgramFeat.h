// ZOTJubProgramFeat: the expression object of a program (a rule or action written in the
// language). Besides its own parse entry, result type, copy and text it keeps the libraries its
// text includes, found by the include resolver during the parse, without keeping them alive:
// evaluations and sub-expression parses see the same libraries.
#pragma once

#include "ZOTIWibFunctionsProvider.h"
#include "ZOTJubExpressionFeat.h"

class ZOTJubProgramFeat : public ZOTJubExpressionFeat {
  ZOT_DECLARE_CLASS(ZOTJubProgramFeat);
  // Takes the process-wide ToReturn setting for all its later parses.
  ZOTJubProgramFeat();

  // A null factory raises the null-handle error.
  ZOTIJubExpression_var Copy() override;
  // The living included libraries with their names, appended to the outputs.
  void GetIncludedLibs(ZOTListValZOTUnicodeString& names, ZOTListValZOTBaseUnknown_var& providers) override;
  bool IncludedLibsAre(const ZOTListValZOTUnicodeString& names, const ZOTListValZOTBaseUnknown_var& providers) override;
  virtual void ReleaseIncludedLibs();
  // Keeps the libraries includes found (weakly, each with its name) in place of those held: the
  // libraries of a text parsed elsewhere and linked into this program (a script file).
  void KeepIncludedLibs(const ZOTIWibIncludesSource_var& includes);
  bool WithToReturn() const { return withToReturn_ != 0; }

protected:
  ~ZOTJubProgramFeat() override;
  ZOTIJubTerm_var JustParse() override;
  const ZOTJubTypeConstant& KindType() const override;
  const char* KindSource() const override { return "ZOTJubProgramFeat"; }
  // "#Prog N P  {B\n}".
  HRESULT CreateTextFromProgram(const ZOTUnicodeString& name, const ZOTUnicodeString& params,
                                const ZOTUnicodeString& body, ZOTUnicodeString& text) override;

private:
  // Calls op(name, provider) for each living included library in order, while op answers true;
  // false when op stopped it.
  template <class Op>
  bool ForLivingIncludedLibs(Op op);

  ZOTListValZOTUnicodeString includedNames_;
  std::vector<ZOTVar<ZOTSysWeakRef>> included_;
  unsigned char withToReturn_;
};
