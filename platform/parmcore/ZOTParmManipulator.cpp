// The stored units of parameters, their manipulators and tolerances.
#include "ZOTParmManipulator.h"

#include "ZOTFillDictionary.h"
#include "ZOTJubParm.h"
#include "ZOTParmDictionary.h"

// Converts parameter values between the language's units and the stored ones, and gives access to
// a parameter's range and tolerance. A manipulator has no data of its own: it reads and writes the
// limits block it was given, so everyone sharing that block sees a change at once. Nothing is
// converted on that path, so callers pass stored units. A tolerance is reached through a
// dictionary row entered once for the class, while the answer is worked out for each object.
ZOT_DEFINE_CLASS(ZOTParmTolerance, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTParmCore")
ZOT_DEFINE_CLASS(ZOTParmManipulator, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTParmCore")

namespace {
// The host converts degrees with this factor, in both directions (it is close to, not equal
// to, pi / 180).
constexpr double kDegree = 0.01745329251993889;
}  // namespace

bool ZOTParmStoredUnits::IsLength(const ZOTIJubType_var& type) {
  return type && type->IsaKindOf(ZOTParmDictionary::LengthType.get());
}

bool ZOTParmStoredUnits::IsAngle(const ZOTIJubType_var& type) {
  return type && type->IsaKindOf(ZOTParmDictionary::AngleType.get());
}

// The length test comes first.
double ZOTParmStoredUnits::ToStored(const ZOTIJubType_var& type, double value) {
  // A length of 0.025 is stored as 25.
  if (IsLength(type)) return value * 1000.0;
  // Because the factor is not exactly pi / 180, pi / 2 comes out a tiny fraction above 90;
  // FromStored must use the same factor to undo it.
  if (IsAngle(type)) return value / kDegree;
  return value;
}

double ZOTParmStoredUnits::FromStored(const ZOTIJubType_var& type, double value) {
  if (IsLength(type)) return value / 1000.0;
  if (IsAngle(type)) return value * kDegree;
  return value;
}

void ZOTParmManipulator::GetRange(double& inferior, int& inferiorKind, double& superior, int& superiorKind) const {
  inferior = limits_->inferior;
  inferiorKind = limits_->hasInferior ? 1 : 0;
  superior = limits_->superior;
  superiorKind = limits_->hasSuperior ? 1 : 0;
}

// Any nonzero kind means the bound exists and reads back as 1, so a kind of 2 does not survive a
// round trip. The value is kept even when its kind is 0.
void ZOTParmManipulator::SetRange(double inferior, int inferiorKind, double superior, int superiorKind) {
  limits_->inferior = inferior;
  limits_->hasInferior = inferiorKind != 0;
  limits_->superior = superior;
  limits_->hasSuperior = superiorKind != 0;
}

namespace {
// The answer of a parameter for ZOTIParmTolerance: its tolerance, when it was given one.
ZOTBaseUnknown* AnswerTolerance(ZOTBaseUnknown*, ZOTBaseUnknown* impl, void** asInterface) {
  const ZOTJubParm* parm = ZOTDynamicCast<ZOTJubParm>(impl);
  const ZOTIParmTolerance_var tolerance = parm ? parm->Tolerance() : nullptr;
  if (!tolerance) return nullptr;
  // The caller casts the void pointer straight back to the interface, so it must hold the address
  // of that interface and not of a base, which may lie elsewhere in the object.
  ZOTIParmTolerance* answer = tolerance.get();
  // This reference goes to the caller; the local handle drops its own on return.
  answer->AddRef();
  *asInterface = answer;
  return answer;
}
}  // namespace

void ZOTJubParmRegisterToleranceRow() {
  // A row already there ends the call, so repeated calls add no duplicate.
  for (const ZOTFillDictionary::RowRecord& row : ZOTFillDictionary::Rows())
    if (row.meta == ZOTJubParm::MetaObject() && row.iid == IID_ZOTIParmTolerance) return;
  ZOTFillDictionary::RegisterInterface(IID_ZOTIParmTolerance, ZOTIParmTolerance::InterfaceName());
  ZOTFillDictionary::RegisterRow(ZOTJubParm::MetaObject(), IID_ZOTIParmTolerance, &AnswerTolerance,
                                 ZOTFillDictionary::BOA);
}
