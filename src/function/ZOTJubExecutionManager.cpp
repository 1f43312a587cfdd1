// Registration and unregistration of execution steps.
#include "ZOTJubExecutionManager.h"

namespace {

// The level of detail is ZOTJubExecutionManager::LevelSlot().
struct ExecutionState {
  ZOTJubExecutionStep* root = nullptr;      // owns the tree
  // The step registered last, or the one closed last: closing does not move it to the father. It
  // is null before Start, after Flush, and once a close has climbed past the root.
  ZOTJubExecutionStep* current = nullptr;
  ZOTJubExecutionController_var controller;
};

ExecutionState& State() {
  static ExecutionState state;
  return state;
}

// Marks step with status and tells the controller.
void Close(ZOTJubExecutionStep* step, ZOTJubExecutionStep::Status status) {
  // SetStatus leaves a step that is no longer Running unchanged, but the controller is told all
  // the same. The callers have checked that there is a controller before they come here.
  step->SetStatus(status);
  State().controller->UnregisterExecutionStep(step);
}

}  // namespace

ZOTJubExecutionStep* ZOTJubExecutionManager::RegisterExecutionStep(const ZOTIType_var& type,
                                                                   const ZOTBaseUnknown_var& source) {
  ExecutionState& s = State();
  if (ZOTJubExecutionManager::LevelSlot() == 0 || !s.current || !s.controller) return nullptr;
  if (!s.controller->ValidExecutionStep(type, source)) return nullptr;
  ZOTJubExecutionStep* step;
  // The status of the current step decides the place of the new one. With A running at depth 1, B
  // becomes its son at depth 2; with A already closed, B becomes its brother, under the same
  // father and at depth 1.
  if (s.current->GetStatus() == ZOTJubExecutionStep::Running) {
    step = new ZOTJubExecutionStep(s.current, type, source);
    s.current->SetSon(step);
  } else {
    step = new ZOTJubExecutionStep(s.current->GetFather(), type, source);
    s.current->SetBrother(step);
  }
  s.current = step;
  s.controller->RegisterExecutionStep(step);
  return step;
}

HRESULT ZOTJubExecutionManager::UnregisterExecutionStep(ZOTJubExecutionStep* step) {
  ExecutionState& s = State();
  if (ZOTJubExecutionManager::LevelSlot() == 0 || !step || !s.current || !s.controller) return S_OK;
  if (step == s.current) {
    Close(step, ZOTJubExecutionStep::Ended);
    return S_OK;
  }
  if (s.current->GetStatus() == ZOTJubExecutionStep::Running)
    Close(s.current, ZOTJubExecutionStep::Interrupted);
  // Climb towards the step to close; every other step passed on the way was left open.
  for (ZOTJubExecutionStep* father = s.current->GetFather();; father = father->GetFather()) {
    // Example: root, A, B and C are nested and C is current and running. Closing A interrupts C,
    // then B, ends A and leaves A current, so the next step becomes A's brother.
    s.current = father;
    if (!father) break;   // passed the root: recording stops until the next Flush and Start
    if (father == step) {
      Close(father, ZOTJubExecutionStep::Ended);
      break;
    }
    Close(father, ZOTJubExecutionStep::Interrupted);
  }
  return S_OK;
}

void ZOTJubExecutionManagerInternal::Start(int level, const ZOTJubExecutionController_var& controller) {
  ExecutionState& s = State();
  if (!s.root) {
    // The root has no type or source and is not announced to the controller. It starts out
    // Running, so the first registered step becomes its son.
    s.root = new ZOTJubExecutionStep(nullptr, nullptr, nullptr);
    s.current = s.root;
    if (controller) s.controller = controller;
  }
  ZOTJubExecutionManager::LevelSlot() = level;
}

void ZOTJubExecutionManagerInternal::Flush() {
  ExecutionState& s = State();
  ZOTJubExecutionManager::LevelSlot() = 0;
  ZOTJubExecutionStep* root = s.root;
  // Both pointers are cleared before the tree is deleted, so the state does not refer to steps
  // being destroyed.
  s.root = s.current = nullptr;
  delete root;
  s.controller = nullptr;
}

void ZOTJubExecutionManagerInternal::SetLevelOfdetails(const int& level) { ZOTJubExecutionManager::LevelSlot() = level; }
int ZOTJubExecutionManagerInternal::LevelOfDetails() { return ZOTJubExecutionManager::LevelSlot(); }
ZOTJubExecutionStep* ZOTJubExecutionManagerInternal::RootStep() { return State().root; }
ZOTJubExecutionStep* ZOTJubExecutionManagerInternal::CurrentStep() { return State().current; }
ZOTJubExecutionController* ZOTJubExecutionManagerInternal::Controller() { return State().controller.get(); }
