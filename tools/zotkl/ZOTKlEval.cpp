// zotkl eval: a formula body over the host's parameters through the light formula factory: its
// free names are matched against the --param names. The formula is made for an undetermined type,
// which every body fits, and parsed once: its body's type gives the host parameter that its value
// comes back in. Its magnitudes are checked before it runs.
//
// A product or a quotient of magnitudes is typed Real (the operators are those of numbers); its
// unit is known only after the magnitude check, which sets it on the body's result. A Real whose
// unit is that of a magnitude is reported as a value of that magnitude; one whose unit names no
// magnitude (a speed, m*s-1) as its value in base units followed by the unit in base symbols.
//
// Lines: the light formula puts the body below a header line; the host gives the body's line.
#include "ZOTKlCommands.h"
#include "ZOTKlDebugTree.h"

#include "ZOTIJubArg.h"
#include "ZOTIJubEvalFunction.h"
#include "ZOTIJubFunction.h"
#include "ZOTIJubParmFactory.h"
#include "ZOTIJubTerm.h"
#include "ZOTJubContext.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubLightFormulaFactory.h"
#include "ZOTJubMKSUnit.h"
#include "ZOTParmDictionary.h"

#include <algorithm>
#include <optional>

namespace {

ZOTKlResult EvalFailure(ZOTKlError error) {
  ZOTKlResult r;
  r.command = ZOTKlResult::Eval;
  if (error.line > 0) error.line = std::max(1, error.line - 1);
  r.error = std::move(error);
  return r;
}

ZOTKlError ParseError(const std::string& message) {
  ZOTKlError e;
  e.kind = ZOTKlError::Parse;
  e.message = message;
  return e;
}

// The light formula of the body over the candidates, or the parse error that refused it.
bool MakeLightFormula(const std::string& text, ZOTListValZOTBaseUnknown_var& candidates, const ZOTIJubType_var& type,
                      ZOTIJubExpression_var& formula, ZOTListValZOTBaseUnknown_var& used, ZOTKlResult& result) {
  ZOTListValZOTBaseUnknown_var* candidatesPtr = &candidates;
  ZOTListValZOTBaseUnknown_var* usedPtr = &used;
  ZOTIType_var expected;
  expected = type;
  const std::size_t mark = ZOTKlErrorMark();
  const HRESULT made =
      ZOTJubLightFormulaFactory::CreateFormula(candidatesPtr, expected, ZOTUnicodeString(text), formula, usedPtr);
  if (made == S_OK && formula) return true;
  ZOTKlError error;
  if (!ZOTKlLastError(mark, ZOTKlError::Parse, error)) error = ParseError("the formula does not parse");
  result = EvalFailure(error);
  return false;
}

// The type of the body: the light formula's term is the procedure over it.
ZOTIJubTerm_var Body(const ZOTIJubExpression_var& formula) {
  ZOTIJubExpressionTree_var tree;
  tree = ZOTBaseUnknown_var(formula);
  ZOTIJubTerm_var root = tree ? tree->AccessTreeRoot() : nullptr;
  ZOTIJubTerm::TermList* subs = root ? root->SubExpressions() : nullptr;
  return subs && subs->Size() > 0 ? root->GetSubExpr(0) : nullptr;
}

ZOTIJubType_var BodyType(const ZOTIJubExpression_var& formula) {
  ZOTIJubTerm_var body = Body(formula);
  ZOTIJubArg_var returned = body ? body->ReturnedArg() : nullptr;
  return returned ? returned->Type() : nullptr;
}

// The unit the check gave the body's result, or null (no unit, no dimension, an undetermined
// unit, or a result that is no number).
ZOTIJubMKSUnit_var ResultUnit(const ZOTIJubExpression_var& formula, const ZOTIJubParm_var& out) {
  ZOTIJubType_var type = out ? out->Type() : nullptr;
  if (!type || !type->Isa(ZOTParmDictionary::RealType.get())) return nullptr;
  ZOTIJubTerm_var body = Body(formula);
  ZOTIJubMKS_var mks;
  mks = ZOTBaseUnknown_var(body ? body->Result() : nullptr);
  ZOTIJubMKSUnit_var unit = mks ? mks->GetMKS() : nullptr;
  if (!unit || unit->IsDimensionless() || unit->IsUndetermined()) return nullptr;
  return unit;
}

// The magnitude whose unit is unit, or null.
ZOTIJubMagnitude_var MagnitudeOf(const ZOTIJubMKSUnit_var& unit) {
  if (!unit) return nullptr;
  for (const ZOTIJubMagnitude_var& magnitude : ZOTParmDictionary::GetParmDictionary()->ListMagnitudes()) {
    ZOTIJubMKSUnit_var own = magnitude->GetMKSUnit();
    if (own && own->IsSameUnit(unit.get())) return magnitude;
  }
  return nullptr;
}

// out's value as a value of magnitude, or out itself.
ZOTIJubParm_var AsMagnitude(const ZOTIJubParm_var& out, const ZOTIJubMagnitude_var& magnitude) {
  ZOTIJubType_var type;
  type = ZOTBaseUnknown_var(magnitude);
  ZOTIJubInst_var value = out->Value();
  ZOTIJubParm_var shown = type && value ? ZOTParmDictionary::GetVolatileFactory()->CreateParm(type, "result") : nullptr;
  if (!shown) return out;
  shown->Valuate(value->AsReal());
  return shown;
}


void Evaluate(const std::string& text, const std::vector<ZOTKlParam>& params, const ZOTKlRunOptions& options,
              ZOTKlResult& result, std::string& debugProblem) {
  ZOTListValZOTBaseUnknown_var candidates, used;
  for (const ZOTKlParam& p : params) candidates.Append(ZOTBaseUnknown_var(ZOTKlMakeParm(p)));
  ZOTIJubExpression_var formula;
  if (!MakeLightFormula(text, candidates, ZOTJubContext::UndeterminedType, formula, used, result)) return;
  ZOTIJubType_var type = BodyType(formula);
  ZOTIJubParm_var out = type ? ZOTParmDictionary::GetVolatileFactory()->CreateParm(type, "result") : nullptr;
  if (!out) {
    result = ZOTKlHostError(ZOTKlResult::Eval, "the formula has no value the host can hold");
    return;
  }
  ZOTIJubEvaluator_var evaluator;
  evaluator = ZOTBaseUnknown_var(formula);
  ZOTIJubFunction_var function;
  function = ZOTBaseUnknown_var(formula);
  if (!evaluator || !function) {
    result = ZOTKlHostError(ZOTKlResult::Eval, "the formula cannot be evaluated");
    return;
  }
  std::optional<ZOTJubEvalContextSimple> context(std::in_place);
  ZOTKlError unitError;
  if (!ZOTKlCheckUnits(evaluator, *context, "formula", unitError)) {
    result = EvalFailure(unitError);
    return;
  }
  ZOTKlError refused;
  if (!ZOTKlCheckSubExpressions(formula, refused)) {
    result = EvalFailure(refused);
    return;
  }

  // The debug tree is written after the run, failed or not, while the formula lives.
  ZOTKlDebugRun debug(options, text, text, "");
  debug.Begin(&*context);
  const std::size_t mark = ZOTKlErrorMark();
  try {
    function->Run(&used, out, &*context);
  } catch (...) {
    debug.Finish(true, debugProblem);
    throw;
  }
  // The errors of a silencing scope the formula left open reach the host as the context ends.
  context.reset();
  ZOTKlError error;
  const bool failed = ZOTKlLastError(mark, ZOTKlError::Evaluation, error);
  debug.Finish(failed, debugProblem);
  if (failed) {
    result = EvalFailure(error);
    return;
  }
  result.ok = true;
  const ZOTIJubMKSUnit_var unit = ResultUnit(formula, out);
  const ZOTIJubMagnitude_var magnitude = MagnitudeOf(unit);
  result.value = ZOTKlValueOf(magnitude ? AsMagnitude(out, magnitude) : out);
  result.value.name.clear();
  // A unit that names no magnitude (a speed): the value in base units, followed by the unit.
  const ZOTJubMKSUnit* own = magnitude ? nullptr : ZOTJubAsMKSUnit(unit.get());
  if (own && result.value.form == ZOTKlValue::Number) {
    result.value.unit = own->BaseUnitName().ConvertToUTF8();
    result.value.text += result.value.unit;
  }
}

}  // namespace

ZOTKlResult ZOTKlEval(const std::string& text, const std::vector<ZOTKlParam>& params, const ZOTKlRunOptions& options) {
  ZOTKlResult result;
  result.command = ZOTKlResult::Eval;
  if (text.find_first_not_of(" \t\r\n\f\v") == std::string::npos) return EvalFailure(ParseError("the formula is empty"));
  if (!ZOTKlIsUtf8Text(text)) return ZOTKlHostError(ZOTKlResult::Eval, "the formula is not a UTF-8 text");
  const ZOTKlRunMessages messages(options);
  const std::size_t mark = ZOTKlErrorMark();
  std::string debugProblem;
  ZOTKlGuarded(result, ZOTKlError::Evaluation, [&] {
    ZOTKlInitEngine();
    Evaluate(text, params, options, result, debugProblem);
  });
  ZOTKlDebugFileFailure(debugProblem, result);
  messages.Collect(mark, result);
  return result;
}
