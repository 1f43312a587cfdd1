// The host's entry run in the test process: its exit status and what it wrote on each stream.
#pragma once

#include "ZOTKlMain.h"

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
