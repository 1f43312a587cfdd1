// A fixture for tests that parse through the whole engine (the built-in library registered, the
// method dictionary loaded on first use): fresh error manager and parse nesting for each test,
// fatal assertions turned into exceptions.
#pragma once

#include "ZOTFatalError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubExprServices.h"
#include "ZOTJubParseActions.h"

#include <gtest/gtest.h>

#include <stdexcept>

struct EngineFatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class EngineParseTest : public ::testing::Test {
protected:
  void SetUp() override {
    ZOTJubRegisterTypeLibraries();
    ZOTGoxErrorManager::ResetForTests();
    ZOTJubParseActions::ResetParseNesting();
    previous_ = ZOTSetFatalHandler([](const ZOTFatalReport& r) { throw EngineFatal(r.message); });
    savedVersion_ = ZOTJubExprServices::LanguageVersion;
  }
  void TearDown() override {
    ZOTJubExprServices::LanguageVersion = savedVersion_;
    ZOTSetFatalHandler(previous_);
    ZOTGoxErrorManager::ResetForTests();
  }

private:
  ZOTFatalHandler previous_ = nullptr;
  int savedVersion_ = 2;
};
