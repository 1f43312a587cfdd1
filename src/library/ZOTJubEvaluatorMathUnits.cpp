// Unit check of the mathematical functions: the trigonometric functions take an angle or a
// number and give a number; asin, atan (and acos of a parameter) give an angle; sqrt gives the
// root of its argument's unit; round in a unit keeps it; the others take and give numbers.
#include "ZOTJubEvaluatorMathOps.h"

#include "ZOTFatalError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTParmDictionary.h"

namespace ZOTJubMathOp {
namespace {
ZOTIJubMKSUnit_var FirstUnit(const ZOTListValZOTBaseUnknown_var* arguments) {
  if (!arguments || arguments->Size() < 1) return nullptr;
  ZOTIJubMKS_var mks;
  mks = (*arguments)[1];
  return mks.IsNull() ? nullptr : mks->GetMKS();
}

// A number fits where a unit is expected: only a unit of another dimension is a misfit.
bool Misfits(const ZOTIJubMKSUnit_var& u, const ZOTIJubMKSUnit_var& expected) {
  return !u.IsNull() && u->IsDimensionless() != ZOTJub::True && u->IsSameUnit(expected.get()) != ZOTJub::True;
}

bool ReportMismatch(const ZOTIJubMKSUnit_var& u, const ZOTIJubMKSUnit_var& expected) {
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  if (!manager) return true;
  ZOTWIBError* error = new ZOTJubAssignMKS(u->Name(), expected->Name(), ZOTUnicodeString());
  manager->ErrorThrow(error);
  error->Release();
  return false;
}
}  // namespace

ZOTJub::Boolean CheckMagnitude(int id, const ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                               const ZOTJubEvalContext*) {
  ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  if (factory.IsNull()) ZOTFatalError("fact != NULL_var", __FILE__, __LINE__);

  ZOTIJubMKSUnit_var u = FirstUnit(arguments);
  ZOTIJubMKSUnit_var out;
  bool answer = true;
  switch (id) {
    case Cos: case Tan: case Sin: {
      ZOTIJubMKSUnit_var angle = ZOTParmDictionary::AngleType->GetMKSUnit();
      if (Misfits(u, angle)) answer = ReportMismatch(u, angle);
      else out = ZOTParmDictionary::RealType->GetMKSUnit();
      break;
    }
    case Not: out = ZOTParmDictionary::BooleanType->GetMKSUnit(); break;
    case RoundInUnit: case Unassigned17: case Unassigned18: out = u; break;
    default: {
      ZOTIJubMKSUnit_var r = ZOTParmDictionary::RealType->GetMKSUnit();
      if (id == Sqrt && !u.IsNull()) answer = u->Power(-2, out) == ZOTJub::True;
      else if (Misfits(u, r)) answer = ReportMismatch(u, r);
      else if (id == Asin || id == Atan || (id == Acos && !u.IsNull())) out = factory->CreateMKSUnit(8, 1);
      else out = r;
      break;
    }
  }
  if (answer && !out.IsNull()) {
    ZOTIJubMKS_var mks;
    mks = result;
    if (!mks.IsNull()) mks->SetMKS(out);
  }
  return ZOTJub::FromBool(answer);
}
}  // namespace ZOTJubMathOp
