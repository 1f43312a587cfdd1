// The execution manager: records the tree of execution steps while a host debugs knowledge.
//
//   ZOTJubExecutionController          abstract: accepts or refuses steps, is told when they
//                                      open and close, builds a trace
//   ZOTJubExecutionManager             what the evaluation code calls (static)
//   ZOTJubExecutionManagerInternal     the process-wide state: level of detail (0 records
//                                      nothing), root and current step, controller
//
// Levels: 1 expression objects, their inputs and outputs, and evaluation errors; 2 call terms,
// procedure bodies and loop iterations; 3 inputs and result of each call term.
#pragma once

#include "ZOTEventSubscriber.h"
#include "ZOTJub.h"
#include "ZOTJubExecutionStep.h"

// Observers subscribe to its notifications.
class ZOTJubExecutionController : public ZOTCallbackManager {
public:
  // Whether a step for this source is recorded.
  virtual ZOTJub::Boolean ValidExecutionStep(const ZOTIType_var& type, const ZOTBaseUnknown_var& source) = 0;
  virtual void RegisterExecutionStep(ZOTJubExecutionStep* step) = 0;
  // A step was closed (ended or interrupted).
  virtual void UnregisterExecutionStep(ZOTJubExecutionStep* step) = 0;
  // Name of the notification the controller sends its subscribers.
  virtual ZOTUnicodeString GetNewRegisterNotification() = 0;
  virtual ZOTUnicodeString GetTrace() = 0;
  virtual void RazTrace() = 0;
protected:
  ~ZOTJubExecutionController() override = default;
};
using ZOTJubExecutionController_var = ZOTVar<ZOTJubExecutionController>;

class ZOTJubExecutionManager {
public:
  // True when the level of detail is at least level.
  static ZOTJub::Boolean NeedToRegister(int level) { return ZOTJub::FromBool(LevelSlot() >= level); }
  // The level of detail being recorded (0: nothing), in one load for the callers that ask on
  // every evaluation.
  static int& LevelSlot() {
    static int level = 0;
    return level;
  }
  // Opens a step under the current one; null when nothing is recorded or the controller refuses.
  // The step stays valid until ZOTJubExecutionManagerInternal::Flush.
  static ZOTJubExecutionStep* RegisterExecutionStep(const ZOTIType_var& type, const ZOTBaseUnknown_var& source);
  // Closes step (ended) and any step still open below it (interrupted). Always S_OK.
  static HRESULT UnregisterExecutionStep(ZOTJubExecutionStep* step);
};

class ZOTJubExecutionManagerInternal {
public:
  // Creates the root (when there is none) and takes the controller, then sets the level. With a
  // root already there, tree, current step and controller stay as they are.
  static void Start(int level, const ZOTJubExecutionController_var& controller);
  // Level 0, tree destroyed, no root, no current step, no controller.
  static void Flush();
  static void SetLevelOfdetails(const int& level);

  static int LevelOfDetails();
  static ZOTJubExecutionStep* RootStep();
  static ZOTJubExecutionStep* CurrentStep();
  static ZOTJubExecutionController* Controller();
};
