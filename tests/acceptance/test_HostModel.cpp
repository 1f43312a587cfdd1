// The host's model file (--model): types and objects read from JSON, objects bound to --param
// values by name, lists and objects printed; a faulty file is a host error naming its element.
#include "ZOTKlMain.h"
#include "ZOTKlCommands.h"
#include "ZOTKlModel.h"

#include "HostTestFiles.h"
#include "ZOTIDynamicAttributes.h"
#include "ZOTJubExprServices.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace {

using json = nlohmann::json;

struct Outcome {
  int status;
  std::string out, err;
};

// The command runs inside the test process and writes to string streams. Process-wide state, such
// as the names of types, therefore lives on from one call to the next.
Outcome Host(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = ZOTKlMain(args, out, err);
  return {status, out.str(), err.str()};
}

// The types of one test run: their names are process-wide, so each test uses its own.
std::string ModelText(const std::string& suffix) {
  // The raw string is interrupted wherever the suffix belongs to a type name. In the values, a
  // JSON string is read like the text of a --param: "2.5" is a number, "12mm" a length, "@Bolt" an
  // object, and only inner quotes make it a text. Bolt refers to Nut before Nut is listed, so
  // references have to be resolved across the whole model.
  return R"({"types": [
      {"name": "Part)" + suffix + R"(", "attributes": {"Length": "Length", "Holes": "List", "Label": "String", "Owner": "Feature"}},
      {"name": "Screw)" + suffix + R"(", "parent": "Part)" + suffix + R"(", "attributes": {"Nut": "Part)" + suffix + R"("}}],
    "objects": [
      {"name": "Assembly", "type": "Part)" + suffix + R"(",
       "values": {"Length": "100mm", "Holes": [1, "2.5", "\"a\"", "12mm", "@Bolt", [1, 2]]},
       "children": [
         {"name": "Bolt", "type": "Screw)" + suffix + R"(", "values": {"Length": "12mm", "Nut": "@Nut", "Label": "M6"}},
         {"name": "Nut", "type": "Part)" + suffix + R"(", "values": {"Length": "5.5mm"}}]},
      {"name": "Sketch", "type": "Part)" + suffix + R"(", "geometry": true},
      {"name": "Placed", "type": "Part)" + suffix + R"(", "geometry": true, "values": {"Owner": "@Assembly"}},
      {"name": "Scratch", "type": "VolatileInstance", "values": {"Count": 3, "Size": "4mm", "Items": [1, "@Nut"]},
       "children": [{"name": "Inner", "type": "VolatileInstance"}]}]})";
}

class HostModel : public HostTestFiles {
protected:
  // The model's types stand on the engine's (VolatileInstance).
  void SetUp() override { ZOTKlInitEngine(); }
  std::string Model(const std::string& suffix) { return File("model.json", ModelText(suffix)); }
  std::string Program(const std::string& signature, const std::string& body) {
    return File("p.zkl", "#Prog\nP (" + signature + ") : #Void {\n" + body + "\n}\n");
  }
  // Light lists are a process-wide switch. Resetting it here also covers a test that an ASSERT
  // ends early, and the base class must still do its own cleaning up.
  void TearDown() override {
    ZOTJubExprServices::SetCreateLightList(false);
    HostTestFiles::TearDown();
  }
};

// Several commands load the same model file in one process, so loading the same types again has to
// succeed.
TEST_F(HostModel, ObjectsAreBoundByName) {
  const std::string model = Model("A");
  Outcome o = Host({"eval", "--model", model, "--param", "b=@Bolt", "b->Length * 2"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "24mm\n");
  // Attributes are followed from object to object: Bolt's Nut is 5.5mm long, and 2mm more gives
  // 7.5mm.
  o = Host({"eval", "--model", model, "--param", "b=@Bolt", "b->Nut->Length + 2mm"});
  EXPECT_EQ(o.out, "7.5mm\n") << o.err;
  // An object prints as its name for users.
  o = Host({"eval", "--model", model, "--param", "b=@Bolt", "--json", "b"});
  // The type is the object's own, ScrewA, and "object" tells this result from a text that happens
  // to read "Bolt".
  EXPECT_EQ(json::parse(o.out), json::parse(R"({"ok":true,"value":{"type":"ScrewA","text":"Bolt","object":"Bolt"}})"));
  // An unknown name is a host error; without a model "@Bolt" is a text.
  o = Host({"eval", "--model", model, "--param", "b=@Nobody", "b"});
  EXPECT_EQ(o.status, 3);
  EXPECT_EQ(o.err, "error: --param b: the model has no object Nobody\n");
  // Without a model the same parameter is no error; it is the at sign that stays in the output.
  o = Host({"eval", "--param", "b=@Bolt", "b"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "@Bolt\n");
  // Quotes keep the value a text even when a model with an object Bolt is loaded.
  o = Host({"eval", "--model", model, "--param", "b=\"@Bolt\"", "b"});
  EXPECT_EQ(o.out, "@Bolt\n");
}

TEST_F(HostModel, ArgumentsTakeObjectsOfTheirType) {
  const std::string model = Model("B");
  const std::string program = Program("p : #In PartB, n : #Out #String", "n = p->Label");
  // Bolt is a ScrewB, whose parent is PartB, so an argument accepts objects of a derived type. The
  // attribute Label is inherited as well.
  Outcome o = Host({"run", program, "--model", model, "--param", "p=@Bolt"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "n = M6\n");
  // The types are compared before the program runs, so the mismatch is a host error with status 3
  // and not an evaluation error with 2.
  o = Host({"run", program, "--model", model, "--param", "p=@Scratch"});   // no PartB
  EXPECT_EQ(o.status, 3);
  EXPECT_EQ(o.err, "error: --param p is a VolatileInstance, the argument p is a PartB\n");
  // An object is not turned into its name to fit a String argument.
  o = Host({"run", Program("s : #In #String, n : #Out #Integer", "n = 1"), "--model", model, "--param", "s=@Bolt"});
  EXPECT_EQ(o.status, 3);
}

TEST_F(HostModel, ListsPrintInTheLanguagesOwnForm) {
  const std::string model = Model("C");
  const std::string program = Program("L : #InOut List, n : #Out #Integer", "n = L->Size()");
  // Lists come in two kinds, chosen by this switch, and both must print alike.
  for (const bool light : {false, true}) {
    ZOTJubExprServices::SetCreateLightList(light);
    Outcome o = Host({"run", program, "--model", model, "--param", "L=@Assembly\\Holes"});
    EXPECT_EQ(o.status, 0) << o.err;
    // The list shows how the model's texts were read: "2.5" prints as a number, the text in inner
    // quotes keeps its quotes, and Bolt prints by name. The nested list counts as one item, which
    // gives 6.
    EXPECT_EQ(o.out, "L = List(1, 2.5, \"a\", 12mm, Bolt, List(1, 2))\nn = 6\n");
    o = Host({"run", program, "--model", model, "--param", "L=@Assembly\\Holes", "--json"});
    const json list = json::parse(o.out)["outputs"][0];
    EXPECT_EQ(list["text"], "List(1, 2.5, \"a\", 12mm, Bolt, List(1, 2))");
    ASSERT_EQ(list["items"].size(), 6u);
    // In "text" a string item has no quotes, unlike in the printed list, since "type" already
    // tells what it is.
    EXPECT_EQ(list["items"][2], json::parse(R"({"type":"String","text":"a","string":"a"})"));
    EXPECT_EQ(list["items"][4], json::parse(R"({"type":"ScrewC","text":"Bolt","object":"Bolt"})"));
    EXPECT_EQ(list["items"][5]["items"][1]["number"], 2);
    // An unset list argument is an empty list.
    o = Host({"run", program, "--model", model});
    EXPECT_EQ(o.out, "L = List()\nn = 0\n");
  }
}

TEST_F(HostModel, ListsNestedTooDeepOrInsideThemselvesEndInDots) {
  // The list starts one level deep and is wrapped 40 times, which makes 41 levels. Printing stops
  // after 32, puts dots in place of the rest and still closes the brackets it opened.
  Outcome o = Host({"run", Program("L : #Out List", "let i = 0\nL = List(1)\nfor i = 1 while i <= 40 {\nL = List(L)\n}")});
  EXPECT_EQ(o.status, 0) << o.err;
  std::string expected = "L = ";
  for (int i = 0; i < 32; ++i) expected += "List(";
  expected += "...";
  for (int i = 0; i < 32; ++i) expected += ")";
  EXPECT_EQ(o.out, expected + "\n");
  // The second item of the list is the list itself. This is noticed at its first return and not
  // after 32 levels, so the dots come directly after the 1.
  const std::string model = File("self.json", R"({"types": [{"name": "Box", "attributes": {"Items": "List"}}],
      "objects": [{"name": "B", "type": "Box", "values": {"Items": [1, "@B\\Items"]}}]})");
  o = Host({"run", Program("L : #InOut List", ""), "--model", model, "--param", "L=@B\\Items"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "L = List(1, ...)\n");
}

// A list the host stores, bound to a list argument, is changed by the program itself.
TEST_F(HostModel, TemporaryGeometryIntoAStoredList) {
  for (const bool light : {false, true}) {
    ZOTJubExprServices::SetCreateLightList(light);
    ZOTModel model;
    std::string error;
    // The suffix changes with each round, because the first round's type names are still known to
    // the process when the second one loads its model.
    ASSERT_TRUE(ZOTKlLoadModel(ModelText(light ? "E" : "D"), model, error)) << error;
    std::vector<ZOTKlParam> params(2);
    ASSERT_TRUE(ZOTKlDecodeParam("L=@Assembly\\Holes", params[0], error));
    ASSERT_TRUE(ZOTKlDecodeParam("g=@Sketch", params[1], error));
    // Decoding leaves "@Sketch" as a reference by name; the lookup in the model happens here and
    // must come before the run.
    for (ZOTKlParam& p : params) ASSERT_TRUE(ZOTKlResolveObject(model, p.value, error)) << error;
    // This is a handle on the list kept by the model, not a copy. The sizes checked below
    // therefore show what the programs did to the stored list itself.
    const ZOTIList_var stored(model.Find("Assembly\\Holes"));
    ASSERT_TRUE(stored);
    const std::string signature = std::string("L : #InOut List, g : #In Part") + (light ? "E" : "D");

    ZOTKlResult r = ZOTKlRun(Program(signature, "L->Append(g)"), params);
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.error.key, "TempGeometryInPersistentList");
    EXPECT_EQ(r.error.parameters, std::vector<std::string>{"Holes"});
    // The two calls raise the same error but differ in what they leave behind. Append checks first
    // and leaves the 6 items alone, while InsertItem puts the geometry in and then raises, which
    // makes 7.
    EXPECT_EQ(stored->Size(), 6);   // appended: refused

    r = ZOTKlRun(Program(signature, "L->InsertItem(g, 1)"), params);
    EXPECT_EQ(r.error.key, "TempGeometryInPersistentList");
    EXPECT_EQ(stored->Size(), 7);   // inserted: stays, and raised
    // Handles to different interfaces of one object need not be equal, so the underlying
    // implementations are compared.
    EXPECT_EQ(stored->Item(1)->GetImpl(1), model.Find("Sketch")->GetImpl(1));

    // Geometry with an owner is no temporary geometry.
    ASSERT_TRUE(ZOTKlDecodeParam("g=@Placed", params[1], error));
    ASSERT_TRUE(ZOTKlResolveObject(model, params[1].value, error));
    r = ZOTKlRun(Program(signature, "L->Append(g)"), params);
    EXPECT_TRUE(r.ok) << r.error.message;
    EXPECT_EQ(stored->Size(), 8);
  }
}

// The conversion to the volatile interface gives an unset handle for an object of another kind, so
// the second ASSERT checks the kind of the instance.
TEST_F(HostModel, VolatileInstancesAreMadeUnderTheirFather) {
  ZOTModel model;
  std::string error;
  ASSERT_TRUE(ZOTKlLoadModel(ModelText("F"), model, error)) << error;
  const ZOTIInstance_var scratch(model.Find("Scratch")), inner(model.Find("Inner"));
  ASSERT_TRUE(scratch);
  ASSERT_TRUE(ZOTIVolatileInstance_var(scratch));
  // A value is stored with the type its text suggests: the number 3 is an integer, "4mm" a length,
  // and the JSON array a list of two items.
  EXPECT_EQ(ZOTIJubParm_var(scratch->GetValue("Count"))->AsInteger(), 3);
  EXPECT_EQ(ZOTIJubParm_var(scratch->GetValue("Size"))->Show(), "4mm");
  EXPECT_EQ(ZOTIList_var(scratch->GetValue("Items"))->Size(), 2);
  ZOTListValZOTUnicodeString added;
  ZOTIInstanceModifiedAttributes_var(scratch)->GetAddedAttributes(added, 0);
  // VolatileInstance declares none of Count, Size and Items, so each was added to the instance
  // itself, which makes three.
  EXPECT_EQ(added.Size(), 3);
  EXPECT_EQ(inner->GetOwner()->GetImpl(1), scratch->GetImpl(1));
  // The host's structure: children in order, one father.
  const ZOTIInstance_var bolt(model.Find("Bolt"));
  // Bolt is listed among Assembly's children, so Assembly is its owner, although nothing in Bolt's
  // own values says so.
  EXPECT_EQ(bolt->GetOwner()->GetImpl(1), model.Find("Assembly")->GetImpl(1));
  // A path with a backslash finds stored lists only. For another attribute the result is unset,
  // not an error.
  EXPECT_FALSE(model.Find("Assembly\\Label"));   // a text: no stored list
}

// A message names the object or type, then the value or attribute, then the reason, so the faulty
// place can be found in a long model file.
TEST_F(HostModel, AFaultyModelIsAHostErrorNamingItsElement) {
  // Type names are process-wide, so the cases that define types use different ones, G1 to G8. A
  // name used twice could fail as already known and hide the error that the case is about.
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"{", "the model is not a JSON text"},
      {R"({"objects": [{"name": "A", "type": "Nope"}]})", "object A: the type Nope is unknown"},
      {R"({"objects": [{"name": "A", "type": "Feature"}, {"name": "A", "type": "Feature"}]})", "object A is given twice"},
      {R"({"objects": [{"name": "A", "type": "Feature", "values": {"x": 1}}]})", "object A, value x: Feature has no attribute x"},
      {R"({"types": [{"name": "G1", "attributes": {"L": "Length"}}], "objects": [{"name": "A", "type": "G1", "values": {"L": "3kg"}}]})",
       "object A, value L: 3kg does not fit the type Length"},
      {R"({"types": [{"name": "G2", "attributes": {"L": "List"}}], "objects": [{"name": "A", "type": "G2", "values": {"L": 1}}]})",
       "object A, value L: 1 does not fit the type List"},
      {R"({"types": [{"name": "G3", "attributes": {"N": "Integer"}}], "objects": [{"name": "A", "type": "G3", "values": {"N": "@B"}}]})",
       "object A, value N: the model has no object B"},
      {R"({"objects": [{"name": "A", "type": "Feature", "children": [{"name": "V", "type": "VolatileInstance"}]}]})",
       "object V: no VolatileInstance can be made under A"},
      {R"({"objects": [{"name": "V", "type": "VolatileInstance", "geometry": true}]})",
       "object V: only host objects are shown as geometry"},
      {R"({"types": [{"name": "Length"}]})", "type Length is already known"},
      {R"({"types": [{"name": "G4", "parent": "Integer"}]})", "type G4: the parent type Integer is no type of objects"},
      {R"({"types": [{"name": "G5", "attributes": {"x": "Nothing"}}]})", "type G5, attribute x: the type Nothing is unknown"},
      {R"({"objects": [], "other": 1})", "the model has the unknown member \"other\""},
      {R"({"types": [{"name": "G6", "attributes": {"N": "Integer"}}], "objects": [{"name": "A", "type": "G6", "values": {"N": {"deep": [1]}}}]})",
       "object A, value N has the unknown member \"deep\""},
      {R"({"types": [{"name": "G8", "attributes": {"N": "Integer"}}], "objects": [{"name": "A", "type": "G8", "values": {"N": {"value": {"deep": 1}}}}]})",
       "object A, value N: a JSON object is no value"},
      {R"({"types": [{"name": "G7", "attributes": {"L": "List"}}], "objects": [{"name": "A", "type": "G7", "values": {"L": [1, null]}}]})",
       "object A, value L: null is no value"},
      {R"({"objects": [{"name": "A\\B", "type": "Feature"}]})", "object A\\B: a name holds no \"\\\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string path = File("faulty.json", c.text);
    const Outcome o = Host({"eval", "--model", path, "1"});
    EXPECT_EQ(o.status, 3);
    // The whole message is compared, with the path of the model file in front. The formula is a
    // plain 1, which cannot fail by itself, and it must not be evaluated once the model is
    // refused.
    EXPECT_EQ(o.err, "error: " + path + ": " + c.says + "\n");
    EXPECT_EQ(o.out, "");
  }
  const Outcome missing = Host({"eval", "--model", "/nonexistent/model.json", "1"});
  EXPECT_EQ(missing.status, 3);
  // The model option belongs to commands that evaluate, so parse rejects it as a wrong command
  // line.
  EXPECT_EQ(Host({"parse", "--model", "m.json", "#Exp f () : Real { 1 }"}).status, 64);
  // Giving the option twice is rejected as well. The status is 64 and not 3, so the command line
  // is judged before a model file is opened.
  EXPECT_EQ(Host({"eval", "--model", "a", "--model", "b", "1"}).status, 64);
}

}  // namespace
