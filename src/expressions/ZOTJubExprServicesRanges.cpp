// ZOTJubExprServices: the range bounds and the tolerances of parameters, read and written in
// the language's units and stored in the host's (ZOTParmStoredUnits).
#include "ZOTJubExprServices.h"

#include "ZOTJubValueServices.h"
#include "ZOTMsgCatalog.h"
#include "ZOTParmManipulator.h"

namespace {

// What a bound that is not set reads as.
constexpr double kNoBound = -1000000000000.0;

// The value parameter's real in stored units; false when it holds no value.
bool StoredValueOf(const ZOTIJubParm_var& parm, const ZOTIJubParm_var& value, double& stored) {
  const ZOTIJubInst_var held = value->Value();
  if (!held) return false;
  stored = ZOTParmStoredUnits::ToStored(parm->Type(), held->AsReal());
  return true;
}

// Whether the stored value c lies outside a new bound v (equal within 1e-8 is inside).
bool Outside(bool inferior, double c, double v) {
  if (ZOTJubValueServices::RelativeCompare(c, v, 1e-8)) return false;
  return inferior ? v > c : v < c;
}

// Moves the value of a parameter no relation computes onto the bound v, and tells the
// relation's user (a delayed message) when a relation wrote the bound.
void MoveOntoBound(bool inferior, const ZOTIJubParm_var& parm, double v, const ZOTIJubRelation_var& relation) {
  const ZOTIParmAsStored_var stored(parm);
  if (!stored) return;
  double c = 0;
  // An unset parameter has no value to move: it stays unset.
  if (stored->GetStoredValue(c) != S_OK || !Outside(inferior, c, v) || parm->Relation()) return;
  stored->ValuateStored(v);
  if (!relation) return;
  const ZOTUnicodeString text =
      ZOTGetNlsString("ZOTJubDesignTable", "OutOfRange", {parm->RelativeName(nullptr), parm->Show()});
  const ZOTUnicodeString title = ZOTGetNlsString("ZOTJubDesignTable", "OutOfRangeHd");
  ZOTJubValueServices::AddDelayedMessage(nullptr, relation->Name(), text, title, ZOTUnicodeString("I"), 0,
                                         ZOTUnicodeString(), nullptr, 0);
}

}  // namespace

HRESULT ZOTJubExprServices::ReadOrValuateRange(ZOTJub::Boolean inferior, ZOTJub::Boolean read, const ZOTIJubParm_var& parm,
                                               const ZOTIJubParm_var& value, const ZOTIJubRelation_var& relation) {
  if (!parm || !value) return E_FAIL;
  const ZOTIParmManipulator_var manipulator = parm->CreateManipulator();
  if (!manipulator) return E_FAIL;
  double bounds[2] = {0, 0};
  int kinds[2] = {0, 0};
  manipulator->GetRange(bounds[0], kinds[0], bounds[1], kinds[1]);
  const int selected = inferior ? 0 : 1;
  if (read) {
    value->Valuate(kinds[selected] != 0 ? ZOTParmStoredUnits::FromStored(parm->Type(), bounds[selected]) : kNoBound);
    return S_OK;
  }
  double v = 0;
  if (!StoredValueOf(parm, value, v)) return E_FAIL;   // nothing to write: the range stays
  bounds[selected] = v;
  kinds[selected] = 1;
  manipulator->SetRange(bounds[0], kinds[0], bounds[1], kinds[1]);
  MoveOntoBound(inferior, parm, v, relation);
  return S_OK;
}

HRESULT ZOTJubExprServices::ReadOrValuateTolerance(ZOTJub::Boolean minimum, ZOTJub::Boolean read,
                                                   const ZOTIJubParm_var& parm, const ZOTIJubParm_var& value,
                                                   const ZOTIJubRelation_var&) {
  if (!parm || !value) return E_FAIL;
  const ZOTIParmTolerance_var tolerance(parm);
  if (!tolerance) return E_FAIL;
  if (read) {
    const double t = minimum ? tolerance->GetMinimum() : tolerance->GetMaximum();
    value->Valuate(ZOTParmStoredUnits::FromStored(parm->Type(), t));
    return S_OK;
  }
  double v = 0;
  if (!StoredValueOf(parm, value, v)) return E_FAIL;
  if (minimum) tolerance->SetMinimum(v);
  else tolerance->SetMaximum(v);
  return S_OK;
}
