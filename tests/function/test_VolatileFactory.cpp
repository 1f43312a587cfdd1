// The volatile expression factory: expressions from texts and their copies, programs read from
// script files and run, and the host's preparation of the type dictionary (Init).
#include "ZOTEnv.h"
#include "ZOTError.h"
#include "ZOTFatalError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTIJubFunction.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubDictionary.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubExpressionBase.h"
#include "ZOTJubExpressionFeat.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubFunctionFactory.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubParm.h"
#include "ZOTParmDictionary.h"
#include "ZOTSysSetting.h"
#include "ZOTWibIncludesSourceGeneric.h"
#include "ZOTYolLanguageSheetSettingCtrl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// Thrown by the fatal handler that SetUp installs, so that a fatal error surfaces in the test as
// an exception carrying the report's message.
struct Fatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Text = ZOTUnicodeString;

class VolatileFactory : public ::testing::Test {
protected:
  // Prepares the state that the whole process shares: type libraries, error manager, cached
  // switches, environment, fatal handler and language version. Derived fixtures must call this
  // first and add their own state afterwards.
  void SetUp() override {
    ZOTJubRegisterTypeLibraries();
    ZOTGoxErrorManager::ResetForTests();
    ZOTCachedSwitch::ResetForTests();
    // An empty environment keeps variables of the machine that runs the tests from changing the
    // results.
    ZOTSetEnvProvider(ZOTMapEnvProvider({}));
    // The handler installed before is returned and kept, so that TearDown can put it back.
    previous_ = ZOTSetFatalHandler([](const ZOTFatalReport& r) { throw Fatal(r.message); });
    savedVersion_ = ZOTJubExprServices::LanguageVersion;
    factory_ = ZOTJubExpressionVolatileFactory::Get();
  }
  // Undoes SetUp and deletes the script files. Derived fixtures call it last, after removing their
  // own state.
  void TearDown() override {
    for (const std::string& path : files_) std::remove(path.c_str());
    ZOTJubExprServices::LanguageVersion = savedVersion_;
    ZOTSetFatalHandler(previous_);
    ZOTSetEnvProvider(nullptr);
    ZOTCachedSwitch::ResetForTests();
    ZOTGoxErrorManager::ResetForTests();
  }

  // A script file with this text, removed after the test.
  std::string File(const std::string& name, const std::string& text) {
    // The process id keeps test processes that run at the same time from writing to the same file.
    // Within one test each file needs a name of its own, or the later text replaces the earlier
    // one.
    const std::string path = ::testing::TempDir() + "zotkl_volatile_" + std::to_string(getpid()) + "_" + name;
    // Binary mode keeps "\r\n" and "\n" exactly as given, which the line ending cases rely on. The
    // temporary stream is closed at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << text;
    files_.push_back(path);
    return path;
  }

  static ZOTIJubParm_var Real(const char* name, double value) {
    return ZOTJubGlobalFunctions::GetVolatileFactory()->CreateReal(Text(name), value);
  }
  // A real parameter without a value, used for #Out arguments: a value found in it after the run
  // must come from the program.
  static ZOTIJubParm_var Unset(const char* name) {
    return ZOTJubGlobalFunctions::GetVolatileFactory()->CreateParm(ZOTParmDictionary::RealType, Text(name));
  }
  // Runs a program over its arguments.
  void Run(const ZOTIJubExpression_var& program, std::initializer_list<ZOTIJubParm_var> arguments) {
    // The arguments go by position, in the order of the program's declaration. Results come back
    // through the #Out parameters, so callers keep their own handles to them.
    ZOTListValZOTBaseUnknown_var list;
    for (const ZOTIJubParm_var& p : arguments) list.Append(ZOTBaseUnknown_var(p));
    ZOTIJubFunction_var function;
    // Assigning through the base handle asks the expression for its function interface; the handle
    // is empty if it has none. A failed ASSERT leaves only this helper and not the calling test,
    // so callers check their outputs as well.
    function = ZOTBaseUnknown_var(program);
    ASSERT_TRUE(function);
    function->Run(&list, nullptr, &context_);
  }

  ZOTIJubExpressionFactory_var factory_;
  ZOTJubEvalContextSimple context_;
  std::vector<std::string> files_;

private:
  ZOTFatalHandler previous_ = nullptr;
  int savedVersion_ = 2;
};

// ---- script files ---------------------------------------------------------------------------------

TEST_F(VolatileFactory, AScriptFileGivesTheSameProgramWithOrWithoutMarkerAndCarriageReturns) {
  // The same program four times, with and without the "#Prog" marker and with either line ending,
  // so one set of expectations fits them all.
  const std::map<std::string, std::string> variants = {
      {"marker_crlf", "#Prog\r\nP1(a : #In #Real, x : #Out #Real) : #Void {\r\nx = a\r\n}\r\n"},
      {"crlf", "P1(a : #In #Real, x : #Out #Real) : #Void {\r\nx = a\r\n}\r\n"},
      {"marker_lf", "#Prog\nP1(a : #In #Real, x : #Out #Real) : #Void {\nx = a\n}\n"},
      {"lf", "P1(a : #In #Real, x : #Out #Real) : #Void {\nx = a\n}\n"},
  };
  for (const auto& [name, text] : variants) {
    SCOPED_TRACE(name);
    ZOTIJubExpression_var program;
    ASSERT_EQ(factory_->CreateProgramFromFile(Text(File(name, text)), program), S_OK);
    ASSERT_TRUE(program);
    EXPECT_EQ(program->Name(), "P1");
    ZOTIAllowUserInfo_var info(program);
    ASSERT_TRUE(info);
    // A script file has no place for a comment, so the program's comment is empty.
    EXPECT_EQ(info->GetComment(), "");
    // The body is the text between the braces without the line breaks next to them, and no
    // carriage return is left in it.
    EXPECT_EQ(program->Body(), "x = a");
    EXPECT_TRUE(program->Type()->IsaKindOf(ZOTJubContext::ProgramType.get()));
    EXPECT_TRUE(program->CanBeEvaluated());

    // Fresh parameters for every variant, so a value from the run before cannot hide a program
    // that does nothing.
    ZOTIJubParm_var a = Real("a", 2.5), x = Unset("x");
    Run(program, {a, x});
    ASSERT_TRUE(x->Value());
    EXPECT_EQ(x->Value()->AsReal(), 2.5);
  }
}

TEST_F(VolatileFactory, AScriptFileThatIsNoProgramIsAFailureWithoutProgram) {
  // The cases fail at different stages: no text at all, parentheses or braces missing or in the
  // wrong order, a body that does not parse, and a name that is not declared. The caller sees the
  // same for each of them, E_FAIL and an empty handle.
  const std::map<std::string, std::string> cases = {
      {"empty", ""},
      {"no_parenthesis", "P1 : #Void {\nx = 1\n}\n"},
      {"no_closing_brace", "P1(a : #In #Real, x : #Out #Real) : #Void {\nx = a\n"},
      {"brace_before_parenthesis", "P1 {\nx = a\n} (a : #In #Real)"},
      {"closing_before_opening", "P1(a : #In #Real) : #Void }\nx = a\n{"},
      {"syntax_error", "P1(a : #In #Real, x : #Out #Real) : #Void {\nx = = a\n}\n"},
      {"unknown_name", "P1(a : #In #Real, x : #Out #Real) : #Void {\nx = b\n}\n"},
      // Parses, but its result type is no type: the program it would give cannot be linked.
      {"unknown_result_type", "P1(a : #In #Real, x : #Out #Real) : #V1oid {\nx = a\n}\n"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    // The handle holds a real program beforehand, so finding it empty afterwards shows that the
    // failed call cleared it.
    ZOTIJubExpression_var program = factory_->CreateProgram("before", "", "()", "");
    EXPECT_EQ(factory_->CreateProgramFromFile(Text(File(name, text)), program), E_FAIL);
    EXPECT_FALSE(program);
  }
  // A file that cannot be read answers the reader's own failure.
  ZOTIJubExpression_var program = factory_->CreateProgram("before", "", "()", "");
  // Only failure is checked, because the code is the one of the file reader and need not be
  // E_FAIL.
  EXPECT_TRUE(FAILED(factory_->CreateProgramFromFile(Text("/nonexistent-dir/zotkl/none.txt"), program)));
  EXPECT_FALSE(program);
}

// Only the first marker goes: a second one is part of the text that the parser refuses.
// An empty braced body, wherever it stands, leaves the declarations of the blocks around it.
TEST_F(VolatileFactory, AnEmptyBracedBodyLeavesTheDeclarationsAroundIt) {
  // Each body declares a variable near an empty block and uses it afterwards, so a lost
  // declaration would show in x. In the second case i starts at 5 and the empty loop counts it up
  // until i < 8 fails, which leaves 8. In the fourth, i = 2 and j = 3 give 5 although an empty
  // block follows j. In the last, 1 + 6 gives 7.
  const struct {
    const char* body;
    double x;
  } cases[] = {
      {"let i = 5\nif i > 3 {\n}\nx = i", 5},
      {"let i = 5\nfor i while i < 8 {}\nx = i", 8},
      {"if 1 > 0 { }\nlet i = 4\nx = i", 4},
      {"let i = 2\nif i > 0 {\nlet j = 3\nif j > 0 {}\nx = i + j\n}", 5},
      {"let i = 1\nif i > 3 {}\nelse {\n}\nlet j = 6\nx = i + j", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // Here the body is passed as separate text, without the outer braces that a script file has.
    ZOTIJubExpression_var program = factory_->CreateProgram("P", "", "(x : #Out #Real) : #Void", c.body);
    ASSERT_TRUE(program);
    ASSERT_TRUE(program->CanBeEvaluated());
    ZOTIJubParm_var x = Unset("x");
    Run(program, {x});
    ASSERT_TRUE(x->Value());
    // Comparing for equality is fine because these small whole numbers are exact as reals.
    EXPECT_EQ(x->Value()->AsReal(), c.x);
  }
}

// Once the first marker is cut, the text still starts with "#Prog P1(", which is no valid program
// heading.
TEST_F(VolatileFactory, OnlyTheFirstMarkerOfAScriptFileIsRemoved) {
  ZOTIJubExpression_var program;
  EXPECT_EQ(factory_->CreateProgramFromFile(Text(File("two_markers", "#Prog #Prog P1(x : #Out #Real) : #Void {\nx = 1\n}")),
                                            program),
            E_FAIL);
  EXPECT_FALSE(program);
}

// ---- a program calling a function of an included library -----------------------------------------

// A library of reusable functions found through the host's setup data: its parse registers
// "twice" under its identifier.
class ToolsLibrary : public ZOTIWibFunctionsProvider {
public:
  // The signature is built at the first parse and kept, while the registration is repeated at each
  // one. The counter lets a test see that an include really reached the library.
  HRESULT Parse() override {
    ++parsed;
    if (!twice_) {
      ZOTVar<ZOTJubFunctionFactory> functions = ZOTMakeNew<ZOTJubFunctionFactory>();
      twice_ = functions->CreateFunction(Text("twice"), ZOTIJubType_var(ZOTParmDictionary::RealType), Twice, nullptr,
                                         ZOTIJubSignature::FunctionMode);
      twice_->AddArgument(functions->CreateArg(Text("a1"), ZOTIJubType_var(ZOTParmDictionary::RealType), ZOTIJubArg::In));
    }
    ZOTJubMethodDictionary::GetMethodDictionary()->AddReusableMethod(GetIdentifier(), twice_);
    return S_OK;
  }
  // This is the key in the method dictionary and differs from "Tools", the name that scripts
  // include. The finder links the two by returning this library for "Tools".
  ZOTUnicodeString GetIdentifier() override { return Text("tools-1"); }
  HRESULT Clean() override { return S_OK; }
  // Gives an empty handle for another name, and also for "twice" before the first Parse, when the
  // signature does not exist yet.
  ZOTBaseUnknown_var GetFunction(const ZOTUnicodeString& name) override {
    return name == "twice" ? ZOTBaseUnknown_var(twice_) : nullptr;
  }
  int parsed = 0;

private:
  // Evaluates the function. Arguments are counted from 1, and the answer is written into the
  // result parameter instead of being returned; 1.25 as argument gives 2.5.
  static void Twice(ZOTListValZOTBaseUnknown_var* args, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
    ZOTIJubParm_var a((*args)[1]);
    result->Valuate(2 * a->Value()->AsReal());
  }
  ZOTIJubSignature_var twice_;
};

class LibraryFinder : public ZOTISetupDataFinder {
public:
  HRESULT Find(const ZOTUnicodeString& identifier, const ZOTBaseUnknown_var&, ZOTBaseUnknown_var& found) override {
    // A name other than "Tools" empties the output, and the returned code follows from that. An
    // include of "Missing" ends here with E_FAIL.
    found = identifier == "Tools" ? ZOTBaseUnknown_var(ZOTIWibFunctionsProvider_var(library.get())) : nullptr;
    return found ? S_OK : E_FAIL;
  }
  HRESULT ListLibraries(std::vector<ZOTUnicodeString>& names) override {
    names = {Text("Tools")};
    return S_OK;
  }
  // The finder keeps the library alive, and tests read its parse count through this member.
  ZOTVar<ToolsLibrary> library = ZOTMakeNew<ToolsLibrary>();
};

class IncludedLibrary : public VolatileFactory {
protected:
  // The base comes first because it prepares the shared state. The include state is then cleaned
  // before the finder is registered, so that a library met in an earlier test does not count in
  // this one.
  void SetUp() override {
    VolatileFactory::SetUp();
    ZOTWibIncludesSourceGeneric::CleanStatic(0);
    ZOTSetupDataGlobalFunctions::SetSetupDataFinder("RYLLibFinder", ZOTISetupDataFinder_var(finder_.get()));
  }
  void TearDown() override {
    // The finder is registered for the whole process, so it is taken out under the same key before
    // the fixture's own handle to it goes away.
    ZOTSetupDataGlobalFunctions::SetSetupDataFinder("RYLLibFinder", nullptr);
    ZOTWibIncludesSourceGeneric::CleanStatic(0);
    VolatileFactory::TearDown();
  }
  ZOTVar<LibraryFinder> finder_ = ZOTMakeNew<LibraryFinder>();
};

// A program made from its texts reads its include lines when it parses and runs the library's
// function.
TEST_F(IncludedLibrary, AProgramCallsAFunctionOfAnIncludedLibrary) {
  ZOTIJubExpression_var program = factory_->CreateProgram("P2", "", "(a : #In #Real, x : #Out #Real) : #Void",
                                                          "include \"Tools\"\nx = Tools::twice(a)");
  ASSERT_TRUE(program);
  ASSERT_TRUE(program->CanBeEvaluated());
  // At least one parse is required; how often the library is parsed beyond that is left open.
  EXPECT_GE(finder_->library->parsed, 1);
  ZOTIJubParm_var a = Real("a", 1.25), x = Unset("x");
  Run(program, {a, x});
  ASSERT_TRUE(x->Value());
  EXPECT_EQ(x->Value()->AsReal(), 2.5);
}

// A script file reads its include lines like any program.
TEST_F(IncludedLibrary, AScriptFileProgramCallsAFunctionOfAnIncludedLibrary) {
  // The include line ends in a carriage return too, so the library name must still be read
  // correctly after the line endings are converted.
  const std::string text =
      "#Prog\r\nP2(a : #In #Real, x : #Out #Real) : #Void {\r\ninclude \"Tools\"\r\nx = Tools::twice(a)\r\n}\r\n";
  ZOTIJubExpression_var program;
  ASSERT_EQ(factory_->CreateProgramFromFile(Text(File("library", text)), program), S_OK);
  ASSERT_TRUE(program);
  EXPECT_EQ(program->Name(), "P2");
  // The include line stays part of the body text; it is not removed once the library has been
  // found.
  EXPECT_EQ(program->Body(), "include \"Tools\"\nx = Tools::twice(a)");
  ZOTIJubParm_var a = Real("a", 4.0), x = Unset("x");
  Run(program, {a, x});
  ASSERT_TRUE(x->Value());
  EXPECT_EQ(x->Value()->AsReal(), 8.0);
  // A library that cannot be found gives no program.
  const std::string missing = "P3(x : #Out #Real) : #Void {\ninclude \"Missing\"\nx = 1\n}\n";
  // The handle still holds P2 at this point, so the check that follows shows that a failed include
  // empties it.
  EXPECT_EQ(factory_->CreateProgramFromFile(Text(File("missing", missing)), program), E_FAIL);
  EXPECT_FALSE(program);
}

// ---- expressions from texts and their copies -------------------------------------------------------

// A storage of another kind than the factory makes.
template <const ZOTJubTypeConstant& Kind>
class KindStorage : public ZOTJubExpressionVol {
public:
  using ZOTJubExpressionVol::ZOTJubExpressionVol;
  // The kind is what CopyExpression goes by, so overriding it is enough to offer the factory an
  // expression of a kind that its own storages do not report.
  ZOTIJubType_var GetType() override { return Kind; }

protected:
  // Protected, so that outside code cannot delete a storage directly; it lives as long as handles
  // refer to it.
  ~KindStorage() override = default;
};

// Makes an expression around a storage without using the factory. The parameters follow the order
// of the factory's Create methods: name, comment, parameters, body.
template <class Storage>
ZOTIJubExpression_var Stored(const char* name, const char* comment, const char* params, const char* body) {
  // The storage constructor takes the texts in another order than this helper, with the comment
  // last. All four are texts, so the compiler would not notice a swap.
  ZOTVar<Storage> storage = ZOTMakeNew<Storage>(Text(name), Text(params), Text(body), Text(comment));
  ZOTIJubExpression_var expression;
  expression = ZOTBaseUnknown_var(storage.get());
  return expression;
}

TEST_F(VolatileFactory, EachCreationMakesItsKindWithTheTextsInPlace) {
  // The first two members are the class names of the two implementation parts: the storage at
  // index 0 and the feature at index 1.
  struct Case {
    const char* storage;
    const char* feature;
    const ZOTJubTypeConstant* kind;
    ZOTIJubExpression_var made;
  } cases[] = {
      {"ZOTJubRuleVol", "ZOTJubProgramFeat", &ZOTJubContext::ProgramType,
       factory_->CreateProgram("N", "C", "(a : #In #Real)", "B")},
      {"ZOTJubCheckVol", "ZOTJubCheckFeat", &ZOTJubContext::ConstraintType,
       factory_->CreateConstraint("N", "C", "(a : #In #Real)", "B")},
      {"ZOTJubExpressionVol", "ZOTJubExpressionFeat", &ZOTJubContext::ValuationType,
       factory_->CreateFunctionalExpression("N", "C", "(a : #In #Real)", "B")},
  };
  // The four texts all differ, so one that landed in the wrong place would be noticed. The body
  // "B" is not declared in the parameters, yet the expression is still made and keeps its text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storage);
    ASSERT_TRUE(c.made);
    EXPECT_STREQ(c.made->GetImpl(0)->IsA(), c.storage);
    EXPECT_STREQ(c.made->GetImpl(1)->IsA(), c.feature);
    // The handle holds the only reference.
    EXPECT_EQ(c.made->RefCount(), 1u);
    EXPECT_TRUE(c.made->Type()->IsaKindOf(c.kind->get()));
    EXPECT_EQ(c.made->Name(), "N");
    EXPECT_EQ(ZOTIAllowUserInfo_var(c.made)->GetComment(), "C");
    EXPECT_EQ(ZOTJubExpressionFeat::Of(c.made.get())->GetParam(), "(a : #In #Real)");
    EXPECT_EQ(c.made->Body(), "B");
  }
  // This kind is refused with an exception and not with an empty handle, so callers cannot rely on
  // checking the result.
  EXPECT_THROW(factory_->CreateOptConstraint("N", "C", "()", "B"), ZOTErrorException);
}

TEST_F(VolatileFactory, ACopyIsANewExpressionOfTheSameKindAndTexts) {
  // Copying null gives null and raises no error.
  EXPECT_FALSE(factory_->CopyExpression(nullptr));
  const ZOTIJubExpression_var sources[] = {
      factory_->CreateProgram("P", "a program", "(x : #Out #Real) : #Void", "x = 1"),
      factory_->CreateConstraint("K", "a check", "(x : #In #Real) : #Void", "x > 1"),
      factory_->CreateFunctionalExpression("F", "a formula", "(x : #In #Real) : #Real", "x * 2"),
  };
  for (const ZOTIJubExpression_var& source : sources) {
    SCOPED_TRACE(source->Name().ConvertToUTF8());
    ZOTIJubExpression_var copy = factory_->CopyExpression(source);
    ASSERT_TRUE(copy);
    // Another storage object but the same storage class: the copy shares the kind with its source
    // and not the object.
    EXPECT_NE(copy->GetImpl(0), source->GetImpl(0));
    EXPECT_STREQ(copy->GetImpl(0)->IsA(), source->GetImpl(0)->IsA());
    EXPECT_EQ(copy->Name(), source->Name());
    EXPECT_EQ(ZOTIAllowUserInfo_var(copy)->GetComment(), ZOTIAllowUserInfo_var(source)->GetComment());
    EXPECT_EQ(ZOTJubExpressionFeat::Of(copy.get())->GetParam(), ZOTJubExpressionFeat::Of(source.get())->GetParam());
    EXPECT_EQ(copy->Body(), source->Body());
  }
  // Another kind of expression has no copy; an optimisation constraint raises not-implemented.
  EXPECT_FALSE(factory_->CopyExpression(Stored<KindStorage<ZOTJubContext::SetOfEquationType>>("E", "", "()", "x == 1")));
  EXPECT_THROW(factory_->CopyExpression(Stored<KindStorage<ZOTJubContext::OptConstraintExpType>>("O", "", "()", "x")),
               ZOTErrorException);
}

// The storages made here reach the factory: a formula's own copy goes through it.
TEST_F(VolatileFactory, TheStoragesCopyThroughTheFactory) {
  ZOTIJubExpression_var formula = factory_->CreateFunctionalExpression("F", "c", "(x : #In #Real) : #Real", "x * 2");
  // The copy is asked of the expression itself and must give a new storage with the same body, as
  // CopyExpression does.
  ZOTIJubExpression_var copy = formula->Copy();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy->GetImpl(0), formula->GetImpl(0));
  EXPECT_EQ(copy->Body(), "x * 2");
  EXPECT_TRUE(factory_->CreateList("items"));
}

// ---- Init -----------------------------------------------------------------------------------------

class VolatileFactoryInit : public VolatileFactory {
protected:
  // The dictionary, the settings and the mark that Init has run are shared by the whole process,
  // so they are cleared before each test and again after it. The base runs first because it also
  // resets the environment and the switches.
  void SetUp() override {
    VolatileFactory::SetUp();
    ResetSettings();
    ZOTJubExpressionVolatileFactory::ResetForTests();
    Dictionary()->SetLoadLibrary(Text());
    Dictionary()->SetDynamicLibrairies(0);
    Dictionary()->SetLoadTypesDirectoryPath(Text());
  }
  // Clears the same state as SetUp, so that libraries or a types directory set by Init do not
  // reach tests of other fixtures. The base comes last.
  void TearDown() override {
    ResetSettings();
    ZOTJubExpressionVolatileFactory::ResetForTests();
    Dictionary()->SetLoadLibrary(Text());
    Dictionary()->SetDynamicLibrairies(0);
    Dictionary()->SetLoadTypesDirectoryPath(Text());
    VolatileFactory::TearDown();
  }
  // The language sheet held by the services is released first, so that no setting from before
  // stays in use. The classes must be registered before Settings can create the controller by its
  // class name.
  static void ResetSettings() {
    ZOTJubExprServices::ReleaseLanguageSheet();
    ZOTYolLanguageSheetSettingCtrl::RegisterClasses();
    ZOTYolLanguageSheetSettingCtrl::ResetForTests();
    ZOTSysSettingRepository::ResetAllForTests();
  }
  static ZOTJubDictionary* Dictionary() { return ZOTJubEquationContext::GetDictionary(); }
  // The component comes back through an untyped pointer, so the cast has to name the same
  // interface as the identifier passed. If creation fails, the pointer stays null and the returned
  // handle is empty.
  static ZOTIYolLanguageSheetSettingAtt_var Settings() {
    void* out = nullptr;
    EXPECT_EQ(ZOTInstantiateComponent("ZOTYolLanguageSheetSettingCtrl", ZOTIYolLanguageSheetSettingAtt::ClassIID(), &out),
              S_OK);
    return ZOTIYolLanguageSheetSettingAtt_var::Adopt(static_cast<ZOTIYolLanguageSheetSettingAtt*>(out));
  }
};

TEST_F(VolatileFactoryInit, TheDynamicLibrariesFollowTheVariableAndTheSettings) {
  // Inputs and expected state for one Init. The variable wins over the settings: "LibA_LibB_"
  // turns the dynamic libraries on even with the extended language off. Without the variable, the
  // extended language together with all packages gives 1 and "ALL", and with nothing to load it
  // gives 0. In the last row the language is not extended, so the flag stays 0, but the load list
  // is still "ALL".
  struct Case {
    const char* name;
    const char* variable;   // JUB_LOAD_LIBRARIES, null when undefined
    int extended, all;
    const char* packages;
    int dynamic;
    const char* loadList;
  } cases[] = {
      {"variable_wins", "LibA_LibB_", 0, 1, "", 1, "LibA_LibB_"},
      {"variable_over_extended", "LibA_", 1, 1, "", 1, "LibA_"},
      {"extended_all", nullptr, 1, 1, "", 1, "ALL"},
      {"extended_nothing_to_load", nullptr, 1, 0, "", 0, ""},
      {"not_extended", nullptr, 0, 1, "", 0, "ALL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Init does not turn the flag off again, so each case must start from 0 or it would inherit
    // the 1 of the case before.
    ResetSettings();
    Dictionary()->SetLoadLibrary(Text());
    Dictionary()->SetDynamicLibrairies(0);
    std::map<std::string, std::string> env;
    // Left out of the map when null, because an undefined variable is the case meant and not one
    // with an empty value.
    if (c.variable) env["JUB_LOAD_LIBRARIES"] = c.variable;
    ZOTSetEnvProvider(ZOTMapEnvProvider(env));
    ZOTCachedSwitch::ResetForTests();
    // Fetched after the reset, since the controller must belong to the fresh settings. The values
    // have to be written before Init, which reads them.
    ZOTIYolLanguageSheetSettingAtt_var settings = Settings();
    ASSERT_TRUE(settings);
    ASSERT_EQ(settings->SetExtendedLanguage(c.extended), S_OK);
    ASSERT_EQ(settings->SetAllPackages(c.all), S_OK);
    ASSERT_EQ(settings->SetLoadPackage(Text(c.packages)), S_OK);

    factory_->Init();
    EXPECT_EQ(Dictionary()->GetDynamicLibrairies(), c.dynamic);
    EXPECT_EQ(Dictionary()->GetLoadLibrary(), c.loadList);
  }
}

TEST_F(VolatileFactoryInit, InitNeverTurnsTheDynamicLibrariesOffAndSetsTheTypesDirectory) {
  ZOTSetEnvProvider(ZOTMapEnvProvider({{"QEX_DefaultTypesDirectory", "/types/here"}}));
  ZOTCachedSwitch::ResetForTests();
  ASSERT_EQ(Settings()->SetExtendedLanguage(0), S_OK);
  // Turned on beforehand while the extended language is off. A start from 0 stays 0 in that case,
  // as the last row of the table above shows, so a 1 afterwards means that Init left the flag
  // alone.
  Dictionary()->SetDynamicLibrairies(1);
  factory_->Init();
  EXPECT_EQ(Dictionary()->GetDynamicLibrairies(), 1);
  // The directory comes from the environment variable and replaces the empty path set by the
  // fixture.
  EXPECT_EQ(Dictionary()->GetLoadTypesDirectoryPath(), "/types/here");
}

TEST_F(VolatileFactoryInit, IsInitializedReportsWhetherInitRan) {
  // Gives 0 even if an earlier test ran Init, because the fixture's SetUp resets the mark.
  EXPECT_EQ(ZOTJubExpressionVolatileFactory::IsInitialized(), 0);
  factory_->Init();
  EXPECT_EQ(ZOTJubExpressionVolatileFactory::IsInitialized(), 1);
  // Init may run again; it stays initialised.
  factory_->Init();
  EXPECT_EQ(ZOTJubExpressionVolatileFactory::IsInitialized(), 1);
}

}  // namespace
