// Reading the host's model file: the types first, then every object (pass 1), then their values
// (pass 2, so that a value may name an object given further down).
#include "ZOTKlModel.h"

#include "ZOTKlBind.h"
#include "ZOTKlFile.h"

#include "ZOTIAttributesDescription.h"
#include "ZOTIDynamicAttributes.h"
#include "ZOTJubDescribedType.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubType.h"
#include "ZOTParmDictionary.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <vector>

namespace {

using json = nlohmann::json;

// Deeper trees of children, or of lists inside lists, are refused.
constexpr int kMaxDepth = 32;

// The members a part of the file may have; any other is refused.
bool OnlyMembers(const json& element, std::initializer_list<const char*> allowed, const std::string& what,
                 std::string& error) {
  if (!element.is_object()) {
    error = what + " is not a JSON object";
    return false;
  }
  for (const auto& member : element.items()) {
    bool known = false;
    for (const char* name : allowed) known = known || member.key() == name;
    if (!known) {
      error = what + " has the unknown member \"" + member.key() + "\"";
      return false;
    }
  }
  return true;
}

bool TextMember(const json& element, const char* member, bool required, std::string& text, const std::string& what,
                std::string& error) {
  if (!element.contains(member)) {
    if (!required) return true;
    error = what + " has no \"" + member + "\"";
    return false;
  }
  const json& value = element[member];
  if (!value.is_string() || value.get_ref<const std::string&>().empty() ||
      !ZOTKlIsUtf8Text(value.get_ref<const std::string&>())) {
    error = what + ": \"" + member + "\" is not a name";
    return false;
  }
  text = value.get<std::string>();
  return true;
}

ZOTIJubType_var FindType(const std::string& name) {
  ZOTIType_var type;
  if (FAILED(ZOTGlobalFunctions::GetTypeDictionary()->FindType(ZOTUnicodeString(name), type))) return nullptr;
  return ZOTIJubType_var(type);
}

bool IsObjectType(const ZOTIJubType_var& type) { return type && type->IsaKindOf(ZOTParmDictionary::FeatureType); }
bool IsListType(const ZOTIJubType_var& type) { return type && type->IsaKindOf(ZOTParmDictionary::ListType); }

class Loader {
public:
  Loader(ZOTModel& model, std::string& error) : model_(model), error_(error) {}

  bool Load(const json& document) {
    if (!OnlyMembers(document, {"types", "objects"}, "the model", error_)) return false;
    if (document.contains("types")) {
      const json& types = document["types"];
      if (!types.is_array()) return Fail("\"types\" is not a JSON array");
      for (const json& type : types)
        if (!DeclareType(type)) return false;
    }
    if (document.contains("objects")) {
      const json& objects = document["objects"];
      if (!objects.is_array()) return Fail("\"objects\" is not a JSON array");
      for (const json& object : objects)
        if (!MakeObject(object, nullptr, "", 1)) return false;
    }
    for (const Made& made : made_)
      if (!GiveValues(made)) return false;
    return true;
  }

private:
  struct Made {
    const json* element;
    std::string name;
    ZOTBaseUnknown_var object;
    bool dynamic;   // its values are added attributes
  };

  bool Fail(const std::string& message) {
    error_ = message;
    return false;
  }
  ZOTIJubParm_var FailParm(const std::string& message) {
    error_ = message;
    return nullptr;
  }

  // ---- types ----

  bool DeclareType(const json& element) {
    std::string name, parentName;
    if (!OnlyMembers(element, {"name", "parent", "attributes"}, "a type", error_)) return false;
    if (!TextMember(element, "name", true, name, "a type", error_)) return false;
    const std::string what = "type " + name;
    if (!TextMember(element, "parent", false, parentName, what, error_)) return false;
    ZOTIJubType_var parent = parentName.empty() ? ZOTIJubType_var(ZOTParmDictionary::FeatureType) : FindType(parentName);
    if (!parent) return Fail(what + ": the parent type " + parentName + " is unknown");
    if (!IsObjectType(parent)) return Fail(what + ": the parent type " + parentName + " is no type of objects");
    std::vector<ZOTJubDescribedType::AttributeDeclaration> attributes;
    if (element.contains("attributes")) {
      const json& members = element["attributes"];
      if (!members.is_object()) return Fail(what + ": \"attributes\" is not a JSON object");
      for (const auto& member : members.items()) {
        if (member.key().empty() || !ZOTKlIsUtf8Text(member.key())) return Fail(what + ": an attribute has no name");
        const std::string attribute = what + ", attribute " + member.key();
        if (!member.value().is_string()) return Fail(attribute + ": its type is not a name");
        const ZOTIJubType_var type = FindType(member.value().get<std::string>());
        if (!type) return Fail(attribute + ": the type " + member.value().get<std::string>() + " is unknown");
        attributes.push_back({type, ZOTUnicodeString(member.key()), ZOTUnicodeString(member.key())});
      }
    }
    // Types live as long as the process: a model read again declares its types again, which
    // is accepted when they are the same.
    if (const ZOTIJubType_var known = FindType(name)) {
      if (!SameDeclaration(known, parent, attributes)) return Fail(what + " is already known");
      return true;
    }
    if (!ZOTJubDescribedType::Declare(ZOTUnicodeString(name), parent, attributes))
      return Fail(what + " cannot be declared");
    return true;
  }

  static bool SameDeclaration(const ZOTIJubType_var& known, const ZOTIJubType_var& parent,
                              const std::vector<ZOTJubDescribedType::AttributeDeclaration>& attributes) {
    const ZOTIAttributesDescription_var description(known);
    const ZOTIJubType_var super = known->SuperType();
    if (!description || !super || !super->Isa(parent)) return false;
    ZOTListValZOTAttributeInfos own;
    description->List(&own, 0);
    if (own.size() != attributes.size()) return false;
    for (std::size_t i = 0; i < own.size(); ++i)
      if (own[i].name != attributes[i].name || !own[i].type || !own[i].type->Isa(attributes[i].type)) return false;
    return true;
  }

  // ---- objects ----

  bool MakeObject(const json& element, const ZOTBaseUnknown_var& father, const std::string& fatherName, int depth) {
    if (depth > kMaxDepth) return Fail("the children of " + fatherName + " nest deeper than " + std::to_string(kMaxDepth));
    std::string name, typeName;
    if (!OnlyMembers(element, {"name", "type", "values", "geometry", "children"}, "an object", error_)) return false;
    if (!TextMember(element, "name", true, name, "an object", error_)) return false;
    const std::string what = "object " + name;
    if (name.find('\\') != std::string::npos) return Fail(what + ": a name holds no \"\\\"");
    if (model_.Find(ZOTUnicodeString(name))) return Fail(what + " is given twice");
    if (!TextMember(element, "type", true, typeName, what, error_)) return false;
    const ZOTIJubType_var type = FindType(typeName);
    if (!type) return Fail(what + ": the type " + typeName + " is unknown");
    if (!IsObjectType(type) || IsListType(type)) return Fail(what + ": " + typeName + " is no type of objects");
    bool geometry = false;
    if (element.contains("geometry")) {
      if (!element["geometry"].is_boolean()) return Fail(what + ": \"geometry\" is not true or false");
      geometry = element["geometry"].get<bool>();
    }
    if (element.contains("values") && !element["values"].is_object())
      return Fail(what + ": \"values\" is not a JSON object");

    // A type with an instantiation function makes its objects itself, under their father.
    ZOTIJubObject_var made;
    const HRESULT instantiated = ZOTJubInstantiate(ZOTIType_var(type), ZOTIJubObject_var(father), ZOTUnicodeString(name), made);
    ZOTBaseUnknown_var object;
    bool dynamic = false;
    if (instantiated != E_NOTIMPL) {
      if (FAILED(instantiated) || !made)
        return Fail(what + ": no " + typeName + " can be made" + (fatherName.empty() ? "" : " under " + fatherName));
      if (geometry) return Fail(what + ": only host objects are shown as geometry");
      object = ZOTBaseUnknown_var(made);
      dynamic = true;
    } else {
      ZOTModelObject_var host = ZOTMakeNew<ZOTModelObject>(ZOTUnicodeString(name), ZOTIType_var(type), geometry);
      object = ZOTBaseUnknown_var(static_cast<ZOTIInstance*>(host.get()));
      if (father) {
        const ZOTIChildrenAccess_var children(father);
        if (!children || FAILED(children->AddComponent(object)))
          return Fail(what + " cannot be a child of " + fatherName);
      }
    }
    model_.Keep(object, ZOTUnicodeString(name));
    made_.push_back({&element, name, object, dynamic});
    if (!element.contains("children")) return true;
    const json& children = element["children"];
    if (!children.is_array()) return Fail(what + ": \"children\" is not a JSON array");
    for (const json& child : children)
      if (!MakeObject(child, object, name, depth + 1)) return false;
    return true;
  }

  // ---- values ----

  // The value of a scalar JSON element; false with a message (in what) when it is none.
  bool ScalarOf(const json& element, ZOTKlParamValue& value, const std::string& what) {
    std::string problem;
    if (element.is_boolean()) {
      value.kind = ZOTKlParamValue::Boolean;
      value.boolean = element.get<bool>();
      value.text = value.boolean ? "true" : "false";
      return true;
    }
    if (element.is_number_integer()) {
      const auto number = element.get<long long>();
      if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return Fail(what + ": " + element.dump() + " does not fit in an integer");
      value.kind = ZOTKlParamValue::Integer;
      value.integer = static_cast<int>(number);
      value.text = element.dump();
      return true;
    }
    if (element.is_number()) {
      value.kind = ZOTKlParamValue::Real;
      value.real = element.get<double>();
      value.text = element.dump();
      return true;
    }
    // Named by its kind only: a nested element is never written out (it may nest very deep).
    if (!element.is_string()) return Fail(what + ": " + (element.is_null() ? std::string("null") : std::string("a JSON ") + element.type_name()) + " is no value");
    if (!ZOTKlDecodeValue(element.get<std::string>(), value, problem) || !ZOTKlResolveObject(model_, value, problem))
      return Fail(what + ": " + problem);
    return true;
  }

  // A list of the items of the array (objects listed as themselves), into list.
  bool FillList(const json& items, const ZOTIList_var& list, const std::string& what, int depth) {
    if (depth > kMaxDepth) return Fail(what + ": lists nest deeper than " + std::to_string(kMaxDepth));
    for (const json& item : items) {
      ZOTBaseUnknown_var stored;
      if (item.is_array()) {
        ZOTIJubParm_var nested = ZOTJubExprFactory::Current().CreateParm(ZOTParmDictionary::ListType, "", 1);
        if (!FillList(item, ZOTIList_var(nested), what, depth + 1)) return false;
        stored = ZOTBaseUnknown_var(nested);
      } else {
        ZOTKlParamValue value;
        if (!ScalarOf(item, value, what)) return false;
        stored = value.kind == ZOTKlParamValue::Object ? value.object : ZOTBaseUnknown_var(ZOTKlMakeParm({"", value}));
      }
      list->SetItem(0, stored);
    }
    return true;
  }

  // A parameter named name holding the JSON value, of type (its own type when type is null).
  ZOTIJubParm_var ParmOf(const json& element, const ZOTIJubType_var& type, const std::string& name,
                         const std::string& what) {
    if (element.is_array()) {
      if (type && !IsListType(type)) return FailParm(what + ": a list does not fit the type " + type->Name().ConvertToUTF8());
      ZOTIJubParm_var list = ZOTJubExprFactory::Current().CreateParm(ZOTParmDictionary::ListType, ZOTUnicodeString(name), 1);
      return FillList(element, ZOTIList_var(list), what, 1) ? list : nullptr;
    }
    ZOTKlParamValue value;
    if (!ScalarOf(element, value, what)) return nullptr;
    if (!type) return ZOTKlMakeParm({name, value});
    ZOTIJubParm_var parm = ZOTJubExprFactory::Current().CreateParm(type, ZOTUnicodeString(name), 1);
    if (!parm || IsListType(type) || !ZOTKlValuateAs(parm, type, value))
      return FailParm(what + ": " + value.text + " does not fit the type " + type->Name().ConvertToUTF8());
    return parm;
  }

  bool GiveValues(const Made& made) {
    if (!made.element->contains("values")) return true;
    const ZOTIInstance_var instance(made.object);
    for (const auto& member : (*made.element)["values"].items()) {
      const std::string what = "object " + made.name + ", value " + member.key();
      const ZOTUnicodeString name(member.key());
      if (made.dynamic) {
        const ZOTIJubParm_var parm = ParmOf(member.value(), nullptr, member.key(), what);
        const ZOTIDynamicAttributes_var attributes(made.object);
        if (!parm) return false;
        if (!attributes || FAILED(attributes->Add(name, ZOTIType_var(parm->Type()), ZOTIValue_var(parm), 0)))
          return Fail(what + " cannot be added");
        continue;
      }
      ZOTAttributeInfos* found = nullptr;
      const ZOTIAttributesDescription_var description(instance ? instance->Type() : nullptr);
      if (!description || FAILED(description->FindByName(name, found)) || !found)
        return Fail(what + ": " + instance->Type()->Name().ConvertToUTF8() + " has no attribute " + member.key());
      const ZOTIJubType_var type = found->type;
      delete found;
      const ZOTIJubParm_var parm = ParmOf(member.value(), type, member.key(), what);
      if (!parm) return false;
      if (FAILED(instance->SetValue(name, ZOTIValue_var(parm)))) return Fail(what + " cannot be written");
    }
    return true;
  }

  ZOTModel& model_;
  std::string& error_;
  std::vector<Made> made_;
};

}  // namespace

bool ZOTKlLoadModel(const std::string& text, ZOTModel& model, std::string& error) {
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    error = "the model is not a JSON text";
    return false;
  }
  Loader loader(model, error);
  return loader.Load(document);
}

bool ZOTKlLoadModelFile(const std::string& path, ZOTModel& model, std::string& error) {
  std::string text;
  if (!ZOTKlReadTextFile(path, text, error)) return false;
  if (ZOTKlLoadModel(text, model, error)) return true;
  error = path + ": " + error;
  return false;
}

bool ZOTKlResolveObject(const ZOTModel& model, ZOTKlParamValue& value, std::string& error) {
  if (value.kind != ZOTKlParamValue::String || value.quoted || value.text.empty() || value.text[0] != '@') return true;
  const ZOTBaseUnknown_var object = model.Find(ZOTUnicodeString(value.text.substr(1)));
  if (!object) {
    error = "the model has no object " + value.text.substr(1);
    return false;
  }
  value.kind = ZOTKlParamValue::Object;
  value.object = object;
  return true;
}
