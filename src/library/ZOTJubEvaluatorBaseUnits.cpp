// The unit check of the operator evaluator: whether the units of the operands fit the
// operation, reporting a misfit to the error manager, and the unit the result takes.
#include "ZOTJubEvaluatorBaseOps.h"

#include "ZOTFatalError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTIJubFvar.h"
#include "ZOTJubEvalContext.h"
#include "ZOTJubMathRules.h"
#include "ZOTJubParseErrors.h"
#include "ZOTMsgCatalog.h"
#include "ZOTParmDictionary.h"

namespace ZOTJubOperator {
namespace {
// The kind picks the message in Report: AssignMismatch has its own error class, and the other
// misfits share the comparison error, told apart by the text in op.
enum ErrorKind { NoError = 0, AssignMismatch = 1, CompareMismatch = 2, SumMismatch = 3, ProductFailure = 4 };

// The state of one unit check. CheckMagnitude fills every entry of unit, so the checks use them
// without a null test. A null output means that the operation gave no unit for the result.
struct Check {
  ZOTIJubMKSUnit_var unit[Operands::Max];
  ZOTBaseUnknown_var item[Operands::Max];
  ZOTIJubMKSUnit_var output;
  ErrorKind kind = NoError;
  const char* op = "";
  bool answer = true;
};

// Returns the raw object rather than a parameter, unlike ArgumentParm, because an argument may
// also be a formal variable, which TypeOf and ValueOf handle separately.
ZOTBaseUnknown_var Item(const ZOTListValZOTBaseUnknown_var* arguments, int position) {
  if (!arguments || position < 1 || position > arguments->Size()) return nullptr;
  return (*arguments)[position];
}

ZOTIJubType_var TypeOf(const ZOTBaseUnknown_var& item) {
  ZOTIJubParm_var parm;
  parm = item;
  if (!parm.IsNull()) return parm->Type();
  ZOTIJubFvar_var var;
  var = item;
  if (!var.IsNull()) return var->Type();
  return nullptr;
}

// The parameter's value of an argument (a parameter or a formal variable); null when unset.
ZOTIJubInst_var ValueOf(const ZOTBaseUnknown_var& item) {
  ZOTIJubParm_var parm;
  parm = item;
  if (!parm.IsNull()) return parm->IsSet() == ZOTJub::True ? parm->Value() : nullptr;
  ZOTIJubFvar_var var;
  var = item;
  if (!var.IsNull() && !var->Result().IsNull() && var->Result()->IsSet() == ZOTJub::True) return var->Value();
  return nullptr;
}

bool Same(const ZOTIJubMKSUnit_var& a, const ZOTIJubMKSUnit_var& b) { return a->IsSameUnit(b.get()) == ZOTJub::True; }

// A number routed into a dimension through its text fits whatever the dimension's unit.
bool IsDimensionType(const ZOTIJubType_var& type) {
  return !type.IsNull() && type->IsaKindOf(ZOTParmDictionary::DimensionType) == ZOTJub::True;
}
// Without the dimension test, a type that is both a Real and a dimension would pass as a plain
// number, and CheckAssignment would let it into a dimension of another unit.
bool IsPlainNumberType(const ZOTIJubType_var& type) {
  return !type.IsNull() && type->IsaKindOf(ZOTUnicodeString("Real")) == ZOTJub::True && !IsDimensionType(type);
}

// Differing units are a mismatch unless the value's type is undefined, its unit is named
// "Nothing", or a plain number goes into a dimension.
void CheckAssignment(Check& c) {
  if (Same(c.unit[0], c.unit[1])) return;
  ZOTIJubType_var target = TypeOf(c.item[0]), value = TypeOf(c.item[1]);
  if (!value.IsNull() && value->IsaKindOf(ZOTUnicodeString("UndefinedType")) == ZOTJub::True) return;
  if (c.unit[1]->Name() == "Nothing") return;
  if (IsDimensionType(target) && IsPlainNumberType(value)) return;
  c.kind = AssignMismatch;
}

void CheckPower(Check& c) {
  // An exponent without a value (a variable of the formula) gives no rule for the unit.
  ZOTIJubInst_var exponent = ValueOf(c.item[1]);
  if (!exponent.IsNull()) {
    double y = exponent->AsReal();
    // Finds out whether the exponent is one over a whole number: 0.5 gives q = 2 and k = 2, a
    // square root, while 1.5 gives q = 0.666..., which is no whole root. The test on y avoids
    // dividing by zero.
    double q = y != 0 ? 1 / y : 1;
    int k = 0;
    bool wholeRoot = y != 0 && ZOTJubDoubleToInt(q, k) && k == q;
    int n = exponent->AsInteger();
    // Whole exponents are taken first, so 1 and -1, which are also whole roots, go through
    // IntegerPower, as does 0.
    if (n == y) {
      c.answer = c.unit[0]->IntegerPower(n, c.output) == ZOTJub::True;
      return;
    }
    if (wholeRoot) {
      // A negative whole root is the inverse of the positive one.
      ZOTIJubMKSUnit_var root;
      c.answer = c.unit[0]->Root(k < 0 ? -k : k, root) == ZOTJub::True;
      if (c.answer && k < 0) c.answer = root->IntegerPower(-1, c.output) == ZOTJub::True;
      else c.output = root;
      return;
    }
  }
  // Reached without an exponent value or with one such as 1.5. The base and the exponent must then
  // have the same unit, and output stays null.
  if (!Same(c.unit[0], c.unit[1])) c.kind = AssignMismatch;
}

// Products and quotients: what the unit algebra reports while it runs, or its failure.
void CheckProductOrQuotient(Check& c, bool product) {
  c.op = product ? "*" : "/";
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  bool reported = false;
  {
    ZOTGoxErrorScope scope(ZOTGoxErrorManager::CloseDiscard);
    c.answer = (product ? c.unit[0]->Product(c.unit[1].get(), c.output)
                        : c.unit[0]->Quotient(c.unit[1].get(), c.output)) == ZOTJub::True;
    // The errors must be read before the scope closes, since closing discards them. The unit
    // algebra's own messages are thus replaced by the single one Report sends.
    if (manager) {
      std::vector<ZOTWIBError_var> errors;
      reported = manager->GetKeptErrors(errors, "ZOTWIBError") > 0;
    }
  }
  if (reported || !c.answer) {
    c.kind = ProductFailure;
    c.answer = true;   // the report below answers false
  }
}

// The final "<=" stands for the two LessEqual operations, the only others CheckMagnitude sends
// here. Another comparison added there needs its own case.
const char* CompareText(int id) {
  switch (id) {
    case Equal: return "==";
    case NotEqual: return "<>";
    case GreaterInteger: case GreaterReal: return ">";
    case GreaterEqualInteger: case GreaterEqualReal: return ">=";
    case LessInteger: case LessReal: return " < ";
    default: return "<=";
  }
}

void Summarize(ZOTWIBError* error, const ZOTJubEvalContext* context) {
  if (!context) return;
  ZOTUnicodeString line = ZOTGetNlsString("ZOTGoxEvaluationErrors", "LineNumber",
                                          {ZOTUnicodeString::BuildFromNum(context->GetLineno(), "%d")});
  error->SetSummary(line + error->GetMessage());
}

// Takes over the caller's reference: pass a newly made error and do not use it after the call. The
// summary is set first so that the manager receives the error with its line number.
void Hand(ZOTWIBError* error, ZOTGoxErrorManager* manager, const ZOTJubEvalContext* context) {
  Summarize(error, context);
  manager->ErrorThrow(error);
  error->Release();
}

void Report(Check& c, const ZOTJubEvalContext* context) {
  if (c.kind == NoError) return;
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  if (!manager) return;
  c.answer = false;
  ZOTUnicodeString second = c.unit[1]->Name(), first = c.unit[0]->Name();
  if (c.kind == AssignMismatch) Hand(new ZOTJubAssignMKS(second, first, ZOTUnicodeString()), manager, context);
  else Hand(new ZOTJubCompareMKS(second, ZOTUnicodeString(c.op), first), manager, context);
}

// Runs after Report and does nothing once the answer is false, so a reported misfit leaves the
// result's unit unchanged.
void SetResultUnit(Check& c, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  if (!c.answer) return;
  ZOTIJubMKS_var mks;
  mks = result;
  if (mks.IsNull()) return;
  if (!c.output.IsNull()) {
    mks->SetMKS(c.output);
    return;
  }
  // No unit was worked out, as after a comparison. The result's former unit is cleared, unless the
  // result is outside, where the check fails with an error instead.
  if (mks->IsOutside() != ZOTJub::True) {
    mks->SetMKS(nullptr);
    return;
  }
  c.answer = false;
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  if (!manager) return;
  ZOTUnicodeString text = result.IsNull() ? ZOTUnicodeString("??") : result->Show();
  Hand(new ZOTJubUndeterminableUnit(text, 0), manager, context);
}
}  // namespace

ZOTJub::Boolean CheckMagnitude(int id, const ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                               const ZOTJubEvalContext* context) {
  ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  if (factory.IsNull()) ZOTFatalError("fact != NULL_var", __FILE__, __LINE__);

  Check c;
  int n = NbParameters(id);
  if (n > Operands::Max) n = Operands::Max;
  for (int i = 0; i < Operands::Max; ++i) {
    c.item[i] = Item(arguments, i + 1);
    ZOTIJubMKS_var mks;
    mks = c.item[i];
    if (i < n && !mks.IsNull()) c.unit[i] = mks->GetMKS();
    // Arguments that are missing, carry no unit or lie beyond the operation's count get a default
    // unit. For a negation, n is 1, so the second and third entries are filled this way.
    if (c.unit[i].IsNull()) c.unit[i] = factory->CreateMKSUnit();
  }

  switch (id) {
    case Affect: case AffectSet: case AffectLet: CheckAssignment(c); break;
    case Power: CheckPower(c); break;
    case Equal: case NotEqual: case GreaterInteger: case GreaterReal: case GreaterEqualInteger: case GreaterEqualReal:
    case LessInteger: case LessReal: case LessEqualInteger: case LessEqualReal:
      if (!Same(c.unit[0], c.unit[1])) {
        c.kind = CompareMismatch;
        c.op = CompareText(id);
      }
      break;
    case PlusInteger: case PlusReal: case MinusInteger: case MinusReal:
      if (!Same(c.unit[0], c.unit[1])) {
        c.kind = SumMismatch;
        c.op = (id == PlusInteger || id == PlusReal) ? "+" : "-";
      }
      // A sum or difference keeps the first operand's unit. This is also set on a mismatch, but
      // SetResultUnit ignores it when Report has made the answer false.
      c.output = c.unit[0];
      break;
    case NegateInteger: case NegateReal: c.output = c.unit[0]; break;
    case TimesInteger: case TimesReal: CheckProductOrQuotient(c, true); break;
    case Divide: CheckProductOrQuotient(c, false); break;
    case Search: case Length: case ToReal: c.output = factory->CreateMKSUnit(10, 1); break;
    case Cast: c.output = c.unit[1]; break;
    // Leaves before the result's unit is touched, since DoToDimension hands its value to the
    // context's output variable.
    case ToDimension: return ZOTJub::True;
    default: break;
  }
  Report(c, context);
  SetResultUnit(c, result, context);
  return ZOTJub::FromBool(c.answer);
}
}  // namespace ZOTJubOperator
