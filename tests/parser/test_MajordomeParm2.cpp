// The Majordome of light formulas: free names matched against candidate host parameters, the
// deduced signature, the renamed text and the settlement of undetermined types.
#include "ZOTJubMajordomeParm2.h"

#include "EngineParseTestSupport.h"

#include "ZOTError.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubProc.h"
#include "ZOTJubTermFactory.h"
#include "ZOTJubValueServices.h"
#include "ZOTParmDictionary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Text = ZOTUnicodeString;

class MajordomeParm2 : public EngineParseTest {
protected:
  static ZOTIJubParm_var Parm(const ZOTJubTypeConstant& type, const char* name, int access = 3) {
    ZOTIJubParm_var p = ZOTJubGlobalFunctions::GetVolatileFactory()->CreateParm(type, Text(name));
    p->SetUserAccess(access);
    return p;
  }
  static ZOTListValZOTBaseUnknown_var List(std::initializer_list<ZOTIJubParm_var> parms) {
    ZOTListValZOTBaseUnknown_var list;
    for (const ZOTIJubParm_var& p : parms) list.Append(ZOTBaseUnknown_var(p));
    return list;
  }
  // Parses body as a light formula of expected type over majordome; the error, if any, is kept.
  ZOTIJubTerm_var Formula(ZOTJubMajordomeParm2& majordome, const char* body,
                          const ZOTIJubType_var& expected = ZOTParmDictionary::RealType) {
    ZOTIJubTerm_var term;
    error_.reset(ZOTJubTermFactory::myFactory().ParseFormula(majordome, expected, Text(body), term));
    return term;
  }
  static std::vector<std::string> Names(const ZOTListValZOTBaseUnknown_var& list) {
    std::vector<std::string> out;
    for (const ZOTBaseUnknown_var& item : list) {
      ZOTIJubParm_var p = item;
      out.push_back(p ? p->Name().ConvertToUTF8() : std::string("?"));
    }
    return out;
  }
  static std::string ProcText(const ZOTIJubTerm_var& term) {
    auto* procedure = term ? dynamic_cast<ZOTJubProc*>(term->GetImpl(1)) : nullptr;
    return procedure ? procedure->GetText().ConvertToUTF8() : std::string("?");
  }

  std::unique_ptr<ZOTJubParseError> error_;
};

TEST_F(MajordomeParm2, AFormulaOverHostParametersGetsOneArgumentPerUsedParameter) {
  ZOTListValZOTBaseUnknown_var candidates =
      List({Parm(ZOTParmDictionary::RealType, "p1"), Parm(ZOTParmDictionary::RealType, "p2")});
  ZOTJubMajordomeParm2 majordome(&candidates, ZOTJub::True, nullptr, nullptr);
  ZOTIJubTerm_var term = Formula(majordome, "p2 * 2");
  ASSERT_FALSE(error_) << error_->GetMessage().ConvertToUTF8();
  ASSERT_TRUE(term);

  ZOTIJubSignature_var signature = term->Signature();
  ASSERT_TRUE(signature);
  ASSERT_EQ(signature->PrototypeSize(), 1);
  ZOTIJubArg_var argument((*signature->Prototype())[1]);
  EXPECT_EQ(argument->Name(), "#1_");
  EXPECT_EQ(argument->GetMode(), ZOTIJubArg::In);
  EXPECT_EQ(argument->Type()->Name(), "Real");
  EXPECT_EQ(signature->ReturnedArg()->Name(), "rc");
  EXPECT_EQ(majordome.TextRenamed(), "#1_ * 2");
  EXPECT_EQ(ProcText(term), "#1_ * 2");

  std::unique_ptr<ZOTListValZOTBaseUnknown_var> used(majordome.DeduceParms());
  EXPECT_EQ(Names(*used), std::vector<std::string>{"p2"});
}

// Arguments come in the order of first use; each occurrence is renamed, back quotes included.
TEST_F(MajordomeParm2, EveryOccurrenceIsRenamedInTheOrderOfFirstUse) {
  ZOTListValZOTBaseUnknown_var candidates = List({Parm(ZOTParmDictionary::RealType, "a"),
                                                  Parm(ZOTParmDictionary::RealType, "b"),
                                                  Parm(ZOTParmDictionary::RealType, "long name")});
  ZOTJubMajordomeParm2 majordome(&candidates, ZOTJub::True, nullptr, nullptr);
  ZOTIJubTerm_var term = Formula(majordome, "b + `long name` * b - b / a");
  ASSERT_FALSE(error_) << error_->GetMessage().ConvertToUTF8();
  ASSERT_TRUE(term);
  EXPECT_EQ(majordome.TextRenamed(), "#1_ + #2_ * #1_ - #1_ / #3_");
  // One formal variable for the three uses of b, and a record for each occurrence.
  EXPECT_EQ(majordome.FormalVariables().Size(), 3);
  EXPECT_EQ(majordome.RenameRecords().size(), 5u);
  std::unique_ptr<ZOTListValZOTBaseUnknown_var> used(majordome.DeduceParms());
  EXPECT_EQ(Names(*used), (std::vector<std::string>{"b", "long name", "a"}));
  EXPECT_EQ(term->Signature()->PrototypeSize(), 3);
}

// Without relative names candidate i is "ai", counting the skipped candidates too.
TEST_F(MajordomeParm2, ByRankTheThirdCandidateIsA3EvenWhenTheSecondIsSkipped) {
  ZOTListValZOTBaseUnknown_var candidates =
      List({Parm(ZOTParmDictionary::RealType, "x"), Parm(ZOTParmDictionary::RealType, "y", 0),
            Parm(ZOTParmDictionary::RealType, "z")});
  {
    ZOTJubMajordomeParm2 majordome(&candidates, ZOTJub::False, nullptr, nullptr);
    ASSERT_TRUE(Formula(majordome, "a3 + a1"));
    std::unique_ptr<ZOTListValZOTBaseUnknown_var> used(majordome.DeduceParms());
    EXPECT_EQ(Names(*used), (std::vector<std::string>{"z", "x"}));
    EXPECT_EQ(majordome.TextRenamed(), "#1_ + #2_");
  }
  // A candidate without user access matches nothing: its name is unknown to the formula.
  for (const char* text : {"a2 + 1", "y + 1", "z + 1"}) {
    SCOPED_TRACE(text);
    ZOTJubMajordomeParm2 majordome(&candidates, ZOTJub::False, nullptr, nullptr);
    EXPECT_FALSE(Formula(majordome, text));
    EXPECT_TRUE(error_);
  }
}

TEST_F(MajordomeParm2, TheArgumentModeFollowsTheUserAccess) {
  struct Case {
    int access;
    ZOTIJubArg::Mode created;
  } cases[] = {{1, ZOTIJubArg::In}, {2, ZOTIJubArg::Out}, {3, ZOTIJubArg::InOut}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.access);
    ZOTListValZOTBaseUnknown_var candidates = List({Parm(ZOTParmDictionary::RealType, "p", c.access)});
    ZOTJubMajordomeParm2 majordome(&candidates, ZOTJub::True, nullptr, nullptr);
    ZOTIJubFvar_var variable = majordome.FindParameter(Text("p"), 0, 1);
    ASSERT_TRUE(variable);
    ZOTIJubArg_var created(majordome.CreatedArguments()[1]);
    EXPECT_EQ(created->GetMode(), c.created);
    EXPECT_TRUE(variable->IsOutside());
    // The same variable answers the next occurrence, which is recorded too.
    EXPECT_EQ(majordome.FindParameter(Text("p"), 7, 1)->GetImpl(1), variable->GetImpl(1));
    ASSERT_EQ(majordome.RenameRecords().size(), 2u);
    EXPECT_EQ(majordome.RenameRecords()[1].position, 7);
    EXPECT_EQ(majordome.RenameRecords()[1].name, "#1_");
  }
}

// With the enhanced parser off, an object-typed candidate is undetermined until its uses settle
// it; pointer and list candidates keep their types.
TEST_F(MajordomeParm2, ObjectCandidatesStartUndeterminedAndAreSettledByUse) {
  ZOTIJubType_var body = ZOTJubVolatileType::Create(Text("BodyM2"), ZOTParmDictionary::FeatureType, Text(), ZOTJub::False);
  ZOTIJubType_var other = ZOTJubVolatileType::Create(Text("OtherM2"), ZOTParmDictionary::FeatureType, Text(), ZOTJub::False);
  ASSERT_TRUE(body);
  ASSERT_TRUE(other);
  ZOTIJubParm_var object = ZOTJubGlobalFunctions::GetVolatileFactory()->CreateParm(body, Text("o"));
  object->SetUserAccess(3);
  ZOTListValZOTBaseUnknown_var candidates = List({object, Parm(ZOTParmDictionary::ListType, "l")});
  ZOTJubMajordomeParm2 majordome(&candidates, ZOTJub::True, nullptr, nullptr);

  ZOTIJubFvar_var o = majordome.FindParameter(Text("o"), 0, 1);
  ZOTIJubFvar_var l = majordome.FindParameter(Text("l"), 0, 1);
  ASSERT_TRUE(o);
  ASSERT_TRUE(l);
  EXPECT_EQ(ZOTIJubArg_var(majordome.CreatedArguments()[1])->Type().get(), ZOTJubContext::UndeterminedType.get());
  EXPECT_EQ(ZOTIJubArg_var(majordome.CreatedArguments()[2])->Type().get(), ZOTParmDictionary::ListType.get());

  // The variable type of an undetermined argument is its parameter's.
  EXPECT_EQ(majordome.VariableType(o)->Name(), "BodyM2");
  EXPECT_EQ(majordome.MainType(o)->Name(), "BodyM2");
  EXPECT_TRUE(majordome.IsCompatible(1, other));
  // The first use settles the type; an incompatible second use is refused and changes nothing.
  EXPECT_EQ(majordome.SetExpectedType(o, body), 1);
  EXPECT_EQ(ZOTIJubArg_var(majordome.CreatedArguments()[1])->Type()->Name().ConvertToUTF8(), "BodyM2");
  Text message;
  EXPECT_FALSE(majordome.IsCompatible(1, other, &message));
  EXPECT_FALSE(message.IsEmpty());
  EXPECT_EQ(majordome.SetExpectedType(o, other), 0);
  EXPECT_EQ(ZOTIJubArg_var(majordome.CreatedArguments()[1])->Type()->Name().ConvertToUTF8(), "BodyM2");
  // A more general expectation is accepted and keeps the precise type.
  EXPECT_EQ(majordome.SetExpectedType(o, ZOTParmDictionary::FeatureType), 1);
  EXPECT_EQ(ZOTIJubArg_var(majordome.CreatedArguments()[1])->Type()->Name().ConvertToUTF8(), "BodyM2");
  // No attribute descriptions exist: none is found.
  ZOTAttributeInfos* infos = reinterpret_cast<ZOTAttributeInfos*>(&message);
  EXPECT_FALSE(majordome.FindAttributesDescription(o, Text("Mass"), infos, nullptr));
  EXPECT_EQ(infos, nullptr);
}

TEST_F(MajordomeParm2, SupportingFollowsTheParameterTypeAndTheLanguageVersion) {
  ZOTListValZOTBaseUnknown_var candidates = List({Parm(ZOTParmDictionary::RealType, "r")});
  ZOTJubMajordomeParm2 majordome(&candidates, ZOTJub::True, nullptr, nullptr);
  ZOTIJubFvar_var r = majordome.FindParameter(Text("r"), 0, 1);
  ASSERT_TRUE(r);
  for (int version : {2, 4}) {
    SCOPED_TRACE(version);
    ZOTJubExprServices::LanguageVersion = version;
    EXPECT_TRUE(majordome.IsSupporting(r, ZOTParmDictionary::RealType));
    EXPECT_FALSE(majordome.IsSupporting(r, ZOTParmDictionary::StringType));
  }
}

// A variable that is not one of this Majordome's is a broken invariant.
TEST_F(MajordomeParm2, AForeignVariableRaisesTheAssertionException) {
  ZOTListValZOTBaseUnknown_var candidates = List({Parm(ZOTParmDictionary::RealType, "r")});
  ZOTJubMajordomeParm2 majordome(&candidates, ZOTJub::True, nullptr, nullptr);
  ZOTIJubFvar_var foreign = ZOTJubExprFactory::Current().CreateFormalVar(ZOTParmDictionary::RealType, Text("r"), ZOTJub::False);
  ZOTAttributeInfos* infos = nullptr;
  EXPECT_THROW(majordome.SetExpectedType(foreign, ZOTParmDictionary::RealType), ZOTErrorException);
  EXPECT_THROW(majordome.IsSupporting(foreign, ZOTParmDictionary::RealType), ZOTErrorException);
  EXPECT_THROW(majordome.MainType(foreign), ZOTErrorException);
  EXPECT_THROW(majordome.VariableType(foreign), ZOTErrorException);
  EXPECT_THROW(majordome.FindAttributesDescription(foreign, Text("a"), infos, nullptr), ZOTErrorException);
}

// CleanMajordome makes it ready for another text over the same candidates.
TEST_F(MajordomeParm2, ACleanedMajordomeServesAnotherText) {
  ZOTListValZOTBaseUnknown_var candidates =
      List({Parm(ZOTParmDictionary::RealType, "p1"), Parm(ZOTParmDictionary::RealType, "p2")});
  ZOTJubMajordomeParm2 majordome(&candidates, ZOTJub::True, nullptr, nullptr);
  ASSERT_TRUE(Formula(majordome, "p2 * 2"));
  majordome.CleanMajordome();
  EXPECT_EQ(majordome.FormalVariables().Size(), 0);
  EXPECT_TRUE(majordome.RenameRecords().empty());
  EXPECT_EQ(majordome.GetSignatureInfo(), ZOTJubSigInfoInternal);
  EXPECT_EQ(majordome.TextRenamed(), "#1_ * 2");
  ASSERT_TRUE(Formula(majordome, "p1 + p2"));
  EXPECT_EQ(majordome.TextRenamed(), "#1_ + #2_");
  std::unique_ptr<ZOTListValZOTBaseUnknown_var> used(majordome.DeduceParms());
  EXPECT_EQ(Names(*used), (std::vector<std::string>{"p1", "p2"}));
}

TEST_F(MajordomeParm2, RenameArgIsTheRankBetweenHashAndUnderscore) {
  // Every digit of the rank, whatever its length, and its sign.
  const struct {
    int rank;
    const char* name;
  } cases[] = {{1, "#1_"},   {9, "#9_"},   {10, "#10_"},
               {12, "#12_"}, {100, "#100_"}, {0, "#0_"},
               {-3, "#-3_"}, {2147483647, "#2147483647_"},
               {-2147483647 - 1, "#-2147483648_"}};
  for (const auto& c : cases) EXPECT_EQ(ZOTJubMajordomeParm2::RenameArg(c.rank), c.name) << c.rank;
}

}  // namespace
