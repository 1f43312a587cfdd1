// The test stand-ins of the customer filler and the PLM-solution provider, the environment
// table, knowledge folders and contexts.
#include "ZOTTestKit.h"

#include "ZOTEnv.h"
#include "ZOTFileSystem.h"
#include "ZOTFillDictionary.h"
#include "ZOTJubDescribedType.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubRegistration.h"
#include "ZOTJubSharedServices.h"
#include "ZOTParmDictionary.h"
#include "ZOTSAX.h"
#include "ZOTTie.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;
using F = ZOTBRFamily;

// ---- the environment table ----------------------------------------------------------------------

namespace {

// Keeps test settings in function-local statics and registers callbacks that read them when
// called, so a setting changed after installation reaches the next call. Customer rules, added
// directly or parsed from family files, wait in the shared state until the filler turns them into
// scripts and conditions under F::_brids_root. Knowledge folders live in a temporary directory,
// and their search path goes through the environment table. Installing the customer rules clears
// that shared state, so it has to come before rules, failures or call backs are set.
std::map<std::string, std::string>& TheTable() {
  static std::map<std::string, std::string> table;
  return table;
}

// The provider looks in the table at each request and answers nullopt for a name that is not
// there. Publishing again after a change is therefore not needed for the lookup itself; it is
// there for the switch reset, since a cached switch could still hold an answer from before the
// change.
void Publish() {
  ZOTSetEnvProvider([](const char* name) -> std::optional<std::string> {
    auto it = TheTable().find(name);
    if (it == TheTable().end()) return std::nullopt;
    return it->second;
  });
  ZOTCachedSwitch::ResetForTests();
}

}  // namespace

// Does not clear the table: values set earlier stay visible until Restore.
void ZOTTestEnvironment::Install() { Publish(); }

void ZOTTestEnvironment::Set(const std::string& name, const std::string& value) {
  TheTable()[name] = value;
  Publish();
}

void ZOTTestEnvironment::Unset(const std::string& name) {
  TheTable().erase(name);
  Publish();
}

// Empties the table as well as removing the provider, so a later Install starts without values
// from an earlier test.
void ZOTTestEnvironment::Restore() {
  TheTable().clear();
  ZOTSetEnvProvider({});
  ZOTCachedSwitch::ResetForTests();
}

// ---- customer rules -----------------------------------------------------------------------------

namespace {

// The maps are keyed by opening. failures holds how many coming fills still have to fail, calls
// how many fills have begun, and callBacks the family to parse during a fill. lastCallBack stays
// S_OK until a call back has run.
struct CustomerState {
  bool present = true;
  std::map<ZOTUnicodeString, std::vector<ZOTTestCustomerRule>> rules;
  std::map<ZOTUnicodeString, int> failures, calls;
  std::map<ZOTUnicodeString, ZOTUnicodeString> callBacks;
  HRESULT lastCallBack = S_OK;
  int preloadRuns = 0;
};

CustomerState& Customer() {
  static CustomerState state;
  return state;
}

class PreloadAction : public F::cache_name_expression_plmcache_accumulator_action {
public:
  HRESULT run() override {
    ++Customer().preloadRuns;
    return S_OK;
  }
};

// A customer script: its text is the body it was given, when it was given one.
class CustomerScript : public F::cache_name_expression {
public:
  CustomerScript(const ZOTUnicodeString& key, const ZOTTestCustomerRule& rule)
      : cache_name_expression(key), name_(rule.scriptName), body_(rule.body), preload_(rule.preload) {}
  using cache_name_expression::updatesPLMCache;
  // The action is filed under the script name. When putAction answers false the accumulator has
  // not taken it, so it is deleted here; otherwise the pointer is left to the accumulator.
  HRESULT updatesPLMCache(F::cache_name_expression_plmcache_accumulator& accumulator) override {
    if (!preload_) return S_OK;
    auto* action = new PreloadAction;
    if (!accumulator.putAction(name_, action)) delete action;
    return S_OK;
  }
  // Tests whether a body was given, not whether it has text: an empty body is still set and
  // answers true.
  bool load_script_body() override {
    if (!body_) return false;
    SetBody(*body_);
    return true;
  }
  bool has_name(const ZOTUnicodeString& name) override { return name == name_; }
  ZOTUnicodeString get_name() override { return name_; }

private:
  ZOTUnicodeString name_;
  std::optional<ZOTUnicodeString> body_;
  bool preload_;
};

class CustomerBuilder : public F::cache_name_expression_builder {
public:
  explicit CustomerBuilder(const ZOTTestCustomerRule& rule) : rule_(rule) {}
  ZOTUnicodeString get_name() override { return rule_.scriptName; }
  // The script copies name, body and preload flag out of the rule, so it does not depend on the
  // rule after its creation.
  F::cache_name_expression* create_cache(const ZOTUnicodeString& key) override { return new CustomerScript(key, rule_); }

private:
  // A reference, not a copy: the builder must not outlive the rule. In fill both last for one turn
  // of the loop.
  const ZOTTestCustomerRule& rule_;
};

}  // namespace

class ZOTTestCustomerFiller : public ZOTBRFamily_fillBRids {
  ZOT_DECLARE_CLASS(ZOTTestCustomerFiller);
  ZOTTestCustomerFiller() = default;
  HRESULT fill(const ZOTUnicodeString& opening) override {
    CustomerState& s = Customer();
    // Counted before anything can fail, so Calls includes the fills that end in E_FAIL.
    ++s.calls[opening];
    // Parses another family while this fill is still running, to exercise re-entry. Its result is
    // kept for LastCallBackResult and does not change what this fill returns.
    if (auto back = s.callBacks.find(opening); back != s.callBacks.end()) {
      ZOTBRFamily front(nullptr);
      s.lastCallBack = front.ParseFamilies(back->second);
    }
    // Without a root there is nowhere to put the rules. This return comes before the failure
    // counter, so it uses up none of the failures asked for by FailNext.
    if (!F::_brids_root) return E_FAIL;
    for (const ZOTTestCustomerRule& rule : s.rules[opening]) {
      F::brid_type_scripts* family = F::_brids_root->get_brid_type(opening, rule.typeName, rule.solution);
      CustomerBuilder builder(rule);
      // A rule without groups is added once with a null condition. The loop below then has nothing
      // to do, so the rule is not added twice.
      if (rule.groups.empty()) family->add_AND_condition(builder, F::_brids_root, nullptr);
      for (const auto& group : rule.groups) {
        // Each group gets its own condition object and its own add. Groups {A=1, B=2} and {C=3}
        // give two adds, the first with two simple conditions and the second with one. The
        // trailing underscore is needed because "and" is a reserved word in C++.
        auto* and_ = new F::AND_condition;
        for (const auto& [attribute, value] : group) and_->add(new F::simple_condition(attribute, value));
        family->add_AND_condition(builder, F::_brids_root, and_);
      }
    }
    // Comes after the rules were added, so a failing fill still leaves them under the root. With
    // FailNext(opening, 2) the counter goes 2, 1, 0: two fills that get this far return E_FAIL and
    // the third returns S_OK.
    if (int& failures = s.failures[opening]; failures > 0) {
      --failures;
      return E_FAIL;
    }
    return S_OK;
  }

protected:
  ~ZOTTestCustomerFiller() override = default;
};
ZOT_DEFINE_CLASS(ZOTTestCustomerFiller, ZOTMetaClass::Implementation, ZOTBRFamily_fillBRids::MetaObject(), "ZOTNull",
                 "ZOTTestKit")

void ZOTTestCustomerRules::Install() {
  // Drops the rules, counters and call backs of an earlier test and makes the filler present
  // again.
  Customer() = CustomerState();
  // Presence is tested when the function runs, so MakeAbsent works after Install without a new
  // registration.
  ZOTFillDictionary::RegisterFunctionCreation("ZOTSetupDataBRFamily_fillBRidsImpl", []() -> ZOTBaseUnknown* {
    return Customer().present ? new ZOTTestCustomerFiller : nullptr;
  });
}

void ZOTTestCustomerRules::MakeAbsent() { Customer().present = false; }
// Rules of one opening keep the order in which they were added, and fill adds them in that order.
void ZOTTestCustomerRules::Add(const ZOTUnicodeString& opening, ZOTTestCustomerRule rule) {
  Customer().rules[opening].push_back(std::move(rule));
}
// Sets the counter rather than adding to it: a count of 3 after a count of 1 leaves 3, and 0
// cancels the pending failures.
void ZOTTestCustomerRules::FailNext(const ZOTUnicodeString& opening, int count) { Customer().failures[opening] = count; }
void ZOTTestCustomerRules::CallBack(const ZOTUnicodeString& opening, const ZOTUnicodeString& target) {
  Customer().callBacks[opening] = target;
}
HRESULT ZOTTestCustomerRules::LastCallBackResult() { return Customer().lastCallBack; }
// Uses find so that asking about an opening that was never filled gives 0 without creating an
// entry.
int ZOTTestCustomerRules::Calls(const ZOTUnicodeString& opening) {
  auto it = Customer().calls.find(opening);
  return it == Customer().calls.end() ? 0 : it->second;
}
int ZOTTestCustomerRules::PreloadRuns() { return Customer().preloadRuns; }

// ---- customer rules from family files -----------------------------------------------------------

namespace {

// Reads the Script and Condition elements of one file: one customer rule per Script of the
// opening, with the group of its conditions.
class CustomerFileHandler : public ZOTISAXContentHandler {
public:
  CustomerFileHandler(const ZOTUnicodeString& opening, const ZOTUnicodeString& scripts)
      : opening_(opening), scripts_(scripts) {}
  HRESULT StartDocument() override { return S_OK; }
  HRESULT EndDocument() override { return S_OK; }
  HRESULT Characters(const ZOTUnicodeString&) override { return S_OK; }
  // A Script of another opening, or one whose OpeningID can't be read, leaves rule_ empty, and the
  // Condition elements inside it are then skipped. The other Script attributes are read without
  // checking the result, so a missing one does not reject the rule.
  HRESULT StartElement(const ZOTUnicodeString&, const ZOTUnicodeString& name, const ZOTUnicodeString&,
                       const ZOTISAXAttributes_var& attributes) override {
    ZOTUnicodeString opening, attribute, value;
    if (name == "Script" && attributes && SUCCEEDED(attributes->GetValue("OpeningID", opening)) &&
        opening == opening_) {
      rule_ = ZOTTestCustomerRule();
      attributes->GetValue("ScriptName", rule_->scriptName);
      attributes->GetValue("Type", rule_->typeName);
      attributes->GetValue("Solution", rule_->solution);
      group_.clear();
    } else if (name == "Condition" && rule_ && attributes) {
      // "Name" is the fallback, read when "Attribute" is missing or empty.
      if (FAILED(attributes->GetValue("Attribute", attribute)) || attribute.IsEmpty()) attributes->GetValue("Name", attribute);
      attributes->GetValue("Value", value);
      group_.emplace_back(attribute, value);
    }
    return S_OK;
  }
  HRESULT EndElement(const ZOTUnicodeString&, const ZOTUnicodeString& name, const ZOTUnicodeString&) override {
    if (name != "Script" || !rule_) return S_OK;
    // A Script without conditions must leave groups empty, because fill takes that as
    // unconditional. Pushing the empty group would instead produce an AND_condition with nothing
    // in it.
    if (!group_.empty()) rule_->groups.push_back(group_);
    ZOTUnicodeString body;
    // With scripts_ "k\scripts" and the name "R1" this loads "k\scripts\R1.ZOTRule". If loading
    // fails, body stays unset and the later load_script_body answers false; the rule is added all
    // the same.
    if (SUCCEEDED(ZOTJubSharedServices::LoadScriptFromFile(scripts_ + "\\" + rule_->scriptName + ".ZOTRule", body)))
      rule_->body = body;
    ZOTTestCustomerRules::Add(opening_, *rule_);
    // Closes the rule, so a Condition outside a matching Script is ignored.
    rule_.reset();
    return S_OK;
  }

private:
  ZOTUnicodeString opening_, scripts_;
  std::optional<ZOTTestCustomerRule> rule_;
  std::vector<std::pair<ZOTUnicodeString, ZOTUnicodeString>> group_;
};

}  // namespace

// A file that can't be read or parsed turns the result into E_FAIL, but the loop goes on to the
// next one. Rules already added stay, so E_FAIL does not mean that nothing was added. A scripts
// folder that can't be opened ends the call before any file is read.
HRESULT ZOTTestCustomerRules::AddFromFamilyFiles(const ZOTUnicodeString& folder, const ZOTUnicodeString& opening) {
  const ZOTUnicodeString scripts = folder + "\\scripts";
  ZOTDirectory* directory = nullptr;
  if (FAILED(ZOTOpenDirectory(scripts, &directory))) return E_FAIL;
  ZOTIXMLSAX2Factory_var factory;
  CreateZOTIXMLSAX2Factory(factory, CLSID_XML4C_SAX);
  ZOTISAXXMLReader_var reader;
  factory->CreateXMLReader(reader);
  const ZOTVar<CustomerFileHandler> handler = ZOTMakeNew<CustomerFileHandler>(opening, scripts);
  reader->SetContentHandler(ZOTISAXContentHandler_var(handler.get()));
  HRESULT result = S_OK;
  ZOTUnicodeString name;
  while (ZOTReadDirectory(directory, name) == S_OK) {
    if (!name.EndsWith(".ZOTRuleExit")) continue;
    // The folder path is built with backslashes; they become slashes here for the standard file
    // stream.
    std::ifstream in((scripts + "/" + name).ReplaceAll("\\", "/").ConvertToUTF8(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Has to live until Parse returns, since the source is given a pointer into it and its size.
    const std::string text = bytes.str();
    ZOTISAXInputSource_var source;
    if (!in || FAILED(factory->CreateInputSource(text.data(), text.size(), name, source)) ||
        FAILED(reader->Parse(source)))
      result = E_FAIL;
  }
  ZOTCloseDirectory(directory);
  return result;
}

// ---- the PLM solution ---------------------------------------------------------------------------

class ZOTTestPLMSolutionProvider : public ZOTIBRGetPLMSolution {
  ZOT_DECLARE_CLASS(ZOTTestPLMSolutionProvider);
  ZOTTestPLMSolutionProvider() = default;
  HRESULT GetPLMSolution(ZOTUnicodeString& solution) override {
    solution = Name();
    return S_OK;
  }
  // Shared by all provider objects, so one created earlier also answers with the name of the
  // latest Install.
  static ZOTUnicodeString& Name() {
    static ZOTUnicodeString name;
    return name;
  }
  static bool& Present() {
    static bool present = false;
    return present;
  }

protected:
  ~ZOTTestPLMSolutionProvider() override = default;
};
ZOT_DEFINE_CLASS(ZOTTestPLMSolutionProvider, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull",
                 "ZOTTestKit")
ZOT_DEFINE_CREATE_BOA(ZOTIBRGetPLMSolution, ZOTTestPLMSolutionProvider)

void ZOTTestPLMSolution::Install(const ZOTUnicodeString& name) {
  ZOTJubRegisterLibrary();
  // The static initializer runs once per process, so repeated Install calls don't register the row
  // again. The name, presence and creation function below are set each time.
  static const bool registered = [] {
    ZOTFillDictionary::RegisterRow(ZOTTestPLMSolutionProvider::MetaObject(), IID_ZOTIBRGetPLMSolution,
                                   CreateBOAZOTIBRGetPLMSolutionZOTTestPLMSolutionProvider, ZOTFillDictionary::BOA);
    return true;
  }();
  (void)registered;
  ZOTTestPLMSolutionProvider::Name() = name;
  ZOTTestPLMSolutionProvider::Present() = true;
  ZOTFillDictionary::RegisterFunctionCreation("ZOTBRGetPLMSolution", []() -> ZOTBaseUnknown* {
    return ZOTTestPLMSolutionProvider::Present() ? new ZOTTestPLMSolutionProvider : nullptr;
  });
}

// Leaves the registrations and the name in place; the creation function then answers null until
// the next Install.
void ZOTTestPLMSolution::MakeAbsent() { ZOTTestPLMSolutionProvider::Present() = false; }

// ---- knowledge folders --------------------------------------------------------------------------

ZOTTestKnowledge::ZOTTestKnowledge() {
  static int made = 0;
  // The process id keeps parallel test processes apart, the counter the objects within one
  // process: the second object of process 4242 gets "zotkl_knowledge_4242_2".
  root_ = fs::temp_directory_path() / ("zotkl_knowledge_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
  fs::create_directories(root_);
}

ZOTTestKnowledge::~ZOTTestKnowledge() {
  std::error_code ec;
  // The error_code form reports a failed removal instead of throwing, which matters because an
  // exception leaving a destructor ends the program.
  fs::remove_all(root_, ec);
}

std::string ZOTTestKnowledge::Folder(const std::string& name) {
  const fs::path folder = root_ / name;
  // Creates the missing parents too, and does nothing for folders that exist, so asking for the
  // same name again is fine.
  fs::create_directories(folder / "scripts");
  return folder.string();
}

void ZOTTestKnowledge::WriteScriptsFile(const std::string& folder, const std::string& file, const std::string& text) {
  // folder is a full path as returned by Folder and must lie under root_. With root_ "/tmp/r",
  // "/tmp/r/k1" is cut to "k1", and Folder then makes sure that its scripts directory exists.
  const fs::path scripts = fs::path(Folder(fs::path(folder).lexically_relative(root_).string())) / "scripts";
  std::ofstream(scripts / file, std::ios::binary | std::ios::trunc) << text;
}

void ZOTTestKnowledge::UsePath(const std::vector<std::string>& folders) {
  std::string path;
  // The separator goes in once path has text: "a" and "b" give "a;b". An empty list sets the
  // variable to the empty text rather than unsetting it.
  for (const std::string& f : folders) path += (path.empty() ? "" : ";") + f;
  ZOTTestEnvironment::Set("ZOTKnowledgePath", path);
}

// ---- types and contexts -------------------------------------------------------------------------

ZOTIType_var ZOTTestTypes::DeclareChain(const std::vector<ZOTUnicodeString>& chain) {
  ZOTIJubType_var parent;
  // The chain lists the most derived type first, so it is walked from the end to have each parent
  // declared before its child. For C, B, A it declares A without a parent, B under A and C under
  // B, then returns C. An empty chain returns an empty handle.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) parent = ZOTJubDescribedType::Declare(*it, parent, {});
  return ZOTIType_var(parent);
}

ZOTIInstance_var ZOTTestTypes::Context(const std::vector<std::pair<ZOTUnicodeString, ZOTUnicodeString>>& values) {
  ZOTUnicodeString typeName = "ZOTTestContext";
  // The type name is made from the attribute names in their order: a and b give
  // "ZOTTestContext_a_b". Contexts with the same names share one type whatever their values, while
  // b and a make a different one.
  for (const auto& v : values) typeName += "_" + v.first;
  ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
  ZOTIType_var type;
  // Creates the type on first use; later contexts with that name take the one found in the
  // dictionary.
  if (dictionary->FindType(typeName, type) != S_OK) {
    ZOTVar<ZOTJubAttributeInfosList> attributes = ZOTMakeNew<ZOTJubAttributeInfosList>();
    for (const auto& v : values) attributes->Add(ZOTParmDictionary::StringType, v.first, v.first);
    const ZOTIType_var feature{ZOTIJubType_var(ZOTParmDictionary::FeatureType)};
    dictionary->CreateType(typeName, typeName, feature, type, ZOTBaseUnknown_var(attributes.get()), nullptr);
  }
  const ZOTVar<ZOTJubHostInstance> context = ZOTMakeNew<ZOTJubHostInstance>("Context", type);
  const ZOTIJubParmFactory_var factory = ZOTJubGlobalFunctions::GetVolatileFactory();
  // Each attribute was declared as a string, so the values are made as strings too.
  for (const auto& [name, value] : values) context->SetValue(name, ZOTIValue_var(factory->CreateString("", value)->Value()));
  return ZOTIInstance_var(context.get());
}
