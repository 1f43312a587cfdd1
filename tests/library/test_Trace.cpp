// Trace: the level, the line written, and the trace file decided once per process.
#include "BuiltinTestSupport.h"

#include "ZOTJubStream.h"
#include "ZOTWibMessageFunctions.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace zotlib;

namespace {

// The choice of trace file is kept for the whole process, so every test starts and ends by
// resetting it. The fixture also captures the output stream and fixes the clock, which makes the
// message about an unusable file and the dated file name predictable. Tests then set environment
// variables, call Trace directly or through a program, and compare the bytes of the file.
class Trace : public BuiltinTest {
protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    ZOTWibResetTraceFileForTests();
    dir_ = std::filesystem::temp_directory_path() / ("zot_trace_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, since Trace tests compare
    // whole files and one expects an empty folder.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    previous_ = ZOTJubOStream::out.Redirect(&output_);
    ZOTSetCurrentTimeSource([] { return std::int64_t(1707462303); });   // 2024-02-09 07:05:03 UTC
  }
  // The previous stream is put back while output_ still exists, as the redirected output points at
  // that member. The trace file is reset before its folder is removed.
  void TearDown() override {
    ZOTJubOStream::out.Redirect(previous_);
    ZOTWibResetTraceFileForTests();
    std::filesystem::remove_all(dir_);
    BuiltinTest::TearDown();
  }
  // Trace(level, format, values...) in context; the key it raised ("" when none).
  static std::string TraceIn(const ZOTJubEvalContext& context, std::initializer_list<ZOTIJubParm_var> parms) {
    // The arguments need a named list because the method takes its address.
    ZOTListValZOTBaseUnknown_var args = Args(parms);
    return RaisedKey([&] { TraceMethod(&args, nullptr, &context); });
  }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path dir_;
  ZOTJubOstrStream output_;
  ZOTJubStream* previous_ = nullptr;
};

TEST_F(Trace, LevelsOutsideOneToNine) {
  ZOTJubEvalContextSimple context;
  for (int level : {0, 10, -1}) {
    ZOTListValZOTBaseUnknown_var args = Args({Int(level), Text("x")});
    // The error is caught here and not through RaisedKey, because its parameter, the refused level
    // as text, is checked too.
    try {
      TraceMethod(&args, nullptr, &context);
      ADD_FAILURE() << "no error for level " << level;
    } catch (const ZOTErrorException& e) {
      EXPECT_EQ(e.Error()->GetKey().str(), "TraceIncorrectLevel");
      ASSERT_EQ(e.Error()->GetParameters().size(), 1u);
      EXPECT_EQ(e.Error()->GetParameters()[0], ZOTUnicodeString::BuildFromNum(level));
    }
  }
  // The level is checked before a file is chosen, so a bad level leaves the choice open for the
  // next call.
  EXPECT_EQ(ZOTWibGetTraceFileState().state, ZOTWibTraceFileState::Undecided);   // nothing decided
}

TEST_F(Trace, LinesOfTheNamedFile) {
  const std::filesystem::path file = dir_ / "trace.txt";
  Environment({{"ZOTKnowledgeTracePath", file.string()}});
  SourceContext named("Rule.1");
  ZOTJubEvalContextSimple plain;
  // A line is indented by one tab less than its level: level 3 gives two tabs, level 1 none. The
  // rule's name comes first when the context has one, which the plain context doesn't.
  EXPECT_EQ(TraceIn(named, {Int(3), Text("x")}), "");
  EXPECT_EQ(TraceIn(plain, {Int(1), Text("v # #"), Int(1), Text("two")}), "");
  Environment({{"ZOTKnowledgeTracePath", file.string()}, {"TraceWithoutRuleName", "1"}});   // read at each call
  // The bar becomes a line end inside the text, and only the first of the two lines gets the tab
  // of level 2.
  EXPECT_EQ(TraceIn(named, {Int(2), Text("y|z")}), "");
  EXPECT_EQ(Read(file), "Rule.1: \t\tx\nv 1 two\n\ty\nz\n");
  EXPECT_EQ(ZOTWibGetTraceFileState().state, ZOTWibTraceFileState::Open);
  EXPECT_EQ(output_.bytes(), "");
}

TEST_F(Trace, AnUnopenableNamedFileFallsBackOnTheDatedFile) {
  const std::filesystem::path temp = dir_ / "temp";   // created by the first Trace
  // The named file lies in a folder that doesn't exist, so it can't be created, and ZOTTemp then
  // supplies the folder for the dated file.
  Environment({{"ZOTKnowledgeTracePath", (dir_ / "missing" / "t.txt").string()}, {"ZOTTemp", temp.string()}});
  ZOTJubEvalContextSimple context;
  EXPECT_EQ(TraceIn(context, {Int(1), Text("first")}), "");
  EXPECT_EQ(TraceIn(context, {Int(1), Text("second")}), "");
  const std::string banner = "**********************\nUnable to create file Knowledge trace file: " +
                             (dir_ / "missing" / "t.txt").string() +
                             "\nTracing in default trace file\n**********************\n";
  EXPECT_EQ(output_.bytes(), banner);   // once
  // Both calls end up in the same file. Its name uses the fixed time without leading zeros,
  // 2024-2-9_7-5-3.
  EXPECT_EQ(Read(temp / "ZOTKnowledgeTrace_2024-2-9_7-5-3.txt"), "first\nsecond\n");
  // The recorded path joins folder and file name with a backslash, unlike the path by which the
  // test reads the file.
  EXPECT_EQ(ZOTWibGetTraceFileState().path, ZOTUnicodeString(temp.string() + "\\ZOTKnowledgeTrace_2024-2-9_7-5-3.txt"));
}

TEST_F(Trace, WithoutAnyFileEveryTraceRaisesAndTheFailureIsFinal) {
  ZOTJubEvalContextSimple context;
  // The second pass runs with a usable folder in ZOTTemp and must fail like the first, which shows
  // that a failed choice is not tried again.
  for (int i = 0; i < 2; ++i) {
    ZOTListValZOTBaseUnknown_var args = Args({Int(1), Text("x")});
    try {
      TraceMethod(&args, nullptr, &context);
      ADD_FAILURE() << "no error";
    } catch (const ZOTErrorException& e) {
      EXPECT_EQ(e.Error()->GetKey().str(), "TraceToCreateFile");
      ASSERT_EQ(e.Error()->GetParameters().size(), 1u);
      EXPECT_EQ(e.Error()->GetParameters()[0], ZOTUnicodeString());
    }
    Environment({{"ZOTTemp", dir_.string()}});   // too late: the file was decided
  }
  EXPECT_EQ(ZOTWibGetTraceFileState().state, ZOTWibTraceFileState::CannotCreate);
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
  // In a silencing scope the failure is kept and nothing is written.
  EXPECT_EQ(KeptKey([&] { TraceIn(context, {Int(1), Text("x")}); }), "TraceToCreateFile");
}

TEST_F(Trace, AFileThatCannotBeWritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes every file";
  // The name Trace will derive from the fixed time. The file is made beforehand so that it exists
  // but refuses writing.
  const std::filesystem::path file = dir_ / "ZOTKnowledgeTrace_2024-2-9_7-5-3.txt";
  std::ofstream(file) << "";
  // Removing the folder later still works, because deleting a file needs write permission on its
  // folder and not on the file.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  Environment({{"ZOTTemp", dir_.string()}});
  ZOTJubEvalContextSimple context;
  EXPECT_EQ(TraceIn(context, {Int(1), Text("x")}), "TraceUnableToWriteInFile");
}

TEST_F(Trace, ThroughAProgram) {
  const std::filesystem::path file = dir_ / "program.txt";
  Environment({{"ZOTKnowledgeTracePath", file.string()}});
  // Two passes at level 2 give two lines with one tab each, and # takes the loop's counter.
  RunProgram("(r : #Out #String) : #Void", "let i = 0\nfor i = 1 while i <= 2 {\nTrace(2, \"pass #\", i)\n}\nr = \"done\"", {Unset(ZOTParmDictionary::StringType)});
  EXPECT_EQ(Read(file), "\tpass 1\n\tpass 2\n");
  EXPECT_EQ(RaisedByProgram("Trace(0, \"x\")"), "TraceIncorrectLevel");
}

}  // namespace
