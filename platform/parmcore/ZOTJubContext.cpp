// Term-type constants and the number readers of the context base.
#include "ZOTJubContext.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

// Defines the term types as constants, each built from one predefined type identifier, and reads
// numbers out of texts. The three readers share a path: skip blanks, step over a plus sign, then
// let std::from_chars parse, so the locale's decimal separator has no effect. They differ on
// failure: AtoI saturates or gives 0, AtoR gives 0.0 and can report through ok, and Convert
// returns false.
const ZOTJubTypeConstant ZOTJubContext::TermType{ZOTJubPredefTerm};
const ZOTJubTypeConstant ZOTJubContext::FormalVarType{ZOTJubPredefFormalVar};
const ZOTJubTypeConstant ZOTJubContext::ConstantType{ZOTJubPredefConstant};
const ZOTJubTypeConstant ZOTJubContext::ExprType{ZOTJubPredefExpr};
const ZOTJubTypeConstant ZOTJubContext::FunctionnalExprType{ZOTJubPredefFunctionnalExpr};
const ZOTJubTypeConstant ZOTJubContext::ClauseType{ZOTJubPredefClause};
const ZOTJubTypeConstant ZOTJubContext::PredicateType{ZOTJubPredefPredicate};
const ZOTJubTypeConstant ZOTJubContext::InstructionType{ZOTJubPredefInstruction};
const ZOTJubTypeConstant ZOTJubContext::BlockType{ZOTJubPredefBlock};
const ZOTJubTypeConstant ZOTJubContext::IfThenDType{ZOTJubPredefIfThenD};
const ZOTJubTypeConstant ZOTJubContext::ComposedInstrType{ZOTJubPredefComposedInstr};
const ZOTJubTypeConstant ZOTJubContext::CompoundType{ZOTJubPredefCompound};
const ZOTJubTypeConstant ZOTJubContext::ConstraintType{ZOTJubPredefConstraint};
const ZOTJubTypeConstant ZOTJubContext::OptConstraintExpType{ZOTJubPredefOptConstraintExp};
const ZOTJubTypeConstant ZOTJubContext::SetOfEquationType{ZOTJubPredefSetOfEquation};
const ZOTJubTypeConstant ZOTJubContext::JubActionType{ZOTJubPredefJubAction};
const ZOTJubTypeConstant ZOTJubContext::ProgramType{ZOTJubPredefProgram};
const ZOTJubTypeConstant ZOTJubContext::ValuationType{ZOTJubPredefValuation};
const ZOTJubTypeConstant ZOTJubContext::RelationExpFctType{ZOTJubPredefRelationExpFct};
const ZOTJubTypeConstant ZOTJubContext::RelationExpPgType{ZOTJubPredefRelationExpPg};
const ZOTJubTypeConstant ZOTJubContext::RelationExpCtrType{ZOTJubPredefRelationExpCtr};
const ZOTJubTypeConstant ZOTJubContext::SignatureType{ZOTJubPredefSignature};
const ZOTJubTypeConstant ZOTJubContext::FunctionType{ZOTJubPredefFunction};
const ZOTJubTypeConstant ZOTJubContext::MethodType{ZOTJubPredefMethod};
const ZOTJubTypeConstant ZOTJubContext::OperatorType{ZOTJubPredefOperator};
const ZOTJubTypeConstant ZOTJubContext::ObjectType{ZOTJubPredefObject};
const ZOTJubTypeConstant ZOTJubContext::AtomType{ZOTJubPredefAtom};
const ZOTJubTypeConstant ZOTJubContext::UndefinedType{ZOTJubPredefUndefined};
const ZOTJubTypeConstant ZOTJubContext::UndeterminedType{ZOTJubPredefUndetermined};
const ZOTJubTypeConstant ZOTJubContext::DictionnaryType{ZOTJubPredefDictionnary};
const ZOTJubTypeConstant ZOTJubContext::EnumType{ZOTJubPredefEnum};
const ZOTJubTypeConstant ZOTJubContext::ListType{ZOTJubPredefList};
const ZOTJubTypeConstant ZOTJubContext::DimensionType{ZOTJubPredefDimension};

namespace {
// Skips spaces and tabs but not line breaks, and stops at end without needing a terminating zero;
// a text of blanks gives end itself.
const char* SkipBlanks(const char* p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  return p;
}
}  // namespace

int ZOTJubContext::AtoI(const ZOTUnicodeString& text) {
  const std::string& s = text.ConvertToUTF8();
  const char* p = SkipBlanks(s.data(), s.data() + s.size());
  const char* end = s.data() + s.size();
  // std::from_chars accepts a leading minus but not a plus, so without this step "+5" would read
  // as 0.
  if (p < end && *p == '+') ++p;
  long long v = 0;
  auto [ptr, ec] = std::from_chars(p, end, v);
  if (ptr == p) return 0;
  // On overflow from_chars leaves v unchanged, so the sign has to come from the text:
  // "-99999999999999999999" gives INT_MIN.
  if (ec == std::errc::result_out_of_range) return (p < end && *p == '-') ? INT_MIN : INT_MAX;
  // Values that fit long long but not int are clamped here: "3000000000" becomes INT_MAX, while
  // the cast alone would change the number.
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

double ZOTJubContext::AtoR(const ZOTUnicodeString& text, ZOTJub::Boolean* ok) {
  const std::string& s = text.ConvertToUTF8();
  const char* end = s.data() + s.size();
  const char* p = SkipBlanks(s.data(), end);
  if (p < end && *p == '+') ++p;
  double v = 0;
  auto [ptr, ec] = std::from_chars(p, end, v, std::chars_format::general);
  // Text after the number is ignored, so "2.5mm" gives 2.5 and a true ok; "inf" parses but fails
  // isfinite, and "1e999" fails as out of range.
  bool good = ptr != p && ec == std::errc() && std::isfinite(v);
  if (ok) *ok = ZOTJub::FromBool(good);
  return good ? v : 0.0;
}

bool ZOTJubContext::Convert(const char* text, double& value) {
  if (!text) return false;
  const char* end = text + std::strlen(text);
  const char* p = SkipBlanks(text, end);
  if (p < end && *p == '+') ++p;
  double v = 0;
  auto [ptr, ec] = std::from_chars(p, end, v, std::chars_format::general);
  if (ptr == p || ec != std::errc() || !std::isfinite(v)) return false;
  // The rest must be blank: "2.5 " is accepted, "2.5mm" is not. value is written only after this
  // last test, so a failed call leaves the caller's number as it was.
  if (SkipBlanks(ptr, end) != end) return false;
  value = v;
  return true;
}
