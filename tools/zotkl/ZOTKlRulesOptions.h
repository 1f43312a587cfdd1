// What the business-rule commands of the host are given and what they answer (ZOTKlRules.h):
// the options of one command line, and the printed lines and JSON members of its outcome.
#pragma once

#include "ZOTKlResult.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ZOTKlRulesOptions {
  enum Command { Select, Index, Knowledge, Run, Validate, Consolidate } command = Select;
  bool help = false, json = false, all = false, kindOf = false, exists = false, existing = false;
  std::vector<std::string> knowledge;
  std::string opening, factType;
  std::vector<std::pair<std::string, std::string>> conditions;
  std::optional<std::string> solution, customer, buildPath;
  // run, validate, consolidate
  std::optional<std::string> model, object, privileged;
  std::vector<std::string> extensions, params;
  bool propagate = false, computation = false;
};

struct ZOTKlRulesOutcome {
  bool ok = true;
  ZOTKlError error;
  std::vector<std::string> out, err;   // plain rendering
  nlohmann::json members = nlohmann::json::object();
  std::vector<std::string> notes;
};

// rules run, validate and consolidate (ZOTKlRulesRun.cpp), inside the run of ZOTKlRulesMain.
void ZOTKlExecuteRules(const ZOTKlRulesOptions& o, ZOTKlRulesOutcome& r);
// The selection's customer rules and PLM solution as the options give them (false and an error
// when the customer folder cannot be read).
bool ZOTKlPrepareSelection(const ZOTKlRulesOptions& o, ZOTKlRulesOutcome& r);
// The error report as JSON, its dumps appended to dumps.
nlohmann::json ZOTKlRulesReport(const class ZOTGoxBRError& errors, std::vector<std::string>& dumps);
// Nothing chosen: the conflict when the report holds one, else no script for the opening.
ZOTKlError ZOTKlNothingChosen(const class ZOTGoxBRError& errors, const std::string& opening);
