// The parameters themselves: their ranges and tolerances read and written in the language's
// units, the properties written in attribute notation (p.InferiorRange, p.Show, ...), and the
// value pointers (GetAttributeValuePointer, ValuatePointer, SetValue).
#include "StructureFixture.h"

#include "ZOTIDynamicAttributes.h"
#include "ZOTIJubExpression.h"
#include "ZOTWibAttributeFunctions.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubParmPointerVolatile.h"
#include "ZOTJubTypeAsInstance.h"
#include "ZOTJubTypeProtectedServices.h"
#include "ZOTParmManipulator.h"
#include "ZOTRecordingMessageSink.h"
#include "ZOTWibPointerFunctions.h"

using namespace zotlib;

namespace {

// What reading a bound gives when the parameter has none. It is the same negative number for the
// superior bound as for the inferior one, so it can't be used as a limit.
constexpr double kNoBound = -1000000000000.0;

// Reaches the implementation behind the interface, which the tests need for setting a tolerance,
// attaching a relation and reading the stored tolerance.
ZOTJubParm* Platform(const ZOTIJubParm_var& parm) { return ZOTDynamicCast<ZOTJubParm>(parm->GetImpl(0)); }

// Part1 gains "Length" 12mm (range 10mm to 20mm, tolerance -0.1mm to 0.1mm, authorized 8mm and
// 12mm) and a hidden String "Finish" (authorized "raw" and "painted").
class ValuePointers : public StructureTest {
protected:
  void SetUp() override {
    StructureTest::SetUp();
    length = part1->AddParameter(ZOTParmDictionary::LengthType, "Length");
    // Values are in metres while ranges, tolerances and authorized values are given in
    // millimetres: 0.012 here is the 12mm that lies between the bounds 10.0 and 20.0 below.
    length->Valuate(0.012);
    length->SetRange(ZOTJub::True, 10.0, ZOTJub::True, 20.0);
    Platform(length)->GiveTolerance(-0.1, 0.1);
    ZOTRawColldouble reals;
    reals.Append(8.0);
    reals.Append(12.0);
    length->CreateManipulator()->SetAuthorizedValues(reals);
    finish = part1->AddParameter(ZOTParmDictionary::StringType, "Finish");
    finish->Valuate(ZOTUnicodeString("raw"));
    // Hidden from the start, so that the Show property first reads false and a program can turn it
    // on.
    finish->SetHidden(ZOTJub::True);
    ZOTListValZOTUnicodeString texts;
    texts.Append("raw");
    texts.Append("painted");
    finish->CreateManipulator()->SetAuthorizedValues(texts);
  }
  // The value is given in radians, whereas the bounds set through the manipulator are in degrees.
  static ZOTIJubParm_var Angle(double radians) {
    return Factory()->CreateDimension(ZOTIJubMagnitude_var(ZOTParmDictionary::AngleType), "a", radians);
  }
  // The name "v" matters: the message about a moved value contains it.
  static ZOTIJubParm_var Len(double metres) {
    return Factory()->CreateDimension(ZOTIJubMagnitude_var(ZOTParmDictionary::LengthType), "v", metres);
  }
  // Reads one bound through the service, with the second argument asking for a read and not a
  // write. The 999.0 stands for an unset result and differs from the bounds used in these tests.
  static double Read(bool inferior, const ZOTIJubParm_var& parm) {
    ZOTIJubParm_var out = Unset(ZOTParmDictionary::RealType);
    EXPECT_EQ(ZOTJubExprServices::ReadOrValuateRange(ZOTJub::FromBool(inferior), ZOTJub::True, parm, out, nullptr), S_OK);
    return out->IsSet() ? out->Value()->AsReal() : 999.0;
  }
  // Runs body as a program of the arguments (len : Length, f : String, r : out, a Length unless
  // told) over Length and Finish themselves.
  ZOTIJubParm_var Program(const std::string& body, const ZOTJubTypeConstant& resultType = ZOTParmDictionary::LengthType,
                          const char* resultTypeName = "Length") {
    // The result parameter must have the type named in the signature, so a caller that changes one
    // has to change the other. It is returned after the run for the test to inspect, unset if the
    // body never assigned r.
    ZOTIJubParm_var out = Unset(resultType);
    RunProgram((std::string("(len : #In Length, f : #In String, r : #Out ") + resultTypeName + ") : #Void").c_str(),
               body, {length, finish, out});
    return out;
  }
  // The items of the list a parameter holds, each as its type's name and its value.
  static std::vector<std::string> Items(const ZOTIJubParm_var& parm) {
    // A missing parameter, or one that holds no list, gives an empty vector, so a failed read
    // shows up as a plain mismatch and not as a crash.
    const ZOTIList_var list(parm && parm->Value() ? parm->Value()->AsObject() : nullptr);
    std::vector<std::string> items;
    // List positions start at 1 and include Size().
    for (int i = 1; list && i <= list->Size(); ++i) {
      const ZOTIJubParm_var item(list->Item(i));
      // An entry that is not a parameter with a value keeps its place as "?", so the number and
      // order of the others stay visible.
      if (!item || !item->Value()) {
        items.push_back("?");
        continue;
      }
      const std::string type = item->Type() ? item->Type()->Name().ConvertToUTF8() : "";
      // Authorized lengths come back as plain reals in metres, so 8mm shows as "Real 0.008".
      items.push_back(type + " " + (type == "String" ? item->Value()->AsString().ConvertToUTF8()
                                                     : ZOTJubValueServices::RealText(item->AsReal()).ConvertToUTF8()));
    }
    return items;
  }
  ZOTIJubParm_var length, finish;
};

// ---- the services --------------------------------------------------------------------------------

TEST_F(ValuePointers, BoundsReadInTheLanguagesUnits) {
  ZOTIJubParm_var len = Len(0.0);
  // The numbers after the bounds say whether each counts: 0 means there is no such bound. The
  // superior 2500 is in millimetres and reads back as 2.5 metres.
  len->CreateManipulator()->SetRange(0.0, 0, 2500.0, 1);
  EXPECT_DOUBLE_EQ(Read(false, len), 2.5);
  EXPECT_EQ(Read(true, len), kNoBound);
  // The same 2500 with a 0 after it is ignored, and the read gives the no-bound number.
  len->CreateManipulator()->SetRange(0.0, 0, 2500.0, 0);
  EXPECT_EQ(Read(false, len), kNoBound);
}

TEST_F(ValuePointers, AnAngleBoundIsStoredInDegreesAndReadBackEqual) {
  ZOTIJubParm_var angle = Angle(0.0);
  angle->CreateManipulator()->SetRange(0.0, 0, 45.0, 1);
  // A plain real is taken in radians. The bound is stored as 30 degrees, and the exact comparisons
  // below require that converting there and back loses nothing.
  ASSERT_EQ(ZOTJubExprServices::ReadOrValuateRange(ZOTJub::True, ZOTJub::False, angle, Real(0.5235987755981667), nullptr),
            S_OK);
  double inferior = 0, superior = 0;
  int inferiorKind = 0, superiorKind = 0;
  angle->CreateManipulator()->GetRange(inferior, inferiorKind, superior, superiorKind);
  EXPECT_EQ(inferior, 30.0);
  EXPECT_EQ(inferiorKind, 1);
  // Writing one bound must leave the other and its kind as they were.
  EXPECT_EQ(superior, 45.0);
  EXPECT_EQ(superiorKind, 1);
  EXPECT_EQ(Read(true, angle), 0.5235987755981667);
}

struct MoveCase {
  const char* label;
  bool inferior;
  double bound;      // metres
  // Two different roles: driven attaches a relation that computes the parameter, withRelation
  // passes a relation to the call as the one that writes the bound.
  bool driven, withRelation;
  double expected;   // the value afterwards, metres
  // Number of messages expected: one when a relation's write moves the value, none when nothing
  // moves or no relation was passed.
  std::size_t messages;
};

TEST_F(ValuePointers, ANewBoundMovesTheValueUnlessARelationComputesIt) {
  // The value starts at 0.012 and moves only when the new bound excludes it: an inferior bound of
  // 0.015 lifts it to 0.015, one of 0.005 leaves it. The bound 0.012 * (1 + 1e-10) lies above the
  // value by about 1e-12, which counts as equal. A driven parameter keeps 0.012 even under a
  // superior bound of 0.011.
  const MoveCase cases[] = {
      {"inferior above", true, 0.015, false, false, 0.015, 0},
      {"inferior above, by a relation", true, 0.015, false, true, 0.015, 1},
      {"superior below", false, 0.011, false, true, 0.011, 1},
      {"inferior below", true, 0.005, false, true, 0.012, 0},
      {"equal within 1e-8", true, 0.012 * (1 + 1e-10), false, true, 0.012, 0},
      {"driven", false, 0.011, true, true, 0.012, 0},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A new sink for each case, so that the count below covers this case's messages alone.
    ZOTMessageSinkScope sink;
    ZOTIJubParm_var len = Len(0.012);
    if (c.driven) Platform(len)->SetRelation(ZOTProductStructure::MakeRelation("Drive"));
    const ZOTIJubRelation_var relation = c.withRelation ? ZOTProductStructure::MakeRelation("Rel") : nullptr;
    EXPECT_EQ(ZOTJubExprServices::ReadOrValuateRange(ZOTJub::FromBool(c.inferior), ZOTJub::False, len, Len(c.bound),
                                                     relation),
              S_OK);
    EXPECT_NEAR(len->Value()->AsReal(), c.expected, 1e-12);
    // The bound itself is stored in each case, also when the value didn't move.
    EXPECT_NEAR(Read(c.inferior, len), c.bound, 1e-12);
    // Stops the test on a wrong count, since the checks below read the first message.
    ASSERT_EQ(sink.Calls().size(), c.messages);
    if (c.messages) {
      // The message is delayed and filed under the relation that wrote the bound. Its text shows
      // the parameter after the move, which is why it is built here from Show() after the call.
      EXPECT_EQ(sink.Calls()[0].operation, "delayed");
      EXPECT_EQ(sink.Calls()[0].delayed.pathname, "Rel");
      EXPECT_EQ(sink.Calls()[0].delayed.kind, "I");
      EXPECT_EQ(sink.Calls()[0].delayed.text,
                ZOTGetNlsString("ZOTJubDesignTable", "OutOfRange", {"v", len->Show()}));
      // Two missing catalogue texts would compare equal, so the text must also contain something.
      EXPECT_FALSE(sink.Calls()[0].delayed.text.IsEmpty());
    }
  }
}

TEST_F(ValuePointers, AnUnsetParameterStaysUnsetWhenABoundIsWritten) {
  // There is no value for the bound to push, and writing the bound must not create one.
  ZOTIJubParm_var len = Unset(ZOTParmDictionary::LengthType);
  EXPECT_EQ(ZOTJubExprServices::ReadOrValuateRange(ZOTJub::True, ZOTJub::False, len, Len(0.015), nullptr), S_OK);
  EXPECT_FALSE(len->IsSet());
  EXPECT_DOUBLE_EQ(Read(true, len), 0.015);
  // Nothing to write: the range stays.
  EXPECT_EQ(ZOTJubExprServices::ReadOrValuateRange(ZOTJub::True, ZOTJub::False, len, Unset(ZOTParmDictionary::LengthType),
                                                   nullptr),
            E_FAIL);
  // The failed write above leaves the bound of 0.015 written before it.
  EXPECT_DOUBLE_EQ(Read(true, len), 0.015);
}

TEST_F(ValuePointers, TolerancesNeedTheInterfaceAndMoveNothing) {
  ZOTIJubParm_var out = Unset(ZOTParmDictionary::RealType);
  // The first argument chooses the side, False being the superior one. The 0.1mm set by the
  // fixture reads as 0.0001 metres.
  EXPECT_EQ(ZOTJubExprServices::ReadOrValuateTolerance(ZOTJub::False, ZOTJub::True, length, out, nullptr), S_OK);
  EXPECT_DOUBLE_EQ(out->Value()->AsReal(), 0.0001);
  // This length was never given a tolerance, so both the read and the write fail, and the write
  // doesn't create one.
  ZOTIJubParm_var plain = Len(0.012);
  EXPECT_EQ(ZOTJubExprServices::ReadOrValuateTolerance(ZOTJub::True, ZOTJub::True, plain, out, nullptr), E_FAIL);
  EXPECT_EQ(ZOTJubExprServices::ReadOrValuateTolerance(ZOTJub::True, ZOTJub::False, plain, Len(0.1), nullptr), E_FAIL);
  // A tolerance of 0.5 metres is stored as 500 millimetres. Although it is far larger than the
  // value, the value stays at 0.012, unlike with a range.
  EXPECT_EQ(ZOTJubExprServices::ReadOrValuateTolerance(ZOTJub::True, ZOTJub::False, length, Len(0.5), nullptr), S_OK);
  EXPECT_EQ(Platform(length)->Tolerance()->GetMinimum(), 500.0);
  EXPECT_DOUBLE_EQ(length->Value()->AsReal(), 0.012);
  // Missing inputs and a parameter without manipulator.
  EXPECT_EQ(ZOTJubExprServices::ReadOrValuateRange(ZOTJub::True, ZOTJub::True, nullptr, out, nullptr), E_FAIL);
  EXPECT_EQ(ZOTJubExprServices::ReadOrValuateTolerance(ZOTJub::True, ZOTJub::True, length, nullptr, nullptr), E_FAIL);
}

// ---- attribute notation ------------------------------------------------------------------------

TEST_F(ValuePointers, ProgramsReadAndWriteTheRange) {
  EXPECT_DOUBLE_EQ(Program("r = len.SuperiorRange")->Value()->AsReal(), 0.02);
  EXPECT_DOUBLE_EQ(Program("r = len.ToleranceMax")->Value()->AsReal(), 0.0001);
  // Raising the inferior bound above 12mm lifts the value with it, just as the service does when
  // called directly.
  Program("len.InferiorRange = 15mm");
  EXPECT_DOUBLE_EQ(length->Value()->AsReal(), 0.015);
  EXPECT_DOUBLE_EQ(Program("r = len.InferiorRange")->Value()->AsReal(), 0.015);
  Program("len.ToleranceMin = -0.2mm");
  EXPECT_DOUBLE_EQ(Platform(length)->Tolerance()->GetMinimum(), -0.2);
  // A parameter a relation computes keeps its value.
  Platform(length)->SetRelation(ZOTProductStructure::MakeRelation("R2"));
  // The value of 15mm now lies outside its range and stays there, because the attached relation
  // computes it; the bound is still written.
  Program("len.SuperiorRange = 12mm");
  EXPECT_DOUBLE_EQ(length->Value()->AsReal(), 0.015);
  EXPECT_DOUBLE_EQ(Program("r = len.SuperiorRange")->Value()->AsReal(), 0.012);
}

TEST_F(ValuePointers, ProgramsReadAndWriteShowConstantAndComment) {
  EXPECT_FALSE(Program("r = f.Show", ZOTParmDictionary::BooleanType, "Boolean")->Value()->AsBoolean());
  // Show is the opposite of the hidden flag, so setting it to true clears the flag on the
  // parameter itself and not on a copy.
  Program("f.Show = true");
  EXPECT_FALSE(finish->IsHidden());
  EXPECT_TRUE(Program("r = f.Show", ZOTParmDictionary::BooleanType, "Boolean")->Value()->AsBoolean());
  Program("len.Constant = true");
  EXPECT_TRUE(length->IsConst());
  EXPECT_TRUE(Program("r = len.Constant", ZOTParmDictionary::BooleanType, "Boolean")->Value()->AsBoolean());
  // Writing the comment through one argument is then checked on both parameters.
  Program("f.UserInfoComment = \"checked\"");
  EXPECT_EQ(Program("r = f.UserInfoComment", ZOTParmDictionary::StringType, "String")->Value()->AsString(), "checked");
  // The comment is the parameter's own.
  EXPECT_EQ(Program("r = len.UserInfoComment", ZOTParmDictionary::StringType, "String")->Value()->AsString(), "");
}

// An argument of any magnitude reaches its properties in attribute notation: the superior bound
// written is read back, in the magnitude's own unit.
TEST_F(ValuePointers, AnArgumentOfEachMagnitudeReadsAndWritesItsRange) {
  struct Case {
    const char* magnitude;
    // A reference to the library's type constant, so a row copies nothing and depends on that
    // constant outliving it.
    const ZOTJubTypeConstant& type;
    const char* bound;
    double base;   // the bound in base units
  };
  // Each row writes its bound in a unit of the language and expects base units: 3mm gives 0.003
  // metres, 90deg gives half of pi in radians.
  const Case cases[] = {
      {"Length", ZOTParmDictionary::LengthType, "3mm", 0.003}, {"Angle", ZOTParmDictionary::AngleType, "90deg", 1.5707963267948966},
      {"Mass", ZOTParmDictionary::MassType, "2kg", 2.0},       {"Area", ZOTParmDictionary::AreaType, "1m2", 1.0},
      {"Volume", ZOTParmDictionary::VolumeType, "1m3", 1.0},    {"TIME", ZOTParmDictionary::TimeType, "5s", 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.magnitude);
    ZOTIJubParm_var x = Factory()->CreateDimension(ZOTIJubMagnitude_var(c.type), "x", 0.0);
    ZOTIJubParm_var out = Unset(c.type);
    RunProgram((std::string("(x : #In ") + c.magnitude + ", r : #Out " + c.magnitude + ") : #Void").c_str(),
               std::string("x.SuperiorRange = ") + c.bound + "\nr = x.SuperiorRange", {x, out});
    ASSERT_TRUE(out->IsSet());
    EXPECT_NEAR(out->Value()->AsReal(), c.base, 1e-12);
  }
}

TEST_F(ValuePointers, AuthorizedValuesAreRealsOrTexts) {
  // The fixture gave 8.0 and 12.0 in millimetres; the list a program gets holds them in metres.
  EXPECT_EQ(Items(Program("r = len.AuthorizedValues", ZOTParmDictionary::ListType, "List")),
            (std::vector<std::string>{"Real 0.008", "Real 0.012"}));
  EXPECT_EQ(Items(Program("r = f.AuthorizedValues", ZOTParmDictionary::ListType, "List")),
            (std::vector<std::string>{"String raw", "String painted"}));
  // Read: the range stays with the parameter.
  EXPECT_DOUBLE_EQ(Program("r = len.SuperiorRange")->Value()->AsReal(), 0.02);
  // Assigning a list replaces the earlier authorized values and adds nothing to them: "raw" and
  // "painted" are gone afterwards.
  Program("let l (List) l.Append(\"bare\") f.AuthorizedValues = l");
  EXPECT_EQ(Items(Program("r = f.AuthorizedValues", ZOTParmDictionary::ListType, "List")),
            (std::vector<std::string>{"String bare"}));
}

TEST_F(ValuePointers, AnAttributePropertyWithoutContextIsABrokenInvariant) {
  ZOTListValZOTBaseUnknown_var args = Args({length, Unset(ZOTParmDictionary::RealType)});
  // The call runs in a child process that must end with this assertion text, so the test itself
  // goes on. A missing context ends the process and doesn't raise an error a caller could catch.
  EXPECT_DEATH(InferiorRangeMethod(&args, nullptr, nullptr), "AssertionFailed:pevalcontext");
}

// ---- value pointers ----------------------------------------------------------------------------

TEST_F(ValuePointers, GetAttributeValuePointerReachesTheParameter) {
  // The result has to be of the value pointer type. Its object is the attribute's parameter, which
  // is why the test converts that object back to a parameter.
  ZOTIJubParm_var pointer = Factory()->CreateParm(ZOTIJubType_var(ZOTJubExprServices::ValuePointerType), "vp");
  ZOTListValZOTBaseUnknown_var args = Args({ObjectParm(Of(part1)), Text("Mass")});
  ZOTJubEvalContextSimple context;
  GetAttributeValuePointerMethod(&args, pointer, &context);
  const ZOTIJubParm_var mass(pointer->Value() ? pointer->Value()->AsObject() : nullptr);
  ASSERT_TRUE(mass);
  EXPECT_EQ(mass->Name(), "Mass");
  EXPECT_DOUBLE_EQ(mass->AsReal(), 2.5);
  // The pointer still designates Mass from the first call, so this also shows that an unknown name
  // clears the result and doesn't leave the old target.
  args = Args({ObjectParm(Of(part1)), Text("Nope")});
  GetAttributeValuePointerMethod(&args, pointer, &context);
  EXPECT_FALSE(pointer->Value() && pointer->Value()->AsObject());
}

TEST_F(ValuePointers, ValuatePointerCopiesPointsOrLeaves) {
  const ZOTIJubType_var pointerType(ZOTJubExprServices::PointerType);
  ZOTIJubParm_var pointer = Factory()->CreateObjectParm(pointerType, "p", Of(holes[0]));
  ZOTIJubParm_var other = Factory()->CreateObjectParm(pointerType, "q", Of(holes[1]));
  ZOTJubEvalContextSimple context;
  // The calls share one pointer, so each expectation below builds on the one before, and
  // reordering them changes their meaning.
  const auto valuate = [&](const ZOTIJubParm_var& start, const char* path) {
    ZOTListValZOTBaseUnknown_var args = Args({pointer, start, Text(path), Text("")});
    ValuatePointerMethod(&args, nullptr, &context);
    return NameOf(pointer->Value() ? pointer->Value()->AsObject() : nullptr);
  };
  // A start that is itself a pointer passes on the object it designates, not itself.
  EXPECT_EQ(valuate(other, ""), "Hole.2");
  EXPECT_EQ(valuate(ObjectParm(Of(holes[2])), ""), "Hole.3");
  // "Nope" leads nowhere from the part, and the pointer stays on Hole.3 from the previous call.
  EXPECT_EQ(valuate(ObjectParm(Of(part1)), "Nope"), "Hole.3");
  EXPECT_EQ(valuate(ObjectParm(Of(part1)), "Hole.1"), "Hole.1");
  // Three arguments: nothing happens.
  ZOTListValZOTBaseUnknown_var three = Args({pointer, other, Text("")});
  ValuatePointerMethod(&three, nullptr, &context);
  EXPECT_EQ(NameOf(pointer->Value()->AsObject()), "Hole.1");
}

TEST_F(ValuePointers, SetValueWritesTheDesignatedParameterUnlessReadOnly) {
  const ZOTIJubType_var pointerType(ZOTJubExprServices::PointerType);
  ZOTJubEvalContextSimple context;
  ZOTListValZOTBaseUnknown_var args =
      Args({Factory()->CreateObjectParm(pointerType, "p", ZOTBaseUnknown_var(length)), Len(0.018)});
  SetValuePointerMethod(&args, nullptr, &context);
  EXPECT_DOUBLE_EQ(length->Value()->AsReal(), 0.018);

  const ZOTIJubParm_var code = ZOTJubValueServices::FindAttributeValue(Of(part1), "Code", 0);
  ASSERT_TRUE(code);
  args = Args({Factory()->CreateObjectParm(pointerType, "p", ZOTBaseUnknown_var(code)), Text("X")});
  // Within this scope errors are kept in its manager and not raised, so the test can go on to
  // check both the error and the untouched value.
  ZOTGoxErrorScope scope;
  SetValuePointerMethod(&args, nullptr, &context);
  ASSERT_EQ(scope.Manager()->KeptErrors().size(), 1u);
  EXPECT_EQ(scope.Manager()->KeptErrors()[0]->GetKey().str(), "ReadOnlyAttribute");
  EXPECT_EQ(scope.Manager()->KeptErrors()[0]->GetParameters(),
            (std::vector<ZOTUnicodeString>{"Code", ""}));
  EXPECT_EQ(code->Value()->AsString(), "P-1");
}

// ---- a value pointer as an instance ------------------------------------------------------------

class PointerInstance : public ValuePointers {
protected:
  // A value pointer to parm, seen as an instance.
  static ZOTIInstance_var To(const ZOTIJubParm_var& parm) {
    const ZOTVar<ZOTJubParmPointerVolatile> pointer = ZOTMakeNew<ZOTJubParmPointerVolatile>(
        ZOTIJubType_var(ZOTJubExprServices::ValuePointerType), ZOTBaseUnknown_var(parm), "vp");
    // The cast chooses the parameter interface as the way into the object, from which the instance
    // interface is then asked.
    return ZOTIInstance_var(ZOTBaseUnknown_var(static_cast<ZOTIJubParm*>(pointer.get())));
  }
  // Hides the base fixture's Read of a bound: in these tests Read takes an instance and the name
  // of a characteristic.
  static ZOTIJubParm_var Read(const ZOTIInstance_var& instance, const char* name) {
    return ZOTIJubParm_var(instance->GetValue(name));
  }
};

TEST_F(PointerInstance, ReadsTheCharacteristicsOfTheDesignatedParameter) {
  const ZOTIInstance_var vp = To(length);
  ASSERT_TRUE(vp);
  EXPECT_EQ(Read(vp, "Name")->Value()->AsString(), "Length");
  // The name can be read but not written through the pointer, and the refusal leaves the
  // parameter's name alone.
  EXPECT_EQ(vp->SetValue("Name", ZOTIValue_var(Text("Other"))), E_FAIL);
  EXPECT_EQ(length->Name(), "Length");
  EXPECT_DOUBLE_EQ(Read(vp, "SuperiorRange")->Value()->AsReal(), 0.02);
  EXPECT_DOUBLE_EQ(Read(vp, "ToleranceMin")->Value()->AsReal(), -0.0001);
  // Two reads, two copies; writing the value writes the parameter.
  const ZOTIJubParm_var first = Read(vp, "Value"), second = Read(vp, "Value");
  ASSERT_TRUE(first && second);
  // Each read of Value makes a new parameter with an implementation of its own, so changing what
  // was read can't reach the designated parameter.
  EXPECT_NE(first.get(), second.get());
  EXPECT_NE(first->GetImpl(0), length->GetImpl(0));
  EXPECT_DOUBLE_EQ(first->Value()->AsReal(), 0.012);
  EXPECT_EQ(vp->SetValue("Value", ZOTIValue_var(Len(0.014))), S_OK);
  EXPECT_DOUBLE_EQ(length->Value()->AsReal(), 0.014);
  // The copy read before the write keeps 0.012, while the parameter has moved to 0.014.
  EXPECT_DOUBLE_EQ(first->Value()->AsReal(), 0.012);
  EXPECT_EQ(vp->SetValue("Constant", ZOTIValue_var(Bool(true))), S_OK);
  EXPECT_TRUE(Read(vp, "Constant")->Value()->AsBoolean());
  // The range rule applies through a pointer too: a bound of 0.016 lifts the value from 0.014 to
  // 0.016.
  EXPECT_EQ(vp->SetValue("InferiorRange", ZOTIValue_var(Len(0.016))), S_OK);
  EXPECT_DOUBLE_EQ(length->Value()->AsReal(), 0.016);
  // Unknown names: null, E_FAIL; Pointed and PrimaryType are not written.
  EXPECT_FALSE(vp->GetValue("Nope"));
  EXPECT_EQ(vp->SetValue("Nope", ZOTIValue_var(Real(1))), E_FAIL);
  EXPECT_EQ(vp->SetValue("Pointed", ZOTIValue_var(Real(1))), E_FAIL);
  EXPECT_EQ(vp->SetValue("PrimaryType", ZOTIValue_var(Real(1))), E_FAIL);
  // The instance's type is the pointer's.
  EXPECT_EQ(vp->Type()->Name(), "ValuePointer");
}

TEST_F(PointerInstance, AuthorizedValuesArePointedParametersValues) {
  const ZOTIJubParm_var reals = Read(To(length), "AuthorizedValues");
  EXPECT_EQ(Items(reals), (std::vector<std::string>{"Real 0.008", "Real 0.012"}));
  EXPECT_EQ(Items(Read(To(finish), "AuthorizedValues")), (std::vector<std::string>{"String raw", "String painted"}));
  // Read: the range stays.
  EXPECT_DOUBLE_EQ(Read(To(length), "SuperiorRange")->Value()->AsReal(), 0.02);
}

TEST_F(PointerInstance, PrimaryTypeIsTheTypeAsAnInstance) {
  const ZOTIJubParm_var primary = Read(To(length), "PrimaryType");
  ASSERT_TRUE(primary);
  // The type comes wrapped as an object, and its name is reached through the alias interface.
  const ZOTIAlias_var alias(primary->Value()->AsObject());
  ASSERT_TRUE(alias);
  EXPECT_EQ(alias->GetAlias(), "Length");
  // A parameter made without any type has nothing to wrap, so the read gives null and doesn't fail
  // on an assertion.
  const ZOTVar<ZOTJubParm> untyped = ZOTMakeNew<ZOTJubParm>(ZOTIJubType_var(), "u");
  EXPECT_FALSE(Read(To(ZOTIJubParm_var(untyped.get())), "PrimaryType"));
}

TEST_F(PointerInstance, ProtectionAndRefusals) {
  // One pointer designates a parameter that belongs to the part, the other a free one made by the
  // factory; only the first asks for protection.
  const ZOTIVolatileInstance_var stored(To(length)), scratch(To(Len(1.0)));
  ASSERT_TRUE(stored && scratch);
  EXPECT_EQ(stored->ShouldBeProtected(), 1);
  EXPECT_EQ(scratch->ShouldBeProtected(), 0);
  EXPECT_EQ(stored->CanBeExtendedByAnykindOfExtension(), 0);
  EXPECT_EQ(stored->SetValueOnProtectedAttribute("Value", "abc", ZOTIValue_var(Real(1))), E_INVALIDARG);
  EXPECT_EQ(stored->ForceAttributeModification("Value"), E_INVALIDARG);
  // A read-only attribute is not written through a pointer.
  const ZOTIJubParm_var code = ZOTJubValueServices::FindAttributeValue(Of(part1), "Code", 0);
  // The refusal has its own code here, E_ACCESSDENIED, unlike the E_FAIL given for an unknown name
  // or for a pointer without a target.
  EXPECT_EQ(To(code)->SetValue("Value", ZOTIValue_var(Text("X"))), E_ACCESSDENIED);
  EXPECT_EQ(code->Value()->AsString(), "P-1");
  // A pointer that designates nothing reads nothing and writes nothing.
  const ZOTIInstance_var empty = To(nullptr);
  EXPECT_FALSE(empty->GetValue("Name"));
  EXPECT_EQ(empty->SetValue("Value", ZOTIValue_var(Real(1))), E_FAIL);
  EXPECT_EQ(ZOTIVolatileInstance_var(empty)->ShouldBeProtected(), 0);
}

// ---- types and path elements as instances -------------------------------------------------------

TEST_F(PointerInstance, ATypeAsAnInstanceReadsItsNameAndProperties) {
  const ZOTIJubType_var parent = ZOTJubDescribedType::Declare("Bore", nullptr, {});
  const ZOTIJubType_var child = ZOTJubDescribedType::Declare("CounterBore", ZOTIType_var(parent), {});
  // The abbreviation is set on the parent only, so reading "B" from the child below shows that it
  // is inherited.
  ZOTJubTypeProtectedServices::SetDynamicProperty("Bore", ZOTJubPropertiesKeysPrivate::Abbreviation, "B");
  const ZOTIInstance_var shown(ZOTBaseUnknown_var(ZOTMakeNew<ZOTJubTypeAsInstance>(ZOTIType_var(child)).get()));
  ASSERT_TRUE(shown);
  EXPECT_EQ(ZOTIAlias_var(shown)->GetAlias(), "CounterBore");
  // The call is accepted but changes nothing: the alias always comes from the type.
  ZOTIAlias_var(shown)->SetAlias("Other");
  EXPECT_EQ(ZOTIAlias_var(shown)->GetAlias(), "CounterBore");
  EXPECT_EQ(ZOTIJubParm_var(shown->GetValue("UserName"))->Value()->AsString(), child->DisplayName());
  EXPECT_EQ(ZOTIJubParm_var(shown->GetValue("Abbreviation"))->Value()->AsString(), "B");
  EXPECT_FALSE(shown->GetValue("Nope"));
  EXPECT_EQ(shown->SetValue("Abbreviation", ZOTIValue_var(Text("X"))), E_FAIL);
  EXPECT_EQ(shown->Type()->Name(), "Type");
  // The property was set by type name in state shared beyond this test, so it is cleared for the
  // tests that follow.
  ZOTJubTypeProtectedServices::ResetForTests();
}

TEST_F(PointerInstance, APathElementKeepsItsObject) {
  // Without a type the element gets the general type "ObjectPath"; the last check of this test
  // passes one and gets that one back.
  const ZOTIInstance_var element = ZOTJubExprServices::CreatePathElementObject(Of(holes[0]), nullptr);
  ASSERT_TRUE(element);
  EXPECT_EQ(element->Type()->Name(), "ObjectPath");
  ZOTBaseUnknown_var underlying;
  EXPECT_EQ(ZOTJubExprServices::GetUnderlyingObject(element, underlying), S_OK);
  // The implementations are compared because two handles to one object may hold different
  // interfaces.
  EXPECT_EQ(Impl(underlying), Impl(Of(holes[0])));
  // Of another class, or none: E_FAIL and no object.
  const ZOTIInstance_var type(ZOTBaseUnknown_var(ZOTMakeNew<ZOTJubTypeAsInstance>(ZOTIType_var(holeType)).get()));
  // The handle still holds the hole from the successful call, so the check after this one shows
  // that a failure empties it.
  EXPECT_EQ(ZOTJubExprServices::GetUnderlyingObject(type, underlying), E_FAIL);
  EXPECT_FALSE(underlying);
  EXPECT_EQ(ZOTJubExprServices::GetUnderlyingObject(nullptr, underlying), E_FAIL);
  // With a type given, that type.
  EXPECT_EQ(ZOTJubExprServices::CreatePathElementObject(Of(holes[0]), ZOTIType_var(holeType))->Type()->Name(), "Hole");
}

TEST_F(PointerInstance, ANullTypeIsABrokenInvariant) {
  // As with the missing context, the null type must end the child process with this text, which is
  // matched as a pattern.
  EXPECT_DEATH(ZOTMakeNew<ZOTJubTypeAsInstance>(ZOTIType_var()), "AssertionFailed:_Type != NULL_var");
  EXPECT_DEATH(ZOTMakeNew<ZOTPathElementAsInstance>(Of(holes[0]), ZOTIType_var()), "AssertionFailed:type != NULL_var");
}

TEST_F(ValuePointers, ListAttributesValuePointersPointsAtTheDynamicAttributes) {
  const ZOTIDynamicAttributes_var added(a);
  ASSERT_TRUE(added);
  ASSERT_EQ(added->Add("Width", ZOTIType_var(ZOTParmDictionary::LengthType), ZOTIValue_var(Len(0.002)), 0), S_OK);
  ASSERT_EQ(added->Add("Label", ZOTIType_var(ZOTParmDictionary::StringType), ZOTIValue_var(Text("x")), 0), S_OK);
  // Runs the built-in on one object and names the parameter behind each pointer in the list, in
  // list order. An entry that designates nothing would show as "?".
  const auto list = [&](const ZOTBaseUnknown_var& object, const char* filter) {
    ZOTIJubParm_var result = Unset(ZOTParmDictionary::ListType);
    ZOTListValZOTBaseUnknown_var args = Args({ObjectParm(object), Text(filter)});
    ZOTJubEvalContextSimple context;
    ListAttributesValuePointersMethod(&args, result, &context);
    std::vector<std::string> names;
    const ZOTIList_var pointers(result->Value() ? result->Value()->AsObject() : nullptr);
    for (int i = 1; pointers && i <= pointers->Size(); ++i) {
      const ZOTIJubParm_var pointer(pointers->Item(i));
      const ZOTIJubParm_var designated(pointer && pointer->Value() ? pointer->Value()->AsObject() : nullptr);
      names.push_back(designated ? designated->Name().ConvertToUTF8() : "?");
    }
    return names;
  };
  EXPECT_EQ(list(ZOTBaseUnknown_var(a), ""), (std::vector<std::string>{"Width", "Label"}));
  // The filter is the name of a type and not of an attribute: Width is kept because it is a
  // Length, and Label, a String, is dropped.
  EXPECT_EQ(list(ZOTBaseUnknown_var(a), "Length"), (std::vector<std::string>{"Width"}));
  // A host object's described attributes are not dynamic.
  EXPECT_EQ(list(Of(holes[0]), ""), (std::vector<std::string>{}));
}

}  // namespace
