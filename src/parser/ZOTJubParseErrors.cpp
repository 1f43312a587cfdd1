// Parse errors: the shared construction, the classes whose message is the given text (plain or
// through the base), and the syntax errors.
#include "ZOTJubParseErrors.h"

#include <utility>

// ---- making messages ------------------------------------------------------------------------

ZOTJubParseError* ZOTJubParseErrorText::NewRecord(int line) {
  // The record starts without text because the base constructor needs it before the class's own
  // body runs; that body then makes the message. The caller owns the new record, and
  // ZOTJUB_PARSE_BASE hands it straight to the base constructor.
  return new ZOTJubParseError(ZOTUnicodeString(), line, ZOTJub::True);
}

// The key comes from the constructor and need not be the class name, since one class may have
// several messages. ByClass is not called here because SetCatalogMsg already keeps the origin.
void ZOTJubParseErrorText::FromCatalog(ZOTJubParseException& error, const char* catalog, const char* key,
                                       std::vector<ZOTUnicodeString> params, bool framed) {
  // SetCatalogMsg keeps catalog, key and parameters and gives the empty text when the catalog
  // or the key is missing; framing applies to that empty text too.
  error.SetCatalogMsg(catalog, key, std::move(params));
  // The catalog text is read back from the error, so this has to follow SetCatalogMsg. The framed
  // text replaces the message, so framing belongs here only: doing it again in a constructor would
  // frame a framed text.
  if (framed) error.SetMsg(ZOTJubParseException::errmsg(error.GetMessage(), error.GetParseError()));
}

void ZOTJubParseErrorText::FromBase(ZOTJubParseException& error, const ZOTUnicodeString& text) {
  error.SetMsg(text);
  // The one parameter is the text as given, not the message read back from the error.
  // ZOTJubNewFromCatalog calls SetOrigin once more after construction, so this origin lasts only
  // for errors built directly from a text.
  ByClass(error, {text});
}

// Differs from FromBase only by setting the summary as well, so moving a class between the two
// macro lists changes its summary handling and nothing else here.
void ZOTJubParseErrorText::Plain(ZOTJubParseException& error, const ZOTUnicodeString& text) {
  error.SetMsg(text);
  error.SetSummary(text);
  ByClass(error, {text});
}

// Records where the message comes from but makes no message itself. For example,
// ZOTJubNotParsable("x", 3) is kept as catalog ZOTWibParseErrors, key ZOTJubNotParsable,
// parameters {"x"}. The catalog is fixed, so a class with its texts in ZOTJubErrors has to use
// FromCatalog.
void ZOTJubParseErrorText::ByClass(ZOTJubParseException& error, std::vector<ZOTUnicodeString> params) {
  // Called from the constructor of the class itself, so IsA already names it.
  error.SetOrigin(ZOTWibParseErrorsCatalog, error.IsA(), std::move(params));
}

// Descriptor and Clone of one class.
#define ZOTJUB_DEFINE_PARSE_ERROR(Class)                                                              \
  ZOT_DEFINE_CLASS(Class, ZOTMetaClass::Implementation, ZOTJubParseException::MetaObject(), "ZOTNull", \
                   "ZOTFormulary")                                                                    \
  Class* Class::Clone() const { return new Class(*this); }

// The base with a new record at line, severity error.
#define ZOTJUB_PARSE_BASE(line) ZOTJubParseException(ZOTJubParseErrorText::NewRecord(line), ZOTWIBErrorSeverity::Error)

// ---- plain texts ----------------------------------------------------------------------------

#define ZOTJUB_PLAIN_PARSE_ERROR(Class)                                                    \
  ZOTJUB_DEFINE_PARSE_ERROR(Class)                                                         \
  Class::Class(const ZOTUnicodeString& text, int line) : ZOTJUB_PARSE_BASE(line) {         \
    ZOTJubParseErrorText::Plain(*this, text);                                              \
  }

// Each line defines the descriptor, Clone and the (text, line) constructor of one class, so a new
// class of this kind needs its declaration in the header and one line here.
ZOTJUB_PLAIN_PARSE_ERROR(ZOTJubBadElementNumberInMatrixLine)
ZOTJUB_PLAIN_PARSE_ERROR(ZOTJubBadKindOfArgInMatrix)
ZOTJUB_PLAIN_PARSE_ERROR(ZOTJubBadLibraryName)
ZOTJUB_PLAIN_PARSE_ERROR(ZOTJubBadReusableFunctionName)
ZOTJUB_PLAIN_PARSE_ERROR(ZOTJubRecoverableParseError)
ZOTJUB_PLAIN_PARSE_ERROR(ZOTJubUnprotectedInteger)

// ---- base messages --------------------------------------------------------------------------

#define ZOTJUB_BASE_PARSE_ERROR(Class)                                                     \
  ZOTJUB_DEFINE_PARSE_ERROR(Class)                                                         \
  Class::Class(const ZOTUnicodeString& text, int line) : ZOTJUB_PARSE_BASE(line) {         \
    ZOTJubParseErrorText::FromBase(*this, text);                                           \
  }

ZOTJUB_BASE_PARSE_ERROR(ZOTJubCommentNotFinished)
ZOTJUB_BASE_PARSE_ERROR(ZOTJubNameNotFinished)
ZOTJUB_BASE_PARSE_ERROR(ZOTJubStringNotFinished)
ZOTJUB_BASE_PARSE_ERROR(ZOTJubGenericParseError)
ZOTJUB_BASE_PARSE_ERROR(ZOTJubMeasureInProduct)
ZOTJUB_BASE_PARSE_ERROR(ZOTJubNonExistingAttribute)
ZOTJUB_BASE_PARSE_ERROR(ZOTJubNonExistingUnit)
ZOTJUB_BASE_PARSE_ERROR(ZOTJubNonExistingVariable)
ZOTJUB_BASE_PARSE_ERROR(ZOTJubNotParsable)

ZOTJUB_DEFINE_PARSE_ERROR(ZOTJubLexOverflow)
ZOTJubLexOverflow::ZOTJubLexOverflow(const ZOTUnicodeString& text) : ZOTJUB_PARSE_BASE(0) {
  ZOTJubParseErrorText::FromBase(*this, text);
}

ZOTJUB_DEFINE_PARSE_ERROR(ZOTJubTypeConflict)
ZOTJubTypeConflict::ZOTJubTypeConflict(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int line)
    : ZOTJUB_PARSE_BASE(line) {
  // FromBase accepts a single text, so the two-text SetMsg of the base is called directly.
  SetMsg(a, b);
}

// ---- no message -----------------------------------------------------------------------------

// A parse started inside another one: the outer parse is told apart by the line -1.
ZOTJUB_DEFINE_PARSE_ERROR(ZOTJubSubParsingDetected)
ZOTJubSubParsingDetected::ZOTJubSubParsingDetected() : ZOTJUB_PARSE_BASE(-1) {
  // SetMsg is not called, so the record keeps the empty text from NewRecord. The class key, with
  // no parameters, still identifies the error.
  ZOTJubParseErrorText::ByClass(*this, {});
}

// ---- catalog messages -----------------------------------------------------------------------

namespace {

constexpr bool Framed = true;
constexpr bool NotFramed = false;

// Catalog parameters are texts, so argument numbers and counts are converted before they join the
// list.
ZOTUnicodeString Decimal(int n) { return ZOTUnicodeString::BuildFromNum(n); }

}  // namespace

ZOTJUB_DEFINE_PARSE_ERROR(ZOTJubBadKindOfArg)
ZOTJubBadKindOfArg::ZOTJubBadKindOfArg(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int n,
                                       const ZOTUnicodeString& c, const ZOTUnicodeString& d, int line)
    : ZOTJUB_PARSE_BASE(line) {
  // The order of the list matters because the catalog text refers to parameters by position, as in
  // /P1. With a="A", b="B", n=2, c="C", d="D" the list is {"2", "A", "B", "D", "C"}.
  ZOTJubParseErrorText::FromCatalog(*this, ZOTWibParseErrorsCatalog, "ZOTJubBadKindOfArg1", {Decimal(n), a, b, d, c},
                                    Framed);
}

ZOTJubBadKindOfArg::ZOTJubBadKindOfArg(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int n,
                                       const ZOTUnicodeString& c, int line)
    : ZOTJUB_PARSE_BASE(line) {
  // Here the number comes third: a="A", b="B", n=2, c="C" give {"A", "B", "2", "C"}. The list of
  // the form above cannot be reused with this key.
  ZOTJubParseErrorText::FromCatalog(*this, ZOTWibParseErrorsCatalog, "ZOTJubBadKindOfArg2", {a, b, Decimal(n), c},
                                    Framed);
}

ZOTJubBadKindOfArg::ZOTJubBadKindOfArg(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int line)
    : ZOTJUB_PARSE_BASE(line) {
  // The overloads are told apart by where the integers stand among the texts. Moving the line to
  // the front of this call still compiles but selects the comparison message.
  ZOTJubParseErrorText::FromCatalog(*this, ZOTWibParseErrorsCatalog, "ZOTJubBadKindOfArg4", {a, b}, Framed);
}

ZOTJubBadKindOfArg::ZOTJubBadKindOfArg(const ZOTUnicodeString& a, int line, const ZOTUnicodeString& b,
                                       const ZOTUnicodeString& c)
    : ZOTJUB_PARSE_BASE(line) {
  // A unary operator has no second operand type.
  const char* key = c.IsEmpty() ? "ZOTJubBadKindOfArg6" : "ZOTJubBadKindOfArg5";
  // The list has three entries under both keys; for a unary operator the third is simply the empty
  // text.
  ZOTJubParseErrorText::FromCatalog(*this, ZOTWibParseErrorsCatalog, key, {a, b, c}, Framed);
}

ZOTJubBadKindOfArg::ZOTJubBadKindOfArg(int line, const ZOTUnicodeString& a, const ZOTUnicodeString& b)
    : ZOTJUB_PARSE_BASE(line) {
  // The line comes first in this constructor because the assignment form already takes two texts
  // followed by a line.
  ZOTJubParseErrorText::FromCatalog(*this, ZOTWibParseErrorsCatalog, "ZOTJubBadKindOfArg3", {a, b}, Framed);
}

ZOTJUB_DEFINE_PARSE_ERROR(ZOTJubBadNbArg)
ZOTJubBadNbArg::ZOTJubBadNbArg(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int line)
    : ZOTJUB_PARSE_BASE(line) {
  ZOTJubParseErrorText::FromCatalog(*this, ZOTWibParseErrorsCatalog, "ZOTJubBadNbArg2", {a, b}, Framed);
}

ZOTJubBadNbArg::ZOTJubBadNbArg(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int x, int y, int line)
    : ZOTJUB_PARSE_BASE(line) {
  // x, y and line are all integers, so a swapped pair compiles unnoticed. Three arguments given
  // where two are expected means x=3, y=2 and the list {a, b, "3", "2"}.
  ZOTJubParseErrorText::FromCatalog(*this, ZOTWibParseErrorsCatalog, "ZOTJubBadNbArg1", {a, b, Decimal(x), Decimal(y)},
                                    Framed);
}

ZOTJUB_DEFINE_PARSE_ERROR(ZOTJubConstantModified)
ZOTJubConstantModified::ZOTJubConstantModified(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int n, int line)
    : ZOTJUB_PARSE_BASE(line) {
  // The number leads the list although it is the third constructor argument: n=3 gives {"3", a,
  // b}.
  ZOTJubParseErrorText::FromCatalog(*this, ZOTJubErrorsCatalog, "ZOTJubConstantModified", {Decimal(n), a, b}, Framed);
}

ZOTJUB_DEFINE_PARSE_ERROR(ZOTJubBadLawNbFormal)
ZOTJubBadLawNbFormal::ZOTJubBadLawNbFormal() : ZOTJUB_PARSE_BASE(0) {
  // Without parameters or a known line, the message still goes through errmsg, with a record whose
  // line is 0.
  ZOTJubParseErrorText::FromCatalog(*this, ZOTJubErrorsCatalog, "ZOTJubBadLawNbFormal", {}, Framed);
}

ZOTJUB_DEFINE_PARSE_ERROR(ZOTJubLawBadFormalName)
ZOTJubLawBadFormalName::ZOTJubLawBadFormalName(const ZOTUnicodeString& name) : ZOTJUB_PARSE_BASE(0) {
  ZOTJubParseErrorText::FromCatalog(*this, ZOTJubErrorsCatalog, "ZOTJubLawBadFormalName", {name}, Framed);
}

ZOTJUB_DEFINE_PARSE_ERROR(ZOTJubNotFormalLawOutput)
ZOTJubNotFormalLawOutput::ZOTJubNotFormalLawOutput() : ZOTJUB_PARSE_BASE(0) {
  ZOTJubParseErrorText::FromCatalog(*this, ZOTJubErrorsCatalog, "ZOTJubNotFormalLawOutput", {}, Framed);
}

ZOTJUB_DEFINE_PARSE_ERROR(ZOTJubDoublyDefinedVariable)
ZOTJubDoublyDefinedVariable::ZOTJubDoublyDefinedVariable(const ZOTUnicodeString& name, int line)
    : ZOTJUB_PARSE_BASE(line) {
  // The key equals the class name, yet ByClass would not be enough: it sets the origin without
  // looking up a message.
  ZOTJubParseErrorText::FromCatalog(*this, ZOTWibParseErrorsCatalog, "ZOTJubDoublyDefinedVariable", {name}, Framed);
}

ZOTJUB_DEFINE_PARSE_ERROR(ZOTJubInvalidExpression)
ZOTJubInvalidExpression::ZOTJubInvalidExpression(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int line)
    : ZOTJUB_PARSE_BASE(line) {
  ZOTJubParseErrorText::FromCatalog(*this, ZOTWibParseErrorsCatalog, "ZOTJubInvalidExpression2", {a, b}, Framed);
}

ZOTJubInvalidExpression::ZOTJubInvalidExpression(const ZOTUnicodeString& text, int line) : ZOTJUB_PARSE_BASE(line) {
  // This (text, line) form also fits ZOTJubNewFromCatalog, but the text looked up there would then
  // become the parameter of this message and be framed with it.
  ZOTJubParseErrorText::FromCatalog(*this, ZOTWibParseErrorsCatalog, "ZOTJubInvalidExpression", {text}, Framed);
}

ZOTJUB_DEFINE_PARSE_ERROR(ZOTJubNonExistingMethod)
ZOTJubNonExistingMethod::ZOTJubNonExistingMethod(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int line,
                                                 const ZOTUnicodeString& c, const ZOTUnicodeString& d)
    : ZOTJUB_PARSE_BASE(line) {
  ZOTJubParseErrorText::FromCatalog(*this, ZOTWibParseErrorsCatalog, "ZOTJubNonExistingMethod2", {a, b, d, c}, Framed);
}

ZOTJubNonExistingMethod::ZOTJubNonExistingMethod(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int line)
    : ZOTJUB_PARSE_BASE(line) {
  ZOTJubParseErrorText::FromCatalog(*this, ZOTWibParseErrorsCatalog, "ZOTJubNonExistingMethod", {a, b}, Framed);
}

ZOTJUB_DEFINE_PARSE_ERROR(ZOTJubNonExistingType)
ZOTJubNonExistingType::ZOTJubNonExistingType(const ZOTUnicodeString& name, int line, int bad)
    : ZOTJUB_PARSE_BASE(line) {
  // Both cases share the class and the single parameter, so only the kept key tells a bad type
  // from a missing one.
  const char* key = bad ? "ZOTJubBadType" : "ZOTJubNonExistingType";
  ZOTJubParseErrorText::FromCatalog(*this, ZOTWibParseErrorsCatalog, key, {name}, Framed);
}

ZOTJUB_DEFINE_PARSE_ERROR(ZOTJubUndeterminableUnit)
ZOTJubUndeterminableUnit::ZOTJubUndeterminableUnit(const ZOTUnicodeString& text, int line)
    : ZOTJUB_PARSE_BASE(line) {
  ZOTJubParseErrorText::FromCatalog(*this, ZOTWibParseErrorsCatalog, "ZOTJubUndeterminableUnit", {text}, Framed);
}

ZOTJUB_DEFINE_PARSE_ERROR(ZOTJubParseMultiLevel)
ZOTJubParseMultiLevel::ZOTJubParseMultiLevel(const ZOTUnicodeString& text, int line) : ZOTJUB_PARSE_BASE(line) {
  // From this class on, the catalog text is the whole message: errmsg is not applied, so any line
  // number must be taken from the record.
  ZOTJubParseErrorText::FromCatalog(*this, ZOTWibParseErrorsCatalog, "ZOTJubParseMultiLevel", {text}, NotFramed);
}

ZOTJUB_DEFINE_PARSE_ERROR(ZOTJubParseRestrictSignature)
ZOTJubParseRestrictSignature::ZOTJubParseRestrictSignature(const ZOTUnicodeString& restriction,
                                                           const ZOTUnicodeString& text, int mode)
    : ZOTJUB_PARSE_BASE(0) {
  // Any mode outside 1 to 3, including 0 and negative values, falls through to the keyword message
  // instead of being refused.
  const char* key = mode == 1   ? "ZOTJubParseRestrictFunction"
                    : mode == 2 ? "ZOTJubParseRestrictMethod"
                    : mode == 3 ? "ZOTJubParseRestrictOperator"
                                : "ZOTJubParseRestrictKeyword";
  // The constructor takes the restriction first but the list puts it last: restriction "R" and
  // text "T" give {"T", "R"}, whichever key was chosen.
  ZOTJubParseErrorText::FromCatalog(*this, ZOTWibParseErrorsCatalog, key, {text, restriction}, NotFramed);
}

ZOTJUB_DEFINE_PARSE_ERROR(ZOTJubParseRestrictType)
ZOTJubParseRestrictType::ZOTJubParseRestrictType(const ZOTUnicodeString& restriction, const ZOTUnicodeString& type)
    : ZOTJUB_PARSE_BASE(0) {
  ZOTJubParseErrorText::FromCatalog(*this, ZOTWibParseErrorsCatalog, "ZOTJubParseRestrictType", {type, restriction},
                                    NotFramed);
}

ZOTJUB_DEFINE_PARSE_ERROR(ZOTJubTypeNeeded)
ZOTJubTypeNeeded::ZOTJubTypeNeeded(const ZOTUnicodeString& a, const ZOTUnicodeString& b, int line)
    : ZOTJUB_PARSE_BASE(line) {
  // An empty b selects the other key but stays in the list, giving {a, ""}, so both messages
  // receive two parameters.
  const char* key = b.IsEmpty() ? "ZOTJubTypeNeeded2" : "ZOTJubTypeNeeded";
  ZOTJubParseErrorText::FromCatalog(*this, ZOTJubErrorsCatalog, key, {a, b}, NotFramed);
}
