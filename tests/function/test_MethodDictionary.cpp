// The method dictionary: filling on first use, registration, constants, look-up, trace, removal.
#include "MethodDictionaryTestSupport.h"

#include "ZOTJubEvaluatorFct.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubStatements.h"

namespace {

using MethodDictionary = DictionaryTest;

TEST_F(MethodDictionary, FillsWithTheStatementsInTheirFixedOrderThenWhatIsRegistered) {
  // A registration before any other use still comes after the statements: it fills first.
  d->AddMethod(AsItf(MakeSig("f", {ZOTParmDictionary::RealType}, ZOTParmDictionary::RealType)));
  std::vector<std::string> expected = kStatementNames;
  expected.push_back("f");
  EXPECT_EQ(NamesOf(*d->Methods()), expected);
  // Filling happens once.
  d->InitMethods();
  EXPECT_EQ(d->Methods()->Size(), 13);
}

struct StatementShape {
  const char* name;
  ZOTIJubSignature_var (*get)(ZOTJubMethodDictionary*);
  std::vector<std::string> inputs;   // type names of "a1", "a2", ...
  const char* result;
  int notation;
};

TEST_F(MethodDictionary, StatementSignaturesHaveTheirShapes) {
  using D = ZOTJubMethodDictionary;
  const std::vector<StatementShape> shapes = {
      {"and", [](D* x) { return x->GetMethodAnd(); }, {"Boolean", "Boolean"}, "Boolean", 3},
      {"or", [](D* x) { return x->GetMethodOr(); }, {"Boolean", "Boolean"}, "Boolean", 3},
      {"ifthenD", [](D* x) { return x->GetMethodIfThenDeclarative(); }, {"ObjectType", "ObjectType"}, "ObjectType", 4},
      {"", [](D* x) { return x->GetMethodBlock(); }, {"ObjectType"}, "Void", 4},
      {"else", [](D* x) { return x->GetMethodIfThenElse(D::Else); }, {"ObjectType"}, "Void", 4},
      {"elseif", [](D* x) { return x->GetMethodIfThenElse(D::ElseIf); }, {"ObjectType", "ObjectType"}, "Void", 4},
      {"elseifelse", [](D* x) { return x->GetMethodIfThenElse(D::ElseIfElse); },
       {"ObjectType", "ObjectType", "ObjectType"}, "Void", 4},
      {"ifthen", [](D* x) { return x->GetMethodIfThenElse(D::IfThen); }, {"ObjectType", "ObjectType"}, "Void", 4},
      {"ifthenelse", [](D* x) { return x->GetMethodIfThenElse(D::IfThenElse); },
       {"ObjectType", "ObjectType", "ObjectType"}, "Void", 4},
      {"for", [](D* x) { return x->GetMethodIfThenElse(D::For); }, {"ObjectType", "List", "ObjectType"}, "Void", 4},
      {"forwhile", [](D* x) { return x->GetMethodIfThenElse(D::ForWhile); },
       {"Integer", "ObjectType", "ObjectType"}, "Void", 4},
      {"forwhilewithinit", [](D* x) { return x->GetMethodIfThenElse(D::ForWhileWithInit); },
       {"Integer", "ObjectType", "ObjectType", "ObjectType"}, "Void", 4},
  };
  for (const StatementShape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    ZOTIJubSignature_var s = shape.get(d);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Name(), shape.name);
    EXPECT_EQ(static_cast<int>(s->Notation()), shape.notation);
    std::vector<std::string> inputs;
    for (int k = 1; k <= s->PrototypeSize(); ++k) {
      ZOTIJubArg_var a((*s->Prototype())[k]);
      EXPECT_EQ(a->Name(), "a" + ZOTUnicodeString::BuildFromNum(k));
      EXPECT_EQ(a->GetMode(), ZOTIJubArg::In);
      inputs.push_back(a->Type()->Name().ConvertToUTF8());
    }
    EXPECT_EQ(inputs, shape.inputs);
    EXPECT_EQ(s->ReturnedArg()->Name(), "rc");
    EXPECT_EQ(s->ReturnedArg()->Type()->Name(), shape.result);
    EXPECT_TRUE(ZOTJubMethodDictionary::IsRunnable(s));
    // The same object as the dictionary's entry.
    EXPECT_TRUE(d->Methods()->Locate(ZOTBaseUnknown_var(s)));
  }
}

TEST_F(MethodDictionary, StatementsAreBoundToTheStatementLibrary) {
  ZOTIJubSignature_var s = d->GetMethodIfThenElse(ZOTJubMethodDictionary::IfThen);
  auto* impl = dynamic_cast<ZOTJubSignature*>(s->GetImpl(1));
  ASSERT_NE(impl, nullptr);
  EXPECT_EQ(impl->GetShowExprFct(), &_show_if_then_);
  ASSERT_TRUE(s->EvalFunction());
  EXPECT_TRUE(s->EvalFunction()->GetImpl(1)->IsAKindOf("ZOTJubEvaluatorSubTerm"));
  auto* block = dynamic_cast<ZOTJubSignature*>(d->GetMethodBlock()->GetImpl(1));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->GetShowExprFct(), &_show_block_);
}

TEST_F(MethodDictionary, AnUnknownIfThenElseNodeAndANullSignatureAreBrokenInvariants) {
  EXPECT_THROW(d->GetMethodIfThenElse(static_cast<ZOTJubMethodDictionary::IfThenElseNode>(8)), FatalRaised);
  EXPECT_THROW(d->AddMethod(nullptr), FatalRaised);
}

TEST_F(MethodDictionary, TraceListsEverySignatureAndMarksThoseThatCannotRun) {
  d->AddMethod(AsItf(MakeSig("f", {}, ZOTParmDictionary::RealType)));
  d->AddMethod(AsItf(MakeSig("g", {}, ZOTParmDictionary::RealType, /*withEvaluator=*/false)));
  ZOTVar<ZOTJubSignature> h = MakeSig("h", {}, ZOTParmDictionary::RealType, false);
  h->SetEvaluator(ZOTIJubEvalFunction_var::Adopt(new CountingEvaluator(/*runnable=*/false)));
  d->AddMethod(AsItf(h));
  std::string expected = "Liste des formes generiques :\n";
  for (const std::string& name : kStatementNames) expected += "        " + name + "\n";
  expected += "        f\n ?? --> g\n ?? --> h\n";
  EXPECT_EQ(d->Trace().ConvertToUTF8(), expected);
}

TEST_F(MethodDictionary, ConstantsFalseAndTrueComeAfterTheLibrarysAndCannotBeAddedAgain) {
  ZOTIJubParm_var t = d->FindConstant("true"), f = d->FindConstant("false");
  ASSERT_TRUE(t);
  ASSERT_TRUE(f);
  EXPECT_EQ(t->Type().get(), ZOTParmDictionary::BooleanType.get());
  EXPECT_EQ(t->Content(), "true");
  EXPECT_EQ(f->Content(), "false");
  ZOTIJubParmFactory_var factory = ZOTJubGlobalFunctions::GetVolatileFactory();
  d->AddConstant(factory->CreateBoolean("true", ZOTJub::False));
  d->AddConstant(nullptr);
  d->AddConstant(factory->CreateReal("pi", 3.14159));
  ZOTListValZOTBaseUnknown_var* constants = d->Constants();
  ASSERT_EQ(constants->Size(), 3);
  EXPECT_EQ(ZOTIJubParm_var((*constants)[1])->Name(), "false");
  EXPECT_EQ(ZOTIJubParm_var((*constants)[2])->Name(), "true");
  EXPECT_EQ(ZOTIJubParm_var((*constants)[3])->Name(), "pi");
  EXPECT_EQ(d->FindConstant("true").get(), t.get());
  EXPECT_FALSE(d->FindConstant("True"));
}

TEST_F(MethodDictionary, ASignatureAddedTwiceIsListedOnce) {
  ZOTIJubSignature_var f = AsItf(MakeSig("f", {}, ZOTParmDictionary::RealType));
  d->AddMethod(f);
  d->AddMethod(f);
  EXPECT_EQ(d->Methods()->Size(), 13);
  EXPECT_EQ(d->Methods()->Locate(ZOTBaseUnknown_var(f)), 13);
  EXPECT_EQ(d->FindMethodByName("f").get(), f.get());
}

TEST_F(MethodDictionary, FindMethodByNameComparesParametersWithDeclaredArguments) {
  const ZOTIJubType_var real = ZOTParmDictionary::RealType, str = ZOTParmDictionary::StringType;
  ZOTIJubSignature_var fReal = AsItf(MakeSig("f", {real}, real));
  ZOTIJubSignature_var fString = AsItf(MakeSig("f", {str}, real));
  ZOTIJubSignature_var fTwo = AsItf(MakeSig("f", {real, real}, real));
  for (const auto& s : {fReal, fString, fTwo}) d->AddMethod(s);
  ZOTIJubParmFactory_var factory = ZOTJubGlobalFunctions::GetVolatileFactory();

  ZOTListValZOTBaseUnknown_var integer;
  integer.Append(ZOTBaseUnknown_var(factory->CreateInteger("x", 1)));   // an Integer is a kind of Real
  ZOTListValZOTBaseUnknown_var text;
  text.Append(ZOTBaseUnknown_var(factory->CreateString("x", "a")));
  ZOTListValZOTBaseUnknown_var boolean;
  boolean.Append(ZOTBaseUnknown_var(factory->CreateBoolean("x", ZOTJub::True)));
  ZOTListValZOTBaseUnknown_var empty;

  EXPECT_EQ(d->FindMethodByName("f").get(), fReal.get());
  EXPECT_EQ(d->FindMethodByName("f", &empty).get(), fReal.get());
  EXPECT_EQ(d->FindMethodByName("f", &integer).get(), fReal.get());
  EXPECT_EQ(d->FindMethodByName("f", &text).get(), fString.get());
  // Nothing fits: the last signature of that name.
  EXPECT_EQ(d->FindMethodByName("f", &boolean).get(), fTwo.get());
  EXPECT_FALSE(d->FindMethodByName("nothing"));
  EXPECT_FALSE(d->FindMethodByName("F"));
}

TEST_F(MethodDictionary, SingleLineIfElseKeepsTheResultTypeOfItsFirstRequest) {
  ZOTIJubSignature_var first = d->GetMethodSingleLineIfElse("_single_line_if_else_Real_", ZOTParmDictionary::RealType);
  ZOTIJubSignature_var second =
      d->GetMethodSingleLineIfElse("_single_line_if_else_Real_", ZOTParmDictionary::StringType);
  ASSERT_TRUE(first);
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(second->ReturnedArg()->Type().get(), ZOTParmDictionary::RealType.get());
  EXPECT_EQ(first->PrototypeSize(), 3);
  EXPECT_EQ(first->Notation(), ZOTIJubSignature::StatementMode);
  EXPECT_EQ(NamesOf(*d->Methods()).back(), "_single_line_if_else_Real_");
}

TEST_F(MethodDictionary, RemovalAcceptsOnlyReusableFunctionsWrittenInTheLanguage) {
  d->AddMethod(AsItf(MakeSig("f", {}, ZOTParmDictionary::RealType)));
  EXPECT_EQ(ZOTJubMethodRemover::RemoveMethodByName(d, "f"), E_FAIL);
  EXPECT_EQ(ZOTJubMethodRemover::RemoveMethodByName(d, "unknown"), E_FAIL);
  EXPECT_EQ(ZOTJubMethodRemover::RemoveMethodByName(d, ""), E_FAIL);
  EXPECT_EQ(ZOTJubMethodRemover::RemoveMethodByName(nullptr, "f"), E_FAIL);
  EXPECT_TRUE(d->FindMethodByName("f"));
  EXPECT_EQ(d->Methods()->Size(), 13);
}

TEST_F(MethodDictionary, AReusableFunctionWrittenInTheLanguageCanBeRemoved) {
  // Two reusable functions named g, each running another function through a sub-function evaluator.
  auto reusable = [](const ZOTIJubSignature_var& body) {
    ZOTVar<ZOTJubSignature> g = MakeSig("g", {}, ZOTParmDictionary::RealType, false);
    ZOTBaseUnknown_var evaluator = ZOTBaseUnknown_var::Adopt(new ZOTJubEvaluatorSubFunction(ZOTIJubFunction_var(body)));
    g->SetEvaluator(ZOTIJubEvalFunction_var(evaluator));
    return AsItf(g);
  };
  ZOTIJubSignature_var body = AsItf(MakeSig("body", {}, ZOTParmDictionary::RealType));
  ZOTIJubSignature_var first = reusable(body), second = reusable(body);
  d->AddMethod(first);
  d->AddMethod(second);
  EXPECT_EQ(ZOTJubMethodRemover::RemoveMethodByName(d, "g"), S_OK);   // the last one goes first
  EXPECT_EQ(d->FindMethodByName("g").get(), first.get());
  EXPECT_FALSE(d->Methods()->Locate(ZOTBaseUnknown_var(second)));
  auto* cleaned = dynamic_cast<ZOTJubEvaluatorSubFunction*>(second->EvalFunction()->GetImpl(1));
  ASSERT_NE(cleaned, nullptr);
  EXPECT_FALSE(cleaned->Function());
  EXPECT_EQ(ZOTJubMethodRemover::RemoveMethodByName(d, "g"), S_OK);
  EXPECT_FALSE(d->FindMethodByName("g"));
  EXPECT_EQ(ZOTJubMethodRemover::RemoveMethodByName(d, "g"), E_FAIL);
  EXPECT_EQ(d->Methods()->Size(), 12);
}

TEST_F(MethodDictionary, ARemovedFunctionAddedAgainIsListedAgainOnce) {
  ZOTIJubSignature_var body = AsItf(MakeSig("body", {}, ZOTParmDictionary::RealType));
  ZOTVar<ZOTJubSignature> h = MakeSig("h", {}, ZOTParmDictionary::RealType, false);
  ZOTBaseUnknown_var evaluator = ZOTBaseUnknown_var::Adopt(new ZOTJubEvaluatorSubFunction(ZOTIJubFunction_var(body)));
  h->SetEvaluator(ZOTIJubEvalFunction_var(evaluator));
  ZOTIJubSignature_var f = AsItf(h);
  d->AddMethod(f);
  ASSERT_EQ(ZOTJubMethodRemover::RemoveMethodByName(d, "h"), S_OK);
  EXPECT_FALSE(d->Methods()->Locate(ZOTBaseUnknown_var(f)));
  d->AddMethod(f);
  d->AddMethod(f);
  EXPECT_EQ(d->Methods()->Size(), 13);
  EXPECT_EQ(d->Methods()->Locate(ZOTBaseUnknown_var(f)), 13);
  EXPECT_EQ(d->FindMethodByName("h").get(), f.get());
}

TEST_F(MethodDictionary, ReusableFunctionsAreKeptByLibraryAndRemovedFromIt) {
  ZOTIJubSignature_var f = AsItf(MakeSig("f", {}, ZOTParmDictionary::RealType));
  d->AddReusableMethod("Lib", f);
  ZOTIJubSignature_var call = AsItf(MakeSig("f", {}, ZOTParmDictionary::RealType, false));
  EXPECT_EQ(d->FindBestMethodInLib("Lib", call, nullptr).get(), f.get());
  EXPECT_FALSE(d->FindBestMethodInLib("Other", call, nullptr));
  EXPECT_EQ(ZOTJubMethodRemover::RemoveReusableMethod(d, "Other", f), S_OK);
  EXPECT_EQ(ZOTJubMethodRemover::RemoveReusableMethod(d, "Lib", f), S_OK);
  EXPECT_FALSE(d->FindBestMethodInLib("Lib", call, nullptr));
  EXPECT_EQ(ZOTJubMethodRemover::RemoveReusableMethod(nullptr, "Lib", f), E_FAIL);
  // Reusable functions are not among the dictionary's signatures.
  EXPECT_FALSE(d->FindMethodByName("f"));
}

TEST_F(MethodDictionary, TheFlushOfTheExpressionServicesDeletesTheDictionary) {
  d->AddMethod(AsItf(MakeSig("f", {}, ZOTParmDictionary::RealType)));
  ZOTJubExprServices::FlushDictionaries();
  ZOTJubMethodDictionary* fresh = ZOTJubMethodDictionary::GetMethodDictionary();
  EXPECT_FALSE(fresh->FindMethodByName("f"));
  EXPECT_EQ(NamesOf(*fresh->Methods()), kStatementNames);
}

TEST_F(MethodDictionary, ANewDictionaryAfterDeletionFillsItselfAgain) {
  d->AddMethod(AsItf(MakeSig("f", {}, ZOTParmDictionary::RealType)));
  ZOTIJubSignature_var oldAnd = d->GetMethodAnd();
  ZOTJubMethodDictionary::DeleteStaticMethodDictionary();
  ZOTJubMethodDictionary* fresh = ZOTJubMethodDictionary::GetMethodDictionary();
  EXPECT_EQ(NamesOf(*fresh->Methods()), kStatementNames);
  EXPECT_NE(fresh->GetMethodAnd().get(), oldAnd.get());
  EXPECT_TRUE(fresh->FindConstant("true"));
}

}  // namespace

// With the real built-in library: the statements first, then the library's rows in the order it
// registers them (its operators lead), then nothing else; the constants end with false and true.
class MethodDictionaryWithBuiltins : public DictionaryTest {
protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    ZOTJubMethodDictionary::DeleteStaticMethodDictionary();
    ZOTJubDictionary::ResetForTests();
    ZOTParmDictionary::ResetForTests();
    UseRealBuiltinLibrary();
    d = ZOTJubMethodDictionary::GetMethodDictionary();
  }
  void TearDown() override {
    UseEmptyBuiltinLibrary();
    DictionaryTest::TearDown();
  }
};

TEST_F(MethodDictionaryWithBuiltins, StatementsComeFirstThenTheLibrarysRows) {
  std::vector<std::string> names = NamesOf(*d->Methods());
  ASSERT_GT(names.size(), kStatementNames.size() + 61);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 12), kStatementNames);
  EXPECT_EQ(names[12], "+");   // the library's first row is an operator
  EXPECT_TRUE(d->FindMethodByName("sqrt"));
  ZOTListValZOTBaseUnknown_var* constants = d->Constants();
  ASSERT_GE(constants->Size(), 2);
  EXPECT_EQ(ZOTIJubParm_var((*constants)[constants->Size() - 1])->Name(), "false");
  EXPECT_EQ(ZOTIJubParm_var((*constants)[constants->Size()])->Name(), "true");
  EXPECT_TRUE(d->FindConstant("PI"));
}
