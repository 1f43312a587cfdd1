// Libraries of reusable functions read from the files of a folder: names to files and the names
// that are refused, the splitting of a library text, programs calling a library's functions,
// the cache and its reload, and the errors of a library as the parser reports them.
#include "ZOTWibFolderFunctionsProvider.h"

#include "ZOTEnv.h"
#include "ZOTFatalError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTIJubExpression.h"
#include "ZOTIJubFunction.h"
#include "MethodDictionaryTestSupport.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubMajordomeArg.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubParseErrors.h"
#include "ZOTMsgCatalog.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibIncludesSourceGeneric.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Text = ZOTUnicodeString;

struct Fatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const char* const kTwice = "// doubles a real\nTwice(a : #In #Real) : #Real {\n  ToReturn = 2 * a\n}\n";

class FolderLibraries : public ::testing::Test {
protected:
  // A fresh method dictionary over fresh types and the real built-in library, whatever ran before.
  void SetUp() override {
    UseFreshEngineWithBuiltins();
    previous_ = ZOTSetFatalHandler([](const ZOTFatalReport& r) { throw Fatal(r.message); });
    root_ = fs::path(::testing::TempDir()) /
            ("zotkl_folder_" + std::to_string(getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "libs");
    folder_ = root_ / "libs";
    libraries_ = ZOTWibFolderLibraries::Install(folder_);
  }
  void TearDown() override {
    ZOTWibFolderLibraries::Uninstall();
    if (ZOTSetupDataGlobalFunctions::GetSetupDataFinder().get() == ZOTISetupDataFinder_var(libraries_.get()).get())
      ZOTSetupDataGlobalFunctions::SetSetupDataFinder("", nullptr);
    libraries_ = nullptr;
    std::error_code ec;
    fs::remove_all(root_, ec);
    ZOTSetFatalHandler(previous_);
    ZOTSetEnvProvider(nullptr);
    ZOTCachedSwitch::ResetForTests();
    ZOTGoxErrorManager::ResetForTests();
    ZOTJubMethodDictionary::DeleteStaticMethodDictionary();
  }

  void Write(const fs::path& relative, const std::string& text) {
    const fs::path path = folder_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  // The provider that the folder answers for name (null when none).
  ZOTVar<ZOTWibFolderFunctionsProvider> Provider(const char* name) {
    ZOTBaseUnknown_var found;
    if (FAILED(libraries_->Find(name, nullptr, found)) || !found) return nullptr;
    ZOTIWibFunctionsProvider_var provider(found);
    return ZOTVar<ZOTWibFolderFunctionsProvider>(dynamic_cast<ZOTWibFolderFunctionsProvider*>(provider.get()));
  }

  // The include lines of text read as the parser reads them, through a fresh resolver.
  static std::unique_ptr<ZOTJubParseError> ReadIncludes(const char* text) {
    ZOTJubMajordomeArg majordome;
    majordome.SetIncludesSource(ZOTIWibIncludesSource_var(ZOTMakeNew<ZOTWibIncludesSourceGeneric>().get()));
    return std::unique_ptr<ZOTJubParseError>(majordome.ReadIncludes(Text(text)));
  }

  // A program (a : #In #Real, x : #Out #Real) with this body; x after a run with a, or -1
  // when the program cannot be evaluated.
  double RunProgram(const std::string& body, double a) {
    ZOTIJubExpressionFactory_var factory = ZOTJubExpressionVolatileFactory::Get();
    ZOTIJubExpression_var program = factory->CreateProgram("P", "", "(a : #In #Real, x : #Out #Real) : #Void", Text(body));
    if (!program || !program->CanBeEvaluated()) return -1;
    ZOTIJubParm_var in = ZOTJubGlobalFunctions::GetVolatileFactory()->CreateReal(Text("a"), a);
    ZOTIJubParm_var out = ZOTJubGlobalFunctions::GetVolatileFactory()->CreateParm(ZOTParmDictionary::RealType, Text("x"));
    ZOTListValZOTBaseUnknown_var list;
    list.Append(ZOTBaseUnknown_var(in));
    list.Append(ZOTBaseUnknown_var(out));
    ZOTIJubFunction_var function;
    function = ZOTBaseUnknown_var(program);
    if (!function) return -1;
    function->Run(&list, nullptr, &context_);
    return out->Value() ? out->Value()->AsReal() : -1;
  }

  fs::path root_, folder_;
  ZOTWibFolderLibraries_var libraries_;
  ZOTJubEvalContextSimple context_;

private:
  ZOTFatalHandler previous_ = nullptr;
};

// ---- names and files ------------------------------------------------------------------------------

TEST_F(FolderLibraries, LibraryNamesMapToFilesBelowTheFolder) {
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"Shapes", "Shapes.zlib"},
      {"Geo\\Shapes", "Geo/Shapes.zlib"},
      {"Geo\\Plane\\Lines", "Geo/Plane/Lines.zlib"},
      {"with blank", "with blank.zlib"},
      {"..x", "..x.zlib"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file;
    ASSERT_TRUE(libraries_->FileOf(c.name, file));
    EXPECT_EQ(file, fs::absolute(folder_) / c.file);
  }
}

// Every name that could reach outside the folder is refused, and no file is looked at: the
// files these names would designate exist.
TEST_F(FolderLibraries, NamesThatCouldLeaveTheFolderAreRefused) {
  std::ofstream(root_ / "Outside.zlib") << kTwice;
  Write("Inner/Outside.zlib", kTwice);
  const char* refused[] = {"",          "..",           "..\\Outside", "Inner\\..\\..\\Outside", "Inner/Outside",
                           "\\Outside", "Inner\\",      "Inner\\\\Outside", ".\\Outside",       "C:Outside",
                           "Inner:x",   "Out\nside",    "/tmp/Outside", "table|Outside", "Out*", "Out?side"};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    fs::path file;
    EXPECT_FALSE(libraries_->FileOf(name, file));
    ZOTBaseUnknown_var found;
    EXPECT_EQ(libraries_->Find(name, nullptr, found), E_FAIL);
    EXPECT_FALSE(found);
  }
  EXPECT_TRUE(Provider("Inner\\Outside"));   // the same file by its own name
}

TEST_F(FolderLibraries, AFileLinkedFromOutsideIsRefused) {
  std::ofstream(root_ / "Outside.zlib") << kTwice;
  std::error_code ec;
  fs::create_symlink(root_ / "Outside.zlib", folder_ / "Link.zlib", ec);
  if (ec) GTEST_SKIP() << "no symbolic links here";
  EXPECT_FALSE(Provider("Link"));
  std::unique_ptr<ZOTJubParseError> error = ReadIncludes("include \"Link\"");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->GetMessage(), ZOTGetNlsString(ZOTWibParseErrorsCatalog, "IncludesRetrieveError", {"Link"}));
}

TEST_F(FolderLibraries, OneProviderPerLibraryAndTheListOfLibraries) {
  Write("Shapes.zlib", kTwice);
  Write("Geo/Lines.zlib", kTwice);
  Write("Geo/notes.txt", "not a library");
  Write("Geo/Empty.zlib", "");
  auto first = Provider("Shapes");
  ASSERT_TRUE(first);
  EXPECT_EQ(first.get(), Provider("Shapes").get());
  EXPECT_NE(first.get(), Provider("Geo\\Lines").get());
  EXPECT_EQ(first->Reads(), 0);   // nothing is read before its first parse
  std::vector<ZOTUnicodeString> names;
  EXPECT_EQ(libraries_->ListLibraries(names), S_OK);
  EXPECT_EQ(names, (std::vector<ZOTUnicodeString>{"Geo\\Empty", "Geo\\Lines", "Shapes"}));
}

// Installed as the default finder too, the folder's libraries are what the resolver offers.
TEST_F(FolderLibraries, TheResolverListsTheLibrariesOfTheDefaultFinder) {
  Write("Tools.zlib", kTwice);
  Write("Geo/Lines.zlib", kTwice);
  auto resolver = ZOTMakeNew<ZOTWibIncludesSourceGeneric>();
  ZOTListValZOTUnicodeString names;
  resolver->GetAllIncludableLibs(names);
  EXPECT_EQ(names.Size(), 0);
  ZOTSetupDataGlobalFunctions::SetSetupDataFinder("", ZOTISetupDataFinder_var(libraries_.get()));
  resolver->GetAllIncludableLibs(names);
  ASSERT_EQ(names.Size(), 2);
  EXPECT_EQ(names[1], "Geo\\Lines");
  EXPECT_EQ(names[2], "Tools");
}

// ---- library texts --------------------------------------------------------------------------------

TEST_F(FolderLibraries, ALibraryTextSplitsIntoItsFunctions) {
  const std::string text =
      "/* two functions { } */\n"
      "#Prog F(a : #In #Real) : #Real {\n"
      "  if a > 0 { ToReturn = a } else { ToReturn = -a }\n"
      "}\n"
      "// G follows \"{\"\n"
      "G(s : #In #String) : #String { ToReturn = s + \"}\" + '{' // }\n"
      "}";
  std::vector<ZOTWibLibraryFunctionText> functions;
  int line = 0;
  const char* key = nullptr;
  ASSERT_TRUE(ZOTWibSplitLibraryText(text, functions, line, key));
  ASSERT_EQ(functions.size(), 2u);
  EXPECT_EQ(functions[0].name, "F");
  EXPECT_EQ(functions[0].signature, "(a : #In #Real) : #Real");
  EXPECT_EQ(functions[0].line, 2);
  EXPECT_EQ(functions[0].text, "F(a : #In #Real) : #Real {\n  if a > 0 { ToReturn = a } else { ToReturn = -a }\n}");
  EXPECT_EQ(functions[1].name, "G");
  EXPECT_EQ(functions[1].line, 6);
  EXPECT_EQ(functions[1].text, "G(s : #In #String) : #String { ToReturn = s + \"}\" + '{' // }\n}");
}

TEST_F(FolderLibraries, ATextThatIsNoListOfFunctionsGivesItsLine) {
  const struct {
    const char* text;
    int line;
    const char* key;
  } cases[] = {
      {"F(a : #In #Real) : #Real {\n ToReturn = a\n}\nstray words", 4, "LibraryNoFunction"},
      {"\n\nF : #Real {\n ToReturn = 1\n}", 3, "LibraryNoSignature"},
      {"F() : #Real {\n ToReturn = 1\n}\n(a : #In #Real) : #Real { ToReturn = a }", 4, "LibraryNoFunction"},
      {"F() : #Real {\n ToReturn = 1\n\nG() : #Real { ToReturn = 2 }", 1, "LibraryUnclosedBody"},
      {"F() : #Real }\n", 1, "LibraryNoFunction"},
      {"F() : #Real { ToReturn = \"}\n", 1, "LibraryUnclosedBody"},
      {"F() : #Real /* {\n", 1, "LibraryNoFunction"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<ZOTWibLibraryFunctionText> functions;
    int line = 0;
    const char* key = nullptr;
    EXPECT_FALSE(ZOTWibSplitLibraryText(c.text, functions, line, key));
    EXPECT_EQ(line, c.line);
    EXPECT_STREQ(key, c.key);
    EXPECT_TRUE(functions.empty());
  }
  std::vector<ZOTWibLibraryFunctionText> functions;
  int line = 0;
  const char* key = nullptr;
  EXPECT_TRUE(ZOTWibSplitLibraryText(" \n// nothing but a comment\n", functions, line, key));
  EXPECT_TRUE(functions.empty());
}

// ---- programs calling the functions of a library ----------------------------------------------------

TEST_F(FolderLibraries, AProgramCallsAFunctionOfALibraryFile) {
  Write("Tools.zlib", std::string("\xEF\xBB\xBF") + "Half(a : #In #Real) : #Real {\r\n  ToReturn = a / 2\r\n}\r\n" + kTwice);
  EXPECT_EQ(RunProgram("include \"Tools\"\nx = Tools::Twice(a)", 1.25), 2.5);
  EXPECT_EQ(RunProgram("include \"Tools\"\nx = Tools::Half(a)", 3.0), 1.5);
  auto tools = Provider("Tools");
  ASSERT_TRUE(tools);
  EXPECT_EQ(tools->Reads(), 1);   // read once for both programs
  EXPECT_EQ(tools->FunctionCount(), 2);
  EXPECT_TRUE(tools->GetFunction("Half"));
  EXPECT_FALSE(tools->GetFunction("Third"));
  // Each function keeps its text and the line of the file it starts on.
  const ZOTWibLibraryFunctionText* twice = tools->FunctionText("Twice");
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->line, 5);
  EXPECT_EQ(twice->text.rfind("Twice", 0), 0u);
  EXPECT_FALSE(tools->FunctionText("Third"));
}

TEST_F(FolderLibraries, ALibraryInASubFolder) {
  Write("Geo/Tools.zlib", kTwice);
  EXPECT_EQ(RunProgram("include \"Geo\\Tools\"\nx = 1", 1.0), 1.0);
  auto tools = Provider("Geo\\Tools");
  ASSERT_TRUE(tools);
  EXPECT_EQ(tools->FunctionCount(), 1);
}

TEST_F(FolderLibraries, AChangedFileIsReadAgainAndItsNewFunctionsServe) {
  Write("Tools.zlib", kTwice);
  EXPECT_EQ(RunProgram("include \"Tools\"\nx = Tools::Twice(a)", 2.0), 4.0);
  Write("Tools.zlib", "Twice(a : #In #Real) : #Real {\n  ToReturn = 20 * a\n}\n");
  EXPECT_EQ(RunProgram("include \"Tools\"\nx = Tools::Twice(a)", 2.0), 40.0);
  auto tools = Provider("Tools");
  ASSERT_TRUE(tools);
  EXPECT_EQ(tools->Reads(), 2);
  EXPECT_EQ(tools->FunctionCount(), 1);   // the old definition is gone
}

// ---- errors of a library, as the parser reports them ------------------------------------------------

TEST_F(FolderLibraries, AMissingLibraryIsNotFound) {
  Write("Tools.zlib", kTwice);
  std::unique_ptr<ZOTJubParseError> error = ReadIncludes("include \"Missing\"");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->GetMessage(), ZOTGetNlsString(ZOTWibParseErrorsCatalog, "IncludesRetrieveError", {"Missing"}));
  EXPECT_EQ(RunProgram("include \"Missing\"\nx = a", 1.0), -1);
  // A name leaving the folder is not found either.
  error = ReadIncludes("include \"..\\libs\\Tools\"");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->GetMessage(), ZOTGetNlsString(ZOTWibParseErrorsCatalog, "IncludesRetrieveError", {"..\\libs\\Tools"}));
  EXPECT_FALSE(ReadIncludes("include \"Tools\""));
}

TEST_F(FolderLibraries, ErrorsOfALibraryFileNameItsLine) {
  const struct {
    const char* file;
    const char* text;
    const char* key;
    std::vector<ZOTUnicodeString> params;   // after the library's name
  } cases[] = {
      {"Sig.zlib", "// first\nOk() : #Real { ToReturn = 1 }\n\nBad(a : #In) : #Real {\n ToReturn = 1\n}\n",
       "LibraryParseError", {"4"}},
      {"Split.zlib", "// first\nOk() : #Real { ToReturn = 1 }\nBad(a : #In #Real,\n b : #Sideways #Real) : #Real { ToReturn = a }",
       "LibraryParseError", {"4"}},
      {"Open.zlib", "Ok() : #Real { ToReturn = 1 }\n\nOpen() : #Real {\n ToReturn = 1\n", "LibraryUnclosedBody", {"3"}},
      {"Stray.zlib", "Ok() : #Real { ToReturn = 1 }\nstray", "LibraryNoFunction", {"2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Write(c.file, c.text);
    const std::string name = fs::path(c.file).stem().string();
    std::unique_ptr<ZOTJubParseError> error = ReadIncludes(("include \"" + name + "\"").c_str());
    ASSERT_TRUE(error);
    const std::string message = error->GetMessage().ConvertToUTF8();
    std::vector<ZOTUnicodeString> params = {Text(name)};
    params.insert(params.end(), c.params.begin(), c.params.end());
    if (std::string(c.key) == "LibraryParseError") {
      // The parser's own message follows the library and the line.
      const std::string head = ZOTGetNlsString(ZOTWibFolderFunctionsProvider::Catalog, c.key, {params[0], params[1], ""})
                                   .ConvertToUTF8();
      EXPECT_EQ(message.substr(0, head.size()), head);
      EXPECT_GT(message.size(), head.size());
    } else {
      EXPECT_EQ(message, ZOTGetNlsString(ZOTWibFolderFunctionsProvider::Catalog, c.key, params).ConvertToUTF8());
    }
    auto provider = Provider(name.c_str());
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider->FunctionCount(), 0);   // a library that failed keeps no function
  }
}

// A library that failed is read again at its next include, and serves once mended.
TEST_F(FolderLibraries, AMendedLibraryServesAtItsNextInclude) {
  Write("Tools.zlib", "Twice(a : #In #Real) : #Real {\n ToReturn = 2 * a\n");
  EXPECT_TRUE(ReadIncludes("include \"Tools\""));
  EXPECT_EQ(RunProgram("include \"Tools\"\nx = Tools::Twice(a)", 1.0), -1);
  Write("Tools.zlib", kTwice);
  EXPECT_EQ(RunProgram("include \"Tools\"\nx = Tools::Twice(a)", 1.0), 2.0);
}

TEST_F(FolderLibraries, ALibraryThatCannotBeReadSaysSo) {
  fs::create_directories(folder_ / "Dir.zlib");
  std::unique_ptr<ZOTJubParseError> error = ReadIncludes("include \"Dir\"");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->GetMessage(),
            ZOTGetNlsString(ZOTWibFolderFunctionsProvider::Catalog, "LibraryUnreadable",
                            {"Dir", Text(fs::absolute(folder_ / "Dir.zlib").string())}));
  // Outside an error scope the error unwinds to the caller of Parse.
  auto provider = Provider("Dir");
  ASSERT_TRUE(provider);
  EXPECT_THROW(provider->Parse(), ZOTErrorException);
}

// Bodies are compiled on their first use: a body that does not parse leaves the library whole,
// and the call that needs it cannot run.
TEST_F(FolderLibraries, ABodyThatDoesNotParseFailsItsCallerOnly) {
  Write("Tools.zlib", std::string("Broken(a : #In #Real) : #Real {\n  ToReturn = = a\n}\n") + kTwice);
  EXPECT_FALSE(ReadIncludes("include \"Tools\""));
  EXPECT_EQ(RunProgram("include \"Tools\"\nx = Tools::Twice(a)", 1.5), 3.0);
  EXPECT_EQ(RunProgram("include \"Tools\"\nx = Tools::Broken(a)", 1.5), -1);
}

// ---- recursion ---------------------------------------------------------------------------------------

// A function calls itself and the other functions of its library by the library's name (including
// it), as "this" or with "::" alone; each body is compiled once, on its first use.
TEST_F(FolderLibraries, FunctionsCallThemselvesAndEachOther) {
  Write("Rec.zlib",
        "Fib(n : #In #Integer) : #Integer {\n  include \"Rec\"\n"
        "  if (n < 2) { ToReturn = n } else { ToReturn = Rec::Fib(n - 1) + Rec::Fib(n - 2) }\n}\n"
        "FibThis(n : #In #Integer) : #Integer {\n"
        "  if (n < 2) { ToReturn = n } else { ToReturn = this::FibThis(n - 1) + this::FibThis(n - 2) }\n}\n"
        "Fact(n : #In #Integer) : #Integer {\n  if (n < 1) { ToReturn = 1 } else { ToReturn = n * ::Fact(n - 1) }\n}\n"
        "Even(n : #In #Integer) : #Integer {\n  if (n == 0) { ToReturn = 1 } else { ToReturn = ::Odd(n - 1) }\n}\n"
        "Odd(n : #In #Integer) : #Integer {\n  if (n == 0) { ToReturn = 0 } else { ToReturn = ::Even(n - 1) }\n}\n");
  const struct {
    const char* call;
    double expected;
  } cases[] = {
      {"Rec::Fib(10)", 55}, {"Rec::Fib(1)", 1},  {"Rec::FibThis(12)", 144}, {"Rec::Fact(10)", 3628800},
      {"Rec::Even(7)", 0},  {"Rec::Odd(7)", 1}, {"Rec::Even(30)", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(RunProgram(std::string("include \"Rec\"\nx = ") + c.call, 0.0), c.expected);
  }
  auto library = Provider("Rec");
  ASSERT_TRUE(library);
  EXPECT_EQ(library->Reads(), 1);
  for (const char* name : {"Fib", "FibThis", "Fact", "Even", "Odd"}) {
    SCOPED_TRACE(name);
    ZOTIJubSignature_var function(library->GetFunction(name));
    ASSERT_TRUE(function);
    EXPECT_TRUE(function->EvalFunction()->GetImpl(1)->IsAKindOf("ZOTJubEvaluatorSubFunction"));
  }
}

// Two libraries whose functions include each other and call each other: either order of first
// use works, and a body that includes its own library twice by name is refused as a double include.
TEST_F(FolderLibraries, LibrariesThatIncludeEachOther) {
  Write("Ping.zlib", "F(n : #In #Integer) : #Integer {\n  include \"Pong\"\n"
                     "  if (n <= 0) { ToReturn = 0 } else { ToReturn = 1 + Pong::G(n - 1) }\n}\n");
  Write("Pong.zlib", "G(n : #In #Integer) : #Integer {\n  include \"Ping\"\n"
                     "  if (n <= 0) { ToReturn = 0 } else { ToReturn = 10 + Ping::F(n - 1) }\n}\n"
                     "Twice(n : #In #Integer) : #Integer {\n  include \"Pong\"\n  include \"Pong\"\n"
                     "  ToReturn = 2 * n\n}\n");
  EXPECT_EQ(RunProgram("include \"Pong\"\nx = Pong::G(4)", 0.0), 22);
  EXPECT_EQ(RunProgram("include \"Ping\"\nx = Ping::F(5)", 0.0), 23);
  EXPECT_EQ(RunProgram("include \"Ping\"\ninclude \"Pong\"\nx = Ping::F(2) + Pong::G(2)", 0.0), 22);
  EXPECT_EQ(RunProgram("include \"Pong\"\nx = Pong::Twice(2)", 0.0), -1);
}

// A library read for the first time by the include of a function body, while the program that
// calls the function is being parsed, gets all its functions: its second function is no nested
// parse to refuse. Whatever fails in such a library says what, after the library and its line.
TEST_F(FolderLibraries, ALibraryFirstIncludedByAFunctionBodyKeepsAllItsFunctions) {
  Write("Geo.zlib", "Hypotenuse(a : #In #Real, b : #In #Real) : #Real {\n  ToReturn = sqrt(a*a + b*b)\n}\n"
                    "Mean(a : #In #Real, b : #In #Real) : #Real {\n  ToReturn = (a + b) / 2\n}\n");
  Write("User.zlib", "Both(a : #In #Real, b : #In #Real) : #Real {\n  include \"Geo\"\n"
                     "  ToReturn = Geo::Hypotenuse(a, b) + Geo::Mean(a, 3)\n}\n");
  Write("Bad.zlib", "Ok(a : #In #Real) : #Real {\n  ToReturn = a\n}\nWrong(a : #In) : #Real {\n  ToReturn = 1\n}\n");
  Write("UsesBad.zlib", "Call(a : #In #Real) : #Real {\n  include \"Bad\"\n  ToReturn = Bad::Ok(a)\n}\n");
  ZOTGoxErrorManager::Instance()->ClearLastErrors();
  EXPECT_EQ(RunProgram("include \"User\"\nx = User::Both(3, 4)", 0.0), 8.0);
  auto geo = Provider("Geo");
  ASSERT_TRUE(geo);
  EXPECT_EQ(geo->FunctionCount(), 2);
  EXPECT_EQ(geo->Reads(), 1);

  EXPECT_EQ(RunProgram("include \"UsesBad\"\nx = UsesBad::Call(a)", 1.0), -1);
  const std::string head =
      ZOTGetNlsString(ZOTWibFolderFunctionsProvider::Catalog, "LibraryParseError", {"Bad", "4", ""}).ConvertToUTF8();
  std::string message;
  for (const ZOTWIBError_var& e : ZOTGoxErrorManager::Instance()->LastErrors())
    if (e->GetKey().str() == "LibraryParseError") message = e->GetMessage().ConvertToUTF8();
  EXPECT_EQ(message.substr(0, head.size()), head);
  EXPECT_GT(message.size(), head.size());
}

// Recursion without end stops at the nesting limit of one function with "EvaluationCycle" and ends
// the run, also when every level calls twice (which would otherwise take some 2^31 calls) and
// when two functions call each other.
TEST_F(FolderLibraries, RecursionWithoutEndIsAnEvaluationCycle) {
  Write("Loop.zlib", "Down(n : #In #Integer) : #Integer {\n  ToReturn = ::Down(n + 1)\n}\n"
                     "Both(n : #In #Integer) : #Integer {\n  ToReturn = ::Both(n + 1) + ::Both(n + 2)\n}\n"
                     "Tick(n : #In #Integer) : #Integer {\n  ToReturn = ::Tock(n) + ::Tock(n)\n}\n"
                     "Tock(n : #In #Integer) : #Integer {\n  ToReturn = ::Tick(n) + ::Tick(n)\n}\n");
  for (const char* call : {"Loop::Down(1)", "Loop::Both(1)", "Loop::Tick(1)"}) {
    SCOPED_TRACE(call);
    ZOTGoxErrorManager::Instance()->ClearLastErrors();
    context_.CallUnexit();
    EXPECT_EQ(RunProgram(std::string("include \"Loop\"\nx = 5\nx = ") + call + "\nx = 7", 0.0), 5);
    std::vector<std::string> keys;
    for (const ZOTWIBError_var& e : ZOTGoxErrorManager::Instance()->LastErrors()) keys.push_back(e->GetKey().str());
    EXPECT_EQ(keys, std::vector<std::string>{"EvaluationCycle"});
  }
}

}  // namespace
