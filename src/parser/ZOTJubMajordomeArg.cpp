// The Majordome of texts with declared arguments.
#include "ZOTJubMajordomeArg.h"

// Puts a text's declared arguments ahead of the base's look-up: SetSignature fills the list,
// FindLocalParameter searches it first, and Raz empties it, so within a pass SetSignature has to
// come after Raz.
ZOTJubMajordomeArg::ZOTJubMajordomeArg() : ZOTJubMajordome(nullptr) {}

ZOTJubMajordomeArg::~ZOTJubMajordomeArg() { arguments_.RemoveAll(); }

ZOTIJubFvar_var ZOTJubMajordomeArg::FindLocalParameter(const ZOTUnicodeString& name, int position, int decoded) {
  ZOTUnicodeString wanted = name;
  if (!decoded) DecodeParameterName(name, position, wanted);
  for (const ZOTBaseUnknown_var& item : arguments_) {
    // Only formal variables are handed over; anything else is passed by.
    ZOTIJubFvar_var variable = item;
    if (variable && variable->Name() == wanted) return variable;
  }
  // The name is already decoded here, hence the 1; a local variable is reached only when no
  // argument has its name.
  return ZOTJubMajordome::FindLocalParameter(wanted, position, 1);
}

void ZOTJubMajordomeArg::SetSignature(const ZOTIJubSignature_var& signature, ZOTListValZOTBaseUnknown_var* arguments) {
  // Without a Raz between, a second call adds behind the earlier arguments, which still win for a
  // repeated name.
  if (arguments)
    for (const ZOTBaseUnknown_var& item : *arguments) arguments_.Append(item);
  if (signature) signature->SetInformation(GetSignatureInfo());
}

void ZOTJubMajordomeArg::Raz() {
  ZOTJubMajordome::Raz();
  arguments_.RemoveAll();
}
