// The sub-expressions of built-in calls: the parameter texts of the four builders, what an empty
// or a broken text gives, the type look-up and its report, the raise in either mode, the literal
// arguments of a call term, the term checks of the object and query built-ins on a test
// signature, and the checks of sort operators and Compute operations.
#include "ListQueryTestSupport.h"

#include "ZOTJubExpressionFeat.h"
#include "ZOTJubParseErrors.h"
#include "ZOTJubSignature.h"
#include "ZOTJubStream.h"
#include "ZOTWibSubExpressions.h"

#include <optional>

using namespace zotlib;

namespace {

// Tests how text arguments of built-in calls become expressions: the builders that turn a text
// into a condition, program or formula, the type look-ups, and the term checks that refuse a call
// while it is parsed. The number passed first to most of these functions is 1 at parse time and 0
// at run time, and it selects the kind of error raised. Errors are compared as catalog, key and
// parameters. Without a ZOTGoxErrorScope they are thrown; inside one they are kept and the call
// returns, so several tests go through both ways.
constexpr const char* kWib = "ZOTWibEvaluationErrors";
constexpr const char* kTessmark = "ZOTGoxEvaluationErrorsTessmark";

class SubExpressions : public BuiltinTest {
protected:
  static std::string Params(const ZOTIJubExpression_var& e) {
    return e ? ZOTJubExpressionFeat::Of(e.get())->GetParam().ConvertToUTF8() : "none";
  }
  static ZOTIType_var T(const ZOTIJubType_var& t) { return ZOTIType_var(t); }
  // Runs fn; the error it raised (thrown), or empty.
  static Raised Thrown(const std::function<void()>& fn, const ZOTError** kept = nullptr) {
    try {
      fn();
    } catch (const ZOTErrorException& e) {
      if (kept) *kept = nullptr;
      return ErrorOf(e.Error());
    }
    // Reached when fn raised nothing, but also when a scope kept its error, since nothing unwinds
    // then. The test of the verdict line relies on this: an empty key there means that the error
    // was kept.
    return {};
  }
  // A function row of the given String arguments (a "Point" first when withObject) whose term
  // check is check, as the registration enters its rows.
  static void Declare(const std::string& name, BuiltinTermCheck check, bool withObject, int strings) {
    ZOTIJubSignature_var s;
    // The evaluation function does nothing, because the tests use these rows only to have calls
    // parsed and checked, not for a result.
    s = ZOTParmDictionary::CreateFunction(ZOTUnicodeString(name), ZOTParmDictionary::VoidType,
                                          [](ZOTListValZOTBaseUnknown_var*, const ZOTIJubParm_var&,
                                             const ZOTJubEvalContext*) {},
                                          nullptr, 1);
    ASSERT_TRUE(s);
    if (withObject) s->AddArgument(ZOTParmDictionary::CreateArg("Feature", ZOTParmDictionary::FeatureType, ZOTIJubArg::In));
    const char* names[] = {"a1", "a2", "a3", "a4"};
    for (int i = 0; i < strings; ++i)
      s->AddArgument(ZOTParmDictionary::CreateArg(names[i], ZOTParmDictionary::StringType, ZOTIJubArg::In));
    // The term check is attached together with the flags, on the implementing class behind the
    // interface. It comes after the arguments have been added, so the check meets a complete
    // signature.
    dynamic_cast<ZOTJubSignature*>(s->GetImpl(1))->SetInformation(ZOTJubSigInfoInternal | ZOTJubSigInfoSubExpr, check);
  }
  Points points;
};

TEST_F(SubExpressions, TheBuildersWriteTheirSignaturesEndingWithALineFeed) {
  ZOTIJubExpression_var e;
  ASSERT_TRUE(CreateConditionSubExpression(0, T(points.point), "x->X > 1", "FilterError2", nullptr, e, false));
  // The condition builder writes the type name in quotes; the program and formula builders below
  // write it bare.
  EXPECT_EQ(Params(e), "(x : #In \"Point\") : VoidType\n");
  EXPECT_EQ(e->Type()->Name(), ZOTJubContext::ConstraintType->Name());
  ZOTIJubExpression_var p;
  ASSERT_TRUE(CreateProgramSubExpression(0, T(points.point), T(ZOTParmDictionary::RealType), "y = x->X", "SortError",
                                         nullptr, p, false));
  EXPECT_EQ(Params(p), "(x : #In Point, y : #Out Real) : VoidType\n");
  ZOTIJubExpression_var alone;
  // Without a second type the signature has no y, so the program can only work on x. With Real, as
  // above, it gets y as an output.
  ASSERT_TRUE(CreateProgramSubExpression(0, T(points.point), nullptr, "x->X = 1", "ApplyError2", nullptr, alone, false));
  EXPECT_EQ(Params(alone), "(x : #In Point) : VoidType\n");
  ZOTIJubExpression_var f;
  // A formula has no output argument: its result type stands after the colon, where the other
  // builders write VoidType.
  ASSERT_TRUE(CreateFormulaSubExpression(0, T(points.point), T(ZOTParmDictionary::RealType), "x->X * 2",
                                         "ErrorInComputeCanNotBeEvaluated", nullptr, f, false));
  EXPECT_EQ(Params(f), "(x : #In Point) : Real\n");
  ZOTIJubExpression_var two, one;
  ASSERT_TRUE(CreateTwoInputConditionSubExpression(0, T(points.point), T(ZOTParmDictionary::IntegerType), "x->X > y",
                                                   "JunctionError4", nullptr, two, false));
  EXPECT_EQ(Params(two), "(x : #In Point, y : #In Integer) : VoidType\n");
  ASSERT_TRUE(
      CreateTwoInputConditionSubExpression(0, T(points.point), nullptr, "x->X > 1", "JunctionError4", nullptr, one, false));
  EXPECT_EQ(Params(one), "(x : #In Point) : VoidType\n");
  for (const ZOTIJubExpression_var& built : {e, p, alone, f, two, one}) EXPECT_EQ(built->CanBeEvaluated(), ZOTJub::True);
}

TEST_F(SubExpressions, AnEmptyTextBuildsNothingButAnEmptyFormula) {
  ZOTIJubExpression_var e;
  // An empty text counts as success but leaves the handle alone. The three calls share e, so the
  // one check that it is still null covers all of them.
  EXPECT_TRUE(CreateConditionSubExpression(0, T(points.point), "", "FilterError2", nullptr, e, true));
  EXPECT_TRUE(CreateProgramSubExpression(0, T(points.point), nullptr, "", "ApplyError2", nullptr, e, true));
  EXPECT_TRUE(CreateTwoInputConditionSubExpression(0, T(points.point), nullptr, "", "JunctionError4", nullptr, e, true));
  EXPECT_FALSE(e);
  // An empty formula is built, and cannot be evaluated.
  const Raised raised = Thrown([&] {
    CreateFormulaSubExpression(0, T(points.point), T(ZOTParmDictionary::RealType), "", "ErrorInComputeCanNotBeEvaluated",
                               nullptr, e, false);
  });
  // The handle was set before the error was raised, so a caller that catches the error still holds
  // the expression.
  EXPECT_TRUE(e);
  EXPECT_EQ(raised.key, "ErrorInComputeCanNotBeEvaluated");
}

// At parse time: a ZOTJubParseMultiLevel at line 0 with the key's text and the parse message as
// detail; catalog, key and parameters stay with it. The expression is kept.
TEST_F(SubExpressions, AConditionThatDoesNotParseIsAParseErrorWithTheParserMessage) {
  ZOTIJubExpression_var e;
  try {
    CreateConditionSubExpression(1, T(points.point), "x->X >", "FilterError2", nullptr, e, true);
    FAIL() << "no error raised";
  } catch (const ZOTErrorException& thrown) {
    ASSERT_TRUE(thrown.Error()->IsAKindOf("ZOTJubParseMultiLevel"));
    const auto* error = dynamic_cast<const ZOTJubParseException*>(thrown.Error());
    EXPECT_EQ(error->GetParseError()->GetLine(), 0);
    EXPECT_EQ(ErrorOf(error), (Raised{kWib, "FilterError2", {"x->X >"}}));
    const std::string message = error->GetMessage().ConvertToUTF8();
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with the given text. The parser's own words inside the angle brackets are left unchecked.
    EXPECT_EQ(message.rfind("Filter: the condition x->X > cannot be evaluated: <", 0), 0u) << message;
    EXPECT_EQ(message.back(), '>');
  }
  EXPECT_TRUE(e);
  // Inside a kept-errors scope the raise comes back: the builder answers false.
  ZOTGoxErrorScope scope;
  // The scope is opened after the first part on purpose: had it been open there, the raise would
  // have been kept and FAIL() reached. The same call now answers false.
  EXPECT_FALSE(CreateConditionSubExpression(1, T(points.point), "x->X >", "FilterError2", nullptr, e, true));
  ASSERT_EQ(scope.Manager()->KeptErrors().size(), 1u);
  EXPECT_EQ(scope.Manager()->KeptErrors().front()->GetKey().str(), "FilterError2");
}

TEST_F(SubExpressions, ParseTracingWritesTheErrorAfterItsBanner) {
  Environment({{"JUB_PARSE_TRACES", "1"}});
  ZOTJubExprFactory::Current().ResetForTests();
  ZOTJubOstrStream trace;
  // Redirect returns the stream in use so far, which must be put back because trace is a local
  // object. Thrown catches the error, so the line that restores the stream is reached.
  ZOTJubStream* previous = ZOTJubOStream::out.Redirect(&trace);
  Thrown([] { RaiseSubExpressionError(1, kWib, "SortError3", {"<="}, nullptr); });
  ZOTJubOStream::out.Redirect(previous);
  EXPECT_NE(trace.bytes().find("> Parse ERROR  \nSort: the operator <= is neither < nor >"), std::string::npos)
      << trace.bytes();
}

// The verdict line of a refused call: a refusal that unwinds (no scope keeps its error) leaves
// the check before the line is written, whichever built-in refuses; one kept by a scope comes
// back, and the line says the call is in error. Sort is no different from the others.
TEST_F(SubExpressions, ARefusedCallWritesItsVerdictLineWhenItsErrorIsKept) {
  const char* refused[] = {
      "l = List(3, 1)->Sort(\"<=\", \"Integer\", \"Integer\", \"y = x\")",
      "l = List(3, 1)->Sort(\"<\", \"Nope\", \"Integer\", \"y = x\")",
      "l = List(3, 1)->Filter(\"Nope\", \"\")",
      "l = List(3, 1)->Extract(\"Integer\", \"Integer\", \"\")",
  };
  for (const char* body : refused) {
    SCOPED_TRACE(body);
    ZOTIJubExpression_var program = ZOTJubExpressionVolatileFactory::Get()->CreateProgram(
        "P", "", "(l : #Out List) : #Void", ZOTUnicodeString(body));
    ASSERT_TRUE(program);
    for (bool kept : {false, true}) {
      ZOTJubOstrStream out;
      ZOTJubStream* previous = ZOTJubOStream::out.Redirect(&out);
      ZOTJub::Boolean ok = ZOTJub::True;
      {
        // The optional lets one block serve both passes: the scope exists only when kept is true,
        // and it ends with the block, before the next pass starts.
        std::optional<ZOTGoxErrorScope> scope;
        if (kept) scope.emplace();
        // The key is empty exactly when the scope kept the error. Without a scope the same refusal
        // is thrown and its key is seen here.
        EXPECT_EQ(Thrown([&] { program->ParseSubExpression(ok); }).key.empty(), kept);
      }
      ZOTJubOStream::out.Redirect(previous);
      EXPECT_EQ(out.bytes(), kept ? "> PARSE IN ERROR !!! \n" : "");
      if (kept) {
        // ok is looked at only for a kept error. When the refusal unwinds, the parse does not
        // finish and its answer has no meaning.
        EXPECT_FALSE(ok);
      }
    }
  }
}

TEST_F(SubExpressions, AtRunTimeTheErrorIsAnEvaluationErrorOfSeverityTwoAtLineMinusOne) {
  try {
    RaiseSubExpressionError(0, kWib, "ListEmpty", {}, nullptr);
    FAIL() << "no error raised";
  } catch (const ZOTErrorException& thrown) {
    const auto* error = dynamic_cast<const ZOTGoxEvaluationError*>(thrown.Error());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetSeverity(), ZOTWIBErrorSeverity::Error);
    EXPECT_EQ(error->ErrorCode(), 0);
    // Without a context there is no source, so the line is -1 and the relation null; the context
    // given further down supplies the relation Rule.1.
    EXPECT_EQ(error->GetLineno(), -1);
    EXPECT_FALSE(error->GetRelation());
    EXPECT_EQ(ErrorOf(error), (Raised{kWib, "ListEmpty", {}}));
  }
  // A context gives the source.
  SourceContext context("Rule.1");
  try {
    RaiseSubExpressionError(0, kWib, "ListEmpty", {}, &context);
  } catch (const ZOTErrorException& thrown) {
    EXPECT_EQ(dynamic_cast<const ZOTGoxEvaluationError*>(thrown.Error())->GetRelation()->Name(), "Rule.1");
  }
  // Errors kept by a silencing scope: the raise returns.
  ZOTGoxErrorScope silenced;
  // The last argument is the detail. The message puts it in angle brackets after the text of the
  // key, in which the parameter Pointt has been filled in.
  RaiseSubExpressionError(0, kWib, "FilterError1", {"Pointt"}, nullptr, "detail");
  ASSERT_EQ(silenced.Manager()->KeptErrors().size(), 1u);
  const auto* kept = dynamic_cast<const ZOTGoxEvaluationError*>(silenced.Manager()->KeptErrors().front().get());
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetRawMessage().ConvertToUTF8(), "Filter: Pointt names no type: <detail>");
}

TEST_F(SubExpressions, TypesAreFoundInEitherDictionaryAndAMissingOneIsReported) {
  EXPECT_EQ(FindTypeOrReport(0, "Point", "FilterError1", nullptr).get(), T(points.point).get());
  // "VoidType" is known to the language's dictionary only.
  ZOTIType_var none;
  EXPECT_TRUE(FAILED(ZOTGlobalFunctions::GetTypeDictionary()->FindType("VoidType", none)));
  // The type dictionary has just failed to find this name, so the answer must come from the second
  // look-up, in the language's dictionary.
  EXPECT_EQ(FindTypeOrReport(0, "VoidType", "FilterError1", nullptr).get(), T(ZOTParmDictionary::VoidType).get());
  EXPECT_EQ(Thrown([] { FindTypeOrReport(0, "", "FilterError1", nullptr); }), (Raised{kWib, "FilterError1", {""}}));
  EXPECT_EQ(Thrown([] { FindTypeOrReport(1, "Pointt", "SortError1", nullptr); }), (Raised{kWib, "SortError1", {"Pointt"}}));
  EXPECT_EQ(Thrown([] { FindTypeOrReportWithOperation(1, "min", "Pointt", "ErrorInComputeWrongType", nullptr); }),
            (Raised{kWib, "ErrorInComputeWrongType", {"min", "Pointt"}}));
}

TEST_F(SubExpressions, ItemsAreOfATypeOrOfItsSubtypes) {
  const ZOTBaseUnknown_var p2(static_cast<ZOTIJubObject*>(points.p2.get()));
  EXPECT_TRUE(IsItemOfType(T(points.point), p2));
  EXPECT_FALSE(IsItemOfType(T(points.point3d), ZOTBaseUnknown_var(static_cast<ZOTIJubObject*>(points.p1.get()))));
  // An Integer value is accepted where Real is asked for, but a Real is not accepted as an
  // Integer.
  EXPECT_TRUE(IsItemOfType(T(ZOTParmDictionary::RealType), ZOTBaseUnknown_var(Int(2))));
  EXPECT_FALSE(IsItemOfType(T(ZOTParmDictionary::IntegerType), ZOTBaseUnknown_var(Real(2.5))));
}

// The call term of a program's body: its literal arguments and the type of a variable one.
TEST_F(SubExpressions, LiteralArgumentsOfACallTerm) {
  ZOTIJubExpression_var program = ZOTJubExpressionVolatileFactory::Get()->CreateProgram(
      "P", "", "(L : #In List, t : #In #String, r : #Out #Real) : #Void", "L->Compute(\"+\", t, \"x\", r)");
  ASSERT_EQ(program->CanBeEvaluated(), ZOTJub::True);
  ZOTIJubExpressionTree_var tree;
  tree = ZOTBaseUnknown_var(program);
  // Compute need not be the root of the tree. The loop below goes down through the first
  // sub-expression until it meets the call, and ends with a null term if there is none.
  ZOTIJubTerm_var call = tree->AccessTreeRoot();
  while (call && call->Signature() && call->Signature()->Name() != "Compute") call = call->GetSubExpr(0);
  ASSERT_TRUE(call);
  ZOTUnicodeString text("stale");
  // Positions count from 1 and include the object: L is 1, "+" is 2, t is 3, "x" is 4 and r is 5.
  EXPECT_TRUE(GetLiteralStringArgument(call, 2, text));
  EXPECT_EQ(text, "+");
  EXPECT_FALSE(GetLiteralStringArgument(call, 3, text));   // a variable
  // A failed look-up also clears the text, which held "+" from the call before. Position 9, past
  // the last argument, is simply answered with false.
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_FALSE(GetLiteralStringArgument(call, 9, text));
  ZOTIType_var type;
  EXPECT_TRUE(GetArgumentType(call, 5, type));
  EXPECT_EQ(type->Name(), "Real");
}

// The checks of the object, find and pointer built-ins, on a test signature of two String
// arguments and the object: literal type names are looked up, variables are left alone.
TEST_F(SubExpressions, TheTypeNameChecksOfTheObjectBuiltinsOnATestSignature) {
  struct Case {
    BuiltinTermCheck check;
    int position;
    const char* key;
    bool emptyAccepted;
  };
  const Case cases[] = {
      {CheckTermNew, 1, "NewError1", false},          {CheckTermAddExtension, 2, "AddExtensionError1", false},
      {CheckTermIsSupporting, 2, "IsASortOfError", false}, {CheckTermAccessResource, 2, "AccessResourceBadType", false},
      {CheckTermListAttributes, 2, "ListAttributesError1", true}, {CheckTermAccess, 3, "AccessError", false},
      {CheckTermValuatePointer, 4, "ValuatePointerError", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A name of its own per check: the signatures stay in the dictionary.
    const std::string name = std::string("Check") + c.key;
    Declare(name, c.check, false, 4);
    // Puts literal at the position that the check reads and the valid "Point" everywhere else. For
    // position 2 and "Pointt" the second argument alone is wrong, so a refusal can only come from
    // there.
    auto body = [&](const char* literal) {
      std::string args;
      for (int i = 1; i <= 4; ++i) args += std::string(i > 1 ? ", " : "") + (i == c.position ? literal : "\"Point\"");
      return name + "(" + args + ")";
    };
    EXPECT_EQ(Refused("", body("\"Point\"")), Raised{});
    EXPECT_EQ(Refused("", body("\"Pointt\"")), (Raised{kWib, c.key, {"Pointt"}}));
    // An empty type name is refused like an unknown one, except by CheckTermListAttributes, which
    // accepts it.
    const Raised empty = c.emptyAccepted ? Raised{} : Raised{kWib, c.key, {""}};
    EXPECT_EQ(Refused("", body("\"\"")), empty);
    // The value of a variable is not known while parsing, so the call is let through.
    EXPECT_EQ(Refused("(t : #In #String) : #Void", body("t")), Raised{});
  }
}

TEST_F(SubExpressions, FindAndQueryCheckTheirTypeThenTheirCondition) {
  struct Case {
    BuiltinTermCheck check;
    const char *typeKey, *conditionKey;
  };
  for (const auto& [check, typeKey, conditionKey] :
       {Case{CheckTermFind, "FindError1", "FindError2"}, Case{CheckTermQuery, "QueryError1", "QueryError2"}}) {
    SCOPED_TRACE(typeKey);
    const std::string name = std::string("Check") + typeKey;
    Declare(name, check, true, 2);
    const char* arguments = "(p : #In Point) : #Void";
    EXPECT_EQ(Refused(arguments, name + "(p, \"Point\", \"x->X > 1\")"), Raised{});
    EXPECT_EQ(Refused(arguments, name + "(p, \"Point\", \"\")"), Raised{});
    // Type and condition are both wrong here, and the type is the one reported: the condition is
    // built for that type, so it cannot be checked before the type is found.
    EXPECT_EQ(Refused(arguments, name + "(p, \"Pointt\", \"x->\")"), (Raised{kWib, typeKey, {"Pointt"}}));
    EXPECT_EQ(Refused(arguments, name + "(p, \"Point\", \"x->Y > 1\")"), (Raised{kWib, conditionKey, {"x->Y > 1"}}));
  }
}

TEST_F(SubExpressions, SortOperatorsAreLessAndGreater) {
  EXPECT_EQ(CheckSortOperator(1, "<", 0, nullptr), ZOTJub::True);
  EXPECT_EQ(CheckSortOperator(0, ">", 1, nullptr), ZOTJub::True);
  EXPECT_EQ(Thrown([] { CheckSortOperator(1, ">=", 0, nullptr); }), (Raised{kWib, "SortError3", {">="}}));
  // The third argument chooses the key: 0 gives SortError3 and 1 gives AdvancedSortError3. The
  // first argument does not change the key.
  EXPECT_EQ(Thrown([] { CheckSortOperator(0, "", 1, nullptr); }), (Raised{kWib, "AdvancedSortError3", {""}}));
  ZOTGoxErrorScope kept;
  EXPECT_EQ(CheckSortOperator(0, "<=", 0, nullptr), ZOTJub::False);
}

TEST_F(SubExpressions, ComputeOperationsFitTheirResult) {
  struct Case {
    const char* operation;
    ZOTIJubType_var result;
    Raised refusal;
  };
  const ZOTIJubType_var text = ZOTParmDictionary::StringType, real = ZOTParmDictionary::RealType,
                        integer = ZOTParmDictionary::IntegerType;
  // The operation is judged before the result type: avg with String is reported as a bad operator,
  // not as one unfit for strings. "+" is accepted for String and Real, min for Real but not for
  // String, and Integer and Boolean are refused as result types even with "+".
  const Case cases[] = {
      {"+", text, {}},
      {"min", text, {kTessmark, "BadOperatorInComputeForString", {"min"}}},
      {"min", real, {}},
      {"max", real, {}},
      {"*", real, {kTessmark, "BadOperatorInCompute", {"*"}}},
      {"avg", text, {kTessmark, "BadOperatorInCompute", {"avg"}}},
      {"+", integer, {kTessmark, "BadReturnedTypeInCompute", {"Integer"}}},
      {"+", ZOTParmDictionary::BooleanType, {kTessmark, "BadReturnedTypeInCompute", {"Boolean"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // Starts as false because a thrown refusal skips the assignment in the lambda. An accepted
    // case must therefore have set it to true, which is what the comparison with an empty refusal
    // key checks.
    ZOTJub::Boolean answer = ZOTJub::False;
    EXPECT_EQ(Thrown([&] { answer = CheckComputeOperator(1, c.operation, c.result, nullptr); }), c.refusal);
    EXPECT_EQ(answer, ZOTJub::FromBool(c.refusal.key.empty()));
  }
}

}  // namespace
