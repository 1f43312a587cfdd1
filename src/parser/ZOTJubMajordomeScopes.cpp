// The Majordome's local variables: look-up, declaration and the block scopes.
#include "ZOTJubMajordome.h"

#include "ZOTJubExprFactory.h"
#include "ZOTJubMethodDictionary.h"

ZOTIJubFvar_var ZOTJubMajordome::FindLocalParameter(const ZOTUnicodeString& name, int position, int decoded) {
  ZOTUnicodeString wanted = name;
  if (!decoded) DecodeParameterName(name, position, wanted);
  // From the first declared: a variable of an outer block wins over an inner one of its name.
  for (const ZOTBaseUnknown_var& item : locals_) {
    ZOTIJubFvar_var variable = item;
    if (variable && variable->Name() == wanted) return variable;
  }
  return FindDictionaryConstant(wanted);
}

// A constant of the method dictionary becomes a new constant formal variable of the expression
// factory, one on every look-up.
ZOTIJubFvar_var ZOTJubMajordome::FindDictionaryConstant(const ZOTUnicodeString& name) {
  ZOTIJubParm_var constant = ZOTJubMethodDictionary::GetMethodDictionary()->FindConstant(name);
  if (!constant) return nullptr;
  return ZOTJubExprFactory::Current().CreateConstant(constant->Value(), constant->Name(), ZOTJub::True);
}

void ZOTJubMajordome::AddLocalParam(const ZOTIJubFvar_var& variable, const ZOTIJubTerm_var& term) {
  locals_.Append(ZOTBaseUnknown_var(variable));
  localTerms_.Append(ZOTBaseUnknown_var(term));
}

void ZOTJubMajordome::StartBlock() {
  blockStack_.Append(locals_.Size());
  ++blockDepth_;
}

void ZOTJubMajordome::EndBlock() {
  outermostBlockClosed_ = false;
  if (blockStack_.IsEmpty()) return;
  // The block's variables move to the closed locals, last declared first.
  const int mark = blockStack_[blockStack_.Size()];
  while (locals_.Size() > mark && !locals_.IsEmpty()) {
    closedLocals_.Append(locals_[locals_.Size()]);
    closedTerms_.Append(localTerms_[localTerms_.Size()]);
    locals_.RemovePosition(locals_.Size());
    localTerms_.RemovePosition(localTerms_.Size());
  }
  blockStack_.RemovePosition(blockStack_.Size());
  const bool outermost = blockDepth_ == 1;
  if (blockDepth_ > 0) --blockDepth_;
  if (outermost && closedLocals_.IsEmpty()) outermostBlockClosed_ = true;
}

void ZOTJubMajordome::LocalParams(ZOTListValZOTBaseUnknown_var& variables, ZOTListValZOTBaseUnknown_var& terms) {
  variables.RemoveAll();
  terms.RemoveAll();
  if (!closedLocals_.IsEmpty() || outermostBlockClosed_) {
    variables = closedLocals_;
    terms = closedTerms_;
    closedLocals_.RemoveAll();
    closedTerms_.RemoveAll();
    outermostBlockClosed_ = false;
  } else if (blockDepth_ == 0) {
    variables = locals_;
    terms = localTerms_;
  }
}
