// The parse context's lifecycle: construction, the reset of a pass, the entry points with the
// re-parse passes of ParseExpression, one pass over a text (ParseGenerique), and what the
// scanner asks of the context.
//
// Fields (see the header for their types):
//   majordome_, termFactory_      the parse's name service and term factory; not owned
//   parameters_, parameterMarks_  the frames of argument and statement terms
//   secondaryParameters_          the terms added with a non-zero selector (local declarations)
//   itf_, currentType_            the text's own signature and declared result type
//   currentExpression_, resultTerm_, resultSignature_, signatureList_   what the pass produced
//   parseError_                   copy of the last stored parse error
//   declaredNames_, inVariableDeclaration_, integersAllowed_, localVarsToAdd_   declarations
//   firstLineOfInstruction_       start line of the instruction being reduced
//   proxyName_, includesProvider_ the signature proxy to create at the next reset
#include "ZOTJUBExpressionParseContext.h"

#include "ZOTEnv.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubStream.h"
#include "ZOTGoxEvaluationError.h"

ZOTJUBExpressionParseContext::ZOTJUBExpressionParseContext(ZOTJubTermFactory& termFactory,
                                                           ZOTJubMajordome& majordome)
    : majordome_(&majordome),
      termFactory_(&termFactory),
      methodDictionary_(ZOTJubMethodDictionary::GetMethodDictionary()) {
  lineOffset_ = 0;
}

ZOTJUBExpressionParseContext::ZOTJUBExpressionParseContext(const ZOTJUBExpressionParseContext& other)
    : ZOTJUBExpressionParseContext(*other.termFactory_, *other.majordome_) {}

ZOTJUBExpressionParseContext::~ZOTJUBExpressionParseContext() {
  Raz(1);
  parameters_.RemoveAll();
  secondaryParameters_.RemoveAll();
  parameterMarks_.clear();
  indexTerms_.clear();
  indexMarks_.clear();
}

bool ZOTJUBExpressionParseContext::Tracing() { return ZOTJubExprFactory::Current().ParseTrace() != ZOTJub::False; }

// ---- reset of a pass ---------------------------------------------------------------------------

void ZOTJUBExpressionParseContext::Raz(int keepSignature) {
  tare_ = 0;
  if (keepSignature == 0) ClearParamExs();
  ClearParameters();
  ClearIndexList();
  signatureList_.RemoveAll();
  ResetMatrix();   // a pass stopped inside a matrix literal leaves none behind
  currentExpression_ = nullptr;
  resultTerm_ = nullptr;
  resultSignature_ = nullptr;
  parseError_.reset();
  // What a declaration leaves behind belongs to its pass: a pass stopped inside "let ..."
  // would otherwise leave the declaration open, and every integer literal of the next pass
  // would be refused as unprotected.
  declaredNames_.clear();
  inVariableDeclaration_ = 0;
  integersAllowed_ = 0;
  localVarsToAdd_.clear();
  // The line bookkeeping too: the last token line only ever grows within a pass, so a pass
  // that started from the previous one's last line would give that line to every term.
  lastTokenLine_ = 1;
  lastTokenLineDelay_ = 0;
  literalLine_ = 1;
  firstLineOfInstruction_ = 1;
  if (majordome_) majordome_->Raz();
}

// ---- entry points ------------------------------------------------------------------------------

ZOTJub::Boolean ZOTJUBExpressionParseContext::ParseExpression(const Text& text, Term& term) {
  parseMode_ = 1;
  term = nullptr;
  ZOTJub::Boolean result = ZOTJub::False;
  passCount_ = 0;
  for (int pass = 1; pass == 1 || (reparseRequested_ && pass <= MaxPasses); ++pass) {
    ++passCount_;
    Raz(0);
    tare_ = 2;
    result = ParseGenerique(text);
    if (currentExpression_) term = currentExpression_;
  }
  return result;
}

ZOTJub::Boolean ZOTJUBExpressionParseContext::ParseEdit(const Text& header, const Text& text, Term& term) {
  parseMode_ = 0;
  const bool lineFeed = header == Text("#ExpEd") || header == Text("#ChkEd");
  const Text prefix = header + Text(lineFeed ? "\n" : " ");
  const Text full = prefix + text;
  term = nullptr;
  Raz(0);
  tare_ = 2;
  const ZOTJub::Boolean result = ParseGenerique(full);
  if (resultTerm_) {
    (void)majordome_->OperateRename(full, prefix.Length());
    term = resultTerm_;
  }
  return result;
}

ZOTJub::Boolean ZOTJUBExpressionParseContext::ParseWithHeader(const char* header, const Text& text) {
  Raz(0);
  tare_ = 2;
  return ParseGenerique(Text(header) + Text("\n") + text);
}

ZOTJub::Boolean ZOTJUBExpressionParseContext::ParseSignature(const Text& text, Signature& signature) {
  signatureParse_ = 1;
  signature = nullptr;
  proxyName_ = Text();
  const ZOTJub::Boolean result = ParseWithHeader("#Sig", text);
  if (resultSignature_) signature = resultSignature_;
  return result;
}

ZOTJub::Boolean ZOTJUBExpressionParseContext::ParseSignatureProxy(const Text& text, const Text& proxyName,
                                                                  Signature& signature) {
  // A signature parse like the one above: a library whose first include comes from a body
  // compiled during another parse reads all its signatures, not the first one only.
  signatureParse_ = 1;
  signature = nullptr;
  proxyName_ = proxyName;
  const ZOTJub::Boolean result = ParseWithHeader("#Sig", text);
  if (resultSignature_) signature = resultSignature_;
  return result;
}

ZOTJub::Boolean ZOTJUBExpressionParseContext::ParseDictionary(const Text& text, ZOTListValZOTBaseUnknown_var*& list) {
  const ZOTJub::Boolean result = ParseWithHeader("#Dic", text);
  list = &signatureList_;
  return result;
}

// ---- one pass ----------------------------------------------------------------------------------

namespace {
void TraceBlock(const char* marker, const ZOTUnicodeString& text) {
  ZOTJubOStream::out << marker << myendl << "-------------------------" << myendl << text << myendl
                     << "-------------------------" << myendl;
}
}  // namespace

ZOTJub::Boolean ZOTJUBExpressionParseContext::ParseGenerique(const Text& text) {
  column_ = 0;
  lineOffset_ = 0;
  if (Tracing()) {
    TraceBlock("> parsing: original text  ", text);
    ZOTJubOStream::out << "> parser level " << ZOTJubExprServices::LanguageVersion << myendl;
  }
  // Masking keeps the text's length, so the masked text needs no buffer of its own here.
  Text masked;
  if (ZOTJubParseException* error = majordome_->PreprocessString(text, masked)) {
    if (Tracing()) ZOTJubOStream::out << "> prepro ERROR  " << myendl << error->ToString() << myendl;
    ParseFailed(error, ZOTJub::False);
    return ZOTJub::False;
  }
  if (Tracing()) TraceBlock("> Prepro OK : ", masked);
  Close();
  inputName_ = Text("memory");
  SetInput(ZOTString(masked.ConvertToUTF8()));
  const bool result = Parse(ExpressionSource);
  Close();
  return ZOTJub::FromBool(result);
}

// ---- what the scanner asks ---------------------------------------------------------------------

ZOTJubParseActions::Text ZOTJUBExpressionParseContext::GetCurrentConstant() { return majordome_->GetCurrentConstant(); }

unsigned char ZOTJUBExpressionParseContext::IsKeywordAvailable(const char* word) {
  // Read once per process (the cached switches have their own reset for tests).
  const bool noControlStatement = ZOTCachedSwitch::IsDefined("WibNoControlStatement");
  const Text lower = Text(word ? word : "").ToLower();
  if (noControlStatement && (lower == Text("break") || lower == Text("continue") || lower == Text("exit"))) return 0;
  for (const Text& name : declaredNames_)
    if (name == lower) return 0;
  return inVariableDeclaration_ ? 0 : 1;
}

unsigned char ZOTJUBExpressionParseContext::IsIncludeEnabled() {
  return ZOTGetEnv("WibIncludeDisabled") ? 0 : 1;   // read at each call
}

void ZOTJUBExpressionParseContext::StartKBESubExpression(unsigned char ruleFlag, const Text& name,
                                                         unsigned char keepName, unsigned char formula) {
  kbeContext_ = 0;
  if (keepName == 0) kbeName_ = name;
  kbeStartLines_.push_back(Lineno(1));
  kbeFormula_ = formula;
  ruleBlock_ = ruleFlag;
}

// ---- forwarders to the Majordome ---------------------------------------------------------------

ZOTJub::Boolean ZOTJUBExpressionParseContext::DecodeParameterName(ZOTJubParseTool* token, Text& name) {
  if (!token) {
    name = Text();
    return ZOTJub::False;
  }
  return majordome_->DecodeParameterName(token->name_, token->position_, name);
}

ZOTIJubFvar_var ZOTJUBExpressionParseContext::FindParameter(ZOTJubParseTool* token) {
  majordome_->SetLineno(Lineno(1));
  return majordome_->FindParameter(token->name_, token->position_, 0);
}

ZOTIJubFvar_var ZOTJUBExpressionParseContext::FindLocalParameter(ZOTJubParseTool* token) {
  return majordome_->FindLocalParameter(token->name_, token->position_, 0);
}

ZOTJubParseActions::Text ZOTJUBExpressionParseContext::TypeOperateur(int kind) {
  return ZOTGoxEvaluationError::TypeSignature(kind);
}

ZOTJubParseException* ZOTJUBExpressionParseContext::SpecialFunction(const Signature& signature, TermList*,
                                                                    Signature& out) {
  out = signature;
  return nullptr;
}
