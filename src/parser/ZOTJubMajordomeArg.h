// ZOTJubMajordomeArg: the Majordome of every text that declares its own signature (formulas,
// checks, programs, constraints, equations, signatures, dictionaries, matrices). Beside what the
// base resolves (locals, then the method dictionary's constants) it knows the declared
// arguments of the text, which the parse context hands over with SetSignature.
#pragma once

#include "ZOTJubMajordome.h"

class ZOTJubMajordomeArg : public ZOTJubMajordome {
public:
  ZOTJubMajordomeArg();
  ~ZOTJubMajordomeArg() override;

  // A declared argument named name (the first match wins), else the base's look-up of the
  // decoded name (locals, then constants).
  ZOTIJubFvar_var FindLocalParameter(const ZOTUnicodeString& name, int position, int decoded) override;
  // Appends the formal variables of arguments (when given) to the declared arguments and gives
  // the signature the information flags gathered so far.
  void SetSignature(const ZOTIJubSignature_var& signature, ZOTListValZOTBaseUnknown_var* arguments) override;
  // A new pass also forgets the arguments declared by the previous one: they belong to its tree.
  void Raz() override;

  const ZOTListValZOTBaseUnknown_var& Arguments() const { return arguments_; }

private:
  ZOTListValZOTBaseUnknown_var arguments_;
};
