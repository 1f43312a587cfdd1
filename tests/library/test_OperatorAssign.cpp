// Assignments and the cast of the operator evaluator.
#include "LibraryTestSupport.h"
#include "ZOTJubEvaluatorBaseOps.h"
#include "ZOTJubType.h"
#include "ZOTJubValueServices.h"

using namespace zotlib;
namespace op = ZOTJubOperator;

namespace {
// Builds the argument list from handles, so an assignment that writes to its first argument
// changes the caller's own parameter. That is why the tests look at target and not at rc.
void Call(int id, std::initializer_list<ZOTIJubParm_var> parms, const ZOTIJubParm_var& result) {
  ZOTListValZOTBaseUnknown_var args = Args(parms);
  op::Do(id, 0, 0, &args, result, nullptr);
}

TEST(OperatorAssign, PlainAssignmentCopiesOrUnsets) {
  ZOTIJubParm_var target = Real(1), rc = Unset(ZOTParmDictionary::VoidType);
  Call(op::Affect, {target, Real(2.5)}, rc);
  EXPECT_EQ(target->Value()->AsReal(), 2.5);
  // Assigning an unset source clears the target instead of keeping its 2.5.
  Call(op::Affect, {target, Unset(ZOTParmDictionary::RealType)}, rc);
  EXPECT_EQ(target->IsSet(), ZOTJub::False);
}

TEST(OperatorAssign, CheckedAssignmentsAndCastRefuseOtherKinds) {
  ZOTIJubParm_var rc = Unset(ZOTParmDictionary::VoidType);
  for (int id : {op::AffectSet, op::AffectLet}) {
    ZOTIJubParm_var target = Real(1);
    Call(id, {target, Int(4)}, rc);   // an Integer is a kind of Real
    EXPECT_EQ(target->Value()->AsReal(), 4);
    // A refused kind raises nothing, but it does clear the target: the 4 assigned just before is
    // gone.
    Call(id, {target, Text("x")}, rc);
    EXPECT_EQ(target->IsSet(), ZOTJub::False) << id;
  }
  ZOTIJubParm_var cast = Text("old");
  // The second argument names the wanted type. Unlike the assignments, Cast writes to the result
  // parameter, and a refusal unsets it.
  Call(op::Cast, {Text("new"), Text("String")}, cast);
  EXPECT_EQ(cast->Value()->AsString(), ZOTUnicodeString("new"));
  Call(op::Cast, {Real(1), Text("String")}, cast);
  EXPECT_EQ(cast->IsSet(), ZOTJub::False);
}
}  // namespace

namespace {
TEST(OperatorAssign, EnumerationsFromAndToTexts) {
  ZOTIJubType_var colour = ZOTJubVolatileType::Create("Colour", ZOTParmDictionary::EnumType, "Colour", ZOTJub::False);
  ZOTJubAsTypeImpl(colour.get())->SetEnumValues({"red", "green", "blue"});
  ZOTIJubParm_var rc = Unset(ZOTParmDictionary::VoidType);
  ZOTIJubParm_var e = Factory()->CreateEnum(colour, "e", "red");
  Call(op::Affect, {e, Text("blue")}, rc);
  // Ranks count from 1 in the order given to SetEnumValues, so "blue", the third text, has rank 3.
  EXPECT_EQ(e->Value()->EnumRank(), 3);
  ZOTIJubParm_var s = Text("");
  Call(op::Affect, {s, e}, rc);
  EXPECT_EQ(s->Value()->AsString(), ZOTUnicodeString("blue"));
}
}  // namespace
