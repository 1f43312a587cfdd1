// Value pointers and the properties of parameters in attribute notation.
#include "ZOTWibPointerFunctions.h"

#include "ZOTFatalError.h"
#include "ZOTIJubExpression.h"
#include "ZOTIJubMKSUnit.h"
#include "ZOTIJubParmFactory.h"
#include "ZOTIList.h"
#include "ZOTJubAuthorizedValues.h"
#include "ZOTJubContext.h"
#include "ZOTJubEvalContext.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubSharedServices.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibBuiltinArguments.h"
#include "ZOTWibPathVisitor.h"

using namespace ZOTWibBuiltins;

namespace {

// An absent parameter or an unset value counts as false. Writing an unset value through Constant
// therefore clears the constant flag, and through Show it hides the parameter.
bool BooleanOf(const ZOTIJubParm_var& parm) {
  const ZOTIJubInst_var value = parm ? parm->Value() : nullptr;
  return value && value->AsBoolean();
}

// ---- attribute notation -------------------------------------------------------------------------

// The properties are only evaluated by an attribute access, which always passes its context.
const ZOTJubEvalContext& RequireContext(const ZOTJubEvalContext* context) {
  // The callers read the attribute information through the returned reference at once, so the null
  // test has to stand before the dereference.
  if (!context) ZOTFatalError("pevalcontext", "ZOTJubFunctions", __LINE__);
  return *context;
}

// Callers pass their own __LINE__, so the location names the property that was refused and not
// this helper. Being noreturn, it must be left by an exception: coming back from RaiseAssertFailed
// would be undefined behaviour.
[[noreturn]] void RaiseAssertion(int line) {
  ZOTJubRaiseExc::Locate("ZOTJubFunctions", line);
  ZOTJubRaiseExc::RaiseAssertFailed();
}

// Argument 1 (the parameter) and argument 2 (the value); both must be there.
void RequireBoth(const ZOTIJubParm_var& parm, const ZOTIJubParm_var& value, int line) {
  // The property methods dereference both parameters without a further test once this has passed,
  // so it has to be called before either is used.
  if (!parm || !value) RaiseAssertion(line);
}

// Whether the access reads (access 0).
bool Reads(const ZOTJubEvalContext& context) {
  // The access starts at 0, so a context that leaves it untouched counts as a read. The name is
  // fetched only because the call fills both.
  ZOTUnicodeString name;
  ZOTJubEvalContext::AttributeAccess access = 0;
  context.GetAttrInfo(name, access);
  return access == 0;
}

// The relation on whose behalf a bound is written: the context's source, when it is one.
ZOTIJubRelation_var RelationOf(const ZOTJubEvalContext& context) {
  return ZOTIJubRelation_var(ZOTBaseUnknown_var(const_cast<ZOTJubEvalContext&>(context).Source()));
}

// mode 1: the inferior bound (the minimum), 2: the superior one (the maximum).
void ReadOrWriteRangeBound(ZOTListValZOTBaseUnknown_var* arguments, const ZOTJubEvalContext* context, int mode) {
  // Two flags steer the shared routine: the first picks the bound, the second the direction.
  // Reading p.SuperiorRange has mode 2 and access 0, so it passes false (not the inferior bound)
  // and true (read), and argument 2 receives the maximum.
  const ZOTJubEvalContext& c = RequireContext(context);
  ZOTJubExprServices::ReadOrValuateRange(ZOTJub::FromBool(mode == 1), ZOTJub::FromBool(Reads(c)), Parm(arguments, 1),
                                         Parm(arguments, 2), RelationOf(c));
}

// Takes the same two flags as the ranges, but a missing parameter or value raises the assertion
// before the shared routine is called.
void ReadOrWriteToleranceBound(ZOTListValZOTBaseUnknown_var* arguments, const ZOTJubEvalContext* context, int mode) {
  const ZOTJubEvalContext& c = RequireContext(context);
  RequireBoth(Parm(arguments, 1), Parm(arguments, 2), __LINE__);
  ZOTJubExprServices::ReadOrValuateTolerance(ZOTJub::FromBool(mode == 1), ZOTJub::FromBool(Reads(c)),
                                             Parm(arguments, 1), Parm(arguments, 2), RelationOf(c));
}

// Compares the identity of the type object, not its ancestry: a type merely derived from String is
// not treated as text, nor is a parameter without a type. The parameter itself must not be null.
bool HoldsTexts(const ZOTIJubParm_var& parm) {
  const ZOTIJubType_var type = parm->Type();
  return type && type.get() == ZOTParmDictionary::StringType.get();
}

}  // namespace

// ---- value pointers -----------------------------------------------------------------------------

void GetAttributeValuePointerMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                    const ZOTJubEvalContext* context) {
  // Both early exits leave the result as it was, whereas a search that finds nothing writes a null
  // object into it.
  if (!UnsetCheckPasses(arguments, context, "GetAttributeValuePointer")) return;
  if (!AreParms(arguments, 2) || !result) return;
  const ZOTIJubType_var atom = ZOTJubContext::AtomType;
  // Passing the name of the Atom type is what makes the last segment an attribute name: "A\Length"
  // looks for the object A and then for its parameter Length. The literal serves when the type is
  // not available.
  const ZOTUnicodeString atomName = atom ? atom->Name() : ZOTUnicodeString("Atom");
  result->ValuateObject(ResolveObjectPath(ObjectOf(Parm(arguments, 1)), TextOf(Parm(arguments, 2)), atomName, false));
}

void ValuatePointerMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&, const ZOTJubEvalContext*) {
  // The test comes first because the pointer and the start are dereferenced below without another
  // one.
  if (Count(arguments) != 4 || !AreParms(arguments, 4)) return;
  const ZOTIJubParm_var pointer = Parm(arguments, 1), start = Parm(arguments, 2);
  const ZOTUnicodeString path = TextOf(Parm(arguments, 3)), typeName = TextOf(Parm(arguments, 4));
  const ZOTIJubType_var pointerType(ZOTJubExprServices::PointerType);
  const ZOTIJubType_var startType = start->Type();
  // This case matters when the start pointer designates nothing: the copy then designates nothing
  // either. The general path below would fall back to the start parameter itself and make the
  // pointer designate that. The type name plays no part in a copy.
  if (path.IsEmpty() && pointerType && startType && startType->IsaKindOf(pointerType.get())) {
    pointer->ValuateObject(ObjectOf(start));
    return;
  }
  ZOTBaseUnknown_var from = ObjectOf(start);
  // A start that holds no object, such as a plain number, is itself the object to start from, so
  // an empty path makes the pointer designate that parameter.
  if (!from) from = ZOTBaseUnknown_var(start);
  if (const ZOTBaseUnknown_var found = ResolveObjectPath(from, path, typeName, false); found)
    pointer->ValuateObject(found);
}

void SetValuePointerMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&,
                           const ZOTJubEvalContext* context) {
  if (Count(arguments) != 2 || !AreParms(arguments, 2)) return;
  // The handle is null when the pointer designates nothing or something that is no parameter; the
  // call then ends without an error.
  const ZOTIJubParm_var designated(ObjectOf(Parm(arguments, 1)));
  if (!designated) return;
  // A value pointer writes no more than the attribute's own writers would.
  if (ZOTJubSharedServices::ReadParmAsAttributeReadOnlyStatus(designated)) {
    ZOTGoxEvaluationError::RaiseEvaluationError(ZOTGoxEvaluationError::ZOTGoxEvaluationErrors_CatalogName,
                                                "ReadOnlyAttribute", {designated->Name(), ZOTUnicodeString()}, context,
                                                ZOTWIBErrorSeverity::Error, 0);
    // Keeps the value unwritten should the raise come back to this point.
    return;
  }
  designated->Valuate(Parm(arguments, 2)->Value());
}

// ---- ranges and tolerances ----------------------------------------------------------------------

void InferiorRangeMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&, const ZOTJubEvalContext* context) {
  ReadOrWriteRangeBound(arguments, context, 1);
}
void SuperiorRangeMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&, const ZOTJubEvalContext* context) {
  ReadOrWriteRangeBound(arguments, context, 2);
}
void ToleranceMinMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&, const ZOTJubEvalContext* context) {
  ReadOrWriteToleranceBound(arguments, context, 1);
}
void ToleranceMaxMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&, const ZOTJubEvalContext* context) {
  ReadOrWriteToleranceBound(arguments, context, 2);
}

ZOTJub::Boolean CheckMagnitudeRange(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                    const ZOTJubEvalContext*) {
  // Each handle is null when its parameter has no magnitude interface; the result then keeps the
  // unit it had, and the check still passes.
  const ZOTIJubMKS_var parm{ZOTBaseUnknown_var(Parm(arguments, 1))}, target{ZOTBaseUnknown_var(result)};
  if (parm && target)
    if (const ZOTIJubMKSUnit_var unit = parm->GetMKS(); unit) target->SetMKS(unit);
  return ZOTJub::True;
}

// ---- the other properties -----------------------------------------------------------------------

void ConstantAttributeMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&,
                             const ZOTJubEvalContext* context) {
  const ZOTJubEvalContext& c = RequireContext(context);
  const ZOTIJubParm_var parm = Parm(arguments, 1), value = Parm(arguments, 2);
  RequireBoth(parm, value, __LINE__);
  // What is read goes into argument 2, not into the method's result, which stays unused here as in
  // the other properties.
  if (Reads(c)) value->Valuate(parm->IsConst());
  else parm->SetConst(ZOTJub::FromBool(BooleanOf(value)));
}

void ShowAttributeMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&, const ZOTJubEvalContext* context) {
  const ZOTJubEvalContext& c = RequireContext(context);
  const ZOTIJubParm_var parm = Parm(arguments, 1), value = Parm(arguments, 2);
  RequireBoth(parm, value, __LINE__);
  // The stored flag is the opposite of the property: a hidden parameter reads as false, and
  // writing true calls SetHidden with false. Both directions must keep the negation, or a value
  // read and written back would flip the state.
  if (Reads(c)) value->Valuate(ZOTJub::FromBool(!parm->IsHidden()));
  else parm->SetHidden(ZOTJub::FromBool(!BooleanOf(value)));
}

void UserInfoCommentMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&,
                           const ZOTJubEvalContext* context) {
  const ZOTJubEvalContext& c = RequireContext(context);
  const ZOTIJubParm_var parm = Parm(arguments, 1), value = Parm(arguments, 2);
  RequireBoth(parm, value, __LINE__);
  const ZOTIAllowUserInfo_var info{ZOTBaseUnknown_var(parm)};
  // Without the interface a write is dropped silently, just as a read gives an empty text.
  if (Reads(c)) value->Valuate(info ? info->GetComment() : ZOTUnicodeString());
  else if (info) info->SetComment(TextOf(value));
}

void AuthorizedValuesMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&,
                            const ZOTJubEvalContext* context) {
  const ZOTJubEvalContext& c = RequireContext(context);
  const ZOTIJubParm_var parm = Parm(arguments, 1), value = Parm(arguments, 2);
  RequireBoth(parm, value, __LINE__);
  const ZOTIParmManipulator_var manipulator = ZOTJubAuthorizedValues::FreshManipulator(parm);
  if (Reads(c)) {
    // A new list is made for each read and handed over even when it is empty, so a parameter
    // without a manipulator reads as an empty list.
    const ZOTIList_var list = ZOTParmDictionary::GetVolatileFactory()->CreateList(ZOTUnicodeString());
    if (manipulator) ZOTJubAuthorizedValues::Fill(manipulator, HoldsTexts(parm), parm->Type(), list);
    value->ValuateObject(ZOTBaseUnknown_var(list));
    return;
  }
  // Writing is stricter than reading: with no manipulator there is nowhere to put the values, so
  // the assertion is raised.
  if (!manipulator) RaiseAssertion(__LINE__);
  ZOTJubAuthorizedValues::Take(manipulator, HoldsTexts(parm), parm->Type(), ZOTIList_var(ObjectOf(value)));
}
