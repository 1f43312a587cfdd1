// The system-services functions that are not about files or settings: facts of the host system,
// a break into a live debugger, the silencing of errors for a stretch of a program and the
// harvest of what it silenced (as "EvaluationError" objects, ZOTGoxErrorInstance.h), the
// suppression of undo recording, tests and clearing of a parameter's value, per-session counters
// by identifier and the processor clock. The text files are in ZOTWibTextFileFunctions.h.
//
// Errors are those of the catalog "ZOTWibEvaluationErrors", severity 2, code 0.
#pragma once

#include "ZOTJubBuiltinFunction.h"
#include "ZOTJubDicoLibraryRows.h"

void GetSystemInfoMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                         const ZOTJubEvalContext* context);
void DebuggerBreakMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                         const ZOTJubEvalContext* context);
void DisableErrorsMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                         const ZOTJubEvalContext* context);
void EnableErrorsMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context);
void SessionUniqueIndexMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                              const ZOTJubEvalContext* context);
void IsSetMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                 const ZOTJubEvalContext* context);
void UnsetMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                 const ZOTJubEvalContext* context);
void ClockMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                 const ZOTJubEvalContext* context);
void DisableUndoMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                       const ZOTJubEvalContext* context);

// The process-wide table of SessionUniqueIndex: the counter of identifier raised by one (a new
// identifier starts at 1), wrapping as the language's integers do. Made once; entries are never
// removed. Not locked: one evaluation at a time uses it.
int ZOTWibNextSessionIndex(const ZOTUnicodeString& identifier);
// Tests only: every identifier forgotten.
void ZOTWibResetSessionIndexesForTests();

// ---- registration (ZOTJubDicoLibrarySystem.cpp) ----
// The types SystemPreference, SystemSetting and TextFile (package "SystemServices"), then the
// type EvaluationError (package "Error"), made when the library is added.
struct ZOTJubSystemServiceTypes {
  ZOTIJubType_var preference, setting, textFile;
};
ZOTJubSystemServiceTypes ZOTJubRegisterSystemServiceTypes();
// The rows from RetrieveSystemPreference (ZOTWibSettingFunctions.h) to Read, then those from
// DisableErrors to Unset, package "ZOTPackageMethodSystemServices", over the types made before.
void ZOTJubRegisterSystemServiceRows(ZOTJubDicoRows::Registrar& registrar, const ZOTJubSystemServiceTypes& types);
// clock and the hidden DisableUndo, in the same package, after the hidden list rows.
void ZOTJubRegisterClockRows(ZOTJubDicoRows::Registrar& registrar);
