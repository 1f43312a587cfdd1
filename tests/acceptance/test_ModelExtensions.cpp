// The model file's extensions of objects: an object of a type lists the extension types it
// supports and holds their attributes, which a fact copied from it keeps; a faulty list is a
// host error naming the object.
#include "ZOTKlCommands.h"
#include "ZOTKlModel.h"

#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubPLMTyping.h"
#include "ZOTWibPLMCustomizationServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The types of the tests: names are process-wide, so they are this file's own.
const char* kTypes = R"("types": [
    {"name": "XHinge", "attributes": {"Length": "Length"}},
    {"name": "XCoat", "extension": "deployment", "attributes": {"Color": "String"}},
    {"name": "XStamp", "extension": "deployment", "attributes": {"Serial": "String", "Length": "Length"}},
    {"name": "XPlain", "attributes": {"Note": "String"}}])";

// Wraps the given objects in a complete model that declares the test types first. The argument is
// the inside of the "objects" array, without its brackets. XHinge and XStamp both declare Length,
// which tests a name clash, and XPlain has no "extension" member, which makes it unfit as an
// extension.
std::string ModelWith(const std::string& objects) { return std::string("{") + kTypes + ", \"objects\": [" + objects + "]}"; }

std::string Shown(const ZOTIInstance_var& instance, const char* name) {
  const ZOTIJubParm_var parm(instance->GetValue(name));
  if (!parm) return "<none>";
  return parm->IsSet() ? parm->Show().ConvertToUTF8() : "<unset>";
}

// Keeps the order in which the instance lists its types, because the test compares it.
std::vector<std::string> SupportedNames(const ZOTIInstance_var& instance) {
  std::vector<ZOTIType_var> types;
  instance->ListSupportedTypes(types);
  std::vector<std::string> names;
  for (const ZOTIType_var& type : types) names.push_back(type->Name().ConvertToUTF8());
  return names;
}

class ModelExtensions : public ::testing::Test {
protected:
  void SetUp() override { ZOTKlInitEngine(); }
};

TEST_F(ModelExtensions, AnObjectHoldsTheAttributesOfItsExtensionsAndAFactKeepsThem) {
  ZOTModel model;
  std::string error;
  // Length is declared by the main type and by XStamp, Color comes from XCoat, and Serial is
  // deliberately given no value.
  ASSERT_TRUE(ZOTKlLoadModel(ModelWith(R"({"name": "H1", "type": "XHinge", "extensions": ["XCoat", "XStamp"],
                                          "values": {"Length": "3mm", "Color": "red"}})"),
                             model, error))
      << error;
  const ZOTIInstance_var hinge(model.Find("H1"));
  ASSERT_TRUE(hinge);
  // The main type comes first, followed by the extensions in the order the model lists them.
  EXPECT_EQ(SupportedNames(hinge), (std::vector<std::string>{"XHinge", "XCoat", "XStamp"}));
  EXPECT_EQ(Shown(hinge, "Length"), "3mm");   // the main type's, once
  EXPECT_EQ(Shown(hinge, "Color"), "red");
  // Serial exists through XStamp but was given no value, whereas Note belongs to XPlain, which H1
  // does not list, so there is no parameter at all.
  EXPECT_EQ(Shown(hinge, "Serial"), "<unset>");
  EXPECT_EQ(Shown(hinge, "Note"), "<none>");

  ZOTIInstance_var fact;
  ASSERT_EQ(ZOTWibPLMCustomizationServices::CreateVolatileInstanceFromInstance(ZOTBaseUnknown_var(hinge), nullptr,
                                                                               fact, 0),
            S_OK);
  ZOTIType_var coat;
  // IsSupporting takes a type and not a name, so XCoat is looked up in the dictionary, where
  // loading the model has put it.
  ZOTGlobalFunctions::GetTypeDictionary()->FindType("XCoat", coat);
  EXPECT_TRUE(fact->IsSupporting(coat));
  // Color can reach the fact just through XCoat, so its value shows that the copy took over the
  // extension's attributes as well as its type.
  EXPECT_EQ(Shown(fact, "Color"), "red");
  EXPECT_EQ(Shown(fact, "Length"), "3mm");
}

TEST_F(ModelExtensions, AFaultyListOfExtensionsNamesTheObject) {
  // Each row has one fault. In the Color row the object does not list XCoat, so the value accepted
  // in the test above is refused here. The last two rows name a valid extension, so the refusal is
  // due to the sort of object that lists it.
  const struct {
    const char* objects;
    const char* says;
  } cases[] = {
      {R"({"name": "A", "type": "XHinge", "extensions": "XCoat"})", "object A: \"extensions\" is not a JSON array"},
      {R"({"name": "A", "type": "XHinge", "extensions": [1]})", "object A: an extension is not a type name"},
      {R"({"name": "A", "type": "XHinge", "extensions": ["XNone"]})", "object A: the extension XNone is unknown"},
      {R"({"name": "A", "type": "XHinge", "extensions": ["XPlain"]})",
       "object A: XPlain is no extension (its type has no \"extension\" kind)"},
      {R"({"name": "A", "type": "XHinge", "extensions": ["XCoat", "XCoat"]})",
       "object A: the extension XCoat is given twice"},
      {R"({"name": "A", "type": "XHinge", "values": {"Color": "red"}})", "object A, value Color: XHinge has no attribute Color"},
      {R"({"name": "V", "type": "VolatileInstance", "extensions": ["XCoat"]})",
       "object V: only host objects take \"extensions\""},
      {R"({"name": "P", "kind": "part", "extensions": ["XCoat"]})",
       "object P: only objects of a \"type\" take \"extensions\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.objects);
    // Each case gets a fresh model, but the type names last as long as the process. ModelWith
    // declares them again on every pass, and loading has to accept that, or the error would be
    // about a type and not about the object.
    ZOTModel model;
    std::string error;
    EXPECT_FALSE(ZOTKlLoadModel(ModelWith(c.objects), model, error));
    // The loader is called directly, so the message has no "error: " and no file path in front of
    // it.
    EXPECT_EQ(error, c.says);
  }
}

}  // namespace
