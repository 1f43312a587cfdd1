// ZOTWibDebugServices: the process-wide debug switches that the evaluation code tests before it
// records execution steps, and the list of error-trace objects. All 0 (or empty) at load.
#pragma once

#include "ZOTListVal.h"
#include "ZOTUnicodeString.h"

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

  // ---- HTML execution trace (ZOTJubHTMLTrace.cpp) ----
  // Starts the recording tree at level 0 with a trace controller (a tree already there keeps its
  // controller); the end flushes the tree and empties the error-trace objects.
  static void StartDebugSession();
  static void EndDebugSession();
  // Mark-up of a collapsible block: its icon, the opening of its body, the closing.
  static ZOTUnicodeString AddImg(const ZOTUnicodeString& identifier, const ZOTUnicodeString& image);
  static ZOTUnicodeString OpenDiv(const ZOTUnicodeString& identifier, const int& visible);
  static ZOTUnicodeString CloseDiv();
  // Indentation: the margin starts at -1 for the process; a quotation block is written only
  // from margin 1 up.
  static ZOTUnicodeString OpenTab();
  static ZOTUnicodeString CloseTab();
  // Line breaks become "<BR>", then tabs "&nbsp;&nbsp;&nbsp;".
  static void HTMLFormat(ZOTUnicodeString& text);
  // As many letters "a" as the margin (empty below 1).
  static ZOTUnicodeString GetMargin();
  static void SetMargin(const int& margin);
  static void AddMargin(const int& delta);
};
