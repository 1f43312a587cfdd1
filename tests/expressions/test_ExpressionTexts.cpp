// Expression objects over their stored texts, parsed on demand through the term factory with the
// built-in library: formulas, checks and programs that evaluate, the parse levels, broken texts,
// the process-wide state around a parse, and a program file read back.
#include "../function/EvaluatorTestSupport.h"
#include "ZOTJubExprTestSupport.h"

#include "ZOTFatalError.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubExpressionBase.h"
#include "ZOTJubExpressionFeat.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubParm.h"
#include "ZOTJubProgramFeat.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubTermFactory.h"
#include "ZOTMsgCatalog.h"
#include "ZOTWibIncludesSourceGeneric.h"
#include "ZOTWibVersions.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <string>

using namespace zot_eval_test;

namespace {

ZOTIJubType_var Real() { return ZOTParmDictionary::RealType; }

ZOTIJubParm_var Parm(const ZOTIJubType_var& type, const char* name, double value) {
  ZOTIJubParm_var p(ZOTMakeNew<ZOTJubParm>(type, ZOTUnicodeString(name)).get());
  if (type->IsIntegerType()) p->Valuate(static_cast<int>(value));
  else p->Valuate(value);
  return p;
}

template <class Storage>
ZOTIJubExpression_var NewExpression(const char* name, const char* params, const char* body, const char* comment = "") {
  auto storage = ZOTMakeNew<Storage>(name, params, body, comment);
  ZOTIJubExpression_var expression;
  expression = ZOTBaseUnknown_var(storage.get());
  return expression;
}

ZOTJubExpressionFeat* Feat(const ZOTIJubExpression_var& e) { return ZOTJubExpressionFeat::Of(e.get()); }

class ExpressionTexts : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // A dictionary made before the type libraries were registered lacks the built-ins.
    ZOTJubMethodDictionary::DeleteStaticMethodDictionary();
    ZOTJubRegisterTypeLibraries();
    ZOTJubMethodDictionary::GetMethodDictionary()->Methods();
  }
  static void TearDownTestSuite() { ZOTJubMethodDictionary::DeleteStaticMethodDictionary(); }
  void SetUp() override { ZOTGoxErrorManager::ResetForTests(); }
  void TearDown() override {
    ZOTGoxErrorManager::ResetForTests();
    ZOTJubExprFactory::Current().ParseTrace(ZOTJub::False);
  }
  // Runs e over inputs and answers the output's value.
  ZOTIJubInst_var Run(const ZOTIJubExpression_var& e, std::initializer_list<ZOTIJubParm_var> inputs,
                      const ZOTIJubType_var& outputType) {
    ZOTListValZOTBaseUnknown_var list;
    for (const ZOTIJubParm_var& p : inputs) list.Append(ZOTBaseUnknown_var(p));
    ZOTIJubParm_var out = outputType ? ZOTIJubParm_var(ZOTMakeNew<ZOTJubParm>(outputType, ZOTUnicodeString("out")).get())
                                     : ZOTIJubParm_var();
    ZOTIJubFunction_var function;
    function = ZOTBaseUnknown_var(e);
    function->Run(&list, out, &context);
    return out ? out->Value() : nullptr;
  }
  ZOTJubEvalContextSimple context;
};

TEST_F(ExpressionTexts, AFormulaWithArgumentsEvaluatesAndLinksItsParameterText) {
  ZOTIJubExpression_var f =
      NewExpression<ZOTJubExpressionVol>("f", "(a : #In Real, b : #Out Real, c : #InOut Real) : Real", "a * 2 + c");
  ASSERT_TRUE(f->CanBeEvaluated());
  ZOTIJubParm_var b = Parm(Real(), "b", 0), c = Parm(Real(), "c", 10);
  ZOTIJubInst_var value = Run(f, {Parm(Real(), "a", 3), b, c}, Real());
  ASSERT_TRUE(value);
  EXPECT_EQ(value->AsReal(), 16.0);
  EXPECT_EQ(f->Signature()->Name(), "f");

  // Linking the parsed tree into another expression writes its parameter text and body.
  ZOTIJubExpressionTree_var tree;
  tree = ZOTBaseUnknown_var(f);
  ZOTIJubExpression_var g = NewExpression<ZOTJubExpressionVol>("g", "", "");
  ASSERT_EQ(g->Replace(tree->AccessTreeRoot()), S_OK);
  EXPECT_EQ(g->SignatureAsString(), "(a :  #In Real,b :  #Out Real,c :  #InOut Real) : Real\n");
  EXPECT_EQ(g->Body(), "a * 2 + c");
  EXPECT_EQ(g->Signature()->Name(), "g");
  EXPECT_TRUE(g->CanBeEdited());
}

TEST_F(ExpressionTexts, AProgramWithALoopAndACheckEvaluate) {
  ZOTIJubExpression_var p = NewExpression<ZOTJubRuleVol>(
      "p", "(n : #InOut Integer) : #Void", "let i = 0\nfor i while i < 4 {\nn = n + i\ni = i + 1\n}");
  ASSERT_TRUE(p->CanBeEvaluated());
  ZOTIJubParm_var n = Parm(Integer(), "n", 10);
  Run(p, {n}, nullptr);
  EXPECT_EQ(n->Value()->AsInteger(), 16);

  ZOTIJubExpression_var check = NewExpression<ZOTJubCheckVol>("c", "(x : #In Integer) : #Void", "x > 0");
  ASSERT_TRUE(check->CanBeEvaluated());
  EXPECT_EQ(check->Show(), "c (x : #In Integer) : #Void");
  ZOTIJubEvaluator_var evaluator;
  evaluator = ZOTBaseUnknown_var(check);
  for (int x : {3, -3}) {
    evaluator->Push(Parm(Integer(), "x", x));
    evaluator->Evaluate(&context);
    ZOTIJubParm_var verdict = evaluator->Result();
    ASSERT_TRUE(verdict && verdict->Value()) << x;
    EXPECT_EQ(verdict->Value()->AsBoolean(), ZOTJub::FromBool(x > 0)) << x;
    evaluator->Clear();
  }
}

// The signature parses alone; a body that does not parse breaks the expression only for
// evaluation, and is not parsed a second time.
TEST_F(ExpressionTexts, ParseLevelsAndABrokenBody) {
  ZOTIJubExpression_var f = NewExpression<ZOTJubExpressionVol>("f", "(x : #In Real) : Real", "x + * 2");
  ASSERT_TRUE(f->Signature());
  EXPECT_EQ(Feat(f)->ParseLevel(), 1);
  EXPECT_EQ(f->Signature()->Name(), "f");
  EXPECT_FALSE(f->CanBeEvaluated());
  EXPECT_EQ(Feat(f)->ParseLevel(), 2);
  {
    OutCapture out;
    ZOTJubExprFactory::Current().ParseTrace(ZOTJub::True);
    EXPECT_FALSE(f->CanBeEvaluated());
    ZOTJubExprFactory::Current().ParseTrace(ZOTJub::False);
    EXPECT_EQ(out.str().find("> parsing"), std::string::npos);
  }
  // SetBody parses at once and records the broken state for the host.
  EXPECT_EQ(f->SetBody("(x : #In Real) : Real", "x + * 3"), S_OK);
  EXPECT_TRUE(f->IsBroken());
  EXPECT_FALSE(f->CanBeEdited());
  ZOTJub::Boolean ok = ZOTJub::True;
  EXPECT_EQ(f->ParseSubExpression(ok), E_FAIL);
  EXPECT_FALSE(ok);

  // Run asks for the current layer first: the not-evaluable exception itself.
  const RaisedAt run = CatchRaised([&] { Run(f, {Parm(Real(), "x", 1)}, Real()); });
  EXPECT_EQ(run.kind, ZOTJubRaisedException::NotEvaluable);
  // Evaluate wraps it in an evaluation error that says why.
  ZOTIJubEvaluator_var evaluator;
  evaluator = ZOTBaseUnknown_var(f);
  ZOTError_var raised;
  try {
    evaluator->Evaluate(&context);
  } catch (const ZOTErrorException& e) {
    raised = e.Error();
  }
  ASSERT_TRUE(raised);
  auto* error = dynamic_cast<ZOTWIBError*>(raised.get());
  ASSERT_TRUE(error);
  EXPECT_STREQ(error->IsA(), "ZOTGoxEvaluationError");
  const char* nls = ZOTJubExpressionFeat::NLS_FILE;
  const ZOTUnicodeString title = ZOTGetNlsString(nls, "EvaluationError.Title");
  EXPECT_EQ(error->GetSummary().SearchSubString(title + ZOTGetNlsString(nls, "EvaluationError.ComingFrom") + "." +
                                                ZOTGetNlsString(nls, "EvaluationError.DueTo")),
            0);
  EXPECT_EQ(Feat(f)->EvaluationCount(), 0);

  // A body that parses mends it.
  EXPECT_EQ(f->SetBody("(x : #In Real) : Real", "x * 3"), S_OK);
  EXPECT_FALSE(f->IsBroken());
  EXPECT_EQ(Run(f, {Parm(Real(), "x", 2)}, Real())->AsReal(), 6.0);
  EXPECT_EQ(f->ParseSubExpression(ok), S_OK);
  EXPECT_TRUE(ok);
}

// The language version and the parse option bits are set for the parse and restored after it.
TEST_F(ExpressionTexts, TheParseStateIsRestoredAfterAParse) {
  ZOTIJubExpression_var f = NewExpression<ZOTJubExpressionVol>("f", "(x : #In Real) : Real", "x");
  f->SpecifyOptions(3);
  ZOTJubExprServices::LanguageVersion = 99;
  OutCapture out;
  ZOTJubExprFactory::Current().ParseTrace(ZOTJub::True);
  EXPECT_TRUE(f->CanBeEvaluated());
  ZOTJubExprFactory::Current().ParseTrace(ZOTJub::False);
  const std::string during = "> parser level " + std::to_string(ZOTWibVersions::GetWibParserVersion()) + "\n";
  EXPECT_NE(out.str().find(during), std::string::npos);
  EXPECT_EQ(ZOTJubExprServices::LanguageVersion, ZOTWibVersions::GetWibParserVersion());
  EXPECT_EQ(ZOTJubTermFactory::ParseOption_, 0u);
}

// With the comment "<KBERule>" a parameter text that no longer parses keeps the old signature.
TEST_F(ExpressionTexts, AKbeRuleKeepsItsSignature) {
  for (const char* comment : {"<KBERule>", "other"}) {
    ZOTIJubExpression_var f = NewExpression<ZOTJubExpressionVol>("f", "(x : #In Real) : Real", "x", comment);
    ASSERT_TRUE(f->Signature()) << comment;
    EXPECT_EQ(f->SetBody("(x : #In Real :", "x"), S_OK);
    EXPECT_EQ(!!f->Signature(), std::string(comment) == "<KBERule>") << comment;
  }
}

// The file of a program read back gives the same program.
TEST_F(ExpressionTexts, AProgramFileReadBackRunsTheSame) {
  const std::string path = ::testing::TempDir() + "zotkl_program_back_" + std::to_string(getpid()) + ".txt";
  ZOTIJubExpression_var p =
      NewExpression<ZOTJubRuleVol>("p", "(n : #InOut Integer) : #Void", "\nlet i = 0\nfor i while i < 3 {\nn = n * 2\ni = i + 1\n}\n");
  ASSERT_EQ(p->CreateFileFromProgram(ZOTUnicodeString(path.c_str())), S_OK);
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  // The volatile expression factory reads the file back as a program of the same body.
  ZOTIJubExpression_var read;
  ASSERT_EQ(ZOTJubExpressionVolatileFactory::Get()->CreateProgramFromFile(ZOTUnicodeString(path.c_str()), read), S_OK);
  std::remove(path.c_str());
  ASSERT_TRUE(read);
  ZOTIJubParm_var n0 = Parm(Integer(), "n", 1);
  Run(read, {n0}, nullptr);
  EXPECT_EQ(n0->Value()->AsInteger(), 8);
  ZOTUnicodeString params, body;
  ASSERT_EQ(ZOTJubTermFactory::ExtractBody(ZOTUnicodeString(content.str().c_str()), params, body), S_OK);
  ZOTIJubExpression_var back = NewExpression<ZOTJubRuleVol>("p", params.ConvertToUTF8().c_str(), body.ConvertToUTF8().c_str());
  // The rule text puts the body right after its brace: one leading newline is the text's own.
  EXPECT_EQ(ZOTUnicodeString("\n") + back->Body(), p->Body());
  ZOTIJubParm_var n1 = Parm(Integer(), "n", 1), n2 = Parm(Integer(), "n", 1);
  Run(p, {n1}, nullptr);
  Run(back, {n2}, nullptr);
  EXPECT_EQ(n1->Value()->AsInteger(), 8);
  EXPECT_EQ(n2->Value()->AsInteger(), 8);
}

// A re-parse keeps what the host gave the previous signature: notation and optional arguments.
TEST_F(ExpressionTexts, AReparseKeepsTheNotationAndTheOptionalArguments) {
  ZOTIJubExpression_var f = NewExpression<ZOTJubExpressionVol>("f", "(x : #In Real, y : #In Real) : Real", "x + y");
  ZOTIJubSignature_var first = f->Signature();
  ASSERT_TRUE(first);
  first->SetNotation(ZOTIJubSignature::MethodMode);
  first->SetRankOfOptionalArguments(2);
  ZOTJubExprServices::SetArgumentDefaultValue(2, first, Parm(Real(), "y", 5));
  ASSERT_TRUE(f->CanBeEvaluated());
  ZOTIJubSignature_var parsed = f->Signature();
  ASSERT_TRUE(parsed);
  EXPECT_NE(parsed.get(), first.get());
  EXPECT_EQ(parsed->Notation(), ZOTIJubSignature::MethodMode);
  EXPECT_EQ(parsed->RankOfOptionalArguments(), 2);
  ZOTIJubParm_var fallback = ZOTJubExprServices::GetArgumentDefaultValue(2, parsed);
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->Value()->AsReal(), 5.0);
}

// An expression using external functions is parsed to tell whether it is broken, except while
// the host opens a document.
TEST_F(ExpressionTexts, BrokenExternalExpressionsAreParsedOutsideADocumentOpening) {
  ZOTIJubExpression_var f = NewExpression<ZOTJubExpressionVol>("f", "(x : #In Real) : Real", "x + * 1");
  Feat(f)->SetOpenedInternal(static_cast<int>(ZOTJubSigInfoExternal | ZOTJubSigInfoInternal));
  EXPECT_TRUE(f->UsesExternalFunctions());
  ZOTJubSharedServices::SetDuringOpen(true);
  EXPECT_FALSE(f->IsBroken());
  EXPECT_EQ(Feat(f)->ParseLevel(), 0);
  ZOTJubSharedServices::SetDuringOpen(false);
  EXPECT_TRUE(f->IsBroken());
  EXPECT_EQ(Feat(f)->ParseLevel(), 2);
}

// A program takes the process-wide ToReturn setting once, when it is made.
TEST_F(ExpressionTexts, AProgramKeepsTheToReturnSettingOfItsCreation) {
  ZOTJubExprServices::SetExpressionWithToReturn(1);
  ZOTIJubExpression_var p = NewExpression<ZOTJubRuleVol>("p", "() : #Void", "");
  auto* program = dynamic_cast<ZOTJubProgramFeat*>(p->GetImpl(1));
  ASSERT_TRUE(program);
  ZOTJubExprServices::SetExpressionWithToReturn(0);
  EXPECT_TRUE(program->WithToReturn());
  ZOTIJubExpression_var q = NewExpression<ZOTJubRuleVol>("q", "() : #Void", "");
  EXPECT_FALSE(dynamic_cast<ZOTJubProgramFeat*>(q->GetImpl(1))->WithToReturn());
  // An in-memory program has no include source: it keeps no libraries.
  ZOTListValZOTUnicodeString names;
  ZOTListValZOTBaseUnknown_var providers;
  EXPECT_TRUE(p->CanBeEvaluated());
  p->GetIncludedLibs(names, providers);
  EXPECT_EQ(names.Size(), 0);
}

// The comparison in place that an evaluation makes of the includes set for sub-expressions
// agrees with the lists the program gives, as its libraries live or go.
class NamedProvider : public ZOTIWibFunctionsProvider {
public:
  HRESULT Parse() override { return S_OK; }
  ZOTUnicodeString GetIdentifier() override { return "lib"; }
  HRESULT Clean() override { return S_OK; }
};

TEST_F(ExpressionTexts, AProgramComparesItsIncludedLibrariesInPlace) {
  ZOTIJubExpression_var p = NewExpression<ZOTJubRuleVol>("p", "() : #Void", "");
  auto* program = dynamic_cast<ZOTJubProgramFeat*>(p->GetImpl(1));
  ASSERT_TRUE(program);
  auto kept = ZOTMakeNew<NamedProvider>();
  auto gone = ZOTMakeNew<NamedProvider>();
  auto other = ZOTMakeNew<NamedProvider>();
  auto handle = [](NamedProvider* provider) {
    return ZOTBaseUnknown_var(static_cast<ZOTIWibFunctionsProvider*>(provider));
  };
  {
    auto resolver = ZOTMakeNew<ZOTWibIncludesSourceGeneric>();
    ZOTIWibIncludesSource_var includes(ZOTBaseUnknown_var(resolver.get()));
    ASSERT_TRUE(includes);
    ZOTListValZOTUnicodeString names;
    ZOTListValZOTBaseUnknown_var providers;
    names.Append("Kept");
    names.Append("Gone");
    providers.Append(handle(kept.get()));
    providers.Append(handle(gone.get()));
    includes->SetAutoIncludes(names, providers);
    ZOTListValZOTUnicodeString found;
    ZOTListValZOTBaseUnknown_var foundProviders;
    includes->DoAutoIncludes(found, foundProviders);
    program->KeepIncludedLibs(includes);
  }
  using Lists = std::pair<std::vector<const char*>, std::vector<NamedProvider*>>;
  auto are = [&](const Lists& lists) {
    ZOTListValZOTUnicodeString names;
    ZOTListValZOTBaseUnknown_var providers;
    for (const char* name : lists.first) names.Append(name);
    for (NamedProvider* provider : lists.second) providers.Append(handle(provider));
    return program->IncludedLibsAre(names, providers);
  };
  auto given = [&] {
    ZOTListValZOTUnicodeString names;
    ZOTListValZOTBaseUnknown_var providers;
    program->GetIncludedLibs(names, providers);
    return program->IncludedLibsAre(names, providers);
  };
  const struct {
    const char* what;
    Lists lists;
    bool same;
  } cases[] = {
      {"the same", {{"Kept", "Gone"}, {kept.get(), gone.get()}}, true},
      {"none", {{}, {}}, false},
      {"one fewer", {{"Kept"}, {kept.get()}}, false},
      {"one more", {{"Kept", "Gone", "Kept"}, {kept.get(), gone.get(), kept.get()}}, false},
      {"another name", {{"Kept", "Went"}, {kept.get(), gone.get()}}, false},
      {"another library", {{"Kept", "Gone"}, {kept.get(), other.get()}}, false},
      {"in another order", {{"Gone", "Kept"}, {gone.get(), kept.get()}}, false},
      {"names without libraries", {{"Kept", "Gone"}, {kept.get()}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(are(c.lists), c.same);
  }
  EXPECT_TRUE(given());
  // A library that went is left out of the lists and of the comparison alike.
  gone = nullptr;
  EXPECT_TRUE(given());
  EXPECT_TRUE(are({{"Kept"}, {kept.get()}}));
  EXPECT_FALSE(are({{"Kept", "Gone"}, {kept.get(), other.get()}}));
}

}  // namespace
