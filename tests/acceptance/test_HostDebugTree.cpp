// The host's debug options: --debug-tree FILE writes the run's debug tree, --debug-live FILE the
// calls a live debugger following the run received; the output of the run stays what it is.
#include "HostCalls.h"
#include "HostTestFiles.h"

#include <fstream>
#include <sstream>

namespace {

const std::string kExamples = ZOTKL_EXAMPLES_DIR;

// A file that cannot be opened gives an empty string, the same as an empty file. A test that must
// tell the two apart has to open the file itself.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The search resumes one character after the last match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class HostDebugTree : public HostTestFiles {
protected:
  // A path for the test to write, removed afterwards.
  std::string Target(const std::string& name) {
    // File makes the file and its path; removing the file at once leaves a path where nothing
    // exists. A file found there later was therefore written by the command under test.
    std::string path = File(name, "");
    std::remove(path.c_str());
    return path;
  }
};

// The same program runs without and with the option, and the two outputs are compared, so the test
// does not depend on what the program prints.
TEST_F(HostDebugTree, ARunWritesItsTreeAndPrintsAsBefore) {
  const std::string file = Target("loop.xml");
  const Outcome plain = Host({"run", kExamples + "/loop.zkl"});
  const Outcome debugged = Host({"run", kExamples + "/loop.zkl", "--debug-tree", file});
  EXPECT_EQ(debugged.status, 0) << debugged.err;
  EXPECT_EQ(debugged.out, plain.out);
  const std::string xml = Read(file);
  // rfind with position 0 can match only at the start, which makes this a test of the prefix. The
  // root is at depth 0 and the program's node, checked next, at depth 1, with both names joined by
  // a colon in its path.
  ASSERT_EQ(xml.rfind("<DebugTree Valid=\"true\" Description=\"\"><Node Name=\"DTRoot\" Path=\"DTRoot\" Depth=\"0\"", 0), 0u)
      << xml.substr(0, 200);
  EXPECT_NE(xml.find("<Node Name=\"SumUpTo\" Path=\"DTRoot:SumUpTo\" Depth=\"1\" Status=\"0x00000000\" "
                     "Visibility=\"E_ENABLED\">"),
            std::string::npos);
  EXPECT_NE(xml.find("<Meta Key=\"Category\">RYL_OTHER</Meta>"), std::string::npos);
  EXPECT_NE(xml.find("<Meta Key=\"IsRelation\">TRUE</Meta>"), std::string::npos);
  // The loop's nodes: one for the loop, one per pass, the last (whose condition is false)
  // included.
  EXPECT_EQ(Count(xml, "<Node Name=\"Iterations\""), 1);
  // A hundred passes and the final test of the condition make 101 nodes, and the last of them
  // carries 101 as its iteration.
  EXPECT_EQ(Count(xml, "<Node Name=\"For while\""), 101);
  EXPECT_NE(xml.find("<Meta Key=\"Iteration\">101</Meta>"), std::string::npos);
  // Records keep the text their own writer gives them.
  EXPECT_NE(xml.find("<NodeInfo Level=\"0\"><Meta Key=\"NodeInfoCounter\">0</Meta><Attribute Name=\"i\" Type=\"Integer\""),
            std::string::npos);
  EXPECT_EQ(xml.find(">\n"), std::string::npos) << "no indentation";
}

// Valid tells whether the tree is whole, not whether the run succeeded: it stays true here while
// the program's node has a failure status. The line break inside the message is written as it is.
TEST_F(HostDebugTree, AFailedRunIsWrittenToo) {
  const std::string file = Target("divide.xml");
  const Outcome o = Host({"run", kExamples + "/divide_error.zkl", "--debug-tree", file});
  EXPECT_EQ(o.status, 2);
  const std::string xml = Read(file);
  EXPECT_EQ(xml.rfind("<DebugTree Valid=\"true\"", 0), 0u);
  EXPECT_NE(xml.find("<Node Name=\"Shares\" Path=\"DTRoot:Shares\" Depth=\"1\" Status=\"0x80004005\""), std::string::npos);
  EXPECT_NE(xml.find("<Message>Error during the evaluation: Line 5: Evaluation error\nDivision by zero</Message>"),
            std::string::npos);
}

// A formula has no name of its own, so its text serves as the node's name and as the last part of
// its path. With x=4 the value is 8, so recording leaves the result alone.
TEST_F(HostDebugTree, AFormulaIsNamedAfterItsText) {
  const std::string file = Target("formula.xml");
  const nlohmann::json json = HostJson({"eval", "x * 2", "--param", "x=4", "--debug-tree", file}, 0);
  EXPECT_EQ(json["value"]["text"], "8");
  const std::string xml = Read(file);
  EXPECT_NE(xml.find("<Node Name=\"x * 2\" Path=\"DTRoot:x * 2\" Depth=\"1\" Status=\"0x00000000\""), std::string::npos);
  EXPECT_NE(xml.find("<Meta Key=\"BODY\">x * 2</Meta>"), std::string::npos);
}

// The tree goes to its file and not to standard output, which therefore still parses as one JSON
// text.
TEST_F(HostDebugTree, WithJsonStdoutHoldsTheJsonAlone) {
  const std::string file = Target("json.xml");
  const nlohmann::json json = HostJson({"run", kExamples + "/loop.zkl", "--debug-tree", file}, 0);
  EXPECT_EQ(json["ok"], true);
  EXPECT_FALSE(Read(file).empty());
}

// The folder name holds the process id, so that test processes running side by side do not meet in
// it. The file's parent folder is never made, which is what makes the write fail.
TEST_F(HostDebugTree, AnUnwritableFileIsAHostErrorOfASuccessfulRun) {
  const std::string missing = ::testing::TempDir() + "zotkl_no_such_folder_" + std::to_string(getpid()) + "/t.xml";
  const Outcome ok = Host({"run", kExamples + "/loop.zkl", "--debug-tree", missing});
  EXPECT_EQ(ok.status, 3);
  EXPECT_NE(ok.err.find("cannot write " + missing), std::string::npos) << ok.err;
  // When both the evaluation and the writing fail, the status is that of the evaluation, 2 and not
  // 3.
  const Outcome failed = Host({"run", kExamples + "/divide_error.zkl", "--debug-tree", missing});
  EXPECT_EQ(failed.status, 2) << "a failed run keeps its own error";
}

TEST_F(HostDebugTree, NothingIsWrittenWhenTheCommandStopsBeforeEvaluating) {
  const std::string file = Target("syntax.xml");
  const Outcome o = Host({"run", kExamples + "/syntax_error.zkl", "--debug-tree", file});
  EXPECT_EQ(o.status, 1);
  // Opening the file is the real check here, since Read would return an empty string for a missing
  // file as well as for an empty one.
  EXPECT_FALSE(std::ifstream(file).good());
}

// Status 64 stands for a wrong command line. The three calls cover a command that does not take
// the option, an option without its value, and an option whose value is empty.
TEST_F(HostDebugTree, OnlyEvalAndRunTakeTheDebugOptions) {
  for (const char* option : {"--debug-tree", "--debug-live"}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(Host({"parse", "#Formula x", option, "f"}).status, 64);
    EXPECT_EQ(Host({"run", kExamples + "/loop.zkl", option}).status, 64);
    EXPECT_EQ(Host({"run", kExamples + "/loop.zkl", std::string(option) + "="}).status, 64);
  }
}

TEST_F(HostDebugTree, TheLiveDebuggerFollowsTheRun) {
  const std::string file = Target("live.txt");
  const Outcome o = Host({"run", kExamples + "/fib.zkl", "--param", "n=2", "--debug-live", file});
  EXPECT_EQ(o.status, 0) << o.err;
  const std::string calls = Read(file);
  // Calls that concern the program start with this identity, which contains the path of its file.
  // It is built from kExamples because that folder differs between machines.
  const std::string did = "<DID><Name>Fibonacci</Name><Path></Path><Database><PLMID></PLMID><FileName>" + kExamples +
                          "/fib.zkl</FileName>";
  EXPECT_EQ(calls.rfind("PushDID | " + did, 0), 0u) << calls.substr(0, 300);
  EXPECT_GT(Count(calls, "SetCurrentLineNo | " + did), 0);
  // Fib calls itself, yet the relation ends once, for the program as a whole. Together with the
  // next check this shows that no call reaches the debugger after the end.
  EXPECT_EQ(Count(calls, "EndRelation"), 1);
  EXPECT_EQ(calls.substr(calls.size() - std::string("EndRelation\n").size()), "EndRelation\n");
}

}  // namespace
