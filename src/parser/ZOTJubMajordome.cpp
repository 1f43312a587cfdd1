// The Majordome: construction, the neutral answers of the base and the information flags.
#include "ZOTJubMajordome.h"

#include "ZOTJubRaiseExc.h"
#include "ZOTJubRegistration.h"
#include "ZOTWibIncludesSourceGeneric.h"

namespace {

[[noreturn]] void RaiseNotYetImplemented(int line) {
  ZOTJubRaiseExc::Locate("ZOTJubMajordome", line);
  ZOTJubRaiseExc::RaiseNotYetImplemented();
}

}  // namespace

ZOTJubMajordome::ZOTJubMajordome(const ZOTIWibResourceTableProvider_var& tablesProvider)
    : tablesProvider_(tablesProvider) {
  // The library's rows are in the registry before a parse asks its objects for an interface
  // (the include resolver, which registered them when it was made here, now waits for a need).
  ZOTJubRegisterLibrary();
}

ZOTJubMajordome::~ZOTJubMajordome() {
  // The providers of the included libraries forget what their parse left. A provider that
  // raises while cleaning must not end the process from a destructor.
  try {
    if (includesSource_) includesSource_->CleanDico(includedProviders_);
  } catch (const ZOTErrorException&) {
  }
}

ZOTIJubFvar_var ZOTJubMajordome::FindParameter(const ZOTUnicodeString& name, int position, int decoded) {
  return FindLocalParameter(name, position, decoded);
}

void ZOTJubMajordome::SetSignature(const ZOTIJubSignature_var&, ZOTListValZOTBaseUnknown_var*) {
  RaiseNotYetImplemented(__LINE__);
}

ZOTIJubSignature_var ZOTJubMajordome::DeduceSignature(const ZOTIJubTerm_var&, const ZOTIJubType_var&) {
  RaiseNotYetImplemented(__LINE__);
}

ZOTListValZOTBaseUnknown_var* ZOTJubMajordome::DeduceParms() { RaiseNotYetImplemented(__LINE__); }

ZOTUnicodeString ZOTJubMajordome::OperateRename(const ZOTUnicodeString& text, int) { return text; }

ZOTUnicodeString ZOTJubMajordome::TextRenamed() { return ZOTUnicodeString(); }

int ZOTJubMajordome::SetExpectedType(const ZOTIJubFvar_var&, const ZOTIJubType_var&) { return 0; }

ZOTJub::Boolean ZOTJubMajordome::IsSupporting(const ZOTIJubFvar_var&, const ZOTIJubType_var&) {
  return ZOTJub::False;
}

ZOTIAttributesDescription_var ZOTJubMajordome::FindAttributesDescription(const ZOTIJubFvar_var&,
                                                                        const ZOTUnicodeString&, ZOTAttributeInfos*&,
                                                                        ZOTUnicodeString*) {
  return nullptr;
}

ZOTJub::Boolean ZOTJubMajordome::SupportsMultiType() { return ZOTJub::True; }

ZOTIJubType_var ZOTJubMajordome::MainType(const ZOTIJubFvar_var&) { return nullptr; }

ZOTIJubType_var ZOTJubMajordome::VariableType(const ZOTIJubFvar_var&) { return nullptr; }

void ZOTJubMajordome::SetLineno(int line) { lineno_ = line; }

void ZOTJubMajordome::Raz() {
  constants_.RemoveAll();
  quotedNames_.RemoveAll();
  quotedPositions_.RemoveAll();
  locals_.RemoveAll();
  localTerms_.RemoveAll();
  closedLocals_.RemoveAll();
  closedTerms_.RemoveAll();
  // Blocks belong to one pass too: a pass stopped by an error inside a block must not leave
  // its open blocks to the next pass, whose block bookkeeping would then never reach depth 0.
  blockStack_.RemoveAll();
  blockDepth_ = 0;
  outermostBlockClosed_ = false;
}

void ZOTJubMajordome::DeduceSignatureInfo(const ZOTIJubSignature_var& signature) {
  if (signature) signatureInfo_ |= signature->GetInformation();
}

void ZOTJubMajordome::SetInvalid() { signatureInfo_ |= ZOTJubSigInfoInvalid; }
