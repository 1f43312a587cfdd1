// The host's accessors of instance federations.
#include "ZOTKlFederations.h"

#include "ZOTITypeDictionary.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubDescribedType.h"
#include "ZOTModelFederation.h"

#include <map>

namespace {

using json = nlohmann::json;

// Stores the message and answers false, so that a caller can refuse in one return statement.
bool Fail(std::string& error, const std::string& text) {
  error = text;
  return false;
}

// A failed lookup becomes a null type, which the callers test with "!".
ZOTIType_var FindType(const std::string& name) {
  ZOTIType_var type;
  if (FAILED(ZOTGlobalFunctions::GetTypeDictionary()->FindType(ZOTUnicodeString(name), type))) return nullptr;
  return type;
}

// An absent member, one that is no string and an empty string all answer false, so the caller has
// one message for the three.
bool Text(const json& element, const char* member, std::string& text) {
  if (!element.contains(member) || !element[member].is_string()) return false;
  text = element[member].get<std::string>();
  return !text.empty();
}

}  // namespace

bool ZOTKlDeclareFederation(const json& element, std::string& error) {
  if (!element.is_object()) return Fail(error, "a federation is not a JSON object");
  for (const auto& member : element.items())
    if (member.key() != "type" && member.key() != "of" && member.key() != "attributes")
      return Fail(error, "a federation has the unknown member \"" + member.key() + "\"");
  std::string typeName, ofName;
  if (!Text(element, "type", typeName)) return Fail(error, "a federation has no \"type\"");
  const std::string what = "federation " + typeName;
  if (!Text(element, "of", ofName)) return Fail(error, what + ": no \"of\"");
  // The wrapped type has to be known by now. The model loader declares its "types" before its
  // federations, so W may come from the same model file.
  const ZOTIType_var of = FindType(ofName);
  if (!of) return Fail(error, what + ": the type " + ofName + " is unknown");
  // Keyed by the federation's own attribute name: {"Size": "Width"} gives names["Size"] = "Width".
  std::map<ZOTUnicodeString, ZOTUnicodeString> names;
  if (element.contains("attributes")) {
    if (!element["attributes"].is_object()) return Fail(error, what + ": \"attributes\" is not a JSON object");
    for (const auto& member : element["attributes"].items()) {
      if (member.key().empty() || !member.value().is_string())
        return Fail(error, what + ", attribute " + member.key() + ": not a name");
      names[ZOTUnicodeString(member.key())] = ZOTUnicodeString(member.value().get<std::string>());
    }
  }
  // A type that is known already is kept as it is. Only an unknown one is declared, with a null
  // parent and no attributes.
  if (!FindType(typeName) && !ZOTJubDescribedType::Declare(ZOTUnicodeString(typeName), nullptr, {}))
    return Fail(error, what + ": the type cannot be declared");
  // The accessor is set last, under the prefix followed by the type name, so an element refused
  // above registers none.
  ZOTWibAccessorsMgt::SetAccessor(ZOTUnicodeString(ZOTWibAccessorsMgt::FederationPrefix) + ZOTUnicodeString(typeName),
                                  ZOTIAttributeComputed_var(ZOTMakeNew<ZOTModelFederationAccessor>(of, names).get()));
  return true;
}
