// Expression services: the name rule, keywords, loop levels, switches, markers, type aliases
// and default values of optional arguments.
#include "ZOTJubExprTestSupport.h"
#include "ZOTJubArg.h"
#include "ZOTJubExecutionManager.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubSignature.h"

#include "ZOTGoxErrorManager.h"
#include "ZOTIWibUIServices.h"
#include "ZOTIJubExpression.h"
#include "ZOTJubParm.h"
#include "ZOTJubParseException.h"
#include "ZOTParmDictionary.h"

namespace {

class ExprServicesTest : public ::testing::Test {
protected:
  void SetUp() override { ZOTJubExprServices::ResetForTests(); }
  void TearDown() override { ZOTJubExprServices::ResetForTests(); }
};

TEST_F(ExprServicesTest, AnalyseName) {
  struct Case { const char* text; bool valid; };
  // After a dot only digits may follow, or nothing: "x.12" and "a." pass, "x.1a", "x.y" and
  // "x.1.2" do not. A leading backquote lets the name through, even unclosed or alone. Keywords
  // are refused in their exact case, so "Then" is valid, and "for" and "while" are not among them.
  const Case cases[] = {
      {"`a b`", true},  {"a b", false},   {"x.12", true},   {"x.1a", false}, {"x.y", false},
      {"1x", false},    {"Length.1", true}, {"a.", true},   {"then", false}, {"or", false},
      {"if", false},    {"else", false},  {"and", false},   {"for", true},   {"while", true},
      {"Then", true},   {"a-b", false},   {"a:b", false},   {"f(x)", false}, {"a_b", true},
      {"", false},      {"`", true},      {"`a", true},    {"x.1.2", false}, {"é1", true},
      {"a!", false},    {"a\\b", false},  {"#a", false},    {"1.2", false},  {"a=b", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZOTJubExprServices::AnalyseName(ZOTUnicodeString(c.text)) != 0, c.valid) << "'" << c.text << "'";
}

TEST_F(ExprServicesTest, EveryProhibitedCharacterIsRefused) {
  ZOTListValZOTUnicodeString* prohibited = ZOTJubExprServices::GetProhibitedSubStrings();
  ASSERT_EQ(prohibited->Size(), 22);
  // The list counts from 1, so 1 and 22 are its first and last entries.
  EXPECT_EQ((*prohibited)[1], ZOTUnicodeString(" "));
  EXPECT_EQ((*prohibited)[22], ZOTUnicodeString(":"));
  // Placed between two letters, so the refusal cannot be due to a bad first character or an empty
  // name.
  for (const ZOTUnicodeString& c : *prohibited)
    EXPECT_FALSE(ZOTJubExprServices::AnalyseName("a" + c + "b")) << c.c_str();
}

TEST_F(ExprServicesTest, KeywordsRefillAfterFlush) {
  const std::vector<ZOTUnicodeString> expected{"if", "else", "and", "or", "then"};
  EXPECT_EQ(ZOTJubExprServices::GetKeywords()->Values(), expected);
  // The flush empties the lists, and the next request fills them again with the same entries in
  // the same order.
  ZOTJubExprServices::FlushDictionaries();
  EXPECT_EQ(ZOTJubExprServices::GetKeywords()->Values(), expected);
  EXPECT_EQ(ZOTJubExprServices::GetProhibitedSubStrings()->Size(), 22);
  EXPECT_EQ(ZOTJubExprServices::GetFunctionIdentFromDecl("f(x: Real): Real"), ZOTUnicodeString());
}

TEST_F(ExprServicesTest, FlushClearsThePointerTypes) {
  // The real type merely serves as something that is not null, so the flush has something to
  // clear.
  ZOTJubExprServices::PointerType = ZOTIType_var(ZOTParmDictionary::RealType);
  ZOTJubExprServices::ValuePointerType = ZOTIType_var(ZOTParmDictionary::RealType);
  ASSERT_TRUE(ZOTJubExprServices::PointerType);
  ZOTJubExprServices::FlushDictionaries();
  EXPECT_FALSE(ZOTJubExprServices::PointerType);
  EXPECT_FALSE(ZOTJubExprServices::ValuePointerType);
}

TEST_F(ExprServicesTest, FlushEndsTheExecutionStepRecording) {
  ZOTJubExecutionManagerInternal::Start(2, nullptr);
  // Makes sure a recording is open; without it the null root step after the flush would prove
  // nothing.
  ASSERT_NE(ZOTJubExecutionManagerInternal::RootStep(), nullptr);
  ZOTJubExprServices::FlushDictionaries();
  EXPECT_EQ(ZOTJubExecutionManagerInternal::RootStep(), nullptr);
  // The level of 2 given to Start is back at 0 as well, not only the steps dropped.
  EXPECT_EQ(ZOTJubExecutionManagerInternal::LevelOfDetails(), 0);
}

TEST_F(ExprServicesTest, LoopLevels) {
  EXPECT_EQ(ZOTJubExprServices::ComputeLoopIdentifier(), ZOTUnicodeString());
  // With no loop open, lowering the level and setting an iteration have no effect. The 4 must not
  // turn up later.
  ZOTJubExprServices::DecreaseLoopLevel();
  ZOTJubExprServices::SetCurrentLoopIteration(4);
  EXPECT_EQ(ZOTJubExprServices::ComputeLoopIdentifier(), ZOTUnicodeString());
  ZOTJubExprServices::IncreaseLoopLevel();
  // A new level starts at iteration 0, not at the 4 that was set outside a loop.
  EXPECT_EQ(ZOTJubExprServices::ComputeLoopIdentifier(), ZOTUnicodeString("0-"));
  ZOTJubExprServices::SetCurrentLoopIteration(2);
  ZOTJubExprServices::IncreaseLoopLevel();
  ZOTJubExprServices::SetCurrentLoopIteration(5);
  // One number and a dash for each open level, the outermost first: outer iteration 2, inner
  // iteration 5.
  EXPECT_EQ(ZOTJubExprServices::ComputeLoopIdentifier(), ZOTUnicodeString("2-5-"));
  ZOTJubExprServices::DecreaseLoopLevel();
  // Closing the inner loop drops its 5 and leaves the outer loop at iteration 2.
  EXPECT_EQ(ZOTJubExprServices::ComputeLoopIdentifier(), ZOTUnicodeString("2-"));
}

namespace {
class Named : public ZOTIJubNaming {
public:
  ZOTUnicodeString Name() const override { return "Part1\\Rule.1"; }
};
class Publisher : public ZOTIParmPublisher {
public:
  // "Part1\" takes six characters, so starting at 6 leaves "Rule.1". The length of 100 is simply
  // more than what remains.
  ZOTUnicodeString RelativeName(const ZOTUnicodeString& full) const override { return full.SubString(6, 100); }
};
}  // namespace

TEST_F(ExprServicesTest, ObjectPathnames) {
  ZOTBaseUnknown_var named(ZOTMakeNew<Named>().get());
  // Without a publisher the full name is the path; with one, the publisher shortens it.
  EXPECT_EQ(ZOTJubExprServices::GetObjectPathname(named, nullptr), ZOTUnicodeString("Part1\\Rule.1"));
  ZOTIParmPublisher_var publisher(ZOTMakeNew<Publisher>().get());
  EXPECT_EQ(ZOTJubExprServices::GetObjectPathname(named, publisher), ZOTUnicodeString("Rule.1"));
  ZOTIJubParm_var parm = ZOTParmDictionary::GetVolatileFactory()->CreateInteger("Length.1", 2);
  EXPECT_EQ(ZOTJubExprServices::GetObjectPathname(ZOTBaseUnknown_var(parm), nullptr), ZOTUnicodeString("Length.1"));
  EXPECT_EQ(ZOTJubExprServices::GetObjectPathname(nullptr, publisher), ZOTUnicodeString());
}

namespace {
// The host's naming manager: a path name that tells what it was asked ("name/mode"), or a failure.
class ScriptedNaming : public ZOTINamingManager {
public:
  HRESULT GetPathName(const ZOTBaseUnknown_var& object, const ZOTIParmPublisher_var& publisher, int setting, int mode,
                      const ZOTUnicodeString& suffix, ZOTUnicodeString& name) override {
    // Counted before the failure test, so an unchanged count proves that the manager was not
    // called at all.
    ++asked;
    lastPublisher = publisher.get();
    // Written even when the call fails, so a caller that ignored the result would return "partial"
    // and be noticed.
    name = "partial";
    // Also fails when the service passes a setting other than 0 or a suffix, so the expected paths
    // below confirm both arguments.
    if (fail || setting != 0 || !suffix.IsEmpty()) return E_FAIL;
    ZOTUnicodeString own;
    if (const ZOTIJubNaming_var naming(object); naming) own = naming->Name();
    else if (const ZOTIJubParm_var parm(object); parm) own = parm->Name();
    // The mode becomes part of the path: "Part1\Rule.1/1" means the name was asked for in mode 1.
    name = own + "/" + ZOTUnicodeString::BuildFromNum(mode);
    return S_OK;
  }
  int asked = 0;
  bool fail = false;
  // Kept for comparison with the publisher that was given; it is not followed.
  const ZOTIParmPublisher* lastPublisher = nullptr;
};
// A parameter that is a feature of the model.
class FeatureParm : public ZOTJubParm, public ZOTIJubFeature {
public:
  // Being a feature as well as a parameter is what sets it apart from the plain parameter in the
  // mode rule.
  FeatureParm() : ZOTJubParm(ZOTParmDictionary::FeatureType, "Pad.1") {}
};
}  // namespace

TEST_F(ExprServicesTest, ObjectPathnamesFromTheNamingManager) {
  const ZOTVar<ScriptedNaming> naming = ZOTMakeNew<ScriptedNaming>();
  ZOTGlobalFunctions2::SetNamingManager(ZOTINamingManager_var(naming.get()));
  const ZOTBaseUnknown_var named(ZOTMakeNew<Named>().get());
  const ZOTIParmPublisher_var publisher(ZOTMakeNew<Publisher>().get());
  const ZOTBaseUnknown_var plain(ZOTParmDictionary::GetVolatileFactory()->CreateInteger("Length.1", 2));
  // The cast picks the parameter side of the object, which has two interface bases.
  const ZOTBaseUnknown_var feature(static_cast<ZOTIJubParm*>(ZOTMakeNew<FeatureParm>().get()));
  // Mode 1 without a publisher or for a plain parameter, 0 otherwise.
  struct Case {
    ZOTBaseUnknown_var object;
    bool withPublisher;
    const char* path;
  };
  const Case cases[] = {
      {named, false, "Part1\\Rule.1/1"}, {named, true, "Part1\\Rule.1/0"}, {plain, false, "Length.1/1"},
      {plain, true, "Length.1/1"},       {feature, true, "Pad.1/0"},        {feature, false, "Pad.1/1"},
  };
  for (const Case& c : cases) {
    // A null publisher is passed on as null, which the check on lastPublisher confirms too.
    const ZOTIParmPublisher_var given = c.withPublisher ? publisher : nullptr;
    EXPECT_EQ(ZOTJubExprServices::GetObjectPathname(c.object, given), ZOTUnicodeString(c.path)) << c.path;
    EXPECT_EQ(naming->lastPublisher, given.get()) << c.path;
  }
  // A null object has no path; a failure of the manager gives the empty text.
  const int asked = naming->asked;
  EXPECT_EQ(ZOTJubExprServices::GetObjectPathname(nullptr, publisher), ZOTUnicodeString());
  // The count stays the same: a null object is answered without asking the manager.
  EXPECT_EQ(naming->asked, asked);
  naming->fail = true;
  // Neither the "partial" text nor the publisher's "Rule.1" comes back; a failing manager is not
  // replaced by the other way of naming.
  EXPECT_EQ(ZOTJubExprServices::GetObjectPathname(named, publisher), ZOTUnicodeString());
  // The manager is global, so it is taken out again; the check that follows shows the publisher
  // deciding the name once more.
  ZOTGlobalFunctions2::SetNamingManager(nullptr);
  EXPECT_EQ(ZOTJubExprServices::GetObjectPathname(named, publisher), ZOTUnicodeString("Rule.1"));
}

TEST_F(ExprServicesTest, SwitchesAndMarkers) {
  // Off by default; the two calls work as a plain on and off switch.
  EXPECT_EQ(ZOTJubExprServices::IsParseForced(), 0);
  EXPECT_EQ(ZOTJubExprServices::EnableParseForced(), S_OK);
  EXPECT_EQ(ZOTJubExprServices::IsParseForced(), 1);
  EXPECT_EQ(ZOTJubExprServices::DisableParseForced(), S_OK);
  EXPECT_EQ(ZOTJubExprServices::IsParseForced(), 0);

  // On by default, unlike the forced parse.
  EXPECT_TRUE(ZOTJubExprServices::DoesNewFunctionCheckPreexising());
  ZOTJubExprServices::SetNewFunctionCheckPreexisting(false);
  EXPECT_FALSE(ZOTJubExprServices::DoesNewFunctionCheckPreexising());

  EXPECT_EQ(ZOTJubExprServices::LanguageVersion, 2);
  // -1 means that there is no current line.
  EXPECT_EQ(ZOTJubExprServices::GetCurrentLineno(), -1);
  EXPECT_EQ(ZOTJubExprServices::GetCurrentFunction(), ZOTUnicodeString());
  ZOTJubExprServices::SetCurrentFunction("f");
  EXPECT_EQ(ZOTJubExprServices::GetCurrentFunction(), ZOTUnicodeString("f"));
  const ZOTUnicodeString top("g");
  ZOTJubExprServices::SetCurrentFunctionRef(&top);
  // The referenced name "g" takes the place of "f". Removing the reference gives the empty text
  // and does not bring "f" back.
  EXPECT_EQ(ZOTJubExprServices::GetCurrentFunction(), ZOTUnicodeString("g"));
  ZOTJubExprServices::SetCurrentFunctionRef(nullptr);
  EXPECT_EQ(ZOTJubExprServices::GetCurrentFunction(), ZOTUnicodeString());
}

TEST_F(ExprServicesTest, IncludesAreCopiedBothWays) {
  ZOTListValZOTUnicodeString names;
  names.Append("Lib1");
  ZOTListValZOTBaseUnknown_var providers;
  // A null provider still counts as an entry, keeping one provider for the one name.
  providers.Append(nullptr);
  ZOTJubExprServices::SetIncludesForSubExpression(names, providers);
  // Added after the lists were handed over, so it must not appear in what is read back.
  names.Append("Lib2");
  ZOTListValZOTUnicodeString outNames;
  ZOTListValZOTBaseUnknown_var outProviders;
  ZOTJubExprServices::GetIncludesForSubExpression(outNames, outProviders);
  EXPECT_EQ(outNames.Size(), 1);
  EXPECT_EQ(outProviders.Size(), 1);
}

TEST_F(ExprServicesTest, TypeAliases) {
  struct Case { const char* a; const char* b; bool compatible; };
  // An alias works in both directions and respects case. Two equal names are not aliases of each
  // other, so "Real" with "Real" is false and a caller has to test equality itself.
  const Case cases[] = {
      {"DTSheet", "DTSheetType", true}, {"DTSheetType", "DTSheet", true}, {"wibAction", "DruvaneAction", true},
      {"VBScript", "wibVBScript", true}, {"JubLaw", "DruvaneLaw", true},  {"DTSheet", "DTSheet", false},
      {"Real", "Real", false},          {"dtsheet", "DTSheetType", false}, {"VBScript", "JubLaw", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZOTJubExprServices::AreCompatibleTypes(c.a, c.b), c.compatible) << c.a << " " << c.b;
}

TEST_F(ExprServicesTest, CanBeValuatedByExchangesTheTypes) {
  const ZOTIJubType_var types[] = {ZOTParmDictionary::RealType, ZOTParmDictionary::IntegerType,
                                   ZOTParmDictionary::LengthType, ZOTParmDictionary::StringType};
  // Takes all 16 ordered pairs, equal types included, and checks that one service is the other
  // with its arguments exchanged.
  for (const ZOTIJubType_var& a : types)
    for (const ZOTIJubType_var& b : types)
      EXPECT_EQ(ZOTJubExprServices::CanBeValuatedBy(a, b), ZOTJubExprServices::FulfillArgumentType(b, a));
  // The loop would also pass if both services gave one constant answer; these fixed cases rule
  // that out. A null type is simply not accepted.
  EXPECT_TRUE(ZOTJubExprServices::FulfillArgumentType(ZOTParmDictionary::RealType, ZOTParmDictionary::IntegerType));
  EXPECT_FALSE(ZOTJubExprServices::FulfillArgumentType(ZOTParmDictionary::IntegerType, ZOTParmDictionary::StringType));
  EXPECT_FALSE(ZOTJubExprServices::FulfillArgumentType(nullptr, ZOTParmDictionary::StringType));
}

// A parameter that is no parameter variable.
class PlainParm : public ZOTIJubParm {
public:
  // All setters are empty and all answers fixed, so a service's result for this parameter cannot
  // depend on an earlier assignment.
  ZOTIJubType_var Type() const override { return ZOTParmDictionary::RealType; }
  ZOTUnicodeString Name() const override { return "p"; }
  void SetName(const ZOTUnicodeString&) override {}
  ZOTUnicodeString RelativeName(const ZOTIParmPublisher_var&) const override { return "p"; }
  ZOTJub::Boolean IsSet() const override { return ZOTJub::False; }
  void Unset() override {}
  ZOTIJubInst_var Value() const override { return nullptr; }
  void Valuate(const ZOTIJubInst_var&) override {}
  void Valuate(ZOTJub::Boolean) override {}
  void Valuate(const ZOTUnicodeString&) override {}
  void Valuate(int) override {}
  void Valuate(double) override {}
  void ValuateObject(const ZOTBaseUnknown_var&) override {}
  ZOTUnicodeString Content() const override { return ""; }
  ZOTUnicodeString Show() const override { return "NULL"; }
  ZOTUnicodeString ShowReal(const ZOTIJubUnit_var&) const override { return ""; }
  ZOTJub::Boolean IsConst() const override { return ZOTJub::False; }
  void SetConst(ZOTJub::Boolean) override {}
  ZOTJub::Boolean IsHidden() const override { return ZOTJub::False; }
  void SetHidden(ZOTJub::Boolean) override {}
  int UserAccess() const override { return 1; }
  void SetUserAccess(int) override {}
  ZOTIJubRelation_var Relation() const override { return nullptr; }
  void SetRange(ZOTJub::Boolean, double, ZOTJub::Boolean, double) override {}
  void GetRange(ZOTJub::Boolean&, double&, ZOTJub::Boolean&, double&) const override {}
  ZOTJubValueKind Kind() const override { return ZOTJubValueKind::None; }
  int AsInteger() const override { return 0; }
  double AsReal() const override { return 0; }
  ZOTUnicodeString AsString() const override { return ""; }
  ZOTJub::Boolean AsBoolean() const override { return ZOTJub::False; }
  ZOTBaseUnknown_var AsObject() const override { return nullptr; }
};

TEST_F(ExprServicesTest, ParameterTests) {
  auto plain = ZOTMakeNew<PlainParm>();
  // A parameter that does not offer the variable interface counts as volatile.
  EXPECT_TRUE(ZOTJubExprServices::IsVolatile(ZOTIJubParm_var(plain.get())));
  EXPECT_FALSE(ZOTJubExprServices::RetrieveObjectToReference(ZOTIJubParm_var(plain.get())));
  EXPECT_FALSE(ZOTJubExprServices::RetrieveObjectToReference(nullptr));

  ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  // Kept in a variable of its own, so that the object handed back can be compared with it by
  // address.
  auto object = ZOTBaseUnknown_var::Adopt(new PlainParm());
  ZOTIJubParm_var reference = factory->CreateObjectReference(object);
  ASSERT_TRUE(reference);
  // A volatile parameter of identification 4 yields its object.
  ZOTIParmVariable::ParameterIdentification refId = ZOTIParmVariable::Datum;
  ASSERT_EQ(ZOTJubExprServices::IdentifyParameter(reference, refId), S_OK);
  ASSERT_EQ(refId, ZOTIParmVariable::ObjectReference);
  ASSERT_TRUE(ZOTJubExprServices::IsVolatile(reference));
  // The very same object comes back, not a copy of it.
  EXPECT_EQ(ZOTJubExprServices::RetrieveObjectToReference(reference).get(), object.get());
  ZOTIJubParm_var real = factory->CreateReal("r", 1.0);
  ZOTIParmVariable::ParameterIdentification id = ZOTIParmVariable::Datum;
  // Any other volatile parameter yields nothing.
  ASSERT_EQ(ZOTJubExprServices::IdentifyParameter(real, id), S_OK);
  ASSERT_NE(id, ZOTIParmVariable::ObjectReference);
  ASSERT_TRUE(ZOTJubExprServices::IsVolatile(real));
  EXPECT_FALSE(ZOTJubExprServices::RetrieveObjectToReference(real));
}

// A parameter variable of a chosen identification.
class IdentifiedParm : public PlainParm, public ZOTIParmVariable {
public:
  // The identification is the one property the mark depends on here, so each test object is made
  // with the one it needs.
  explicit IdentifiedParm(ParameterIdentification id) : id_(id) {}
  HRESULT IdentifyParameter(ParameterIdentification& id) const override {
    id = id_;
    return S_OK;
  }
  ZOTIJubType_var VariableType() const override { return Type(); }
  // Not volatile, in contrast to the parameter without the variable interface.
  ZOTJub::Boolean IsVolatile() const override { return ZOTJub::False; }
private:
  ParameterIdentification id_;
};

TEST_F(ExprServicesTest, PointerPropagationMark) {
  auto spec = ZOTMakeNew<ZOTJubParmSpec>(ZOTParmDictionary::RealType, "s", ZOTJub::False, ZOTJub::False);
  ZOTIJubParm_var specParm(spec.get());
  // Of the two identifications used here, only PointerOnDatum leads to the mark; Pointer is
  // refused.
  ZOTIJubParm_var toDatum(ZOTMakeNew<IdentifiedParm>(ZOTIParmVariable::PointerOnDatum).get());
  ZOTIJubParm_var toValue(ZOTMakeNew<IdentifiedParm>(ZOTIParmVariable::Pointer).get());
  ZOTIJubParm_var plain(ZOTMakeNew<PlainParm>().get());

  // Four refusals in turn: no target, no source, a pointer that is not on a datum, and a source
  // that is no parameter variable.
  EXPECT_EQ(ZOTJubExprServices::MarkParmSpecAsPropagatingPointerOnDatumIfNeeded(nullptr, toDatum), E_FAIL);
  EXPECT_EQ(ZOTJubExprServices::MarkParmSpecAsPropagatingPointerOnDatumIfNeeded(specParm, nullptr), E_FAIL);
  EXPECT_EQ(ZOTJubExprServices::MarkParmSpecAsPropagatingPointerOnDatumIfNeeded(specParm, toValue), E_FAIL);
  EXPECT_EQ(ZOTJubExprServices::MarkParmSpecAsPropagatingPointerOnDatumIfNeeded(specParm, plain), E_FAIL);
  // Checked before the successful call, as this shows that none of the refused calls left the mark
  // behind.
  EXPECT_FALSE(spec->TestFlag(ZOTJubParm::PropagatesPointerFlag));
  // Only a ParmSpec parameter can carry the mark.
  EXPECT_EQ(ZOTJubExprServices::MarkParmSpecAsPropagatingPointerOnDatumIfNeeded(plain, toDatum), E_FAIL);
  EXPECT_EQ(ZOTJubExprServices::MarkParmSpecAsPropagatingPointerOnDatumIfNeeded(specParm, toDatum), S_OK);
  EXPECT_TRUE(spec->TestFlag(ZOTJubParm::PropagatesPointerFlag));
  // The mark says that the value passes a pointer on, not that this parameter holds one; the two
  // flags stay separate.
  EXPECT_FALSE(spec->TestFlag(ZOTJubParm::HoldsPointerFlag));
}

// An expression whose evaluability is told, after raising a parse error when it cannot.
class TestExpression : public ZOTIJubExpression {
public:
  explicit TestExpression(bool evaluable) : evaluable_(evaluable) {}
  ZOTJub::Boolean CanBeEvaluated() override {
    if (evaluable_) return ZOTJub::True;
    // Adopt takes over the newly made exception, so no further release is written here.
    ZOTVar<ZOTJubParseException> first =
        ZOTVar<ZOTJubParseException>::Adopt(new ZOTJubParseException(new ZOTJubParseError("bad", 1, ZOTJub::True)));
    first->SetMsg("Syntax error at line 1");
    first->Throw();   // kept while a scope is open
    // Reached when Throw has kept the error and returned; without an error manager the line before
    // leaves the method instead.
    return ZOTJub::False;
  }
private:
  bool evaluable_;
};

TEST_F(ExprServicesTest, CanBeEvaluatedTellsTheFirstParseError) {
  ZOTGoxErrorManager::ResetForTests();
  // An old text that the successful call has to clear.
  ZOTUnicodeString message = "stale";
  EXPECT_TRUE(ZOTJubExprServices::CanBeEvaluated(ZOTIJubExpression_var(ZOTMakeNew<TestExpression>(true).get()), message));
  EXPECT_EQ(message, ZOTUnicodeString());

  EXPECT_FALSE(ZOTJubExprServices::CanBeEvaluated(ZOTIJubExpression_var(ZOTMakeNew<TestExpression>(false).get()), message));
  EXPECT_TRUE(message.Contains("Syntax error at line 1")) << message.c_str();
  // A scope left open would keep later errors instead of letting them through.
  EXPECT_EQ(ZOTGoxErrorManager::Instance()->ScopeDepth(), 0);   // the recording is closed

  // Without an error manager the parse error unwinds to the caller.
  ZOTGoxErrorManager::SetAvailable(false);
  bool unwound = false;
  try {
    // Here nothing can keep the error, so it passes through the service as an exception and there
    // is no result to test.
    ZOTJubExprServices::CanBeEvaluated(ZOTIJubExpression_var(ZOTMakeNew<TestExpression>(false).get()), message);
  } catch (const ZOTErrorException&) {
    unwound = true;
  }
  EXPECT_TRUE(unwound);
  // Availability is global, so it is restored for the tests that follow. The check above does not
  // stop the test on failure, so this line is still reached.
  ZOTGoxErrorManager::SetAvailable(true);
}

ZOTIJubArg_var WithDefault(const char* name, double value) {
  auto arg = ZOTMakeNew<ZOTJubArgWithInfo>(ZOTParmDictionary::RealType, ZOTUnicodeString(name), ZOTUnicodeString(),
                                           ZOTIJubArg::In);
  // The constructor takes no default value, so it is set afterwards, as a real carrying the
  // argument's name.
  arg->SetValue(ZOTParmDictionary::GetVolatileFactory()->CreateReal(name, value));
  return ZOTIJubArg_var(arg);
}

TEST_F(ExprServicesTest, DefaultValuesOfOptionalArguments) {
  auto sig = ZOTMakeNew<ZOTJubSignature>(ZOTJubContext::FunctionType, ZOTUnicodeString("f"));
  // The character code serves as the default value, so the arguments get 97, 98, 99 and 100 and
  // can be told apart.
  for (const char* name : {"a", "b", "c", "d"}) sig->AddArgument(WithDefault(name, name[0]));
  ZOTIJubSignature_var s(sig.get());
  // The arguments carry values already, but until a rank is set none of them counts as optional.
  EXPECT_FALSE(ZOTJubExprServices::GetArgumentDefaultValue(3, s));   // no rank yet
  // Ranks count from 1, so 3 makes "c" and "d" optional. Ranks 1 and 2 are required arguments, and
  // 0 and 5 lie outside the signature.
  sig->SetRankOfOptionalArguments(3);
  for (int rank : {0, 1, 2, 5}) EXPECT_FALSE(ZOTJubExprServices::GetArgumentDefaultValue(rank, s)) << rank;
  for (int rank : {3, 4}) EXPECT_TRUE(ZOTJubExprServices::GetArgumentDefaultValue(rank, s)) << rank;
  EXPECT_FALSE(ZOTJubExprServices::GetArgumentDefaultValue(3, nullptr));

  // Held to show by address that the neighbour of the changed argument is still the same object.
  ZOTBaseUnknown_var second = (*sig->Prototype())[2];
  ZOTJubExprServices::SetArgumentDefaultValue(3, s, ZOTParmDictionary::GetVolatileFactory()->CreateReal("n", 42));
  ASSERT_EQ(sig->PrototypeSize(), 4);
  EXPECT_EQ((*sig->Prototype())[2].get(), second.get());
  ZOTIJubArg_var third((*sig->Prototype())[3]);
  // Only the value is new: the argument keeps the name "c" and its mode, and does not take over
  // the name "n" of the parameter given.
  EXPECT_EQ(third->Name(), ZOTUnicodeString("c"));
  EXPECT_EQ(third->GetMode(), ZOTIJubArg::In);
  EXPECT_EQ(ZOTJubExprServices::GetArgumentDefaultValue(3, s)->Show(), ZOTUnicodeString("42"));
  ZOTIJubArg_var fourth((*sig->Prototype())[4]);
  EXPECT_EQ(fourth->Name(), ZOTUnicodeString("d"));

  // Out of the optional range or without value: nothing changes.
  ZOTBaseUnknown_var first = (*sig->Prototype())[1];
  // Rank 1 lies below the first optional rank 3, so the call is ignored.
  ZOTJubExprServices::SetArgumentDefaultValue(1, s, ZOTParmDictionary::GetVolatileFactory()->CreateReal("n", 1));
  // Rank 4 is optional, but a null value does not erase the default it has.
  ZOTJubExprServices::SetArgumentDefaultValue(4, s, nullptr);
  EXPECT_EQ((*sig->Prototype())[1].get(), first.get());
  // 100 is the code of 'd', the default from the start.
  EXPECT_EQ(ZOTJubExprServices::GetArgumentDefaultValue(4, s)->Show(), ZOTUnicodeString("100"));
}

}  // namespace
