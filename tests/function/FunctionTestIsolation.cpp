// Puts back, after every test of this executable, the process-wide state the evaluation tests
// touch, so that each test sees what a fresh process would whatever ran before it (the whole
// binary, shuffled or repeated, behaves as one test per process does).
//
//   output stream   ZOTJubOStream::out's margin and redirection, as they were when the test began
//                   (the trace controller leaves the margin at twice the depth of the last step)
//   switches        the cached environment switches and the expression factory's trace levels are
//                   forgotten, the process environment is the provider again
//   errors          the error manager is emptied
#include "ZOTJubExprFactory.h"

#include "ZOTEnv.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTJubStream.h"

#include <gtest/gtest.h>

namespace {

class FunctionTestIsolation : public ::testing::EmptyTestEventListener {
public:
  void OnTestStart(const ::testing::TestInfo&) override {
    margin_ = ZOTJubOStream::out.GetMargin();
    target_ = ZOTJubOStream::out.Redirect(nullptr);
    ZOTJubOStream::out.Redirect(target_);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    ZOTJubOStream::out.SetMargin(margin_);
    ZOTJubOStream::out.Redirect(target_);
    ZOTSetEnvProvider({});
    ZOTCachedSwitch::ResetForTests();
    ZOTJubExprFactory::Current().ResetForTests();
    ZOTGoxErrorManager::ResetForTests();
  }

private:
  int margin_ = 0;
  ZOTJubStream* target_ = nullptr;
};

// Registered before main runs the tests; gtest owns the listener.
const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FunctionTestIsolation);
  return true;
}();

}  // namespace
