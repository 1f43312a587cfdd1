// ZOTJubMajordome: the name service of one parse.
//
// Before the grammar sees a text the Majordome masks what the scanner must not interpret
// (string literals, comments, back-quoted names) and keeps the string values and the
// back-quoted names aside; during the parse it answers name look-ups, keeps the open blocks
// with their local variables, gathers the signature information flags of the expression and
// reads the libraries the text includes. Derived classes add declared arguments or turn free
// names into arguments; the base answers their operations with neutral results.
//
// Positions are byte offsets into the text. Masking writes one byte for every byte of the text,
// so an offset in the masked text (the scanner's column_, a parse tool's position_) is also the
// offset of the same character in the text.
//
// Contents and sources
//   construction, neutral virtual answers, flags      ZOTJubMajordome.cpp
//   masking (PreprocessString), constants, names      ZOTJubMajordomeMask.cpp
//   look-up of locals and constants, blocks           ZOTJubMajordomeScopes.cpp
//   includes                                          ZOTJubMajordomeIncludes.cpp
#pragma once

#include "ZOTIAttributesDescription.h"
#include "ZOTIJubFvar.h"
#include "ZOTIJubSignature.h"
#include "ZOTIJubTerm.h"
#include "ZOTIWibFunctionsProvider.h"
#include "ZOTIWibResources.h"
#include "ZOTJub.h"
#include "ZOTJubParseException.h"
#include "ZOTListVal.h"
#include "ZOTUnicodeString.h"

#include <cstdint>
#include <functional>

class ZOTJubMajordome {
public:
  // Creates the include resolver of the parse and hands it the resource tables of the host
  // (tablesProvider may be null).
  explicit ZOTJubMajordome(const ZOTIWibResourceTableProvider_var& tablesProvider = nullptr);
  virtual ~ZOTJubMajordome();
  ZOTJubMajordome(const ZOTJubMajordome&) = delete;
  ZOTJubMajordome& operator=(const ZOTJubMajordome&) = delete;

  // ---- virtual operations, in slot order --------------------------------------------------

  // A formal variable named name: a local variable of the text (the first declared wins), or a
  // new constant of the method dictionary, or null. With decoded 0 the name is first decoded
  // (a masked back-quoted name becomes the name it stands for).
  virtual ZOTIJubFvar_var FindLocalParameter(const ZOTUnicodeString& name, int position, int decoded);
  // The parse context's entry; the base looks for a local parameter.
  virtual ZOTIJubFvar_var FindParameter(const ZOTUnicodeString& name, int position, int decoded);
  // Only derived classes have signatures: the base raises not-yet-implemented.
  virtual void SetSignature(const ZOTIJubSignature_var& signature, ZOTListValZOTBaseUnknown_var* arguments);
  virtual ZOTIJubSignature_var DeduceSignature(const ZOTIJubTerm_var& body, const ZOTIJubType_var& type);
  virtual ZOTListValZOTBaseUnknown_var* DeduceParms();
  virtual ZOTUnicodeString OperateRename(const ZOTUnicodeString& text, int option);
  virtual ZOTUnicodeString TextRenamed();
  virtual int SetExpectedType(const ZOTIJubFvar_var& variable, const ZOTIJubType_var& type);
  virtual ZOTJub::Boolean IsSupporting(const ZOTIJubFvar_var& variable, const ZOTIJubType_var& type);
  // The attribute description of a variable's attribute (null in the base, which leaves the
  // out arguments alone); the record handed out in infos is the caller's.
  virtual ZOTIAttributesDescription_var FindAttributesDescription(const ZOTIJubFvar_var& variable,
                                                                 const ZOTUnicodeString& attribute,
                                                                 ZOTAttributeInfos*& infos, ZOTUnicodeString* text);
  virtual ZOTJub::Boolean SupportsMultiType();
  virtual ZOTIJubType_var MainType(const ZOTIJubFvar_var& variable);
  virtual ZOTIJubType_var VariableType(const ZOTIJubFvar_var& variable);
  virtual void SetLineno(int line);
  // Replaces the include resolver; null turns include handling off.
  virtual void SetIncludesSource(const ZOTIWibIncludesSource_var& source);
  // Reads the libraries the text includes; null when each was found, else the parse error of
  // the last one that failed (the caller deletes it). Never throws.
  virtual ZOTJubParseError* ReadIncludes(const ZOTUnicodeString& text);
  // The resolver's identifier of an included library, empty when it is not included.
  virtual ZOTUnicodeString GetIdOfLib(const ZOTUnicodeString& library);
  // The functions provider of an included library, null when it is not included.
  virtual ZOTIWibFunctionsProvider_var GetProvider(const ZOTUnicodeString& library);
  // Start of a parse pass: forgets the constants, the names, the local variables and the blocks.
  virtual void Raz();

  // ---- masking, constants and names (ZOTJubMajordomeMask.cpp) ------------------------------

  // Masks text into masked; null on success, else a new parse error with one reference that the
  // caller releases. The masked text is delivered in both cases.
  ZOTJubParseException* PreprocessString(const ZOTUnicodeString& text, ZOTUnicodeString& masked);
  // The next string constant of the text, in text order. Past the last one: the empty text, and
  // the cursor stays on the last constant.
  ZOTUnicodeString GetCurrentConstant();
  // Whether name is a masked back-quoted name recorded at position; decoded receives the name it
  // stands for (or name), without back quotes.
  ZOTJub::Boolean DecodeParameterName(const ZOTUnicodeString& name, int position, ZOTUnicodeString& decoded);
  // The name as written: the recorded back-quoted name (with its quotes), or name unchanged.
  ZOTUnicodeString GetRealName(const ZOTUnicodeString& name, int position);

  // ---- local variables and blocks (ZOTJubMajordomeScopes.cpp) ------------------------------

  // Declares a local variable of the current block; term is its declaration (may be null).
  void AddLocalParam(const ZOTIJubFvar_var& variable, const ZOTIJubTerm_var& term);
  void StartBlock();
  void EndBlock();
  // The local variables of the block being built, with their declaration terms.
  void LocalParams(ZOTListValZOTBaseUnknown_var& variables, ZOTListValZOTBaseUnknown_var& terms);
  // A block that takes no locals (an empty braced block) forgets that the outermost block just
  // closed, so that the mark is not left for the program's own statement list.
  void ForgetClosedBlock() { outermostBlockClosed_ = false; }

  // ---- signature information flags ---------------------------------------------------------

  // ORs the signature's information flags into the expression's (nothing for a null handle).
  void DeduceSignatureInfo(const ZOTIJubSignature_var& signature);
  void SetInvalid();
  std::uint32_t GetSignatureInfo() const { return signatureInfo_; }

  // ---- state, for the parse context and tests -----------------------------------------------
  int GetLineno() const { return lineno_; }
  int BlockDepth() const { return blockDepth_; }
  const ZOTListValZOTUnicodeString& GetConstants() const { return constants_; }
  const ZOTListValZOTUnicodeString& GetQuotedNames() const { return quotedNames_; }

protected:
  // The back-quoted name (with its quotes) recorded at position; empty when none is.
  ZOTUnicodeString GetCurrentPath(int position) const;
  const ZOTRawCollint& GetListPosOfStackParms() const { return quotedPositions_; }
  // The index (1-based) of the name recorded at position, 0 when none is.
  int FindQuotedName(int position) const;

  // The constant named name of the method dictionary, as a new constant variable; null when
  // there is none.
  virtual ZOTIJubFvar_var FindDictionaryConstant(const ZOTUnicodeString& name);

  // Finds and parses an included library through the include resolver, which adds it to the
  // included libraries; true when found.
  virtual bool FindAndParse(const ZOTUnicodeString& library);
  // The include resolver: the one given, else the generic one, made on first need (most texts
  // include nothing) with the tables provider the Majordome was made with.
  const ZOTIWibIncludesSource_var& IncludesSource();

  // The part of ReadIncludes that is the Majordome's own: each library name in order goes to
  // findAndParse (true when the library was found) inside an error-silencing scope; failures
  // become the returned parse error (the last failure wins). Never throws.
  using FindAndParseFct = std::function<bool(const ZOTUnicodeString& library)>;
  ZOTJubParseError* ReadLibraries(const ZOTListValZOTUnicodeString& libraries, const FindAndParseFct& findAndParse);

  std::uint32_t signatureInfo_ = ZOTJubSigInfoInternal;
  ZOTListValZOTBaseUnknown_var locals_, localTerms_;
  ZOTListValZOTBaseUnknown_var closedLocals_, closedTerms_;
  int lineno_ = -1;
  int constantCursor_ = 0;
  ZOTListValZOTUnicodeString constants_;
  ZOTListValZOTUnicodeString quotedNames_;
  ZOTRawCollint quotedPositions_;
  ZOTIWibIncludesSource_var includesSource_;
  ZOTIWibResourceTableProvider_var tablesProvider_;   // for the generic resolver, made on first need
  bool includesSourceChosen_ = false;                 // made, or given (null: includes are off)
  ZOTListValZOTBaseUnknown_var includedProviders_;
  ZOTListValZOTUnicodeString includedNames_;
  ZOTRawCollint blockStack_;
  int blockDepth_ = 0;
  bool outermostBlockClosed_ = false;
};
