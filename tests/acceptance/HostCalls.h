// The host's entry called as a function: its status and what it wrote on stdout and stderr.
#pragma once

#include "ZOTKlMain.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

struct Outcome {
  int status;
  std::string out, err;
};

inline Outcome Host(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = ZOTKlMain(args, out, err);
  return {status, out.str(), err.str()};
}

// With --json: stdout is exactly one JSON object and a line feed, stderr stays empty.
inline nlohmann::json HostJson(std::vector<std::string> args, int expectedStatus) {
  args.push_back("--json");
  const Outcome o = Host(args);
  EXPECT_EQ(o.status, expectedStatus) << o.out << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_FALSE(o.out.empty());
  if (o.out.empty() || o.out.back() != '\n') return nlohmann::json();
  return nlohmann::json::parse(o.out);
}
