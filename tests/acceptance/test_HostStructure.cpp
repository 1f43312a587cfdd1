// The product structure in the host's model file: objects of a kind (references, instances,
// representations, parts) with what they instantiate, publications, read-only and driven
// parameters, declared events; --show prints attributes after a run.
#include "HostCalls.h"
#include "HostTestFiles.h"

#include "ZOTKlCommands.h"

namespace {

// Runs programs against model files that describe a product structure, and checks the attributes
// that --show prints afterwards. A test takes a model from the examples folder or writes a faulty
// one, hands an object or a parameter of it to the program with --param, and compares the status
// and the output. What the program changes is seen through --show, which reads the objects once
// the run is over. The last tests cover refusals: unknown types in literals, bad --show arguments
// and faulty model entries.
std::string Example(const char* name) { return std::string(ZOTKL_EXAMPLES_DIR) + "/" + name; }

class HostStructure : public HostTestFiles {
protected:
  void SetUp() override { ZOTKlInitEngine(); }
  std::string Program(const std::string& signature, const std::string& body) {
    return File("s.zkl", "#Prog\nP (" + signature + ") : #Void {\n" + body + "\n}\n");
  }
};

TEST_F(HostStructure, PathsThroughTheStructureAndShownAttributes) {
  // The doubled backslashes reach the program as single ones, which separate the steps of a path.
  // The variable h is used twice: the first path leads to Hole.2, whose Depth becomes 12mm, and
  // Prd1\MainHole leads to Hole.3, whose Depth becomes 1mm.
  const std::string program = Program("root : #In Feature, d : #Out Length",
                                      "let h (Hole)\nh = root->Access(\"Prd1\\Rep1\\Hole.2\", \"Hole\")\n"
                                      "d = h->Diameter\nh->Depth = 12mm\n"
                                      "h = root->Access(\"Prd1\\MainHole\", \"Hole\")\nh->Depth = 1mm");
  // The option is given both as two arguments and joined by "=", and both forms have to work.
  const Outcome o = Host({"run", program, "--model", Example("structure.json"), "--param", "root=@Root", "--show",
                          "Hole.2:Depth", "--show=Hole.3:Depth", "--show", "Hole.1:Nope"});
  EXPECT_EQ(o.status, 0) << o.err;
  // Shown attributes follow the program's outputs in the order they were asked for. An attribute
  // the object does not have prints NULL and leaves the status at 0.
  EXPECT_EQ(o.out, "d = 6mm\nHole.2:Depth = 12mm\nHole.3:Depth = 1mm\nHole.1:Nope = NULL\n");
  // The term checks of Access write their verdict lines on stderr: stdout holds the JSON alone.
  const Outcome json = Host({"run", program, "--model", Example("structure.json"), "--param", "root=@Root", "--show",
                             "Hole.2:Depth", "--show", "A:Nope", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json j = nlohmann::json::parse(json.out);
  // The unknown attribute keeps its place in the array, so entries can be matched to the options
  // by position.
  ASSERT_EQ(j["shown"].size(), 2u);
  EXPECT_EQ(j["shown"][0]["object"], "Hole.2");
  EXPECT_EQ(j["shown"][0]["attribute"], "Depth");
  EXPECT_EQ(j["shown"][0]["type"], "Length");
  EXPECT_EQ(j["shown"][0]["text"], "12mm");
  EXPECT_EQ(j["shown"][1]["text"], "NULL");
}

// A part is no instance: its parameters are shown as the part publishes them, after the run.
TEST_F(HostStructure, ShowsTheParametersOfAPart) {
  // The body sets the lower bound and not the value itself; the Length expected below equals that
  // bound.
  const std::string program = Program("len : #In Length", "len.InferiorRange = 15mm");
  const Outcome o = Host({"run", program, "--model", Example("pointers.json"), "--param", "len=@Part1:Length",
                          "--show", "Part1:Length", "--show", "Part1:Finish", "--show", "Part1:Mass", "--show",
                          "Part1:Nope"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "Part1:Length = 15mm\nPart1:Finish = raw\nPart1:Mass = 2.5\nPart1:Nope = NULL\n");
}

TEST_F(HostStructure, TheStructureExample) {
  const Outcome o = Host({"run", Example("structure.zkl"), "--model", Example("structure.json"), "--param", "root=@Root",
                          "--show", "Hole.2:Depth"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "d = 6mm\ncount = 2\nHole.2:Depth = 12mm\n");
}

TEST_F(HostStructure, QueryAndFindRefuseAnUnknownLiteralTypeWhenParsed) {
  // The Find call stands on a line of its own after "n = 0", so its result is not assigned to the
  // Integer n. The Query call can be assigned because Size gives a number.
  for (const char* call : {"root->Query(\"NoSuchType\", \"\")->Size()", "0\nroot->Find(\"NoSuchType\", \"\", true)"}) {
    const std::string program = Program("root : #In Feature, n : #Out #Integer", std::string("n = ") + call);
    const Outcome o = Host({"run", program, "--model", Example("structure.json"), "--param", "root=@Root", "--json"});
    // Status 1 means the literal was refused while parsing, before the model's objects were
    // searched.
    EXPECT_EQ(o.status, 1) << call << o.out;
    const nlohmann::json j = nlohmann::json::parse(o.out);
    EXPECT_EQ(j["error"]["key"], std::string(call).find("Query") != std::string::npos ? "QueryError1" : "FindError1");
  }
}

TEST_F(HostStructure, ShowWantsAnObjectOfTheModel) {
  const std::string program = Program("x : #In #Integer", "");
  // A well-formed --show that finds no object is a host error, 3, whether the model is absent or
  // lacks the name. A --show without ":" and an attribute, or one given to parse, is a usage
  // error, 64.
  EXPECT_EQ(Host({"run", program, "--param", "x=1", "--show", "Hole.2:Depth"}).status, 3);
  EXPECT_EQ(Host({"run", program, "--param", "x=1", "--model", Example("structure.json"), "--show", "Nope:Depth"}).status,
            3);
  // The input x is not given either, so 64 also shows that the form of --show is checked before
  // the inputs.
  EXPECT_EQ(Host({"run", program, "--show", "Hole.2"}).status, 64);
  EXPECT_EQ(Host({"parse", "x", "--show", "A:B"}).status, 64);
}

TEST_F(HostStructure, AFaultyEntryIsAHostErrorNamingIt) {
  // The program has an empty body and its input is supplied, so the model is the one thing that
  // can fail.
  const std::string program = Program("x : #In #Integer", "");
  struct Case {
    const char* model;
    const char* named;
  };
  // Each model breaks one rule. Among them: an instance without "of", an instance of a part, a
  // read-only name missing from the values, a publication of an object that does not exist, and an
  // object that instantiates itself.
  const Case cases[] = {
      {R"({"objects": [{"name": "R", "kind": "assembly"}]})", "object R"},
      {R"({"objects": [{"name": "I", "kind": "instance"}]})", "object I"},
      {R"({"objects": [{"name": "P", "kind": "part"}, {"name": "I", "kind": "instance", "of": "@P"}]})", "object I"},
      {R"({"objects": [{"name": "P", "kind": "part", "values": {"M": 1}, "readOnly": ["N"]}]})", "object P"},
      {R"({"objects": [{"name": "P", "kind": "part", "values": {"M": 1}, "driven": {"M": 3}}]})", "driven M"},
      {R"({"objects": [{"name": "R", "kind": "reference", "publications": {"X": "@Nope"}}]})", "publication X"},
      {R"({"objects": [{"name": "V", "type": "VolatileInstance", "of": "@V"}]})", "object V"},
      {R"({"events": [{"name": "E", "arguments": [{"name": "a", "type": "NoSuchType"}]}]})", "event E"},
  };
  for (const Case& c : cases) {
    const Outcome o = Host({"run", program, "--param", "x=1", "--model", File("bad.json", c.model)});
    EXPECT_EQ(o.status, 3) << c.model;
    // Just the name of the entry is required in the message; the rest of the wording may change.
    EXPECT_NE(o.err.find(c.named), std::string::npos) << c.model << "\n" << o.err;
  }
}

}  // namespace
