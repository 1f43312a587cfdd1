// Programs over lists run by the host in four modes, light lists on and off and the compiled
// code on and off: each mode must give the answer of the first (and its exit status). The
// readings of an answer: an output by name, the key and the parameters of its error.
#pragma once

#include "ZOTKlMain.h"

#include "HostTestFiles.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubPlan.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <sstream>

class ListProgramRuns : public HostTestFiles {
protected:
  using json = nlohmann::json;
  void TearDown() override {
    ZOTJubExprServices::SetCreateLightList(false);
    ZOTJubPlan::SetEnabled(true);
    HostTestFiles::TearDown();
  }
  // Runs zotkl run FILE --json (then extra) in the four modes; checked is called after each run
  // with whether the compiled code was on. The first answer, its exit status in status.
  json RunInEveryMode(const std::string& path, const std::vector<std::string>& extra, int* status = nullptr,
                      const std::function<void(bool plan)>& checked = nullptr) {
    json first;
    int firstStatus = -1;
    for (const bool light : {false, true}) {
      for (const bool plan : {true, false}) {
        SCOPED_TRACE(std::string(light ? "light lists" : "lists") + (plan ? ", compiled code" : ", walk only"));
        ZOTJubExprServices::SetCreateLightList(light);
        ZOTJubPlan::SetEnabled(plan);
        ZOTJubPlan::ResetStats();
        std::vector<std::string> args = {"run", path, "--json"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out, err;
        const int exit = ZOTKlMain(args, out, err);
        if (checked) checked(plan);
        const json answer = json::parse(out.str());
        if (first.is_null()) {
          first = answer;
          firstStatus = exit;
        } else {
          EXPECT_EQ(answer, first);
          EXPECT_EQ(exit, firstStatus);
        }
      }
    }
    if (status) *status = firstStatus;
    return first;
  }
  // The program P with the given arguments and body, in a file of its own.
  std::string ProgramFile(const std::string& name, const std::string& arguments, const std::string& body) {
    return File(name + ".zkl", "#Prog\nP (" + arguments + ") : #Void {\n" + body + "\n}\n");
  }
  // The output named name of a successful answer.
  static json Output(const json& answer, const std::string& name) {
    EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
    for (const json& output : answer.value("outputs", json::array()))
      if (output.value("name", "") == name) return output;
    return json();
  }
  static std::string Key(const json& answer) {
    EXPECT_FALSE(answer.value("ok", true)) << answer.dump();
    return answer["error"].value("key", "");
  }
  static json Parameters(const json& answer) { return answer["error"].value("parameters", json::array()); }
};
