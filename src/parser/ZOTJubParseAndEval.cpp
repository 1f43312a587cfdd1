// Parse and evaluate: a value text typed by a user becomes a value in one call, checked or
// converted against the magnitude the caller expects.
#include "ZOTJubParseAndEval.h"

#include "ZOTGoxErrorManager.h"
#include "ZOTJUBExpressionParseContext.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubMajordomeArg.h"
#include "ZOTJubTermFactory.h"
#include "ZOTJubUsrFactory.h"
#include "ZOTWIBError.h"

#include <clocale>
#include <memory>
#include <string>
#include <vector>

namespace {

using Text = ZOTUnicodeString;

int& LocaleOverride() {
  static int comma = -1;
  return comma;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A byte that continues a name: then a digit after it belongs to the name, not to a number.
bool IsNameByte(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '#' || c == '.' ||
         u >= 0x80;
}

// The last byte before at that is not a blank; 0 when none.
char PreviousVisible(const std::string& text, std::size_t at) {
  while (at > 0) {
    const char c = text[--at];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return c;
  }
  return 0;
}

// ---- the result against the expected magnitude ----

ZOTIJubMKSUnit_var DimensionOf(const ZOTIJubParm_var& result) {
  ZOTIJubMKS_var mks(result);
  return mks ? mks->GetMKS() : nullptr;
}

// A plain number typed for a magnitude is read in the magnitude's unit at the scale.
ZOTIJubInst_var InUnitOfScale(const ZOTIJubParm_var& result, const ZOTIJubInst_var& value,
                              const ZOTIJubMagnitude_var& magnitude, ZOTJubScale scale) {
  ZOTIJubMKSUnit_var dimension = DimensionOf(result);
  if (dimension && !dimension->IsDimensionless()) return value;
  ZOTIJubUnit_var unit = magnitude->GetUnitForScale(scale);
  if (!unit) return value;
  return ZOTJubUsrFactory::Current()->Bind(unit->ToBase(value->AsReal()));
}

// A dimensioned value of another dimension than the magnitude's is refused with a unit error.
bool SameDimension(const ZOTIJubParm_var& result, const ZOTIJubMagnitude_var& magnitude) {
  ZOTIJubMKSUnit_var dimension = DimensionOf(result);
  ZOTIJubMKSUnit_var expected = magnitude->GetMKSUnit();
  if (!dimension || !expected || dimension->IsSameUnit(expected.get())) return true;
  if (ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance()) {
    ZOTVar<ZOTJubAssignMKS> error = ZOTMakeNew<ZOTJubAssignMKS>(dimension->Name(), expected->Name(), Text());
    manager->ErrorThrow(error.get());
  }
  return false;
}

bool HoldsLanguageErrors(const ZOTGoxErrorManager* manager) {
  std::vector<ZOTWIBError_var> errors;
  return manager && manager->GetKeptErrors(errors, "ZOTWIBError") > 0;
}

}  // namespace

// ---- the decimal comma -----------------------------------------------------------------------------

bool ZOTJubDecimalComma::LocaleUsesComma() {
  if (LocaleOverride() >= 0) return LocaleOverride() == 1;
  const std::lconv* conventions = std::localeconv();
  return conventions && conventions->decimal_point && conventions->decimal_point[0] == ',';
}

void ZOTJubDecimalComma::SetLocaleForTests(int comma) { LocaleOverride() = comma; }

Text ZOTJubDecimalComma::Rewrite(const Text& text, const Text& masked) {
  const std::string& in = masked.ConvertToUTF8();
  std::string out = text.ConvertToUTF8();
  if (in.size() != out.size()) return text;
  // For each open parenthesis or bracket: whether its commas separate arguments.
  std::vector<bool> lists;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '(') {
      const char before = PreviousVisible(in, i);
      lists.push_back(IsNameByte(before) || before == ')' || before == ']');
      continue;
    }
    if (c == '[') {
      lists.push_back(true);
      continue;
    }
    if (c == ')' || c == ']') {
      if (!lists.empty()) lists.pop_back();
      continue;
    }
    if (!IsDigit(c) || (i > 0 && IsNameByte(in[i - 1]))) continue;
    // A number token: its digits, then at most one decimal mark.
    std::size_t j = i;
    while (j < in.size() && IsDigit(in[j])) ++j;
    const bool inList = !lists.empty() && lists.back();
    if (j + 1 < in.size() && in[j] == ',' && IsDigit(in[j + 1]) && !inList) out[j] = '.';
    if (j + 1 < in.size() && (in[j] == '.' || out[j] == '.') && IsDigit(in[j + 1])) {
      ++j;
      while (j < in.size() && IsDigit(in[j])) ++j;
    }
    i = j - 1;
  }
  return Text(std::move(out));
}

// ---- parse and evaluate ------------------------------------------------------------------------------

ZOTIJubInst_var ZOTJubTermFactory::ParseAndEval(const Text& text, const ZOTIJubMagnitude_var& magnitude,
                                               ZOTJubScale scale) {
  ZOTJubMajordomeArg majordome;
  Text copy = text;
  if (ZOTJubDecimalComma::LocaleUsesComma()) {
    Text masked;
    ZOTJubParseException* refused = majordome.PreprocessString(text, masked);
    // A text the masking refuses is left as it is: its parse reports the fault.
    if (refused) refused->Release();
    else copy = ZOTJubDecimalComma::Rewrite(text, masked);
  }

  // Errors of the parse and of the evaluation are kept, looked at, then passed on to the
  // caller's scope or the manager's last errors: none unwinds through the host.
  ZOTGoxErrorScope scope(ZOTGoxErrorManager::CloseForward);
  ZOTJUBExpressionParseContext context(*this, majordome);
  context.dimConstantSeen_ = 0;
  Term term;
  ZOTIJubParm_var result;
  try {
    if (!context.ParseEdit(Text("#ExpEd"), copy, term) || !term) return nullptr;
    ZOTJubEvalContextSimple evaluation(0, 0, ZOTJubEvalContext::SourceKind(0));
    term->Eval(&evaluation);
    if (magnitude) (void)term->CheckMagnitude(&evaluation);
    result = term->Result();
  } catch (const ZOTErrorException& e) {
    if (ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance()) {
      if (auto* error = dynamic_cast<ZOTWIBError*>(e.Error())) manager->ErrorThrow(error);
    }
    return nullptr;
  }
  // The errors first: a failed evaluation may leave no value, which is no broken invariant.
  if (HoldsLanguageErrors(scope.Manager())) return nullptr;
  ZOTIJubInst_var value = result ? result->Value() : nullptr;
  if (!value) return nullptr;
  if (!magnitude) return value;
  if (!context.dimConstantSeen_) return InUnitOfScale(result, value, magnitude, scale);
  return SameDimension(result, magnitude) ? value : nullptr;
}
