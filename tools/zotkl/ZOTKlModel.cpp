// Reading the host's model file: the types first, then every object (pass 1), then their values
// (pass 2, so that a value may name an object given further down).
#include "ZOTKlModel.h"

#include "ZOTKlBind.h"
#include "ZOTKlFederations.h"
#include "ZOTKlFile.h"
#include "ZOTKlModelLimits.h"

#include "ZOTFillDictionary.h"
#include "ZOTIAttributeAccess.h"
#include "ZOTIAttributesDescription.h"
#include "ZOTIDynamicAttributes.h"
#include "ZOTJubDescribedType.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubPLMTyping.h"
#include "ZOTJubType.h"
#include "ZOTZefOnlineOfflineSwitch.h"
#include "ZOTJubTypeProtectedServices.h"
#include "ZOTJubValueServices.h"
#include "ZOTJubRegistration.h"
#include "ZOTWibAccessorsMgt.h"
#include "ZOTParmDictionary.h"
#include "ZOTProductStructure.h"
#include "ZOTSysPreference.h"
#include "ZOTSysSetting.h"

#include <nlohmann/json.hpp>
#include <algorithm>
#include <set>

#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace {

using json = nlohmann::json;

// Answers the user and security context it was built with at each call, in place of the session's
// own setup data.
class FixedSecurity : public ZOTISetupDataGlobalFunctions {
public:
  FixedSecurity(const ZOTUnicodeString& user, const ZOTUnicodeString& security) : user_(user), security_(security) {}
  HRESULT GetUserAndSecurityContext(ZOTUnicodeString& user, ZOTUnicodeString& securityContext) override {
    user = user_;
    securityContext = security_;
    return S_OK;
  }

private:
  ZOTUnicodeString user_, security_;
};

// Deeper trees of children, or of lists inside lists, are refused.
constexpr int kMaxDepth = 32;

// The members a part of the file may have; any other is refused.
bool OnlyMembers(const json& element, std::initializer_list<const char*> allowed, const std::string& what,
                 std::string& error) {
  // Tested before the loop because items() of a JSON array gives its indexes as keys: [1] would be
  // refused for an unknown member "0", and an empty array would pass.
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

// An absent optional member answers true and leaves text untouched, so callers pass an empty
// string and read "still empty" as "not given". A member that is present must be a non-empty UTF-8
// string even when it is optional: "parent": "" is refused.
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

// Both tests answer false for a null type, so a failed FindType can be passed straight in.
bool IsObjectType(const ZOTIJubType_var& type) { return type && type->IsaKindOf(ZOTParmDictionary::FeatureType); }
bool IsListType(const ZOTIJubType_var& type) { return type && type->IsaKindOf(ZOTParmDictionary::ListType); }

}  // namespace

namespace {
// The setup data a model's settings replaced, given back by ZOTKlResetSession.
struct Replaced {
  // Tells "nothing replaced yet" from "replaced, and the previous one was null", which the
  // previous handle alone cannot.
  bool saved = false;
  ZOTISetupDataGlobalFunctions_var previous;
};
// The record is allocated once and not deleted, so no static destructor ends it while a late call
// may still use it.
Replaced& ReplacedSetupData() {
  static Replaced* replaced = new Replaced();   // held for the process
  return *replaced;
}
}  // namespace

void ZOTKlInstallSecurity(const ZOTUnicodeString& user, const ZOTUnicodeString& securityContext) {
  Replaced& replaced = ReplacedSetupData();
  // Only the first installation saves what it replaces. A second one would otherwise save the
  // first FixedSecurity as the previous data, and ZOTKlResetSession would put that back instead of
  // the session's own.
  if (!replaced.saved) {
    replaced.previous = ZOTParmDictionary::GetSetupDataGlobalFunctions();
    replaced.saved = true;
  }
  ZOTParmDictionary::SetSetupDataGlobalFunctions(
      ZOTISetupDataGlobalFunctions_var(ZOTMakeNew<FixedSecurity>(user, securityContext).get()));
}

// Puts back what ZOTKlInstallSecurity replaced, if anything, and resets the offline and typing
// switches. Clearing the record afterwards lets the next installation save again. It may be called
// when no model was loaded, and a second call in a row finds nothing to put back.
void ZOTKlResetSession() {
  Replaced& replaced = ReplacedSetupData();
  if (replaced.saved) ZOTParmDictionary::SetSetupDataGlobalFunctions(replaced.previous);
  replaced = Replaced();
  ZOTZefOnlineOfflineSwitch::ResetForTests();
  ZOTJubTypeServices::ResetForTests();
}

namespace {

// Turns one parsed document into types, objects, values and events. Each step answers false at its
// first refusal, with the message in error_, and Load then stops. Pass 1 (MakeObject) makes the
// objects and notes them in made_; pass 2 (GiveValues or LinkProduct) goes through made_ once
// every name can be found. The notes point into the JSON document, so it must outlive the loader's
// work.
class Loader {
public:
  Loader(ZOTModel& model, std::string& error) : model_(model), error_(error) {}

  // The order matters: settings come before types, types before the federations and objects that
  // name them, and objects before the values that refer to them. A refusal stops the load but does
  // not undo the steps already taken, such as types declared, so what can be checked ahead is
  // checked first.
  bool Load(const json& document) {
    if (!OnlyMembers(document, {"types", "objects", "events", "federations", "preferences", "settings"}, "the model", error_))
      return false;
    // "settings" holds the session's own settings (user, securityContext, offline, newTyping: texts
    // and true or false) beside the setting groups (objects).
    json session = json::object(), settingGroups = json::object();
    if (document.contains("settings")) {
      if (!document["settings"].is_object()) return Fail("\"settings\" is not a JSON object");
      // Splits by name and by kind of value: "offline": true is the session's switch, while
      // "offline": {...} is a setting group of that name. A scalar under another name, such as
      // "color": 3, lands among the groups, where ReadGroups refuses it for not being an object.
      for (const auto& member : document["settings"].items())
        (IsSessionSetting(member.key(), member.value()) ? session : settingGroups)[member.key()] = member.value();
    }
    // The groups are read first and filled last: a model refused leaves no entry behind.
    std::vector<Entry> entries;
    if (document.contains("preferences") && !ReadGroups(document["preferences"], "preferences", entries))
      return false;
    if (!ReadGroups(settingGroups, "settings", entries)) return false;
    ZOTProductStructure::Install();
    // These settings take effect at once. They stay in force when a later part is refused, until
    // ZOTKlResetSession is called.
    if (!session.empty() && !Settings(session)) return false;
    if (document.contains("types")) {
      const json& types = document["types"];
      if (!types.is_array()) return Fail("\"types\" is not a JSON array");
      // Types are declared in the order of the array, so a parent or an attribute's type must
      // stand earlier in it or be known already.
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
      // An object at the top has no father and starts at depth 1; its children are made from
      // within this call.
      for (const json& object : objects)
        if (!MakeObject(object, nullptr, "", 1)) return false;
    }
    // An empty kind marks an object of a "type", whose values are written by GiveValues; the
    // others go to LinkProduct. A father was noted before its children, so it also gets its values
    // before them.
    for (const Made& made : made_)
      if (!(made.kind.empty() ? GiveValues(made) : LinkProduct(made))) return false;
    if (document.contains("events")) {
      const json& events = document["events"];
      if (!events.is_array()) return Fail("\"events\" is not a JSON array");
      for (const json& event : events)
        if (!DeclareEvent(event)) return false;
    }
    FillGroups(entries);
    return true;
  }

private:
  // What pass 2 needs to know of an object made in pass 1.
  struct Made {
    // Points into the parsed document and is not owned.
    const json* element;
    std::string name;
    ZOTBaseUnknown_var object;
    bool dynamic;       // its values are added attributes
    std::string kind;   // of the product structure: its "kind"; empty for any other object
  };

  // Fail and FailParm set the same message; they differ in what they answer, false or a null
  // parameter, to suit the function that returns it.
  bool Fail(const std::string& message) {
    error_ = message;
    return false;
  }
  ZOTIJubParm_var FailParm(const std::string& message) {
    error_ = message;
    return nullptr;
  }

  // ---- preference and setting groups ----

  // One entry of a group: {"type": declared type name, "value": V}.
  struct Entry {
    // True for an entry of the setting repository, false for one of the preference repository.
    bool setting;
    std::string group, name, typeName;
    ZOTSysEntryValue value;
  };

  // Checks a whole section and appends its entries without touching a repository. The section's
  // name selects the repository that FillGroups will use and the wording of the messages.
  bool ReadGroups(const json& section, const char* sectionName, std::vector<Entry>& entries) {
    const bool setting = std::string(sectionName) == "settings";
    if (!section.is_object()) return Fail(std::string("\"") + sectionName + "\" is not a JSON object");
    for (const auto& group : section.items()) {
      const std::string what = std::string(setting ? "setting group " : "preference group ") + group.key();
      if (group.key().empty() || !ZOTKlIsUtf8Text(group.key())) return Fail(what + ": a group has no name");
      if (!group.value().is_object()) return Fail(what + " is not a JSON object");
      for (const auto& member : group.value().items()) {
        // Group and entry names are filled in here; ReadEntry adds the type name and the value.
        Entry entry{setting, group.key(), member.key(), "", {}};
        if (!ReadEntry(member.value(), what + ", entry " + member.key(), entry)) return false;
        entries.push_back(std::move(entry));
      }
    }
    return true;
  }

  // The declared type name and the JSON kind together choose how the value is stored. The names
  // int, short, double and ZOTUnicodeString are known here; under another name the JSON kind
  // decides: "A" is stored as a text, true as a 16-bit 1, 7 as a 32-bit integer and 0.5 as a
  // double.
  bool ReadEntry(const json& element, const std::string& what, Entry& entry) {
    if (entry.name.empty() || !ZOTKlIsUtf8Text(entry.name)) return Fail(what + ": an entry has no name");
    if (!OnlyMembers(element, {"type", "value"}, what, error_)) return false;
    if (!TextMember(element, "type", true, entry.typeName, what, error_)) return false;
    if (!element.contains("value")) return Fail(what + " has no \"value\"");
    const json& v = element["value"];
    const std::string& type = entry.typeName;
    const bool integer = v.is_number_integer();
    // An unsigned JSON number is compared as unsigned: 18446744073709551615 read as a long long
    // would become -1 and pass for a short. Its lower bound needs no test because the callers pass
    // negative ones.
    auto fits = [&](long long low, long long high) {
      if (!integer) return false;
      if (v.is_number_unsigned()) return v.get<unsigned long long>() <= static_cast<unsigned long long>(high);
      const long long n = v.get<long long>();
      return n >= low && n <= high;
    };
    // A text under int, short or double is kept out of this branch on purpose: it falls through to
    // the numeric branch of its type name, which refuses it.
    if (type == "ZOTUnicodeString" || (v.is_string() && type != "int" && type != "short" && type != "double")) {
      if (!v.is_string() || !ZOTKlIsUtf8Text(v.get<std::string>())) return Fail(what + ": the value is not a text");
      entry.value = ZOTUnicodeString(v.get<std::string>());
    } else if (type == "short" || v.is_boolean()) {
      // A Boolean has no type of its own in the repositories' values: it is stored as the 16-bit
      // integer 1 or 0.
      if (v.is_boolean()) entry.value = static_cast<std::int16_t>(v.get<bool>() ? 1 : 0);
      else if (fits(INT16_MIN, INT16_MAX)) entry.value = static_cast<std::int16_t>(v.get<long long>());
      else return Fail(what + ": the value is not a 16-bit integer or a Boolean");
    } else if (type == "int" || (integer && type != "double")) {
      // Also reached by a whole number under a type name not known here. Such a number is refused
      // beyond 32 bits instead of being turned into a double: 3000000000 passes only as "double".
      if (!fits(INT32_MIN, INT32_MAX)) return Fail(what + ": the value is not a 32-bit integer");
      entry.value = static_cast<std::int32_t>(v.get<long long>());
    } else {
      // A whole number is welcome for a double: 3 is stored as 3.0.
      if (!v.is_number()) return Fail(what + ": the value is not a number");
      entry.value = v.get<double>();
    }
    return true;
  }

  // Called at the very end of Load, with entries that ReadEntry has already checked. It has no way
  // to refuse one.
  static void FillGroups(const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
      if (e.setting)
        ZOTSysSettingRepository::GetRepository(e.group.c_str())->DeclareAttr(e.name.c_str(), e.typeName.c_str(), e.value);
      else
        ZOTSysPreferenceRepository::CreatePreferenceRepository(e.group.c_str())
            ->DeclarePreference(e.name.c_str(), e.typeName.c_str(), e.value);
    }
  }

  // ---- types ----

  static bool IsSessionSetting(const std::string& name, const json& value) {
    // The kind of the value takes part in the decision, so a setting group may bear one of these
    // four names as long as it is an object.
    static const std::set<std::string> names = {"user", "securityContext", "offline", "newTyping"};
    return names.count(name) && !value.is_object();
  }

  // "settings": the session's user and security context, its offline switch and the typing.
  bool Settings(const json& element) {
    if (!OnlyMembers(element, {"user", "securityContext", "offline", "newTyping"}, "the settings", error_)) return false;
    std::string user, security;
    if (!TextMember(element, "user", false, user, "the settings", error_)) return false;
    // Read without TextMember because an empty security context is accepted here, while an empty
    // user is refused.
    if (element.contains("securityContext") && !element["securityContext"].is_string())
      return Fail("the settings: \"securityContext\" is not a text");
    if (element.contains("securityContext")) security = element["securityContext"].get<std::string>();
    // Both flags are checked before anything is applied, so settings that are refused change
    // nothing in the session.
    for (const char* flag : {"offline", "newTyping"})
      if (element.contains(flag) && !element[flag].is_boolean())
        return Fail(std::string("the settings: \"") + flag + "\" is not true or false");
    // The two are installed as a pair: when only one is given, the other is answered as an empty
    // text.
    if (element.contains("user") || element.contains("securityContext"))
      ZOTKlInstallSecurity(ZOTUnicodeString(user), ZOTUnicodeString(security));
    if (element.contains("offline")) ZOTZefOnlineOfflineSwitch::SetOffline(element["offline"].get<bool>());
    if (element.contains("newTyping")) ZOTJubTypeServices::SetNewTyping(element["newTyping"].get<bool>());
    return true;
  }

  // The PLM marks of a type: "plm", "extension" (deployment, applicative, customer),
  // "discipline", "subDiscipline", "modelerType", "nature", "related" and "extends" (names),
  // and "delivered" (a type of the vendor, the modeler type of the types made on it).
  bool PLMMarks(const json& element, const std::string& what, ZOTJubPLMMarks& marks, bool& any) {
    // Tells the caller whether the element gave a mark at all. A mark given as false counts too:
    // {"plm": false} sets any to true, so the marks are still put on the new type.
    any = false;
    // Each pair ties a JSON member to the field it sets. A new flag takes a line here and its name
    // in the list that DeclareType passes to OnlyMembers, or it is refused before it gets here.
    const std::pair<const char*, bool ZOTJubPLMMarks::*> flags[] = {
        {"plm", &ZOTJubPLMMarks::plm}, {"subDiscipline", &ZOTJubPLMMarks::subDiscipline},
        {"delivered", &ZOTJubPLMMarks::delivered}};
    for (const auto& [flag, member] : flags)
      if (element.contains(flag)) {
        if (!element[flag].is_boolean()) return Fail(what + ": \"" + flag + "\" is not true or false");
        marks.*member = element[flag].get<bool>();
        any = true;
      }
    std::string extension, discipline, modeler;
    if (!TextMember(element, "extension", false, extension, what, error_) ||
        !TextMember(element, "discipline", false, discipline, what, error_) ||
        !TextMember(element, "modelerType", false, modeler, what, error_))
      return false;
    // Empty here means "not given", since TextMember refuses an empty text.
    if (!extension.empty()) {
      const std::map<std::string, ZOTJubPLMMarks::ExtensionKind> kinds = {
          {"deployment", ZOTJubPLMMarks::Deployment}, {"applicative", ZOTJubPLMMarks::Applicative},
          {"customer", ZOTJubPLMMarks::Customer}};
      const auto kind = kinds.find(extension);
      if (kind == kinds.end()) return Fail(what + ": the extension kind " + extension + " is unknown");
      marks.extension = kind->second;
    }
    marks.discipline = ZOTUnicodeString(discipline);
    marks.modelerType = ZOTUnicodeString(modeler);
    if (element.contains("nature")) {
      if (!element["nature"].is_number_integer()) return Fail(what + ": \"nature\" is not a whole number");
      marks.nature = element["nature"].get<int>();
    }
    // The two lists are read alike and differ only in the field they fill. The names are not
    // looked up, so one that names no known type is not refused here.
    for (const char* list : {"related", "extends"}) {
      if (!element.contains(list)) continue;
      if (!element[list].is_array()) return Fail(what + ": \"" + list + "\" is not a list of names");
      for (const json& item : element[list]) {
        if (!item.is_string() || item.get_ref<const std::string&>().empty())
          return Fail(what + ": \"" + list + "\" is not a list of names");
        (std::string(list) == "related" ? marks.related : marks.extends).emplace_back(item.get<std::string>());
      }
    }
    if (!Naming(element, what, marks)) return false;
    // The flags have already set any above; this adds the other members. The two lists count even
    // when they are empty, because contains is what is asked.
    any = any || !extension.empty() || !discipline.empty() || !modeler.empty() || element.contains("nature") ||
          element.contains("related") || element.contains("extends") || marks.named;
    return true;
  }

  // "naming": [prefix, interfix, suffix, separator], the PLM naming of the type's objects.
  bool Naming(const json& element, const std::string& what, ZOTJubPLMMarks& marks) {
    if (!element.contains("naming")) return true;
    const json& naming = element["naming"];
    const auto text = [](const json& item) { return item.is_string() && ZOTKlIsUtf8Text(item.get<std::string>()); };
    // All four places must be there, but a text may be empty: ["P", "", "", "-"] has a prefix and
    // a separator and neither interfix nor suffix.
    if (!naming.is_array() || naming.size() != 4 || !std::all_of(naming.begin(), naming.end(), text))
      return Fail(what + ": \"naming\" is not a list of four texts (prefix, interfix, suffix, separator)");
    ZOTUnicodeString* parts[] = {&marks.prefix, &marks.interfix, &marks.suffix, &marks.separator};
    // The order of parts is the order of the JSON list, which the message above also states.
    for (std::size_t i = 0; i < 4; ++i) *parts[i] = ZOTUnicodeString(naming[i].get<std::string>());
    // Keeps a naming of four empty texts apart from no naming at all.
    marks.named = true;
    return true;
  }

  // An attribute: the name of its type, or {"type", "default" (a --param VALUE), "computed",
  // "writable" (true unless false), "allowed" (texts), "provider" (the name of the provider
  // that serves it: ZOTGoxAttributeAccess, ZOTGoxComputedAttribute, ...)}.
  bool Attribute(const json& value, const std::string& name, const std::string& what, ZOTAttributeInfos& infos) {
    infos.name = infos.displayName = ZOTUnicodeString(name);
    infos.flags[2] = 1;
    // The short form gives the type alone; the other fields keep the values set above or those
    // that ZOTAttributeInfos starts with.
    if (value.is_string()) {
      infos.type = FindType(value.get<std::string>());
      if (!infos.type) return Fail(what + ": the type " + value.get<std::string>() + " is unknown");
      return true;
    }
    if (!OnlyMembers(value, {"type", "default", "computed", "writable", "allowed", "provider"}, what, error_))
      return false;
    std::string typeName;
    if (!TextMember(value, "type", true, typeName, what, error_)) return false;
    infos.type = FindType(typeName);
    if (!infos.type) return Fail(what + ": the type " + typeName + " is unknown");
    // A flag that is absent leaves its field at the value ZOTAttributeInfos starts with.
    for (const char* flag : {"computed", "writable"})
      if (value.contains(flag)) {
        if (!value[flag].is_boolean()) return Fail(what + ": \"" + flag + "\" is not true or false");
        (std::string(flag) == "computed" ? infos.computed : infos.writable) = value[flag].get<bool>();
      }
    if (value.contains("allowed")) {
      if (!value["allowed"].is_array()) return Fail(what + ": \"allowed\" is not a list of texts");
      // The texts are collected as given, without being matched against the attribute's type.
      for (const json& item : value["allowed"]) {
        if (!item.is_string()) return Fail(what + ": \"allowed\" is not a list of texts");
        infos.authorized.emplace_back(item.get<std::string>());
      }
    }
    std::string provider;
    if (!TextMember(value, "provider", false, provider, what, error_)) return false;
    // Looked up only when the member is there; without it the provider's name stays empty.
    if (value.contains("provider") && !IsProvider(provider)) return Fail(what + ": the provider " + provider + " is unknown");
    infos.access = ZOTUnicodeString(provider);
    if (value.contains("default")) {
      // The default is read against the type found above, so one that does not fit refuses the
      // declaration. Types come before objects: "@NAME" for an object of the same file is not
      // found yet and is refused.
      const ZOTIJubParm_var fallback = ParmOf(value["default"], infos.type, name, what + ", its default");
      if (!fallback) return false;
      infos.defaultValue = ZOTBaseUnknown_var(fallback);
    }
    return true;
  }

  // Whether name makes a provider of attributes (of either interface).
  static bool IsProvider(const std::string& name) {
    if (name.empty()) return false;
    ZOTJubRegisterLibrary();
    void* made = nullptr;
    // The component is made only to learn whether the name gives one, and is released at once. The
    // result comes as a void pointer, so the cast must be to the very interface that was asked
    // for.
    if (SUCCEEDED(ZOTInstantiateComponent(name.c_str(), ZOTIAttributeAccess::ClassIID(), &made)) && made) {
      static_cast<ZOTIAttributeAccess*>(made)->Release();
      return true;
    }
    // Reset so that whatever the first attempt left in it cannot pass for a result of the second.
    made = nullptr;
    if (SUCCEEDED(ZOTInstantiateComponent(name.c_str(), ZOTIAttributeComputed::ClassIID(), &made)) && made) {
      static_cast<ZOTIAttributeComputed*>(made)->Release();
      return true;
    }
    return false;
  }

  // Reads and checks the parent, the attributes and the marks before it declares anything, so a
  // refusal in these leaves no half-made type. The properties come after the declaration because
  // they are stored under the type's name.
  bool DeclareType(const json& element) {
    std::string name, parentName;
    if (!OnlyMembers(element, {"name", "parent", "attributes", "plm", "extension", "discipline", "subDiscipline",
                               "modelerType", "nature", "related", "extends", "properties", "delivered",
                               "naming"},
                     "a type", error_))
      return false;
    if (!TextMember(element, "name", true, name, "a type", error_)) return false;
    const std::string what = "type " + name;
    if (!TextMember(element, "parent", false, parentName, what, error_)) return false;
    // Without a "parent" the type is put directly under FeatureType, the root that IsObjectType
    // tests for.
    ZOTIJubType_var parent = parentName.empty() ? ZOTIJubType_var(ZOTParmDictionary::FeatureType) : FindType(parentName);
    if (!parent) return Fail(what + ": the parent type " + parentName + " is unknown");
    // Needed because MakeObject makes objects only of types under FeatureType.
    if (!IsObjectType(parent)) return Fail(what + ": the parent type " + parentName + " is no type of objects");
    ZOTListValZOTAttributeInfos attributes;
    if (element.contains("attributes")) {
      const json& members = element["attributes"];
      if (!members.is_object()) return Fail(what + ": \"attributes\" is not a JSON object");
      // A JSON object of this library keeps its members sorted by name, so the attributes are
      // listed in that order and not in the file's: {"b": ..., "a": ...} gives a, then b.
      // SameDeclaration relies on the same order from one load to the next.
      for (const auto& member : members.items()) {
        if (member.key().empty() || !ZOTKlIsUtf8Text(member.key())) return Fail(what + ": an attribute has no name");
        const std::string attribute = what + ", attribute " + member.key();
        if (!member.value().is_string() && !member.value().is_object())
          return Fail(attribute + ": its type is not a name");
        ZOTAttributeInfos infos;
        if (!Attribute(member.value(), member.key(), attribute, infos)) return false;
        attributes.push_back(infos);
      }
    }
    ZOTJubPLMMarks marks;
    bool marked = false;
    // Read even when the type turns out to be known, so a faulty mark is refused on each load.
    if (!PLMMarks(element, what, marks, marked)) return false;
    // Types live as long as the process: a model read again declares its types again, which
    // is accepted when they are the same.
    if (const ZOTIJubType_var known = FindType(name)) {
      // A known type keeps its attributes and its marks; only the properties are given again.
      if (!SameDeclaration(known, parent, attributes)) return Fail(what + " is already known");
      return GiveProperties(element, name, what);
    }
    const ZOTIJubType_var declared = ZOTJubDescribedType::Declare(ZOTUnicodeString(name), parent, attributes);
    if (!declared) return Fail(what + " cannot be declared");
    // Types that carry no mark are left without a call to SetPLMMarks. The marks live on the
    // implementation class, which a declared type may not have; then they are not set.
    if (marked)
      if (ZOTJubTypeImpl* impl = ZOTJubAsTypeImpl(declared.get())) impl->SetPLMMarks(marks);
    return GiveProperties(element, name, what);
  }

  // "properties": {KEY: TEXT}, the type's dynamic properties (its subtypes inherit them).
  bool GiveProperties(const json& element, const std::string& name, const std::string& what) {
    if (!element.contains("properties")) return true;
    const json& properties = element["properties"];
    if (!properties.is_object()) return Fail(what + ": \"properties\" is not a JSON object");
    for (const auto& member : properties.items()) {
      // The key must not be empty; the text may be.
      if (member.key().empty() || !member.value().is_string())
        return Fail(what + ", property " + member.key() + ": not a named text");
      ZOTJubTypeProtectedServices::SetDynamicProperty(ZOTUnicodeString(name), ZOTUnicodeString(member.key()),
                                                      ZOTUnicodeString(member.value().get<std::string>()));
    }
    return true;
  }

  // The same means: the parent fits, and the attributes agree one by one in name, provider and
  // type. Defaults, allowed texts and flags are not compared, so a declaration that differs only
  // in these is accepted and the known type stays as it was.
  static bool SameDeclaration(const ZOTIJubType_var& known, const ZOTIJubType_var& parent,
                              const ZOTListValZOTAttributeInfos& attributes) {
    const ZOTIAttributesDescription_var description(known);
    const ZOTIJubType_var super = known->SuperType();
    if (!description || !super || !super->Isa(parent)) return false;
    ZOTListValZOTAttributeInfos own;
    description->List(&own, 0);
    // Compared first, because the loop below indexes both lists by the length of one.
    if (own.size() != attributes.size()) return false;
    for (std::size_t i = 0; i < own.size(); ++i)
      if (own[i].name != attributes[i].name || own[i].access != attributes[i].access || !own[i].type ||
          !own[i].type->Isa(attributes[i].type))
        return false;
    return true;
  }

  // ---- objects ----

  bool MakeObject(const json& element, const ZOTBaseUnknown_var& father, const std::string& fatherName, int depth) {
    // The top object is at depth 1, so 32 levels are accepted and an object at depth 33 is
    // refused. The test comes before the element is read, which bounds the recursion through
    // MakeChildren.
    if (depth > kMaxDepth) return Fail("the children of " + fatherName + " nest deeper than " + std::to_string(kMaxDepth));
    std::string name, typeName;
    if (!OnlyMembers(element, {"name", "type", "values", "geometry", "children", "kind", "of", "publications", "readOnly",
                               "driven", "extensions"},
                     "an object", error_))
      return false;
    if (!TextMember(element, "name", true, name, "an object", error_)) return false;
    const std::string what = "object " + name;
    if (name.find('\\') != std::string::npos) return Fail(what + ": a name holds no \"\\\"");
    // Names are unique over the whole model, whatever the father, because "@NAME" finds an object
    // by its name alone.
    if (model_.Find(ZOTUnicodeString(name))) return Fail(what + " is given twice");
    if (element.contains("kind") && element.contains("extensions"))
      return Fail(what + ": only objects of a \"type\" take \"extensions\"");
    // From here on there are two families: an object of a "kind" is made by MakeProductObject, any
    // other by the "type" code below. Each refuses the members that belong to the other.
    if (element.contains("kind")) return MakeProductObject(element, father, name, depth);
    for (const char* member : {"of", "publications", "readOnly", "driven"})
      if (element.contains(member)) return Fail(what + ": \"" + member + "\" belongs to objects of a \"kind\"");
    if (!TextMember(element, "type", true, typeName, what, error_)) return false;
    const ZOTIJubType_var type = FindType(typeName);
    if (!type) return Fail(what + ": the type " + typeName + " is unknown");
    // The list type is tested separately so that a list is refused even if its type counts as one
    // of objects.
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
    // E_NOTIMPL is the one answer that leads to a host object below. Any other failure, or success
    // without an object, is a refusal: the type has its own way of making objects and it did not
    // work.
    const HRESULT instantiated = ZOTJubInstantiate(ZOTIType_var(type), ZOTIJubObject_var(father), ZOTUnicodeString(name), made);
    ZOTBaseUnknown_var object;
    bool dynamic = false;
    if (instantiated != E_NOTIMPL) {
      if (FAILED(instantiated) || !made)
        return Fail(what + ": no " + typeName + " can be made" + (fatherName.empty() ? "" : " under " + fatherName));
      if (geometry) return Fail(what + ": only host objects are shown as geometry");
      if (element.contains("extensions")) return Fail(what + ": only host objects take \"extensions\"");
      object = ZOTBaseUnknown_var(made);
      // The values of such an object are added to it as new attributes in pass 2, not written into
      // attributes that its type describes.
      dynamic = true;
    } else {
      ZOTModelObject_var host = ZOTMakeNew<ZOTModelObject>(ZOTUnicodeString(name), ZOTIType_var(type), geometry);
      object = ZOTBaseUnknown_var(static_cast<ZOTIInstance*>(host.get()));
      // The extensions come before the father adopts the object, so a refused extension leaves the
      // father without a new child.
      if (!Extend(element, *host, what)) return false;
      if (father && !Adopt(father, object)) return Fail(what + " cannot be a child of " + fatherName);
    }
    // Registered before its children are made, so a child that bears its father's name is refused
    // as given twice.
    model_.Keep(object, ZOTUnicodeString(name));
    // The address of element stays valid because it refers to the document held by ZOTKlLoadModel
    // until Load has returned.
    made_.push_back({&element, name, object, dynamic, ""});
    return MakeChildren(element, object, name, depth);
  }

  // The object's "extensions": types marked as extensions, each once; the object then holds
  // their attributes too.
  bool Extend(const json& element, ZOTModelObject& host, const std::string& what) {
    if (!element.contains("extensions")) return true;
    const json& extensions = element["extensions"];
    if (!extensions.is_array()) return Fail(what + ": \"extensions\" is not a JSON array");
    for (const json& item : extensions) {
      if (!item.is_string()) return Fail(what + ": an extension is not a type name");
      const std::string typeName = item.get<std::string>();
      const ZOTIType_var type(FindType(typeName));
      if (!type) return Fail(what + ": the extension " + typeName + " is unknown");
      const ZOTJubTypeImpl* impl = ZOTJubAsTypeImpl(type.get());
      // A type whose implementation is not ZOTJubTypeImpl carries no marks and is refused like one
      // that is not marked as an extension.
      if (!impl || impl->PLMMarks().extension == ZOTJubPLMMarks::NoExtension)
        return Fail(what + ": " + typeName + " is no extension (its type has no \"extension\" kind)");
      if (host.AddExtension(type) != S_OK) return Fail(what + ": the extension " + typeName + " is given twice");
    }
    return true;
  }

  // Calls MakeObject again one level deeper, so the children are made in file order, each with its
  // own descendants before the next one.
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
    // The part is tested first, so its children become features even if it also gives access to
    // components.
    if (MechanicalPart* part = ZOTDynamicCast<MechanicalPart>(father->GetImpl(0))) {
      part->AddFeature(child);
      return true;
    }
    const ZOTIChildrenAccess_var children(father);
    // A father without access to children, or one that refuses the component, answers false; the
    // caller then writes the message with both names.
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
    // An instance is made here with a null reference. LinkProduct sets the real one in pass 2, so
    // "of" may name an object given further down the file.
    if (kind == "reference") object = ZOTBaseUnknown_var(static_cast<ZOTIJubObject*>(ZOTMakeNew<IpxMemVYXReference>(n).get()));
    else if (kind == "instance") object = ZOTBaseUnknown_var(static_cast<ZOTIJubObject*>(ZOTMakeNew<IpxMemVYXInstance>(n, nullptr).get()));
    else if (kind == "repInstance")
      object = ZOTBaseUnknown_var(static_cast<ZOTIJubObject*>(ZOTMakeNew<IpxMemVYXRepInstance>(n, nullptr).get()));
    else if (kind == "repReference")
      object = ZOTBaseUnknown_var(static_cast<ZOTIJubObject*>(ZOTMakeNew<IpxMemVYXRepReference>(n, "", "").get()));
    else if (kind == "part") object = ZOTBaseUnknown_var(static_cast<ZOTIJubObject*>(ZOTMakeNew<MechanicalPart>(n).get()));
    else return Fail(what + ": the kind " + kind + " is none of reference, instance, repInstance, repReference, part");
    const bool instance = kind == "instance" || kind == "repInstance";
    // One comparison covers both mistakes: an instance without "of" (true against false) and
    // another kind with it (false against true). The message is then chosen by the kind.
    if (instance != element.contains("of")) return Fail(what + (instance ? ": \"of\" is missing" : ": only an instance has \"of\""));
    if (element.contains("publications") && kind != "reference") return Fail(what + ": only a reference has publications");
    if ((element.contains("readOnly") || element.contains("driven")) && kind != "part")
      return Fail(what + ": only a part has \"readOnly\" and \"driven\" parameters");
    if (element.contains("values") && !element["values"].is_object()) return Fail(what + ": \"values\" is not a JSON object");
    // The kinds let through here are the two that LinkProduct reads values for.
    if (element.contains("values") && kind != "part" && kind != "repReference")
      return Fail(what + ": only a part or a representation has values");
    if (father && !Adopt(father, object)) return Fail(what + " cannot be a child of " + FatherName(father));
    model_.Keep(object, n);
    // The non-empty kind sends this object to LinkProduct in pass 2; its dynamic mark is not used
    // there.
    made_.push_back({&element, name, object, false, kind});
    return MakeChildren(element, object, name, depth);
  }

  // Serves the message only, so a father that has no name to give yields an empty text instead of
  // a failure.
  static std::string FatherName(const ZOTBaseUnknown_var& father) {
    const ZOTIJubObject_var named(father);
    return named ? named->Name().ConvertToUTF8() : std::string();
  }

  // The object "@NAME" names, of a kind (what it must be, for the message); null after a message.
  ZOTBaseUnknown_var Named(const json& element, const std::string& what, bool (*fits)(const ZOTBaseUnknown_var&),
                           const char* expected) {
    // The comma keeps the refusal in one statement: Fail stores the message, its false is dropped
    // and the null object is what is returned.
    if (!element.is_string()) return Fail(what + ": not \"@NAME\""), nullptr;
    std::string text = element.get<std::string>();
    // The "@" may be left out: "@P1" and "P1" name the same object.
    if (!text.empty() && text[0] == '@') text = text.substr(1);
    const ZOTBaseUnknown_var object = model_.Find(ZOTUnicodeString(text));
    if (!object) return Fail(what + ": the model has no object " + text), nullptr;
    // A null fits accepts an object of whatever kind, as publications do.
    if (fits && !fits(object)) return Fail(what + ": " + text + " is no " + expected), nullptr;
    return object;
  }

  // Pass 2 of an object of a kind: what it instantiates, its publications, its values.
  bool LinkProduct(const Made& made) {
    const json& element = *made.element;
    const std::string what = "object " + made.name;
    if (element.contains("of")) {
      // The kind of the instance decides three things together: the test the named object must
      // pass, the word in the message and the class whose setter is called.
      const bool rep = made.kind == "repInstance";
      const ZOTBaseUnknown_var of = Named(element["of"], what + ", \"of\"",
                                          rep ? ZOTJubExprServices::IsARepReference : ZOTJubExprServices::IsAReference,
                                          rep ? "representation reference" : "reference");
      if (!of) return false;
      // The casts are used without a test because MakeProductObject lets "of" through for these
      // two kinds only, and made the object of the matching class.
      if (rep) ZOTDynamicCast<IpxMemVYXRepInstance>(made.object->GetImpl(0))->SetRepReferenceInstanceOf(of);
      else ZOTDynamicCast<IpxMemVYXInstance>(made.object->GetImpl(0))->SetReferenceInstanceOf(of);
    }
    if (element.contains("publications")) {
      const json& publications = element["publications"];
      if (!publications.is_object()) return Fail(what + ": \"publications\" is not a JSON object");
      for (const auto& member : publications.items()) {
        const ZOTBaseUnknown_var published = Named(member.value(), what + ", publication " + member.key(), nullptr, "");
        if (!published) return false;
        // The published object was found by name, so it may be one that the file gives after the
        // reference.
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
      // The string test has to stand first: TextValue reads the element as a string, and the JSON
      // library throws for another kind. SetValue itself judges which names are accepted, and its
      // failure gives the message.
      if (!member.value().is_string() || FAILED(instance->SetValue(ZOTUnicodeString(member.key()),
                                                                   ZOTIValue_var(ZOTIJubParm_var(ZOTKlMakeParm(
                                                                       {member.key(), TextValue(member.value())}))))))
        return Fail(what + ": a representation has texts V_discipline, V_nature and V_usage");
    }
    return true;
  }

  // The text is taken as it stands, without ZOTKlDecodeValue or ZOTKlResolveObject, so "@NAME" is
  // not looked up here.
  static ZOTKlParamValue TextValue(const json& element) {
    ZOTKlParamValue value;
    value.text = element.get<std::string>();
    return value;
  }

  // A part's values are its parameters, each of its value's type; some read-only, some driven.
  bool GivePartParameters(const Made& made) {
    MechanicalPart* part = ZOTDynamicCast<MechanicalPart>(made.object->GetImpl(0));
    const json& element = *made.element;
    // The parameters made from this object's "values", by name; "readOnly" and "driven" can refer
    // to these only.
    std::map<std::string, ZOTIJubParm_var> parameters;
    if (element.contains("values"))
      for (const auto& member : element["values"].items()) {
        const std::string what = "object " + made.name + ", value " + member.key();
        if (!CheckValue(member.value(), what)) return false;
        // The null type makes the value choose: 5 gives an integer parameter, 5.5 a real one, an
        // array a list.
        const ZOTIJubParm_var value = ParmOf(ZOTKlValueOf(member.value()), nullptr, member.key(), what);
        if (!value) return false;
        // The part makes its own parameter of that type, which then receives the value. The one
        // that ParmOf built only carries the type and the value this far.
        const ZOTIJubParm_var parm = part->AddParameter(value->Type(), ZOTUnicodeString(member.key()));
        parm->Valuate(value->Value());
        if (!GiveLimits(member.value(), parm, what)) return false;
        parameters[member.key()] = parm;
      }
    // Finds a parameter for the two sections below, or answers null with the message set.
    auto parameter = [&](const std::string& name, const std::string& what) -> ZOTIJubParm_var {
      auto found = parameters.find(name);
      if (found == parameters.end()) return Fail(what + ": the part has no parameter " + name), nullptr;
      return found->second;
    };
    if (element.contains("readOnly")) {
      const json& names = element["readOnly"];
      if (!names.is_array()) return Fail("object " + made.name + ": \"readOnly\" is not a JSON array");
      for (const json& name : names) {
        // An entry that is no string is turned into the empty name, which goes through the same
        // lookup and the same message.
        const ZOTIJubParm_var parm =
            parameter(name.is_string() ? name.get<std::string>() : std::string(), "object " + made.name + ", readOnly");
        if (!parm) return false;
        // Done once the values and limits of the whole part are in place, since the loop above has
        // ended.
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
        // The string test guards get_ref, which throws for another kind of element.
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
        // The order of the three tests matters: the second one fills argumentName, which the
        // message of the third one uses.
        if (!OnlyMembers(argument, {"name", "type"}, what + ", an argument", error_) ||
            !TextMember(argument, "name", true, argumentName, what + ", an argument", error_) ||
            !TextMember(argument, "type", true, typeName, what + ", argument " + argumentName, error_))
          return false;
        // The two lists run in parallel: the type at a position belongs to the name at the same
        // position, so both are appended together, after the checks.
        names.Append(ZOTUnicodeString(argumentName));
        types.Append(ZOTUnicodeString(typeName));
      }
    }
    bool returnValue = false;
    if (element.contains("returnValue")) {
      if (!element["returnValue"].is_boolean()) return Fail(what + ": \"returnValue\" is not true or false");
      returnValue = element["returnValue"].get<bool>();
    }
    // The types are handed over as names and were not looked up here, so an unknown one shows only
    // as a failed declaration.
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
    // Has to come before the test for numbers below, which is true for whole numbers too. 5
    // becomes an integer and 5.0 a real, although they are equal.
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
    // Strings follow the rules of a --param value. The second step runs only when the first has
    // succeeded, and turns an unquoted "@NAME" into the object; either one leaves its reason in
    // problem.
    if (!ZOTKlDecodeValue(element.get<std::string>(), value, problem) || !ZOTKlResolveObject(model_, value, problem))
      return Fail(what + ": " + problem);
    return true;
  }

  // A list of the items of the array (objects listed as themselves), into list.
  bool FillList(const json& items, const ZOTIList_var& list, const std::string& what, int depth) {
    // ParmOf starts at depth 1 for the outer list, so 32 levels of lists are accepted and the 33rd
    // is refused, before its items are read.
    if (depth > kMaxDepth) return Fail(what + ": lists nest deeper than " + std::to_string(kMaxDepth));
    for (const json& item : items) {
      ZOTBaseUnknown_var stored;
      if (item.is_array()) {
        // The inner list is made and filled completely before it is stored in the outer one.
        ZOTIJubParm_var nested = ZOTJubExprFactory::Current().CreateParm(ZOTParmDictionary::ListType, "", 1);
        if (!FillList(item, ZOTIList_var(nested), what, depth + 1)) return false;
        stored = ZOTBaseUnknown_var(nested);
      } else {
        ZOTKlParamValue value;
        if (!ScalarOf(item, value, what)) return false;
        // An object goes in directly, without a parameter around it. For "@OBJ:ATTR" this is the
        // attribute's parameter, since ZOTKlResolveObject gives it the Object kind as well. Other
        // scalars are wrapped in a parameter without a name.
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
      // With a type, an array fits only a list type; without one, it makes a list.
      if (type && !IsListType(type)) return FailParm(what + ": a list does not fit the type " + type->Name().ConvertToUTF8());
      ZOTIJubParm_var list = ZOTJubExprFactory::Current().CreateParm(ZOTParmDictionary::ListType, ZOTUnicodeString(name), 1);
      // When an item is refused, the partly filled list is dropped and null is returned; FillList
      // has already set the message.
      return FillList(element, ZOTIList_var(list), what, 1) ? list : nullptr;
    }
    ZOTKlParamValue value;
    if (!ScalarOf(element, value, what)) return nullptr;
    // Returned early, so the lines below can use type without a test.
    if (!type) return ZOTKlMakeParm({name, value});
    ZOTIJubParm_var parm = ZOTJubExprFactory::Current().CreateParm(type, ZOTUnicodeString(name), 1);
    // A single value is not made into a list of one: a list type is refused here, because arrays
    // were dealt with above.
    if (!parm || IsListType(type) || !ZOTKlValuateAs(parm, type, value))
      return FailParm(what + ": " + value.text + " does not fit the type " + type->Name().ConvertToUTF8());
    return parm;
  }

  // The type of an attribute of the object: its main type's, or, for a host object, an
  // extension's too. Null when none describes it.
  static ZOTIJubType_var AttributeType(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name) {
    // A host instance is asked first, by the attribute itself. If it has none of that name, the
    // search goes on in the description of its main type.
    if (const auto* host = ZOTDynamicCast<ZOTJubHostInstance>(object->GetImpl(0)))
      if (const ZOTIJubParm_var attribute = host->Attribute(name)) return attribute->Type();
    const ZOTIInstance_var instance(object);
    ZOTAttributeInfos* found = nullptr;
    const ZOTIAttributesDescription_var description(instance ? instance->Type() : nullptr);
    if (!description || FAILED(description->FindByName(name, found)) || !found) return nullptr;
    // The type is taken into a handle of its own before the entry that holds it is deleted; the
    // entry that FindByName hands out is this function's to free.
    const ZOTIJubType_var type = found->type;
    delete found;
    return type;
  }

  // Pass 2 for an object of a "type". There are two ways: an object that its type made itself gets
  // each value as an added attribute, while a host object may only fill attributes that its type
  // or extensions describe.
  bool GiveValues(const Made& made) {
    if (!made.element->contains("values")) return true;
    const ZOTIInstance_var instance(made.object);
    for (const auto& member : (*made.element)["values"].items()) {
      const std::string what = "object " + made.name + ", value " + member.key();
      const ZOTUnicodeString name(member.key());
      if (!CheckValue(member.value(), what)) return false;
      // The value proper, taken apart from the limits that may be given with it; null when there
      // are only limits.
      const json& given = ZOTKlValueOf(member.value());
      if (made.dynamic) {
        // The attribute does not exist yet, so there is no type to fit: the null lets the value
        // give its own, which Add then receives.
        const ZOTIJubParm_var parm = ParmOf(given, nullptr, member.key(), what);
        const ZOTIDynamicAttributes_var attributes(made.object);
        if (!parm) return false;
        if (!attributes || FAILED(attributes->Add(name, ZOTIType_var(parm->Type()), ZOTIValue_var(parm), 0)))
          return Fail(what + " cannot be added");
        // The limits go on the parameter found again on the object by name, not on parm, which
        // only brought the value.
        if (!GiveLimits(member.value(), ZOTJubValueServices::FindAttributeValue(made.object, name, 0), what))
          return false;
        continue;
      }
      const ZOTIJubType_var type = AttributeType(made.object, name);
      if (!type) return Fail(what + ": " + instance->Type()->Name().ConvertToUTF8() + " has no attribute " + member.key());
      // An attribute given only its limits stays unset.
      if (!given.is_null()) {
        const ZOTIJubParm_var parm = ParmOf(given, type, member.key(), what);
        // The message is already set by ParmOf, with the attribute's name in it.
        if (!parm) return false;
        if (FAILED(instance->SetValue(name, ZOTIValue_var(parm)))) return Fail(what + " cannot be written");
      }
      // Runs for an unset attribute too, which is how limits given without a value reach it.
      if (!GiveLimits(member.value(), ZOTJubValueServices::FindAttributeValue(made.object, name, 0), what))
        return false;
    }
    return true;
  }

  // A value given as an object names only what ZOTKlGiveLimits knows, and a part's or an added
  // attribute's needs its "value" (it gives the type).
  bool CheckValue(const json& element, const std::string& what) {
    // A plain value has no members and passes; only an object is looked into.
    return !element.is_object() || ZOTKlCheckValueMembers(element, what, error_);
  }
  bool GiveLimits(const json& element, const ZOTIJubParm_var& parm, const std::string& what) {
    // Lets ZOTKlGiveLimits read the values of limits by the same rules as other values, "@NAME"
    // included. It captures this loader, and a value refused by ParmOf leaves its message in
    // error_.
    const ZOTKlValueMaker make = [this](const json& value, const ZOTIJubType_var& type, const std::string& where) {
      return ParmOf(value, type, "", where);
    };
    return ZOTKlGiveLimits(element, parm, make, what, error_);
  }

  ZOTModel& model_;
  // The caller's own string, so a message is there for it as soon as a step has failed.
  std::string& error_;
  // In the order in which pass 1 made the objects, fathers before their children.
  std::vector<Made> made_;
};

}  // namespace

bool ZOTKlLoadModel(const std::string& text, ZOTModel& model, std::string& error) {
  // The last argument turns exceptions off: a text that is no JSON gives a discarded value, tested
  // next. The document is declared before the loader, which keeps pointers into it, and so
  // outlives it.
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
  // The message of a failed read names the path already; only the messages of the loading get it
  // in front, below.
  if (!ZOTKlReadTextFile(path, text, error)) return false;
  if (ZOTKlLoadModel(text, model, error)) return true;
  error = path + ": " + error;
  return false;
}

bool ZOTKlResolveObject(const ZOTModel& model, ZOTKlParamValue& value, std::string& error) {
  // Whatever is not an unquoted text starting with "@" is accepted unchanged, so callers can pass
  // each value through here. Quotes are the way to keep a text such as "@A" a text.
  if (value.kind != ZOTKlParamValue::String || value.quoted || value.text.empty() || value.text[0] != '@') return true;
  const ZOTBaseUnknown_var object = model.Find(ZOTUnicodeString(value.text.substr(1)));
  // "@OBJ:ATTR", unless an object has that name: the parameter of the attribute itself.
  if (const std::size_t colon = value.text.find(':'); !object && colon != std::string::npos) {
    // Split at the first colon: "@Box:Height" has it at position 4, so the owner is the 3
    // characters from position 1, "Box", and the attribute is "Height".
    const std::string owner = value.text.substr(1, colon - 1), attribute = value.text.substr(colon + 1);
    const ZOTBaseUnknown_var found = model.Find(ZOTUnicodeString(owner));
    const ZOTIJubParm_var parm =
        found && !attribute.empty() ? ZOTJubValueServices::FindAttributeValue(found, ZOTUnicodeString(attribute), 0)
                                    : nullptr;
    if (!parm) {
      // The owner is looked up apart from its attribute so that the message can tell which of the
      // two is unknown.
      error = found ? "the object " + owner + " has no attribute " + attribute : "the model has no object " + owner;
      return false;
    }
    value.kind = ZOTKlParamValue::Object;
    value.object = ZOTBaseUnknown_var(parm);
    // Marks that the object held is an attribute's parameter and not an object of the model, as
    // both have the Object kind.
    value.parameter = true;
    return true;
  }
  // Reached with no object only when the text has no colon, so the whole text after the "@" is the
  // name to report.
  if (!object) {
    error = "the model has no object " + value.text.substr(1);
    return false;
  }
  value.kind = ZOTKlParamValue::Object;
  value.object = object;
  return true;
}
