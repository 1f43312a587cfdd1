// Parameters handed over themselves (--param NAME=@OBJ:ATTR) and the model file's values given
// with their range, tolerance, authorized values, flags and comment.
#include "HostCalls.h"
#include "HostTestFiles.h"

#include "ZOTKlCommands.h"

namespace {

std::string Example(const char* name) { return std::string(ZOTKL_EXAMPLES_DIR) + "/" + name; }

class HostPointers : public HostTestFiles {
protected:
  void SetUp() override { ZOTKlInitEngine(); }
  // Writes a program whose single procedure has this signature and body, and returns its path.
  // With both empty the program does nothing, so a refusal then comes from the model or the
  // arguments.
  std::string Program(const std::string& signature, const std::string& body) {
    return File("p.zkl", "#Prog\nP (" + signature + ") : #Void {\n" + body + "\n}\n");
  }
  // Adds no --json, so results are compared as plain lines, one for each #Out or #InOut argument.
  // The extra arguments go after the model.
  Outcome Run(const std::string& program, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"run", program, "--model", Example("pointers.json")};
    args.insert(args.end(), more.begin(), more.end());
    return Host(args);
  }
};

TEST_F(HostPointers, TheExampleReadsAndWritesTheLimits) {
  const Outcome o = Run(Example("pointers.zkl"), {"--param", "len=@Part1:Length", "--param", "f=@Part1:Finish"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "top = 20mm\ntol = 0.1mm\nshown = false\nnote = checked 15mm\nprefix = D\n");
}

TEST_F(HostPointers, TheParameterItselfIsTheArgument) {
  // Writing the argument writes the part's parameter: a second argument bound to it reads it,
  // and a superior bound below the value moves the value onto it.
  const std::string program =
      Program("len : #InOut Length, again : #In Length, r : #Out Length, c : #Out String",
              "len = 18mm\nr = again\nlen.SuperiorRange = 16mm\nc = ToString(again.SuperiorRange) + \" \" + "
              "ToString(again.InferiorRange) + \" \" + again.UserInfoComment");
  const Outcome o = Run(program, {"--param", "len=@Part1:Length", "--param", "again=@Part1:Length"});
  EXPECT_EQ(o.status, 0) << o.err;
  // The order of the body decides these values: r copies 18mm first, then the bound of 16mm pulls
  // the shared parameter down to 16mm. ToString gives the bounds in metres without a unit, so 16mm
  // reads 0.016, while the output lines show mm.
  EXPECT_EQ(o.out, "len = 16mm\nr = 18mm\nc = 0.016 0.01 as drawn\n");
}

TEST_F(HostPointers, AuthorizedValuesAndConstantFromTheModel) {
  // GetItem counts from 1, so GetItem(2) is the second authorized value. len is #In, yet its
  // Constant flag can be written and read back.
  const std::string program = Program("len : #In Length, f : #In String, n : #Out Integer, s : #Out String, k : #Out Boolean",
                                      "n = len.AuthorizedValues.Size()\ns = f.AuthorizedValues.GetItem(2)\n"
                                      "len.Constant = true\nk = len.Constant");
  const Outcome o = Run(program, {"--param", "len=@Part1:Length", "--param", "f=@Part1:Finish"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "n = 2\ns = painted\nk = true\n");
}

TEST_F(HostPointers, TheModelsConstantFlagReachesTheParameter) {
  // A value may be an object with "value" and further members, or a bare text. L uses the first
  // form to set the flag; W uses the second and must read false, which shows that the flag stays
  // with its own parameter.
  const std::string model = File("c.json", R"({"objects": [{"name": "R", "kind": "repReference", "children": [)"
                                           R"({"name": "P", "kind": "part", "values": {)"
                                           R"("L": {"value": "5mm", "constant": true}, "W": "2mm"}}]}]})");
  const std::string program = Program("l : #In Length, w : #In Length, k : #Out Boolean, n : #Out Boolean",
                                      "k = l.Constant\nn = w.Constant");
  const Outcome o = Host({"run", program, "--model", model, "--param", "l=@P:L", "--param", "w=@P:W"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "k = true\nn = false\n");
}

TEST_F(HostPointers, TheNamingOfAModelType) {
  // Counterbore has its own naming of four texts, which arrive in p, i, s and sep in that order;
  // base receives the name of the type itself. Drill has just the property Abbreviation, and its D
  // becomes q.
  const std::string model = File("n.json", R"({"types": [{"name": "Drill", "properties": {"Abbreviation": "D"}},)"
                                           R"({"name": "Counterbore", "parent": "Drill", "naming": ["CB", "in", "x", "."]}]})");
  const std::string program =
      Program("p : #Out String, i : #Out String, s : #Out String, sep : #Out String, base : #Out String, q : #Out String",
              "RetrieveNamingParametersWithSeparator(\"Counterbore\", p, i, s, sep, base)\n"
              "let a (String)\nlet b (String)\nRetrieveNamingParameters(\"Drill\", q, a, b)");
  const Outcome o = Host({"run", program, "--model", model});
  EXPECT_EQ(o.status, 0) << o.err;
  // The type's own naming, separator included; its parent has none and gives its abbreviation.
  EXPECT_EQ(o.out, "p = CB\ni = in\ns = x\nsep = .\nbase = Counterbore\nq = D\n");
  // Three ways to miss the list of four texts: one entry too few, a bare text, and a number in the
  // fourth place.
  for (const char* naming : {R"(["a", "b", "c"])", R"("abc")", R"(["a", "b", "c", 4])"}) {
    SCOPED_TRACE(naming);
    const Outcome refused = Host({"run", Program("", ""), "--model",
                                  File("f.json", std::string(R"({"types": [{"name": "BadNaming", "naming": )") + naming +
                                                     "}]}")});
    // Status 3 means the host refused its input, as distinct from 1 and 2, which report errors of
    // the program itself.
    EXPECT_EQ(refused.status, 3);
    EXPECT_NE(refused.err.find("type BadNaming: \"naming\" is not a list of four texts"), std::string::npos)
        << refused.err;
  }
}

struct Refusal {
  const char* label;
  const char* param;
  const char* message;
};

// The object is found but not the attribute, then the object itself is not found, and last Finish
// exists but holds a String where len is declared a Length.
TEST_F(HostPointers, AnUnknownParameterOrOneOfAnotherTypeIsAHostError) {
  const std::string program = Program("len : #In Length", "");
  const Refusal cases[] = {
      {"no attribute", "len=@Part1:Nope", "the object Part1 has no attribute Nope"},
      {"no object", "len=@Part9:Length", "the model has no object Part9"},
      {"another type", "len=@Part1:Finish", "is a parameter of type String"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.label);
    const Outcome o = Run(program, {"--param", c.param});
    EXPECT_EQ(o.status, 3);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
}

// The value under test becomes the whole entry L of a model that stays the same otherwise, so the
// refusal can be put down to it. An object holding just "hidden" is refused too, since its missing
// value reads as null.
TEST_F(HostPointers, AFaultyValueObjectIsRefusedWithItsElement) {
  const struct {
    const char* label;
    const char* value;
    const char* message;
  } cases[] = {
      {"unknown member", R"({"value": "1mm", "colour": 3})", "has the unknown member \"colour\""},
      {"range of one", R"({"value": "1mm", "range": ["1mm"]})", "\"range\" is not [min, max]"},
      {"range of another type", R"({"value": "1mm", "range": ["x", null]})", "range"},
      {"tolerance not an array", R"({"value": "1mm", "tolerance": 3})", "\"tolerance\" is not [min, max]"},
      {"hidden not a flag", R"({"value": "1mm", "hidden": 1})", "\"hidden\" is not true or false"},
      {"comment not a text", R"({"value": "1mm", "comment": 1})", "\"comment\" is not a text"},
      {"a part's value without value", R"({"hidden": true})", "null is no value"},
  };
  // Properties belong to a type rather than to a value, so this refusal needs a model of its own:
  // A is the number 1, not a text.
  const Outcome properties = Host({"run", Program("", ""), "--model",
                                   File("t.json", R"({"types": [{"name": "PropT", "properties": {"A": 1}}]})")});
  EXPECT_EQ(properties.status, 3);
  EXPECT_NE(properties.err.find("type PropT, property A: not a named text"), std::string::npos) << properties.err;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string model = File("m.json", std::string(R"({"objects": [{"name": "R", "kind": "repReference", )"
                                                         R"("children": [{"name": "P", "kind": "part", "values": {"L": )") +
                                                 c.value + "}}]}]}");
    const Outcome o = Host({"run", Program("", ""), "--model", model});
    EXPECT_EQ(o.status, 3);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
}

TEST_F(HostPointers, FederationsOfTheModel) {
  // The extension and the object share one value: Cost reads 0.004, writing 0.007 through v
  // changes Depth of b, and d then reads 0.007. The read into c must come before the write.
  const std::string program = Program("b : #In Feature, c : #Out Real, d : #Out Real",
                                      "let v (Feature)\nv = b->AccessFederatedExtension(\"CostView\")\n"
                                      "c = v->GetAttributeReal(\"Cost\")\nv->SetAttributeReal(\"Cost\", 0.007)\n"
                                      "d = b->GetAttributeReal(\"Depth\")");
  const Outcome o = Run(program, {"--param", "b=@Bore.1"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "c = 0.004\nd = 0.007\n");
  const struct {
    const char* federation;
    const char* message;
  } cases[] = {
      {R"({"type": "V1"})", "federation V1: no \"of\""},
      {R"({"type": "V2", "of": "Nope"})", "federation V2: the type Nope is unknown"},
      {R"({"of": "Feature"})", "a federation has no \"type\""},
      {R"({"type": "V3", "of": "Feature", "colour": 1})", "a federation has the unknown member \"colour\""},
  };
  // Each text becomes the sole entry of a "federations" list. V2 has both members but points to a
  // type that does not exist, so the name in "of" is looked up as well.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.federation);
    const Outcome refused =
        Host({"run", Program("", ""), "--model", File("f.json", std::string(R"({"federations": [)") + c.federation + "]}")});
    EXPECT_EQ(refused.status, 3);
    EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
  }
}

}  // namespace
