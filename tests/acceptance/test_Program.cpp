// The built zotkl program run as a process: exit statuses, stdout holding only the JSON object,
// errors on stderr.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts the built program as a child process and checks its exit status and its two streams.
// Program gathers arguments and environment, sends the child's stdout and stderr to temporary
// files, waits for it, and returns their content in an Outcome; the tests then compare the plain
// text or parse the JSON. The child inherits this process's working directory and the variables
// listed in environ, so a test that changes either one affects the runs after it.
extern char** environ;

namespace {

// A status of -1 means that the child could not be started; it cannot be mistaken for an exit
// status, which lies in 0 to 255.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// Reads in binary mode so that the bytes compare exactly. A file that cannot be opened gives an
// empty string, not an error, so callers that depend on the content check it themselves.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the program with args (and the extra environment variables env), its stdout and stderr
// sent to files.
Outcome Program(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  // The process id keeps test processes running side by side out of each other's files. Calls
  // within one process reuse the same two names, one after the other.
  const std::string tag = std::to_string(getpid());
  const std::string out = ::testing::TempDir() + "zotkl_program_out" + tag, err = ::testing::TempDir() + "zotkl_program_err" + tag;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptors 1 and 2 are opened in the child, so this process keeps its own streams. O_TRUNC
  // drops what an earlier run may have left.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> all = {ZOTKL_PROGRAM};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers are taken once the vector is complete: adding a string afterwards could move the
  // others and leave the pointers dangling. The null that follows ends the list, as posix_spawn
  // requires.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The extra variables come before the inherited ones, so a lookup from the front meets an extra
  // first when a name occurs twice.
  std::vector<std::string> variables(env);
  for (char** e = environ; *e; ++e) variables.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  Outcome o;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, ZOTKL_PROGRAM, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // Without a child there is nothing to wait for, and the default status -1 goes back to the
  // caller.
  if (spawned != 0) return o;
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal is reported as a shell does it, 128 plus the signal number: signal
  // 11 gives 139.
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  o.out = Slurp(out);
  o.err = Slurp(err);
  std::remove(out.c_str());
  std::remove(err.c_str());
  return o;
}

TEST(Program, ExitStatusesAndStreams) {
  const std::string examples = ZOTKL_EXAMPLES_DIR;
  const struct {
    std::vector<std::string> args;
    int status;
    const char* out;
    const char* err;
  } cases[] = {
      {{"eval", "--param", "a=2", "--param", "b=3", "a*b + 1"}, 0, "7\n", ""},
      {{"run", examples + "/loop.zkl"}, 0, "sum = 5050\neven = 50\n", ""},
      // Libraries of the program's folder, recursive functions among them, let go at the exit.
      {{"run", examples + "/fib.zkl", "--param", "n=12"}, 0, "n = 12\nfib = 144\neven = true\n", ""},
      {{"parse", "#Exp f (x : #In Real) : Real { x * 2 }"}, 0, "x * 2\n", ""},
      {{"run", examples + "/syntax_error.zkl"}, 1, "", "error: line 5: Syntax error near \"*\"\n"},
      {{"eval", "--param", "x=0", "1 / x"}, 2, "", "error: line 1: Division by zero\n"},
      {{"eval", "--param", "l=3furlong", "l"}, 3, "", "error: --param l: unknown unit \"furlong\"\n"},
      {{"eval", "--param", "w=80mm", "--param", "h=120mm", "w*h"}, 0, "9600mm2\n", ""},
      {{"eval", "--param", "w=1mm", "--param", "t=1s", "w * 2 +\n(w - t)"}, 1, "",
       "error: line 2: The units s and m do not fit the operator -\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Outcome o = Program(c.args);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
  }
  // An eval without an expression is a usage error, with its own status 64 and the help text on
  // stderr.
  const Outcome usage = Program({"eval"});
  EXPECT_EQ(usage.status, 64);
  EXPECT_EQ(usage.out, "");
  EXPECT_NE(usage.err.find("usage:"), std::string::npos);
}

TEST(Program, JsonIsTheOnlyOutput) {
  // The first list spells out its type so that the loop can deduce the element type; the plain
  // braces after it convert to that type.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"eval", "--json", "--param", "a=2.5", "a*2"},
        {"run", "/nonexistent/file.zkl", "--json"},
        {"parse", "--json", "#Prog P (x : #Out #Real) : #Void { x = * }"},
        {"tokens", "--json", "if (a) { b = \"c\" }"}}) {
    const Outcome o = Program(args);
    EXPECT_EQ(o.err, "");
    // This must come before the newline check: for an empty text, find gives npos and size() - 1
    // wraps around to the same value, so the check would pass.
    ASSERT_FALSE(o.out.empty());
    // The first newline is also the last character, which means one line of output and nothing
    // after it.
    EXPECT_EQ(o.out.find('\n'), o.out.size() - 1) << o.out;
    const nlohmann::json j = nlohmann::json::parse(o.out);
    EXPECT_EQ(j["ok"].get<bool>(), o.status == 0);
  }
}

TEST(Program, AScannerFatalErrorLeavesStdoutToTheJsonObject) {
  // A name longer than the scanner's buffer: its fatal message goes to stderr.
  const Outcome parse = Program({"parse", "--json", "#Exp f () : #Real { " + std::string(20000, 'a') + " }"});
  EXPECT_EQ(parse.status, 1);
  ASSERT_FALSE(parse.out.empty());
  EXPECT_EQ(parse.out.find('\n'), parse.out.size() - 1) << parse.out.substr(0, 200);
  // The overflow still reaches the caller as an ordinary error object with a key, although the
  // scanner calls it fatal.
  EXPECT_EQ(nlohmann::json::parse(parse.out)["error"]["key"], "ZOTJubLexOverflow");
  EXPECT_EQ(parse.err, "fatal error: input buffer overflow, can't enlarge buffer because scanner uses REJECT\n");
  // The same overflow inside a comment, met while listing tokens, ends with status 3 and a message
  // of its own, not with the status 1 of parse.
  const Outcome tokens = Program({"tokens", "--json", "/* " + std::string(20000, 'a') + " */"});
  EXPECT_EQ(tokens.status, 3);
  EXPECT_EQ(nlohmann::json::parse(tokens.out)["ok"], false);
  EXPECT_EQ(tokens.err, "fatal error during highlighting lexer\n");
}

// The program reads XML in an encoding other than UTF-8 through the character converters it is
// linked with: the example's family file with a non-ASCII condition value, once in UTF-8 and
// once in windows-1252, gives the same index.
TEST(Program, AFamilyFileInWindows1252IsReadAsItsUtf8Twin) {
  const std::string text = Slurp(std::string(ZOTKL_EXAMPLES_DIR) + "/rules/knowledge/scripts/Fasteners.ZOTRuleExit");
  // Without this value in the example the replacements below would change nothing, and the
  // comparison would prove nothing.
  ASSERT_NE(text.find("Value=\"Steel\""), std::string::npos);
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again.
  auto replaced = [](std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
      s.replace(at, from.size(), to);
    return s;
  };
  // The literal is split because a hex escape takes in the hex digits that follow it, and the e of
  // "el" is one.
  const std::string utf8 = replaced(text, "Steel", "St\xC3\xA9" "el");
  // The declaration and the bytes must change together: é is C3 A9 in UTF-8 and the single byte E9
  // in windows-1252.
  const std::string windows = replaced(replaced(utf8, "encoding=\"UTF-8\"", "encoding=\"windows-1252\""), "\xC3\xA9", "\xE9");
  // Confirms that the declaration was found and swapped; otherwise the file would still call
  // itself UTF-8.
  ASSERT_NE(windows.find("windows-1252"), std::string::npos);
  const std::filesystem::path root = ::testing::TempDir() + "zotkl_program_encodings" + std::to_string(getpid());
  std::vector<std::string> outputs;
  for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"utf8", utf8}, {"windows", windows}}) {
    const std::filesystem::path scripts = root / name / "scripts";
    std::filesystem::create_directories(scripts);
    std::ofstream(scripts / "Fasteners.ZOTRuleExit", std::ios::binary) << bytes;
    const Outcome o = Program({"rules", "index", "--knowledge", (root / name).string()});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    outputs.push_back(o.out);
  }
  std::filesystem::remove_all(root);
  EXPECT_NE(outputs[0].find("Material==St\xC3\xA9" "el"), std::string::npos) << outputs[0];
  // Equal output means that the second file was converted to UTF-8 on reading, not passed through
  // byte by byte.
  EXPECT_EQ(outputs[1], outputs[0]);
}

// A run that sends messages and traces: with --json one object on stdout and nothing on stderr.
TEST(Program, MessagesAndTracesOfARun) {
  const std::string trace = ::testing::TempDir() + "zotkl_program_trace" + std::to_string(getpid());
  // A leftover file is removed first, so the text compared below comes from this run.
  std::remove(trace.c_str());
  const Outcome o = Program({"run", std::string(ZOTKL_EXAMPLES_DIR) + "/messages.zkl", "--answer", "yes", "--trace", trace,
                             "--json"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, "");
  const nlohmann::json j = nlohmann::json::parse(o.out);
  // The count is asserted before the third message is indexed, since indexing a const array past
  // its end is undefined in this JSON library.
  ASSERT_EQ(j["messages"].size(), 3u);
  EXPECT_EQ(j["messages"][2]["kind"], "warning");
  EXPECT_EQ(j["messages"][2]["summary"], "Checked world");
  EXPECT_EQ(Slurp(trace), "\tpass 1\n\tpass 2\n\tpass 3\n");
  std::remove(trace.c_str());
}

// The engine's own output (its evaluation traces here) goes to stderr: stdout keeps the result.
TEST(Program, EngineOutputGoesToStderr) {
  for (const bool json : {false, true}) {
    std::vector<std::string> args{"eval", "ToString(1 + 2)"};
    // The option goes in right after the verb, giving eval --json and then the expression.
    if (json) args.insert(args.begin() + 1, "--json");
    const Outcome o = Program(args, {"JUB_EVAL_TRACES=1"});
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.err.find("1 + 2"), std::string::npos) << o.err;
    if (json) EXPECT_EQ(nlohmann::json::parse(o.out)["value"]["string"], "3");
    else EXPECT_EQ(o.out, "3\n");
  }
}

// RetrieveCriteriaParameters exists only when the process has WIB_COMPLIANCY (any value); the
// example reads its criteria file from the project's folder.
TEST(Program, TheCriteriaExampleNeedsItsSwitch) {
  const std::filesystem::path previous = std::filesystem::current_path();
  // The child starts in the folder that is current here, and the script's relative path as well as
  // the criteria file depend on it.
  std::filesystem::current_path(std::filesystem::path(ZOTKL_EXAMPLES_DIR).parent_path());
  const Outcome on = Program({"run", "examples/criteria.zkl"}, {"WIB_COMPLIANCY="});
  // This run expects the variable to be absent from the environment of the test process too,
  // because Program passes that environment on.
  const Outcome off = Program({"run", "examples/criteria.zkl"});
  // The old folder is restored before the checks, so that a failing check cannot leave later tests
  // in the wrong place.
  std::filesystem::current_path(previous);
  EXPECT_EQ(on.status, 0) << on.err;
  EXPECT_EQ(on.out,
            "diameter = 8\nmaterial = Steel & Zinc\nlength = List(20, 80)\nfinishes = 3\nfirst = Painted\n"
            "other = 10\nmissing = true\n");
  // Without the switch the function's name is unknown, which stops the script with status 1 before
  // it prints anything.
  EXPECT_EQ(off.status, 1);
  EXPECT_EQ(off.out, "");
  EXPECT_NE(off.err.find("\"RetrieveCriteriaParameters\""), std::string::npos) << off.err;
}

}  // namespace
