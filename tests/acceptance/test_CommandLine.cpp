// The host's command line: the three forms, options anywhere after the command, and every
// usage error.
#include "ZOTKlCommandLine.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

// Each row is parsed into fresh options. A --param takes its value from the next argument or from
// what follows its first =, so --param=b=2 gives b=2, and the values keep the order in which they
// were given. After -- the text --x is an operand, while -2*3 needs no such mark. An empty text
// counts as an operand, unlike a missing one, which UsageErrors expects to be refused.
TEST(CommandLine, TheThreeForms) {
  const struct {
    Args args;
    ZOTKlResult::Command command;
    bool json;
    std::string operand;
    std::vector<std::string> params;
  } cases[] = {
      {{"eval", "a*2"}, ZOTKlResult::Eval, false, "a*2", {}},
      {{"eval", "--param", "a=1", "--json", "a*2"}, ZOTKlResult::Eval, true, "a*2", {"a=1"}},
      {{"eval", "a*b", "--param", "a=1", "--param=b=2"}, ZOTKlResult::Eval, false, "a*b", {"a=1", "b=2"}},
      {{"run", "p.zkl", "--param", "x=3", "--json"}, ZOTKlResult::Run, true, "p.zkl", {"x=3"}},
      {{"parse", "--json", "#Exp f () : Real { 1 }"}, ZOTKlResult::Parse, true, "#Exp f () : Real { 1 }", {}},
      {{"eval", "--", "--x"}, ZOTKlResult::Eval, false, "--x", {}},
      {{"eval", "-2*3"}, ZOTKlResult::Eval, false, "-2*3", {}},
      {{"eval", ""}, ZOTKlResult::Eval, false, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.operand);
    ZOTKlOptions o;
    std::string error;
    // A refused row ends the whole test here, because the fields checked below mean nothing
    // without a successful parse; the rows after it are then not tried.
    ASSERT_TRUE(ZOTKlParseArguments(c.args, o, error)) << error;
    EXPECT_FALSE(o.help);
    EXPECT_EQ(o.command, c.command);
    EXPECT_EQ(o.json, c.json);
    EXPECT_EQ(o.operand, c.operand);
    EXPECT_EQ(o.params, c.params);
  }
}

// One options object goes through three parses. The last one must replace the selection "ab" left
// by the second with an empty text, and selected must still be true: the flag, not the text, tells
// an empty --select from none at all.
TEST(CommandLine, TheOptionsOfParseAndTokens) {
  ZOTKlOptions o;
  std::string error;
  ASSERT_TRUE(ZOTKlParseArguments({"parse", "--restrict", "r.txt", "--json", "#Exp f () : Real { 1 }"}, o, error));
  EXPECT_EQ(o.command, ZOTKlResult::Parse);
  EXPECT_TRUE(o.restricted);
  EXPECT_EQ(o.restriction, "r.txt");
  EXPECT_FALSE(o.selected);
  ASSERT_TRUE(ZOTKlParseArguments({"tokens", "x", "--select=ab"}, o, error));
  EXPECT_EQ(o.command, ZOTKlResult::Tokens);
  EXPECT_TRUE(o.selected);
  EXPECT_EQ(o.selection, "ab");
  EXPECT_EQ(o.operand, "x");
  ASSERT_TRUE(ZOTKlParseArguments({"tokens", "--select", "", "x"}, o, error));
  EXPECT_TRUE(o.selected);
  EXPECT_EQ(o.selection, "");
}

// Without --answer the answer is no, and when it is repeated the last one counts: yes followed by
// no gives false. An empty traceFile stands for no trace, and UsageErrors expects an empty
// --trace= to be refused.
TEST(CommandLine, AnswersAndTraceFiles) {
  const struct {
    Args args;
    bool yes;
    std::string trace, operand;
  } cases[] = {
      {{"eval", "1"}, false, "", "1"},
      {{"eval", "--answer", "yes", "1"}, true, "", "1"},
      {{"eval", "--answer=yes", "--answer=no", "1"}, false, "", "1"},
      {{"run", "p.zkl", "--trace", "t.txt", "--answer", "yes"}, true, "t.txt", "p.zkl"},
      {{"run", "--trace=dir/t.txt", "p.zkl"}, false, "dir/t.txt", "p.zkl"},
  };
  for (const auto& c : cases) {
    ZOTKlOptions o;
    std::string error;
    ASSERT_TRUE(ZOTKlParseArguments(c.args, o, error)) << error;
    EXPECT_EQ(o.answerYes, c.yes);
    EXPECT_EQ(o.traceFile, c.trace);
    EXPECT_EQ(o.operand, c.operand);
  }
}

// Help is accepted in place of a command and also after one. The row with run and --help parses
// although it has no FILE, which without --help would be an error.
TEST(CommandLine, Help) {
  for (const Args& args : {Args{"--help"}, Args{"help"}, Args{"-h"}, Args{"run", "--help"}}) {
    ZOTKlOptions o;
    std::string error;
    ASSERT_TRUE(ZOTKlParseArguments(args, o, error));
    EXPECT_TRUE(o.help);
  }
}

// The rows cover a missing or unknown command, a wrong number of operands, an option without its
// value and an option given to a command that does not take it. In the row with run and --json the
// option does not pass for the missing FILE.
TEST(CommandLine, UsageErrors) {
  const struct {
    Args args;
    const char* says;
  } cases[] = {
      {{}, "no command"},
      {{"evaluate", "1"}, "unknown command"},
      {{"eval"}, "no TEXT"},
      {{"run", "--json"}, "no FILE"},
      {{"eval", "a", "b"}, "more than one TEXT"},
      {{"eval", "a", "--param"}, "--param wants NAME=VALUE"},
      {{"eval", "--verbose", "a"}, "unknown option \"--verbose\""},
      {{"parse", "--param", "a=1", "#Exp f () : Real { 1 }"}, "parse takes no --param"},
      {{"tokens", "--param", "a=1", "a"}, "tokens takes no --param"},
      {{"parse", "--select", "a", "a"}, "--select is an option of tokens only"},
      {{"tokens", "--restrict", "f", "a"}, "--restrict is an option of parse only"},
      {{"parse", "a", "--restrict"}, "--restrict wants FILE"},
      {{"tokens", "a", "--select"}, "--select wants SEL"},
      {{"eval", "1", "--answer", "maybe"}, "--answer wants yes or no, not \"maybe\""},
      {{"eval", "1", "--answer"}, "--answer wants yes or no after it"},
      {{"run", "p.zkl", "--trace"}, "--trace wants FILE after it"},
      {{"run", "p.zkl", "--trace="}, "--trace wants FILE after it"},
      {{"parse", "--answer", "yes", "x"}, "parse takes no --answer"},
      {{"parse", "--trace=t", "x"}, "parse takes no --trace"},
  };
  for (const auto& c : cases) {
    // The trace shows the expected text and not the first argument, because the first row has no
    // arguments to index.
    SCOPED_TRACE(c.says);
    ZOTKlOptions o;
    std::string error;
    EXPECT_FALSE(ZOTKlParseArguments(c.args, o, error));
    // Only a part of the message is compared, so the words around it may change without breaking
    // the row.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
