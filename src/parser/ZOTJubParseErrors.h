// The parse errors: one class for every failure the parser reports, each a ZOTJubParseException
// that carries its message and a ZOTJubParseError record (message, line, flag).
//
// Every object is made on the heap with one reference; the raiser throws it through the error
// manager (Throw), the parse context stores a copy of its record, and the raiser releases it.
// Clone gives a new object of the same class with a copy of the record.
//
// How a message is made:
//   catalog   the key of the class's catalog with its parameters (an empty message when the
//             catalog or the key is missing); "framed" messages then go through the base's errmsg
//   base      the base's SetMsg with the given text (two texts for ZOTJubTypeConflict)
//   plain     the given text unchanged; it is also the summary
// The error and its record keep the catalog, the key and the parameters, so callers and tests can
// tell errors apart without texts. A base or plain message made from a bare text is keyed by its
// class in "ZOTWibParseErrors" (whose text for such a key is "/P1"), with the text as the one
// parameter; a raiser whose text is a catalog message keeps that message's catalog, key and
// parameters instead (ZOTJubNewFromCatalog).
//
// Contents (class: constructor arguments -> message; line 0 unless the constructor takes one)
//   matrices     ZOTJubBadElementNumberInMatrixLine, ZOTJubBadKindOfArgInMatrix: (text, line) plain
//   arguments    ZOTJubBadKindOfArg (five forms), ZOTJubBadNbArg (two forms),
//                ZOTJubConstantModified: catalog, framed
//   laws         ZOTJubBadLawNbFormal (), ZOTJubLawBadFormalName (name), ZOTJubNotFormalLawOutput ():
//                catalog "ZOTJubErrors", framed
//   libraries    ZOTJubBadLibraryName, ZOTJubBadReusableFunctionName: (text, line) plain
//   masking      ZOTJubCommentNotFinished, ZOTJubNameNotFinished, ZOTJubStringNotFinished: (text,
//                line) base
//   names        ZOTJubDoublyDefinedVariable (name, line), ZOTJubNonExistingType (name, line, bad),
//                ZOTJubNonExistingMethod (two forms), ZOTJubInvalidExpression (two forms),
//                ZOTJubUndeterminableUnit (text, line): catalog, framed
//                ZOTJubNonExistingAttribute, ZOTJubNonExistingUnit, ZOTJubNonExistingVariable,
//                ZOTJubGenericParseError, ZOTJubMeasureInProduct: (text, line) base
//   syntax       ZOTJubNotParsable (text, line) base; ZOTJubLexOverflow (text) base;
//                ZOTJubRecoverableParseError, ZOTJubUnprotectedInteger: (text, line) plain;
//                ZOTJubSubParsingDetected (): no message, line -1
//   sub-levels   ZOTJubParseMultiLevel (text, line): catalog
//   restrictions ZOTJubParseRestrictSignature (restriction, text, mode), ZOTJubParseRestrictType
//                (restriction, type): catalog, the refused element first
//   types        ZOTJubTypeConflict (a, b, line) base with two texts; ZOTJubTypeNeeded (a, b, line):
//                catalog "ZOTJubErrors"
#pragma once

#include "ZOTJubParseException.h"
#include "ZOTMsgCatalog.h"

#include <vector>

// The catalogs of the parser's messages.
inline constexpr const char* ZOTWibParseErrorsCatalog = "ZOTWibParseErrors";
inline constexpr const char* ZOTJubErrorsCatalog = "ZOTJubErrors";
inline constexpr const char* ZOTKbeParseErrorsCatalog = "ZOTKbeParseErrors";
inline constexpr const char* ZOTWibMathsLibraryCatalog = "ZOTWibMathsLibrary";

// The three ways of making a message, shared by every class below.
class ZOTJubParseErrorText {
public:
  // The key's text of catalog with params; passed through errmsg when framed.
  static void FromCatalog(ZOTJubParseException& error, const char* catalog, const char* key,
                          std::vector<ZOTUnicodeString> params, bool framed);
  // The base's message of text.
  static void FromBase(ZOTJubParseException& error, const ZOTUnicodeString& text);
  // text unchanged, as the message and the summary.
  static void Plain(ZOTJubParseException& error, const ZOTUnicodeString& text);
  // A new record: empty text, line, flag true.
  static ZOTJubParseError* NewRecord(int line);
  // Catalog "ZOTWibParseErrors", the error's class name as the key, and params.
  static void ByClass(ZOTJubParseException& error, std::vector<ZOTUnicodeString> params);
};

// A new error of a (text, line) class whose text is the message of catalog and key with params;
// the error keeps the three.
template <class Error>
Error* ZOTJubNewFromCatalog(const char* catalog, const char* key, std::vector<ZOTUnicodeString> params, int line) {
  Error* error = new Error(ZOTGetNlsString(catalog, key, params), line);
  error->SetOrigin(catalog, key, std::move(params));
  return error;
}

// The members every parse-error class declares.
#define ZOTJUB_PARSE_ERROR_MEMBERS(Class)                   \
  ZOT_DECLARE_CLASS(Class);                                 \
  static const char* ClassName() { return #Class; }         \
  Class* Clone() const override;                            \
                                                            \
protected:                                                  \
  ~Class() override = default;                              \
  Class(const Class&) = default;                            \
                                                            \
public:

// ---- matrices -------------------------------------------------------------------------------

class ZOTJubBadElementNumberInMatrixLine : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubBadElementNumberInMatrixLine)
  ZOTJubBadElementNumberInMatrixLine(const ZOTUnicodeString& text, int line);
};

class ZOTJubBadKindOfArgInMatrix : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubBadKindOfArgInMatrix)
  ZOTJubBadKindOfArgInMatrix(const ZOTUnicodeString& text, int line);
};

// ---- arguments ------------------------------------------------------------------------------

class ZOTJubBadKindOfArg : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubBadKindOfArg)
  // Argument n of a call: key "ZOTJubBadKindOfArg1" with n, a, b, d, c (the last two reversed).
  ZOTJubBadKindOfArg(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int n, const ZOTUnicodeString& c,
                     const ZOTUnicodeString& d, int line);
  // Key "ZOTJubBadKindOfArg2" with a, b, n, c.
  ZOTJubBadKindOfArg(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int n, const ZOTUnicodeString& c,
                     int line);
  // An assignment: key "ZOTJubBadKindOfArg4" with a, b.
  ZOTJubBadKindOfArg(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int line);
  // An operator: key "ZOTJubBadKindOfArg5" with a, b, c; "ZOTJubBadKindOfArg6" when c is empty.
  ZOTJubBadKindOfArg(const ZOTUnicodeString& a, int line, const ZOTUnicodeString& b, const ZOTUnicodeString& c);
  // A comparison: key "ZOTJubBadKindOfArg3" with a, b.
  ZOTJubBadKindOfArg(int line, const ZOTUnicodeString& a, const ZOTUnicodeString& b);
};

class ZOTJubBadNbArg : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubBadNbArg)
  // Key "ZOTJubBadNbArg2" with a, b.
  ZOTJubBadNbArg(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int line);
  // Key "ZOTJubBadNbArg1" with a, b, the given count x and the expected count y.
  ZOTJubBadNbArg(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int x, int y, int line);
};

class ZOTJubConstantModified : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubConstantModified)
  // Catalog "ZOTJubErrors", key "ZOTJubConstantModified" with n, a, b.
  ZOTJubConstantModified(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int n, int line);
};

// ---- laws -----------------------------------------------------------------------------------

class ZOTJubBadLawNbFormal : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubBadLawNbFormal)
  ZOTJubBadLawNbFormal();
};

class ZOTJubLawBadFormalName : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubLawBadFormalName)
  explicit ZOTJubLawBadFormalName(const ZOTUnicodeString& name);
};

class ZOTJubNotFormalLawOutput : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubNotFormalLawOutput)
  ZOTJubNotFormalLawOutput();
};

// ---- libraries ------------------------------------------------------------------------------

class ZOTJubBadLibraryName : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubBadLibraryName)
  ZOTJubBadLibraryName(const ZOTUnicodeString& text, int line);
};

class ZOTJubBadReusableFunctionName : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubBadReusableFunctionName)
  ZOTJubBadReusableFunctionName(const ZOTUnicodeString& text, int line);
};

// ---- masking (the Majordome's preprocessing) ------------------------------------------------

class ZOTJubCommentNotFinished : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubCommentNotFinished)
  ZOTJubCommentNotFinished(const ZOTUnicodeString& text, int line);
};

class ZOTJubNameNotFinished : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubNameNotFinished)
  ZOTJubNameNotFinished(const ZOTUnicodeString& text, int line);
};

class ZOTJubStringNotFinished : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubStringNotFinished)
  ZOTJubStringNotFinished(const ZOTUnicodeString& text, int line);
};

// ---- names ----------------------------------------------------------------------------------

class ZOTJubDoublyDefinedVariable : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubDoublyDefinedVariable)
  ZOTJubDoublyDefinedVariable(const ZOTUnicodeString& name, int line);
};

class ZOTJubGenericParseError : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubGenericParseError)
  ZOTJubGenericParseError(const ZOTUnicodeString& text, int line);
};

class ZOTJubInvalidExpression : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubInvalidExpression)
  // Key "ZOTJubInvalidExpression2" with a, b.
  ZOTJubInvalidExpression(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int line);
  // Key "ZOTJubInvalidExpression" with text.
  ZOTJubInvalidExpression(const ZOTUnicodeString& text, int line);
};

class ZOTJubMeasureInProduct : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubMeasureInProduct)
  ZOTJubMeasureInProduct(const ZOTUnicodeString& text, int line);
};

class ZOTJubNonExistingAttribute : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubNonExistingAttribute)
  ZOTJubNonExistingAttribute(const ZOTUnicodeString& text, int line);
};

class ZOTJubNonExistingMethod : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubNonExistingMethod)
  // The object does not fit: key "ZOTJubNonExistingMethod2" with a, b, d, c (the last two reversed).
  ZOTJubNonExistingMethod(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int line, const ZOTUnicodeString& c,
                          const ZOTUnicodeString& d);
  // Key "ZOTJubNonExistingMethod" with a, b.
  ZOTJubNonExistingMethod(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int line);
};

class ZOTJubNonExistingType : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubNonExistingType)
  // Key "ZOTJubNonExistingType", or "ZOTJubBadType" when bad is non-zero, with name.
  ZOTJubNonExistingType(const ZOTUnicodeString& name, int line, int bad);
};

class ZOTJubNonExistingUnit : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubNonExistingUnit)
  ZOTJubNonExistingUnit(const ZOTUnicodeString& text, int line);
};

class ZOTJubNonExistingVariable : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubNonExistingVariable)
  ZOTJubNonExistingVariable(const ZOTUnicodeString& text, int line);
};

class ZOTJubUndeterminableUnit : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubUndeterminableUnit)
  ZOTJubUndeterminableUnit(const ZOTUnicodeString& text, int line);
};

// ---- syntax ---------------------------------------------------------------------------------

class ZOTJubLexOverflow : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubLexOverflow)
  explicit ZOTJubLexOverflow(const ZOTUnicodeString& text);
};

class ZOTJubNotParsable : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubNotParsable)
  ZOTJubNotParsable(const ZOTUnicodeString& text, int line);
};

class ZOTJubRecoverableParseError : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubRecoverableParseError)
  ZOTJubRecoverableParseError(const ZOTUnicodeString& text, int line);
};

class ZOTJubSubParsingDetected : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubSubParsingDetected)
  ZOTJubSubParsingDetected();
};

class ZOTJubUnprotectedInteger : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubUnprotectedInteger)
  ZOTJubUnprotectedInteger(const ZOTUnicodeString& text, int line);
};

// ---- sub-levels and restrictions ------------------------------------------------------------

class ZOTJubParseMultiLevel : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubParseMultiLevel)
  ZOTJubParseMultiLevel(const ZOTUnicodeString& text, int line);
};

class ZOTJubParseRestrictSignature : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubParseRestrictSignature)
  // The key follows the signature's notation mode (1 function, 2 method, 3 operator, any other
  // a keyword); parameters: text, then the restriction's name.
  ZOTJubParseRestrictSignature(const ZOTUnicodeString& restriction, const ZOTUnicodeString& text, int mode);
};

class ZOTJubParseRestrictType : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubParseRestrictType)
  // Parameters: the type's name, then the restriction's name.
  ZOTJubParseRestrictType(const ZOTUnicodeString& restriction, const ZOTUnicodeString& type);
};

// ---- types ----------------------------------------------------------------------------------

class ZOTJubTypeConflict : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubTypeConflict)
  ZOTJubTypeConflict(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int line);
};

class ZOTJubTypeNeeded : public ZOTJubParseException {
  ZOTJUB_PARSE_ERROR_MEMBERS(ZOTJubTypeNeeded)
  // Catalog "ZOTJubErrors", key "ZOTJubTypeNeeded", or "ZOTJubTypeNeeded2" when b is empty; a, b.
  ZOTJubTypeNeeded(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int line);
};

#undef ZOTJUB_PARSE_ERROR_MEMBERS
