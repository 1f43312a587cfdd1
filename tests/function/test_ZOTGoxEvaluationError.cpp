// Evaluation errors: located messages, severities under replay, raisers and subclasses.
#include "ZOTFunctionTestSupport.h"

#include "ZOTJubExecutionManager.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubStream.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibDebugServices.h"

namespace {

using ErrorTest = EvaluationTest;

// The error raised through the context with the message "raw".
ZOTGoxEvaluationError_var RaiseRaw(const ZOTJubEvalContext* ctx, ZOTWIBErrorSeverity::Severity severity) {
  // The raise unwinds and CatchEvaluationError hands back the error it caught. When a silencing
  // scope makes the raise return instead, the handle is null, so callers that go on to read the
  // error first assert it.
  return CatchEvaluationError([&] { ZOTGoxEvaluationError::RaiseEvaluationErrorWithMessage("raw", ctx, severity, 0); });
}

// With no function started on the context, the text is the line prefix, the main message, a
// newline and the raw message. The summary is the same text without the last two parts.
TEST_F(ErrorTest, PlainFormWithLineAndFormula) {
  SourceContext ctx(Naming("A"));
  ctx.SetLineno(4);
  ZOTGoxEvaluationError_var err = RaiseRaw(&ctx, ZOTWIBErrorSeverity::Error);
  ASSERT_TRUE(err);
  const ZOTUnicodeString head = LineText(4) + Text("MainMessageFormula", {"A"});
  // If the catalog lookup gave an empty text, both sides of the comparisons below would lose the
  // same part and still agree, so the text is checked on its own.
  EXPECT_FALSE(Text("MainMessageFormula", {"A"}).IsEmpty());
  EXPECT_EQ(err->ToString(), head + "\nraw");
  EXPECT_EQ(err->GetSummary(), head);
  EXPECT_EQ(err->GetLineno(), 4);
  EXPECT_EQ(err->GetRawMessage(), ZOTUnicodeString("raw"));
  EXPECT_EQ(err->GetRelation()->Name(), ZOTUnicodeString("A"));
  // The naming serves as both relation and source. The upcast lets the two handles be compared by
  // address.
  EXPECT_EQ(err->GetSource().get(), static_cast<ZOTBaseUnknown*>(err->GetRelation().get()));
  EXPECT_EQ(err->GetSeverity(), ZOTWIBErrorSeverity::Error);
}

// The kind picks the stem of the key and the severity picks its ending: nothing for Error, Warning
// or Information otherwise. An empty name overrides the kind, so a formula and a rule without
// names both give MainMessageNeutral. ProgramType and a null kind both fall back to
// MainMessageRelation.
TEST_F(ErrorTest, MainKeyFollowsTheSourceKindAndTheSeverity) {
  struct Case { ZOTIJubType_var kind; const char* name; ZOTWIBErrorSeverity::Severity severity; const char* key; };
  const Case cases[] = {
      {ZOTJubContext::RelationExpFctType, "A", ZOTWIBErrorSeverity::Warning, "MainMessageFormulaWarning"},
      {ZOTJubContext::RelationExpFctType, "A", ZOTWIBErrorSeverity::Information, "MainMessageFormulaInformation"},
      {ZOTJubContext::RelationExpPgType, "A", ZOTWIBErrorSeverity::Error, "MainMessageRule"},
      {ZOTJubContext::RelationExpCtrType, "A", ZOTWIBErrorSeverity::Warning, "MainMessageCheckWarning"},
      {ZOTJubContext::ProgramType, "A", ZOTWIBErrorSeverity::Error, "MainMessageRelation"},
      {nullptr, "A", ZOTWIBErrorSeverity::Error, "MainMessageRelation"},
      {ZOTJubContext::RelationExpFctType, "", ZOTWIBErrorSeverity::Error, "MainMessageNeutral"},
      {ZOTJubContext::RelationExpPgType, "", ZOTWIBErrorSeverity::Warning, "MainMessageNeutralWarning"},
  };
  for (const Case& c : cases) {
    // Each row gets a new context with no line set and no call started, so the summary is the bare
    // main message without a line prefix.
    SourceContext ctx(Naming(c.name, c.kind));
    ZOTGoxEvaluationError_var err = RaiseRaw(&ctx, c.severity);
    ASSERT_TRUE(err);
    ASSERT_FALSE(Text(c.key, {c.name}).IsEmpty()) << c.key;
    EXPECT_EQ(err->GetSummary(), Text(c.key, {c.name})) << c.key;
    EXPECT_EQ(err->GetSeverity(), c.severity);
  }
}

TEST_F(ErrorTest, StackFormNamesEveryVisibleCall) {
  SourceContext ctx(Naming("A"));
  ctx.StartFunction("f", true, 3);
  ctx.StartFunction("+", false, 5);
  ctx.StartFunction("g", true, 7);
  ZOTGoxEvaluationError_var err = RaiseRaw(&ctx, ZOTWIBErrorSeverity::Error);
  ASSERT_TRUE(err);
  const ZOTUnicodeString expected = LineText(3) + Text("MainMessageNeutral2", {"A"}) + " " +
                                    Text("CallingMessage", {"f"}) + "\n" + LineText(7) +
                                    Text("MainMessageNeutral2", {"f"}) + " " + Text("CallingMessage", {"g"}) +
                                    " - raw\n\n";
  EXPECT_EQ(err->ToString(), expected);
  // The summary leaves the frames out. It takes the line of the outermost visible call, 3, and the
  // main message that follows the source kind, not the MainMessageNeutral2 used in the frames.
  EXPECT_EQ(err->GetSummary(), LineText(3) + Text("MainMessageFormula", {"A"}));
  EXPECT_EQ(err->GetStackNames().Values(), (std::vector<ZOTUnicodeString>{"f", "g"}));
  EXPECT_EQ(err->GetStackLines().Values(), (std::vector<int>{3, 7}));
  EXPECT_EQ(err->GetEmittingFunction(), ZOTUnicodeString("g"));
}

// A library of functions, as the calls of its functions name it.
class Library : public ZOTIWibFunctionsProvider {
public:
  HRESULT Parse() override { return S_OK; }
  ZOTUnicodeString GetIdentifier() override { return "lib"; }
  HRESULT Clean() override { return S_OK; }
};

// The calls of library functions keep their library beside their name and line; an error kept
// without its refused last call (a call refused before the function ran) keeps its own text.
TEST_F(ErrorTest, CallsOfLibraryFunctionsKeepTheirLibrary) {
  ZOTVar<Library> library = ZOTMakeNew<Library>();
  SourceContext ctx(Naming("A"));
  // "sqrt" is started without a library. It still gets a null entry, so that names, lines and
  // libraries stay parallel and one index describes one call.
  ctx.StartFunction("sqrt", true, 2);
  ctx.StartFunction("f", true, 3, library.get());
  ctx.StartFunction("g", true, 7, library.get());
  ZOTGoxEvaluationError_var err = RaiseRaw(&ctx, ZOTWIBErrorSeverity::Error);
  ASSERT_TRUE(err);
  const std::vector<ZOTIWibFunctionsProvider_var> expected{nullptr, library.get(), library.get()};
  EXPECT_EQ(err->GetStackLibraries(), expected);
  ZOTGoxEvaluationError_var copy = ZOTGoxEvaluationError_var::Adopt(err->Clone());
  EXPECT_EQ(copy->GetStackLibraries(), expected);

  // Built from a naming, the error knows nothing of the three calls open on the context. Its stack
  // lists stay empty until KeepCallStack fills them.
  ZOTGoxEvaluationError_var located =
      ZOTMakeNew<ZOTGoxEvaluationError>(ZOTIJubNaming_var(Naming("A")), "raw", ZOTWIBErrorSeverity::Error, 0, 5);
  // The text is taken before the stack is stored, so that the later comparison shows that
  // KeepCallStack fills the lists without composing the text again.
  const ZOTUnicodeString text = located->ToString();
  EXPECT_TRUE(located->GetStackNames().IsEmpty());
  located->KeepCallStack(&ctx, 1);
  EXPECT_EQ(located->GetStackNames().Values(), (std::vector<ZOTUnicodeString>{"sqrt", "f"}));
  EXPECT_EQ(located->GetStackLines().Values(), (std::vector<int>{2, 3}));
  EXPECT_EQ(located->GetStackLibraries(), (std::vector<ZOTIWibFunctionsProvider_var>{nullptr, library.get()}));
  EXPECT_EQ(located->ToString(), text);
  // Leaving out 5 of 3 calls gives empty lists, not an index below zero. It also shows that a
  // second call replaces what the first one stored.
  located->KeepCallStack(&ctx, 5);
  EXPECT_TRUE(located->GetStackNames().IsEmpty());
  EXPECT_TRUE(located->GetStackLibraries().empty());
  // Three visible ends match the three visible starts, and the list of libraries must shrink along
  // with the names.
  ctx.EndFunction(true);
  ctx.EndFunction(true);
  ctx.EndFunction(true);
  EXPECT_TRUE(ctx.GetStackLibraries().empty());
}

TEST_F(ErrorTest, SwitchesDropLineNumbersAndFunctionNames) {
  SourceContext ctx(Naming("A"));
  ctx.SetLineno(4);
  ctx.DisableLineNumbers(true);
  ZOTGoxEvaluationError_var plain = RaiseRaw(&ctx, ZOTWIBErrorSeverity::Error);
  EXPECT_EQ(plain->ToString(), Text("MainMessageFormula", {"A"}) + "\nraw");

  ctx.DisableFunctionName(true);
  ctx.StartFunction("f", true, 3);
  ZOTGoxEvaluationError_var stacked = RaiseRaw(&ctx, ZOTWIBErrorSeverity::Error);
  EXPECT_EQ(stacked->ToString(), Text("MainMessageNeutral2", {"A"}) + "  - raw\n\n");
  EXPECT_EQ(stacked->GetSummary(), Text("MainMessageFormula", {"A"}));

  // Under an old record the error is built from the naming with the line the raiser passes: -1.
  ZOTWibRecServices::SetRecordVersion(17);
  // An error built from a naming with line -1 takes the global current line, so the global line
  // must be -1 as well for the check below to see -1.
  ZOTJubExprServices::SetCurrentLineno(-1);
  ZOTGoxEvaluationError_var fromNaming = RaiseRaw(&ctx, ZOTWIBErrorSeverity::Error);
  EXPECT_EQ(fromNaming->GetLineno(), -1);
  // "f" is still open on the context, but the naming path does not read the context's calls.
  EXPECT_EQ(fromNaming->GetStackNames().Size(), 0);
}

// Gives the tests the composition of an error with lists of their own.
class ComposingError : public ZOTGoxEvaluationError {
public:
  // The line given here, 2, is the one the plain form shows in the test below.
  ComposingError() : ZOTGoxEvaluationError(Naming("A"), "raw", ZOTWIBErrorSeverity::Error, 0, 2) {}
  using ZOTGoxEvaluationError::errmsg;
};

TEST_F(ErrorTest, StackListsOfDifferentLengthsGiveThePlainForm) {
  auto err = ZOTMakeNew<ComposingError>();
  ZOTListValZOTUnicodeString names;
  names.Append("f");
  names.Append("g");
  ZOTRawCollint lines;
  lines.Append(3);
  EXPECT_EQ(err->errmsg(Naming("A"), "raw", names, lines, false, false),
            LineText(2) + Text("MainMessageFormula", {"A"}) + "\nraw");
}

TEST_F(ErrorTest, AnErrorWithoutContextComposesThePlainForm) {
  // The cast selects the constructor that takes a context. A bare nullptr has no type to tell it
  // from the one that takes a naming.
  auto err = ZOTMakeNew<ZOTGoxEvaluationError>(static_cast<const ZOTJubEvalContext*>(nullptr), "raw",
                                               ZOTWIBErrorSeverity::Error, 0, 5);
  // Without a context there is no name to insert, so the neutral message is used, while the line
  // passed in still gives the prefix.
  EXPECT_EQ(err->ToString(), LineText(5) + Text("MainMessageNeutral") + "\nraw");
  EXPECT_EQ(err->GetLineno(), 5);
  EXPECT_FALSE(err->GetRelation());
  // Line -1 means that no line is known, and the prefix is left out altogether.
  auto noLine = ZOTMakeNew<ZOTGoxEvaluationError>(static_cast<const ZOTJubEvalContext*>(nullptr), "raw",
                                                  ZOTWIBErrorSeverity::Error, 0, -1);
  EXPECT_EQ(noLine->ToString(), Text("MainMessageNeutral") + "\nraw");
}

TEST_F(ErrorTest, ReplayOfAnOldRecord) {
  SourceContext ctx(Naming("A"));
  ctx.StartFunction("f", true, 3);
  // 17 is just below the 18 that a raise sets outside a record. Replaying is switched on as well,
  // and the error now depends on how it is built: through the raiser or directly from the context.
  ZOTWibRecServices::SetRecordVersion(17);
  ZOTWibRecServices::SetReplaying(true);
  // Through the raiser: built from the naming, no call stack, severity kept.
  ZOTGoxEvaluationError_var raised = RaiseRaw(&ctx, ZOTWIBErrorSeverity::Error);
  EXPECT_EQ(raised->GetSeverity(), ZOTWIBErrorSeverity::Error);
  EXPECT_EQ(raised->GetStackNames().Size(), 0);
  // A raise during replay must leave the version of the record being replayed alone, where a raise
  // outside a record would have set it to 18.
  EXPECT_EQ(ZOTWibRecServices::GetRecordVersion(), 17);
  // Built from the context directly: an information, unless the host keeps severities.
  auto direct = ZOTMakeNew<ZOTGoxEvaluationError>(&ctx, "raw", ZOTWIBErrorSeverity::Error, 0, -1);
  EXPECT_EQ(direct->GetSeverity(), ZOTWIBErrorSeverity::Information);
  // Unlike the error from the raiser, the one built directly from the context still carries the
  // open call to "f".
  EXPECT_EQ(direct->GetStackNames().Size(), 1);

  // The switch is cached once it has been read, and the construction above may have read it.
  // Without this reset the new environment could go unseen and the severity would still come out
  // as Information.
  ZOTCachedSwitch::ResetForTests();
  ZOTSetEnvProvider(ZOTMapEnvProvider({{"JubKeepErrorSeverityInQEX", ""}}));
  auto kept = ZOTMakeNew<ZOTGoxEvaluationError>(&ctx, "raw", ZOTWIBErrorSeverity::Error, 0, -1);
  EXPECT_EQ(kept->GetSeverity(), ZOTWIBErrorSeverity::Error);
}

TEST_F(ErrorTest, EveryRaiseOutsideARecordSetsVersion18) {
  // The test needs a version of 0 to start from, so a version left behind by another test would
  // show here.
  EXPECT_EQ(ZOTWibRecServices::GetRecordVersion(), 0);
  // The returned error is ignored, since only the version set by the raise matters. A null context
  // is accepted by the raiser.
  RaiseRaw(nullptr, ZOTWIBErrorSeverity::Error);
  EXPECT_EQ(ZOTWibRecServices::GetRecordVersion(), 18);
  // A version below 18 is put in place so that the change can be seen. With recording on the raise
  // replaces it, whereas the 17 of ReplayOfAnOldRecord stays.
  ZOTWibRecServices::SetRecordVersion(12);
  ZOTWibRecServices::SetRecording(true);   // something is being recorded: the context path
  RaiseRaw(nullptr, ZOTWIBErrorSeverity::Error);
  EXPECT_EQ(ZOTWibRecServices::GetRecordVersion(), 18);
}

TEST_F(ErrorTest, ErrorFromANamingTakesTheGlobalLineAfterComposing) {
  ZOTJubExprServices::SetCurrentLineno(9);
  ZOTJubExprServices::SetCurrentFunction("h");
  // Line -1 is passed while the global line is 9. The text is composed first, so it has no line
  // prefix, and only then does the error take 9 as its line.
  auto err = ZOTMakeNew<ZOTGoxEvaluationError>(Naming("A"), "raw", ZOTWIBErrorSeverity::Warning, 3, -1);
  EXPECT_EQ(err->GetLineno(), 9);
  EXPECT_EQ(err->ToString(), Text("MainMessageFormulaWarning", {"A"}) + "\nraw");
  EXPECT_EQ(err->ErrorCode(), 3);
  // With no context to ask, the emitting function comes from the global current function.
  EXPECT_EQ(err->GetEmittingFunction(), ZOTUnicodeString("h"));
}

TEST_F(ErrorTest, SetRelationRecomposesThePlainForm) {
  SourceContext ctx(Naming("A"));
  ctx.StartFunction("f", true, 3);
  ZOTGoxEvaluationError_var err = RaiseRaw(&ctx, ZOTWIBErrorSeverity::Error);
  // A null naming is refused with E_FAIL, and the refusal leaves the former relation in place.
  EXPECT_EQ(err->SetRelation(nullptr), E_FAIL);
  EXPECT_EQ(err->GetRelation()->Name(), ZOTUnicodeString("A"));
  EXPECT_EQ(err->SetRelation(Naming("B", ZOTJubContext::RelationExpPgType)), S_OK);
  EXPECT_EQ(err->ToString(), Text("MainMessageRule", {"B"}) + "\nraw");
  EXPECT_EQ(err->GetRelation()->Name(), ZOTUnicodeString("B"));
}

TEST_F(ErrorTest, CloneKeepsEverything) {
  SourceContext ctx(Naming("A"));
  ctx.SetLineno(4);
  ctx.StartFunction("f", true, 3);
  ZOTGoxEvaluationError_var err = RaiseRaw(&ctx, ZOTWIBErrorSeverity::Warning);
  ZOTGoxEvaluationError_var copy = ZOTGoxEvaluationError_var::Adopt(err->Clone());
  EXPECT_STREQ(copy->IsA(), "ZOTGoxEvaluationError");
  EXPECT_EQ(copy->ToString(), err->ToString());
  EXPECT_EQ(copy->GetSummary(), err->GetSummary());
  EXPECT_EQ(copy->GetLineno(), 4);
  EXPECT_EQ(copy->GetSeverity(), ZOTWIBErrorSeverity::Warning);
  EXPECT_EQ(copy->GetRawMessage(), err->GetRawMessage());
  EXPECT_EQ(copy->GetEmittingFunction(), ZOTUnicodeString("f"));
  // The copy shares the naming with the original instead of duplicating it, hence the comparison
  // of addresses.
  EXPECT_EQ(copy->GetRelation().get(), err->GetRelation().get());
  EXPECT_TRUE(copy->IsAKindOf("ZOTGoxError"));
}

TEST_F(ErrorTest, SpecificRaisers) {
  // These raisers are checked through key and parameters, which do not depend on the wording of
  // the catalog.
  ZOTJubEvalContextSimple ctx;
  ZOTGoxEvaluationError_var null = CatchEvaluationError(
      [&] { ZOTGoxEvaluationError::RaiseMethodOnNullObject("Length", nullptr, &ctx); });
  ASSERT_TRUE(null);
  EXPECT_EQ(null->GetKey(), ZOTString("MethodOnNullObject"));
  EXPECT_EQ(null->GetParameters(), (std::vector<ZOTUnicodeString>{"Length", "??"}));

  ZOTIJubParm_var value = ZOTParmDictionary::GetVolatileFactory()->CreateInteger("i", 12);
  // The second argument tells a method (1) from a function (0) and thereby selects the first word:
  // signature 4 here, 5 in the next case. The parameters are that word, the name, the position and
  // the value as shown, here "2" and "12".
  ZOTGoxEvaluationError_var invalid = CatchEvaluationError(
      [&] { ZOTGoxEvaluationError::RaiseArgumentInvalidError(2, 1, value, "Substring", &ctx); });
  ASSERT_TRUE(invalid);
  EXPECT_EQ(invalid->GetKey(), ZOTString("ValueNotAuthorizedAsArgument"));
  EXPECT_EQ(invalid->GetParameters(),
            (std::vector<ZOTUnicodeString>{ZOTGoxEvaluationError::TypeSignature(4), "Substring", "2", "12"}));
  ZOTGoxEvaluationError_var noArg = CatchEvaluationError(
      [&] { ZOTGoxEvaluationError::RaiseArgumentInvalidError(1, 0, nullptr, "f", &ctx); });
  // Without a value the last parameter is empty but still present, so the message receives four
  // parameters in either case.
  EXPECT_EQ(noArg->GetParameters(),
            (std::vector<ZOTUnicodeString>{ZOTGoxEvaluationError::TypeSignature(5), "f", "1", ""}));

  ZOTListValZOTBaseUnknown_var args;
  args.Append(ZOTBaseUnknown_var(ZOTParmDictionary::GetVolatileFactory()->CreateString("s", "abc")));
  // A parameter created by type alone has no value, so position 2 is unset while position 1 holds
  // "abc".
  args.Append(ZOTBaseUnknown_var(ZOTParmDictionary::GetVolatileFactory()->CreateParm(ZOTParmDictionary::RealType, "r")));
  // Positions count from 1. The first argument is set, so the test returns false and raises
  // nothing.
  EXPECT_FALSE(ZOTGoxEvaluationError::TestAndRaiseArgumentUnsetError(1, 1, &args, "m", &ctx));
  ZOTGoxEvaluationError_var unset = CatchEvaluationError(
      [&] { ZOTGoxEvaluationError::TestAndRaiseArgumentUnsetError(2, 1, &args, "m", &ctx); });
  ASSERT_TRUE(unset);
  EXPECT_EQ(unset->GetKey(), ZOTString("ArgumentNULL"));
  EXPECT_EQ(unset->GetParameters(), (std::vector<ZOTUnicodeString>{"1", "m"}));   // the object is not counted
  // For a function nothing is subtracted: position 2 is reported as "2", where the method call
  // above gave 2 - 1 = "1".
  ZOTGoxEvaluationError_var unsetFunction = CatchEvaluationError(
      [&] { ZOTGoxEvaluationError::TestAndRaiseArgumentUnsetError(2, 0, &args, "m", &ctx); });
  EXPECT_EQ(unsetFunction->GetParameters(), (std::vector<ZOTUnicodeString>{"2", "m"}));
}

// 4, 5 and 6 have words of their own, while 0 and 1 both give the operator word.
TEST_F(ErrorTest, TypeSignatureWords) {
  auto word = [](const char* key) { return ZOTGetNlsString("ZOTMethodName", key); };
  EXPECT_EQ(ZOTGoxEvaluationError::TypeSignature(4), word("Method"));
  EXPECT_EQ(ZOTGoxEvaluationError::TypeSignature(5), word("Function"));
  EXPECT_EQ(ZOTGoxEvaluationError::TypeSignature(6), word("Keyword"));
  EXPECT_EQ(ZOTGoxEvaluationError::TypeSignature(0), word("Operator"));
  EXPECT_EQ(ZOTGoxEvaluationError::TypeSignature(1), word("Operator"));
  // Two failed lookups could compare equal, so one word is checked to be really there.
  EXPECT_FALSE(word("Keyword").IsEmpty());
}

TEST_F(ErrorTest, GenerateFindsTheFirstUnsetArgument) {
  ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  ZOTListValZOTBaseUnknown_var args;
  args.Append(ZOTBaseUnknown_var(factory->CreateInteger("i", 1)));
  args.Append(nullptr);   // not a parameter: skipped
  EXPECT_FALSE(ZOTGoxEvalUnsetError::Generate(&args, nullptr, ""));
  SourceContext ctx(Naming("A"));
  EXPECT_FALSE(ZOTGoxEvalUnsetError::Generate(&args, &ctx, ""));

  args.Append(ZOTBaseUnknown_var(factory->CreateParm(ZOTParmDictionary::RealType, "r")));
  EXPECT_FALSE(ZOTGoxEvalUnsetError::Generate(&args, nullptr, ""));   // no context: not even looked at
  // With a context and no operation name, the unset "r" raises the dedicated subclass. Its text is
  // the bare Unset message, without main message or line.
  ZOTGoxEvaluationError_var unset = CatchEvaluationError([&] { ZOTGoxEvalUnsetError::Generate(&args, &ctx, ""); });
  ASSERT_TRUE(unset);
  EXPECT_STREQ(unset->IsA(), "ZOTGoxEvalUnsetError");
  EXPECT_EQ(unset->ToString(), Text("Unset"));
  EXPECT_EQ(unset->GetRelation()->Name(), ZOTUnicodeString("A"));
  EXPECT_EQ(unset->GetCatalog(), ZOTString("ZOTGoxEvaluationErrors"));
  EXPECT_EQ(unset->GetKey(), ZOTString("Unset"));
  EXPECT_TRUE(unset->GetParameters().empty());

  // An operation name changes the class as well as the message: the base error is raised, with the
  // name inserted into UnsetValueInOperation.
  ZOTGoxEvaluationError_var inOperation =
      CatchEvaluationError([&] { ZOTGoxEvalUnsetError::Generate(&args, &ctx, "+"); });
  ASSERT_TRUE(inOperation);
  EXPECT_STREQ(inOperation->IsA(), "ZOTGoxEvaluationError");
  EXPECT_EQ(inOperation->GetRawMessage(), Text("UnsetValueInOperation", {"+"}));

  ctx.DisableErrors(true, true, true, {});
  // Inside a silencing scope the raise returns, so Generate goes on to return true, and the caller
  // learns that way that an argument was unset. The error itself waits in the manager.
  EXPECT_TRUE(ZOTGoxEvalUnsetError::Generate(&args, &ctx, ""));
  std::vector<ZOTWIBError_var> kept;
  EXPECT_EQ(ZOTGoxErrorManager::Instance()->GetKeptErrors(kept, ZOTGoxEvalUnsetError::ClassName()), 1);
  // The scope must be closed before the context ends, because a context destroyed with open scopes
  // reports SilentErrorsMismatch.
  ctx.EnableErrors();
}

TEST_F(ErrorTest, UpdateAndCreationErrors) {
  SourceContext ctx(Naming("A"));
  ctx.SetLineno(6);
  // With no message of its own the error uses the key Update and has no parameters. With one, as
  // below, it uses Update2 and the message becomes its only parameter.
  auto update = ZOTMakeNew<ZOTGoxEvalUpdateError>(&ctx, ZOTUnicodeString());
  EXPECT_EQ(update->ToString(), LineText(6) + Text("Update"));
  EXPECT_EQ(update->GetKey(), ZOTString("Update"));
  EXPECT_TRUE(update->GetParameters().empty());
  auto update2 = ZOTMakeNew<ZOTGoxEvalUpdateError>(Naming("A"), "disk full");
  // Built from a naming there is no line prefix, and in neither form does the main message with
  // the name "A" appear.
  EXPECT_EQ(update2->ToString(), Text("Update2", {"disk full"}));
  EXPECT_EQ(update2->GetCatalog(), ZOTString("ZOTGoxEvaluationErrors"));
  EXPECT_EQ(update2->GetKey(), ZOTString("Update2"));
  EXPECT_EQ(update2->GetParameters(), std::vector<ZOTUnicodeString>{"disk full"});
  EXPECT_TRUE(update2->IsAKindOf("ZOTGoxEvaluationError"));
  ZOTGoxEvaluationError_var copy = ZOTGoxEvaluationError_var::Adopt(update2->Clone());
  // A copy made through the base class handle must still be of the subclass.
  EXPECT_STREQ(copy->IsA(), "ZOTGoxEvalUpdateError");

  auto creation = ZOTMakeNew<ZOTGoxSLCreationError>(&ctx, "no room");
  EXPECT_STREQ(creation->IsA(), "ZOTGoxSLCreationError");
  // Unlike the update error, this one keeps the plain form: line, main message, then the message
  // passed in.
  EXPECT_EQ(creation->ToString(), LineText(6) + Text("MainMessageFormula", {"A"}) + "\nno room");
}

// A host object with a name.
class NamedObject : public ZOTIJubObject {
public:
  ZOTUnicodeString Name() const override { return "Part1"; }
};

TEST_F(ErrorTest, MaximumSizeErrorsKeepTheirRecord) {
  // The value "abcdef" has 6 characters against a maximum of 5. The temporary handle to the object
  // is gone after this statement, so the record has to hold the object itself for the name check
  // at the end.
  ZOTJubAttributeValuationFailing record(ZOTIJubObject_var(ZOTMakeNew<NamedObject>().get()), "Comment", "abcdef", 5);
  ASSERT_FALSE(record.ErrorMessage().IsEmpty());
  auto err = ZOTMakeNew<ZOTGoxEvalMaxSizeAttributeError>(nullptr, record, ZOTWIBErrorSeverity::Warning);
  // The code 1 comes from the class, since the caller passes none.
  EXPECT_EQ(err->ErrorCode(), 1);
  EXPECT_EQ(err->GetSeverity(), ZOTWIBErrorSeverity::Warning);
  EXPECT_EQ(err->GetRawMessage(), record.ErrorMessage());
  EXPECT_EQ(err->ToString(), Text("MainMessageNeutralWarning") + "\n" + record.ErrorMessage());
  // The handle has the subclass type because the valuation record can only be read through that
  // class. The copy must bring along the attribute name, the maximum and the object.
  ZOTVar<ZOTGoxEvalMaxSizeAttributeError> copy = ZOTVar<ZOTGoxEvalMaxSizeAttributeError>::Adopt(err->Clone());
  EXPECT_STREQ(copy->IsA(), "ZOTGoxEvalMaxSizeAttributeError");
  EXPECT_TRUE(copy->IsAKindOf(ZOTGoxEvaluationError::ClassName()));
  EXPECT_EQ(copy->GetValuationFailingInformation().First(), ZOTUnicodeString("Comment"));
  EXPECT_EQ(copy->GetValuationFailingInformation().Value(), 5);
  EXPECT_EQ(copy->GetValuationFailingInformation().Object()->Name(), ZOTUnicodeString("Part1"));
}

TEST_F(ErrorTest, RecordedErrorsBecomeEndedLeavesOfTheStepTree) {
  class AcceptAll : public ZOTJubExecutionController {
  public:
    // Accepting every step lets the error into the tree. The other overrides have nothing to do
    // for this test.
    ZOTJub::Boolean ValidExecutionStep(const ZOTIType_var&, const ZOTBaseUnknown_var&) override { return ZOTJub::True; }
    void RegisterExecutionStep(ZOTJubExecutionStep*) override {}
    void UnregisterExecutionStep(ZOTJubExecutionStep*) override {}
    ZOTUnicodeString GetNewRegisterNotification() override { return ""; }
    ZOTUnicodeString GetTrace() override { return ""; }
    void RazTrace() override {}
  };
  // The tree is global, so it is emptied first. The only son expected under the root is then the
  // error raised below.
  ZOTJubExecutionManagerInternal::Flush();
  ZOTJubExecutionManagerInternal::Start(1, ZOTJubExecutionController_var(ZOTMakeNew<AcceptAll>().get()));
  ZOTWibDebugServices::SetErrorsRecorded(1);
  SourceContext ctx(Naming("A"));
  ZOTGoxEvaluationError_var err = RaiseRaw(&ctx, ZOTWIBErrorSeverity::Error);
  ZOTJubExecutionStep* leaf = ZOTJubExecutionManagerInternal::RootStep()->GetSon();
  ASSERT_NE(leaf, nullptr);
  // An error has no duration, so its step is already ended when the raise comes back.
  EXPECT_EQ(leaf->GetStatus(), ZOTJubExecutionStep::Ended);
  ZOTIType_var type;
  ZOTBaseUnknown_var source;
  leaf->GetSource(type, source);
  auto* recorded = dynamic_cast<ZOTGoxEvaluationError*>(source.get());
  ASSERT_NE(recorded, nullptr);
  EXPECT_NE(recorded, err.get());   // a copy
  EXPECT_EQ(recorded->GetRawMessage(), ZOTUnicodeString("raw"));
  // Recording is a global setting. Left on, it would make later raises add steps as well.
  ZOTWibDebugServices::SetErrorsRecorded(0);
  ZOTJubExecutionManagerInternal::Flush();
}

TEST_F(ErrorTest, EvaluationTraceWritesTheComposedText) {
  ZOTJubOstrStream captured;
  // Redirect returns the stream used so far. It has to be put back before the test ends, because
  // the captured stream is a local object.
  ZOTJubStream* previous = ZOTJubOStream::out.Redirect(&captured);
  const int margin = ZOTJubOStream::out.GetMargin();   // the output stream's own margin applies
  ZOTJubOStream::out.SetMargin(0);
  ZOTJubExprFactory::Current().EvaluationTrace(2);   // only level 1 writes the line
  RaiseRaw(nullptr, ZOTWIBErrorSeverity::Error);
  // The text is compared after a raise at level 2, so that whatever the capture holds at the end
  // comes from the raise at level 1 alone.
  EXPECT_EQ(captured.bytes(), "");
  ZOTJubExprFactory::Current().EvaluationTrace(1);
  ZOTGoxEvaluationError_var err = RaiseRaw(nullptr, ZOTWIBErrorSeverity::Error);
  // Trace level, margin and target are all global and are put back before the final check.
  ZOTJubExprFactory::Current().EvaluationTrace(0);
  ZOTJubOStream::out.SetMargin(margin);
  ZOTJubOStream::out.Redirect(previous);
  EXPECT_EQ(captured.bytes(), ("=> Evaluation Error: " + err->ToString() + "\n").ConvertToUTF8());
}

}  // namespace
