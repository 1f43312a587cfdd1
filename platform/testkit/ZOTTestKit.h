// Stand-ins of the host components the business rules create by late-type name, and what tests
// and the command-line host build knowledge folders and contexts with.
//
//   ZOTTestEnvironment     the variables of the environment provider (a table; the switch cache
//                          is forgotten at each change, so that the next reading sees it)
//   ZOTTestCustomerRules   "ZOTSetupDataBRFamily_fillBRidsImpl": per opening, customer rules
//                          (families, rules, condition groups, bodies of its own builder, whose
//                          scripts answer is_VND_cache false); it can fail, call back, count its
//                          calls, or be absent (its creator answers null)
//   ZOTTestPLMSolution     "ZOTBRGetPLMSolution": answers a settable name, or is absent
//   ZOTTestKnowledge       knowledge folders under a temporary folder, removed with the object
//   ZOTTestTypes           fact types declared under one another, contexts of String attributes
#pragma once

#include "ZOTBRFamily.h"
#include "ZOTJubHostInstance.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ZOTTestEnvironment {
public:
  // Installs the table as the environment provider (empty at first).
  static void Install();
  static void Set(const std::string& name, const std::string& value);
  static void Unset(const std::string& name);
  // Back to the process environment, the table emptied.
  static void Restore();
};

struct ZOTTestCustomerRule {
  ZOTUnicodeString typeName;    // empty: an untyped family
  ZOTUnicodeString solution;    // empty: every solution
  ZOTUnicodeString scriptName;
  // Each group is an AND of (attribute, value) conditions; no group: the rule always applies.
  std::vector<std::vector<std::pair<ZOTUnicodeString, ZOTUnicodeString>>> groups;
  std::optional<ZOTUnicodeString> body;   // none: the script's text cannot be obtained
  bool preload = false;                   // the script stores one preload action under its name
};

class ZOTTestCustomerRules {
public:
  // Registers the filler's creation function and makes it present, without rules.
  static void Install();
  // The creator answers null from now on (an absent filler).
  static void MakeAbsent();
  static void Add(const ZOTUnicodeString& opening, ZOTTestCustomerRule rule);
  // The next count fills of opening add their rules, then answer E_FAIL.
  static void FailNext(const ZOTUnicodeString& opening, int count);
  // A fill of opening first asks the index to load target (ZOTBRFamily::ParseFamilies).
  static void CallBack(const ZOTUnicodeString& opening, const ZOTUnicodeString& target);
  static HRESULT LastCallBackResult();
  static int Calls(const ZOTUnicodeString& opening);
  // The preload actions run so far.
  static int PreloadRuns();
  // The rules of the family files of folder\scripts for opening, as customer rules (their
  // bodies from the ".ZOTRule" files beside them): S_OK, or E_FAIL when a file does not read.
  static HRESULT AddFromFamilyFiles(const ZOTUnicodeString& folder, const ZOTUnicodeString& opening);
};

class ZOTTestPLMSolution {
public:
  // Registers the provider answering name.
  static void Install(const ZOTUnicodeString& name);
  static void MakeAbsent();
};

class ZOTTestKnowledge {
public:
  ZOTTestKnowledge();
  ~ZOTTestKnowledge();
  ZOTTestKnowledge(const ZOTTestKnowledge&) = delete;
  ZOTTestKnowledge& operator=(const ZOTTestKnowledge&) = delete;

  // The folder name under the temporary root (made with its "scripts" folder).
  std::string Folder(const std::string& name);
  // Writes folder/scripts/file with text.
  void WriteScriptsFile(const std::string& folder, const std::string& file, const std::string& text);
  void WriteFamilyFile(const std::string& folder, const std::string& file, const std::string& xml) {
    WriteScriptsFile(folder, file + ".ZOTRuleExit", xml);
  }
  void WriteScript(const std::string& folder, const std::string& scriptName, const std::string& body) {
    WriteScriptsFile(folder, scriptName + ".ZOTRule", body);
  }
  // ZOTKnowledgePath becomes the folders joined by ";" (through ZOTTestEnvironment).
  void UsePath(const std::vector<std::string>& folders);
  const std::filesystem::path& Root() const { return root_; }

private:
  std::filesystem::path root_;
};

class ZOTTestTypes {
public:
  // Declares each type of the chain under the next one (the last under Feature); a type already
  // there stays as it is. The first type of the chain; null for an empty chain.
  static ZOTIType_var DeclareChain(const std::vector<ZOTUnicodeString>& chain);
  // A host instance whose type has one String attribute per condition, each set to its value;
  // the type is named after the attribute names.
  static ZOTIInstance_var Context(const std::vector<std::pair<ZOTUnicodeString, ZOTUnicodeString>>& values);
};
