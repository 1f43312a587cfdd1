// Objects a program makes, extends, deletes and updates through the command-line host.
#include "HostCalls.h"
#include "HostTestFiles.h"

#include "ZOTKlCommands.h"

namespace {

std::string Example(const char* name) { return std::string(ZOTKL_EXAMPLES_DIR) + "/" + name; }

// Programs are written to a file, run against the example model structure.json and judged by exit
// status and output, so the tests see the engine as a user of the command line does.
class HostObjects : public HostTestFiles {
protected:
  void SetUp() override { ZOTKlInitEngine(); }
  // Wraps the body in a one-procedure program, so a case supplies just its signature and
  // statements. Each entry of params becomes its own --param pair, and --json is always passed,
  // which lets a test read the error by its key.
  Outcome Run(const std::string& signature, const std::string& body, std::vector<std::string> params) {
    const std::string program = File("o.zkl", "#Prog\nP (" + signature + ") : #Void {\n" + body + "\n}\n");
    std::vector<std::string> args = {"run", program, "--model", Example("structure.json"), "--json"};
    for (const std::string& p : params) args.insert(args.end(), {"--param", p});
    return Host(args);
  }
};

TEST_F(HostObjects, TheObjectsExample) {
  const Outcome o = Host({"run", Example("objects.zkl"), "--model", Example("structure.json"), "--param", "a=@A",
                          "--param", "part=@Part1"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "found = B\nmade = Draft among 3\nleft = 2\nfresh = false\nupdated = true\n");
}

// Status 1 goes to a program refused before it runs, as with the literal "NoSuchType"; status 2
// goes to failures met while running, such as making a "Hole".
TEST_F(HostObjects, WhatCannotBeDoneEndsTheRunWithItsError) {
  struct Case {
    const char* label;
    const char* body;
    int status;
    const char* key;
  };
  const Case cases[] = {
      {"a literal type that names no type", "let x (Feature)\nx = new(\"NoSuchType\", \"X\", a)", 1, "NewError1"},
      {"a type nothing makes", "let x (Feature)\nx = new(\"Hole\", \"X\", a)", 2, "NewError2"},
      {"an object no owner holds", "a.Delete()", 2, "DeleteImpossible"},
      {"an object that cannot say", "let h (Feature)\nh = a->Find(\"VolatileInstance\", \"\", true)\nk = h.IsUpToDate()",
       2, "CannotInterrogateOnUpdateStatus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Outcome o = Run("a : #In Feature, k : #Out Boolean", c.body, {"a=@A"});
    EXPECT_EQ(o.status, c.status) << o.out;
    const nlohmann::json j = nlohmann::json::parse(o.out);
    EXPECT_EQ(j["error"]["key"], c.key) << o.out;
  }
}

}  // namespace
