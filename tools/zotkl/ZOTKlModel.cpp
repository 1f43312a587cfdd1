// Reading the host's model file: the types first, then every object (pass 1), then their values
// (pass 2, so that a value may name an object given further down).
#include "ZOTKlModel.h"

#include "ZOTKlBind.h"
#include "ZOTKlFederations.h"
#include "ZOTKlFile.h"
#include "ZOTKlModelLimits.h"

#include "ZOTIAttributesDescription.h"
#include "ZOTIDynamicAttributes.h"
#include "ZOTJubDescribedType.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubType.h"
#include "ZOTJubTypeProtectedServices.h"
#include "ZOTJubValueServices.h"
#include "ZOTParmDictionary.h"
#include "ZOTProductStructure.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <map>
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
    if (!OnlyMembers(document, {"types", "objects", "events", "federations"}, "the model", error_)) return false;
    ZOTProductStructure::Install();
    if (document.contains("types")) {
      const json& types = document["types"];
      if (!types.is_array()) return Fail("\"types\" is not a JSON array");
      for (const json& type : types)
        if (!DeclareType(type)) return false;
    }
    if (document.contains("federations")) {
      const json& federations = document["federations"];
      if (!federations.is_array()) return Fail("\"federations\" is not a JSON array");
      for (const json& federation : federations)
        if (!ZOTKlDeclareFederation(federation, error_)) return false;
    }
    if (document.contains("objects")) {
      const json& objects = document["objects"];
      if (!objects.is_array()) return Fail("\"objects\" is not a JSON array");
      for (const json& object : objects)
        if (!MakeObject(object, nullptr, "", 1)) return false;
    }
    for (const Made& made : made_)
      if (!(made.kind.empty() ? GiveValues(made) : LinkProduct(made))) return false;
    if (document.contains("events")) {
      const json& events = document["events"];
      if (!events.is_array()) return Fail("\"events\" is not a JSON array");
      for (const json& event : events)
        if (!DeclareEvent(event)) return false;
    }
    return true;
  }

private:
  struct Made {
    const json* element;
    std::string name;
    ZOTBaseUnknown_var object;
    bool dynamic;       // its values are added attributes
    std::string kind;   // of the product structure: its "kind"; empty for any other object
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
    if (!OnlyMembers(element, {"name", "parent", "attributes", "properties"}, "a type", error_)) return false;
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
      return GiveProperties(element, name, what);
    }
    if (!ZOTJubDescribedType::Declare(ZOTUnicodeString(name), parent, attributes))
      return Fail(what + " cannot be declared");
    return GiveProperties(element, name, what);
  }

  // "properties": {KEY: TEXT}, the type's dynamic properties (its subtypes inherit them).
  bool GiveProperties(const json& element, const std::string& name, const std::string& what) {
    if (!element.contains("properties")) return true;
    const json& properties = element["properties"];
    if (!properties.is_object()) return Fail(what + ": \"properties\" is not a JSON object");
    for (const auto& member : properties.items()) {
      if (member.key().empty() || !member.value().is_string())
        return Fail(what + ", property " + member.key() + ": not a named text");
      ZOTJubTypeProtectedServices::SetDynamicProperty(ZOTUnicodeString(name), ZOTUnicodeString(member.key()),
                                                      ZOTUnicodeString(member.value().get<std::string>()));
    }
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
    if (!OnlyMembers(element, {"name", "type", "values", "geometry", "children", "kind", "of", "publications", "readOnly",
                               "driven"},
                     "an object", error_))
      return false;
    if (!TextMember(element, "name", true, name, "an object", error_)) return false;
    const std::string what = "object " + name;
    if (name.find('\\') != std::string::npos) return Fail(what + ": a name holds no \"\\\"");
    if (model_.Find(ZOTUnicodeString(name))) return Fail(what + " is given twice");
    if (element.contains("kind")) return MakeProductObject(element, father, name, depth);
    for (const char* member : {"of", "publications", "readOnly", "driven"})
      if (element.contains(member)) return Fail(what + ": \"" + member + "\" belongs to objects of a \"kind\"");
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
      if (father && !Adopt(father, object)) return Fail(what + " cannot be a child of " + fatherName);
    }
    model_.Keep(object, ZOTUnicodeString(name));
    made_.push_back({&element, name, object, dynamic, ""});
    return MakeChildren(element, object, name, depth);
  }

  bool MakeChildren(const json& element, const ZOTBaseUnknown_var& object, const std::string& name, int depth) {
    if (!element.contains("children")) return true;
    const json& children = element["children"];
    if (!children.is_array()) return Fail("object " + name + ": \"children\" is not a JSON array");
    for (const json& child : children)
      if (!MakeObject(child, object, name, depth + 1)) return false;
    return true;
  }

  // A part holds its children as features; any other father as components.
  static bool Adopt(const ZOTBaseUnknown_var& father, const ZOTBaseUnknown_var& child) {
    if (MechanicalPart* part = ZOTDynamicCast<MechanicalPart>(father->GetImpl(0))) {
      part->AddFeature(child);
      return true;
    }
    const ZOTIChildrenAccess_var children(father);
    return children && SUCCEEDED(children->AddComponent(child));
  }

  // ---- the product structure ----

  // An object of a "kind": reference, instance, repInstance, repReference or part.
  bool MakeProductObject(const json& element, const ZOTBaseUnknown_var& father, const std::string& name, int depth) {
    const std::string what = "object " + name;
    std::string kind;
    if (!TextMember(element, "kind", true, kind, what, error_)) return false;
    if (element.contains("type") || element.contains("geometry"))
      return Fail(what + ": an object of a \"kind\" has no \"type\" nor \"geometry\"");
    const ZOTUnicodeString n(name);
    ZOTBaseUnknown_var object;
    if (kind == "reference") object = ZOTBaseUnknown_var(static_cast<ZOTIJubObject*>(ZOTMakeNew<IpxMemVYXReference>(n).get()));
    else if (kind == "instance") object = ZOTBaseUnknown_var(static_cast<ZOTIJubObject*>(ZOTMakeNew<IpxMemVYXInstance>(n, nullptr).get()));
    else if (kind == "repInstance")
      object = ZOTBaseUnknown_var(static_cast<ZOTIJubObject*>(ZOTMakeNew<IpxMemVYXRepInstance>(n, nullptr).get()));
    else if (kind == "repReference")
      object = ZOTBaseUnknown_var(static_cast<ZOTIJubObject*>(ZOTMakeNew<IpxMemVYXRepReference>(n, "", "").get()));
    else if (kind == "part") object = ZOTBaseUnknown_var(static_cast<ZOTIJubObject*>(ZOTMakeNew<MechanicalPart>(n).get()));
    else return Fail(what + ": the kind " + kind + " is none of reference, instance, repInstance, repReference, part");
    const bool instance = kind == "instance" || kind == "repInstance";
    if (instance != element.contains("of")) return Fail(what + (instance ? ": \"of\" is missing" : ": only an instance has \"of\""));
    if (element.contains("publications") && kind != "reference") return Fail(what + ": only a reference has publications");
    if ((element.contains("readOnly") || element.contains("driven")) && kind != "part")
      return Fail(what + ": only a part has \"readOnly\" and \"driven\" parameters");
    if (element.contains("values") && !element["values"].is_object()) return Fail(what + ": \"values\" is not a JSON object");
    if (element.contains("values") && kind != "part" && kind != "repReference")
      return Fail(what + ": only a part or a representation has values");
    if (father && !Adopt(father, object)) return Fail(what + " cannot be a child of " + FatherName(father));
    model_.Keep(object, n);
    made_.push_back({&element, name, object, false, kind});
    return MakeChildren(element, object, name, depth);
  }

  static std::string FatherName(const ZOTBaseUnknown_var& father) {
    const ZOTIJubObject_var named(father);
    return named ? named->Name().ConvertToUTF8() : std::string();
  }

  // The object "@NAME" names, of a kind (what it must be, for the message); null after a message.
  ZOTBaseUnknown_var Named(const json& element, const std::string& what, bool (*fits)(const ZOTBaseUnknown_var&),
                           const char* expected) {
    if (!element.is_string()) return Fail(what + ": not \"@NAME\""), nullptr;
    std::string text = element.get<std::string>();
    if (!text.empty() && text[0] == '@') text = text.substr(1);
    const ZOTBaseUnknown_var object = model_.Find(ZOTUnicodeString(text));
    if (!object) return Fail(what + ": the model has no object " + text), nullptr;
    if (fits && !fits(object)) return Fail(what + ": " + text + " is no " + expected), nullptr;
    return object;
  }

  // Pass 2 of an object of a kind: what it instantiates, its publications, its values.
  bool LinkProduct(const Made& made) {
    const json& element = *made.element;
    const std::string what = "object " + made.name;
    if (element.contains("of")) {
      const bool rep = made.kind == "repInstance";
      const ZOTBaseUnknown_var of = Named(element["of"], what + ", \"of\"",
                                          rep ? ZOTJubExprServices::IsARepReference : ZOTJubExprServices::IsAReference,
                                          rep ? "representation reference" : "reference");
      if (!of) return false;
      if (rep) ZOTDynamicCast<IpxMemVYXRepInstance>(made.object->GetImpl(0))->SetRepReferenceInstanceOf(of);
      else ZOTDynamicCast<IpxMemVYXInstance>(made.object->GetImpl(0))->SetReferenceInstanceOf(of);
    }
    if (element.contains("publications")) {
      const json& publications = element["publications"];
      if (!publications.is_object()) return Fail(what + ": \"publications\" is not a JSON object");
      for (const auto& member : publications.items()) {
        const ZOTBaseUnknown_var published = Named(member.value(), what + ", publication " + member.key(), nullptr, "");
        if (!published) return false;
        ZOTProductStructure::Publish(made.object, ZOTUnicodeString(member.key()), published);
      }
    }
    if (made.kind == "repReference") return GiveRepresentationValues(made);
    if (made.kind == "part") return GivePartParameters(made);
    return true;
  }

  bool GiveRepresentationValues(const Made& made) {
    if (!made.element->contains("values")) return true;
    const ZOTIInstance_var instance(made.object);
    for (const auto& member : (*made.element)["values"].items()) {
      const std::string what = "object " + made.name + ", value " + member.key();
      if (!member.value().is_string() || FAILED(instance->SetValue(ZOTUnicodeString(member.key()),
                                                                   ZOTIValue_var(ZOTIJubParm_var(ZOTKlMakeParm(
                                                                       {member.key(), TextValue(member.value())}))))))
        return Fail(what + ": a representation has texts V_discipline, V_nature and V_usage");
    }
    return true;
  }

  static ZOTKlParamValue TextValue(const json& element) {
    ZOTKlParamValue value;
    value.text = element.get<std::string>();
    return value;
  }

  // A part's values are its parameters, each of its value's type; some read-only, some driven.
  bool GivePartParameters(const Made& made) {
    MechanicalPart* part = ZOTDynamicCast<MechanicalPart>(made.object->GetImpl(0));
    const json& element = *made.element;
    std::map<std::string, ZOTIJubParm_var> parameters;
    if (element.contains("values"))
      for (const auto& member : element["values"].items()) {
        const std::string what = "object " + made.name + ", value " + member.key();
        if (!CheckValue(member.value(), what)) return false;
        const ZOTIJubParm_var value = ParmOf(ZOTKlValueOf(member.value()), nullptr, member.key(), what);
        if (!value) return false;
        const ZOTIJubParm_var parm = part->AddParameter(value->Type(), ZOTUnicodeString(member.key()));
        parm->Valuate(value->Value());
        if (!GiveLimits(member.value(), parm, what)) return false;
        parameters[member.key()] = parm;
      }
    auto parameter = [&](const std::string& name, const std::string& what) -> ZOTIJubParm_var {
      auto found = parameters.find(name);
      if (found == parameters.end()) return Fail(what + ": the part has no parameter " + name), nullptr;
      return found->second;
    };
    if (element.contains("readOnly")) {
      const json& names = element["readOnly"];
      if (!names.is_array()) return Fail("object " + made.name + ": \"readOnly\" is not a JSON array");
      for (const json& name : names) {
        const ZOTIJubParm_var parm =
            parameter(name.is_string() ? name.get<std::string>() : std::string(), "object " + made.name + ", readOnly");
        if (!parm) return false;
        parm->SetUserAccess(ZOTIJubParm::ReadOnly);
      }
    }
    if (element.contains("driven")) {
      const json& driven = element["driven"];
      if (!driven.is_object()) return Fail("object " + made.name + ": \"driven\" is not a JSON object");
      for (const auto& member : driven.items()) {
        const std::string what = "object " + made.name + ", driven " + member.key();
        const ZOTIJubParm_var parm = parameter(member.key(), what);
        if (!parm) return false;
        if (!member.value().is_string() || member.value().get_ref<const std::string&>().empty())
          return Fail(what + ": the relation is not a name");
        ZOTDynamicCast<ZOTJubParm>(parm->GetImpl(0))
            ->SetRelation(ZOTProductStructure::MakeRelation(ZOTUnicodeString(member.value().get<std::string>())));
      }
    }
    return true;
  }

  // ---- events ----

  bool DeclareEvent(const json& element) {
    std::string name;
    if (!OnlyMembers(element, {"name", "arguments", "returnValue"}, "an event", error_)) return false;
    if (!TextMember(element, "name", true, name, "an event", error_)) return false;
    const std::string what = "event " + name;
    ZOTListValZOTUnicodeString names, types;
    if (element.contains("arguments")) {
      const json& arguments = element["arguments"];
      if (!arguments.is_array()) return Fail(what + ": \"arguments\" is not a JSON array");
      for (const json& argument : arguments) {
        std::string argumentName, typeName;
        if (!OnlyMembers(argument, {"name", "type"}, what + ", an argument", error_) ||
            !TextMember(argument, "name", true, argumentName, what + ", an argument", error_) ||
            !TextMember(argument, "type", true, typeName, what + ", argument " + argumentName, error_))
          return false;
        names.Append(ZOTUnicodeString(argumentName));
        types.Append(ZOTUnicodeString(typeName));
      }
    }
    bool returnValue = false;
    if (element.contains("returnValue")) {
      if (!element["returnValue"].is_boolean()) return Fail(what + ": \"returnValue\" is not true or false");
      returnValue = element["returnValue"].get<bool>();
    }
    const HRESULT declared = returnValue ? ZOTJubExprServices::CreateEventWithReturnValue(ZOTUnicodeString(name), names, types)
                                         : ZOTJubExprServices::CreateEventW(ZOTUnicodeString(name), names, types);
    if (FAILED(declared)) return Fail(what + " cannot be declared (an argument of an unknown type?)");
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
      if (!CheckValue(member.value(), what)) return false;
      const json& given = ZOTKlValueOf(member.value());
      if (made.dynamic) {
        const ZOTIJubParm_var parm = ParmOf(given, nullptr, member.key(), what);
        const ZOTIDynamicAttributes_var attributes(made.object);
        if (!parm) return false;
        if (!attributes || FAILED(attributes->Add(name, ZOTIType_var(parm->Type()), ZOTIValue_var(parm), 0)))
          return Fail(what + " cannot be added");
        if (!GiveLimits(member.value(), ZOTJubValueServices::FindAttributeValue(made.object, name, 0), what))
          return false;
        continue;
      }
      ZOTAttributeInfos* found = nullptr;
      const ZOTIAttributesDescription_var description(instance ? instance->Type() : nullptr);
      if (!description || FAILED(description->FindByName(name, found)) || !found)
        return Fail(what + ": " + instance->Type()->Name().ConvertToUTF8() + " has no attribute " + member.key());
      const ZOTIJubType_var type = found->type;
      delete found;
      // An attribute given only its limits stays unset.
      if (!given.is_null()) {
        const ZOTIJubParm_var parm = ParmOf(given, type, member.key(), what);
        if (!parm) return false;
        if (FAILED(instance->SetValue(name, ZOTIValue_var(parm)))) return Fail(what + " cannot be written");
      }
      if (!GiveLimits(member.value(), ZOTJubValueServices::FindAttributeValue(made.object, name, 0), what))
        return false;
    }
    return true;
  }

  // A value given as an object names only what ZOTKlGiveLimits knows, and a part's or an added
  // attribute's needs its "value" (it gives the type).
  bool CheckValue(const json& element, const std::string& what) {
    return !element.is_object() || ZOTKlCheckValueMembers(element, what, error_);
  }
  bool GiveLimits(const json& element, const ZOTIJubParm_var& parm, const std::string& what) {
    const ZOTKlValueMaker make = [this](const json& value, const ZOTIJubType_var& type, const std::string& where) {
      return ParmOf(value, type, "", where);
    };
    return ZOTKlGiveLimits(element, parm, make, what, error_);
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
  // "@OBJ:ATTR", unless an object has that name: the parameter of the attribute itself.
  if (const std::size_t colon = value.text.find(':'); !object && colon != std::string::npos) {
    const std::string owner = value.text.substr(1, colon - 1), attribute = value.text.substr(colon + 1);
    const ZOTBaseUnknown_var found = model.Find(ZOTUnicodeString(owner));
    const ZOTIJubParm_var parm =
        found && !attribute.empty() ? ZOTJubValueServices::FindAttributeValue(found, ZOTUnicodeString(attribute), 0)
                                    : nullptr;
    if (!parm) {
      error = found ? "the object " + owner + " has no attribute " + attribute : "the model has no object " + owner;
      return false;
    }
    value.kind = ZOTKlParamValue::Object;
    value.object = ZOTBaseUnknown_var(parm);
    value.parameter = true;
    return true;
  }
  if (!object) {
    error = "the model has no object " + value.text.substr(1);
    return false;
  }
  value.kind = ZOTKlParamValue::Object;
  value.object = object;
  return true;
}
