// The debug switches and the error-trace objects.
#include "ZOTWibDebugServices.h"

namespace {

// Holds the switches and the error-trace list in one process-wide object, which the static methods
// reach through State(). Setters store the number as given, so a switch set to 5 reads back as 5,
// and no switch changes another.
struct DebugState {
  int allTraces = 0;
  int errorTraces = 0;
  int errorsRecorded = 0;
  int relationsRecorded = 0;
  int behaviorsRecorded = 0;
  int console = 0;
  ZOTListValZOTBaseUnknown_var errorTraceObjects;
};

// The local static is built on the first call, so static initialisers elsewhere can use the
// switches whatever the initialisation order.
DebugState& State() {
  static DebugState state;
  return state;
}

}  // namespace

int ZOTWibDebugServices::AreAllTracesActive() { return State().allTraces; }
void ZOTWibDebugServices::SetAllTracesActivity(const int& on) { State().allTraces = on; }
int ZOTWibDebugServices::AreErrorTracesActive() { return State().errorTraces; }
void ZOTWibDebugServices::SetErrorTracesActivity(const int& on) { State().errorTraces = on; }
int ZOTWibDebugServices::AreErrorsRecorded() { return State().errorsRecorded; }
void ZOTWibDebugServices::SetErrorsRecorded(const int& on) { State().errorsRecorded = on; }
int ZOTWibDebugServices::AreRelationsRecorded() { return State().relationsRecorded; }
void ZOTWibDebugServices::SetRelationsRecorded(const int& on) { State().relationsRecorded = on; }
int ZOTWibDebugServices::AreBehaviorsRecorded() { return State().behaviorsRecorded; }
void ZOTWibDebugServices::SetBehaviorsRecorded(const int& on) { State().behaviorsRecorded = on; }
int ZOTWibDebugServices::IsConsoleActivated() { return State().console; }
void ZOTWibDebugServices::SetConsoleActivated(const int& on) { State().console = on; }

void ZOTWibDebugServices::AddErrorTracesObjects(const ZOTBaseUnknown_var& object) {
  // Bound by reference so that Append changes the shared list.
  ZOTListValZOTBaseUnknown_var& list = State().errorTraceObjects;
  // Locate gives 0 for an absent object, so adding the same one twice leaves one entry.
  if (!list.Locate(object)) list.Append(object);
}

ZOTListValZOTBaseUnknown_var ZOTWibDebugServices::GetErrorTracesObjects() { return State().errorTraceObjects; }
void ZOTWibDebugServices::ResetErrorTracesObjects() { State().errorTraceObjects.RemoveAll(); }
// Assigning a fresh DebugState also resets fields added later, through their default initialisers.
void ZOTWibDebugServices::ResetForTests() { State() = DebugState(); }
