// ZOTWibDebugServices: the process-wide debug switches that the evaluation code tests before it
// records execution steps, and the list of error-trace objects. All 0 (or empty) at load.
#pragma once

#include "ZOTListVal.h"

class ZOTWibDebugServices {
public:
  static int AreAllTracesActive();
  static void SetAllTracesActivity(const int& on);
  static int AreErrorTracesActive();
  static void SetErrorTracesActivity(const int& on);
  // Read by the evaluation error: errors become steps of the execution tree.
  static int AreErrorsRecorded();
  static void SetErrorsRecorded(const int& on);
  // Read by every step registration but the error's.
  static int AreRelationsRecorded();
  static void SetRelationsRecorded(const int& on);
  static int AreBehaviorsRecorded();
  static void SetBehaviorsRecorded(const int& on);
  static int IsConsoleActivated();
  static void SetConsoleActivated(const int& on);

  // Appends object unless the list already holds it.
  static void AddErrorTracesObjects(const ZOTBaseUnknown_var& object);
  static ZOTListValZOTBaseUnknown_var GetErrorTracesObjects();
  static void ResetErrorTracesObjects();

  // Tests only: every switch back to 0 and the list emptied.
  static void ResetForTests();
};
