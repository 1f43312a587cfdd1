// Files of one test, named after the test process (test executables run side by side), removed
// after the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

class HostTestFiles : public ::testing::Test {
protected:
  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + "zotkl_" + std::to_string(getpid()) + "_" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    files_.push_back(path);
    return path;
  }
  void TearDown() override {
    for (const std::string& f : files_) std::remove(f.c_str());
  }
  std::vector<std::string> files_;
};
