// The system-services functions: host facts, the debugger break, the silencing and harvest of
// errors, undo, set tests, session counters and the processor clock.
#include "ZOTWibSystemFunctions.h"

#include "ZOTGoxErrorInstance.h"
#include "ZOTWibBuiltinArguments.h"
#include "ZOTWibDebugTreeServices.h"

#include "ZOTGoxErrorManager.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTListVal.h"
#include "ZOTParmDictionary.h"
#include "ZOTSystem.h"
#include "ZOTSystemInfo.h"
#include "ZOTTime.h"

#include <cstdint>
#include <mutex>
#include <vector>

using namespace ZOTWibBuiltins;

// ---- Host facts ----

namespace {

// The user's name (first) or security context of the session, as the host's setup data gives it;
// empty without setup data or when it cannot tell.
ZOTUnicodeString SetupDataText(bool user) {
  const ZOTISetupDataGlobalFunctions_var setup = ZOTParmDictionary::GetSetupDataGlobalFunctions();
  ZOTUnicodeString name, context;
  if (!setup || FAILED(setup->GetUserAndSecurityContext(name, context))) return ZOTUnicodeString();
  return user ? name : context;
}

ZOTUnicodeString QuorinVersion() {
  ZOTQuorinLevelInfo level;
  if (ZOTGetQuorinLevelInfo(&level) != 0) return ZOTUnicodeString();
  return ZOTUnicodeString::BuildFromNum(level.version, "%d") + "." + ZOTUnicodeString::BuildFromNum(level.release, "%d");
}

}  // namespace

void GetSystemInfoMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                         const ZOTJubEvalContext* context) {
  if (Count(arguments) != 1 || !AreParms(arguments, 1) || !result) return;
  const ZOTUnicodeString key = TextOf(Parm(arguments, 1)).ToLower();
  ZOTSystemInfo system;
  ZOTGetSystemInfo(&system);   // a system that cannot tell leaves the texts empty
  ZOTUnicodeString text;
  if (key == "hostname") {
    text = system.hostName;
  } else if (key == "username" || key == "securitycontext") {
    text = SetupDataText(key == "username");
  } else if (key == "quorinversion") {
    text = QuorinVersion();
  } else if (key == "version") {
    text = VNYSysGetPackagingVersionLongName();
  } else if (key == "osname") {
    text = system.osName;
  } else if (key == "osversion") {
    text = system.osVersion;
  } else if (key == "serverurl") {
    VNYSysTSGetArg("Url", text);
  } else if (key == "currenttime") {
    text = ZOTTime::GetCurrentLocalTime().ConvertToString("%m/%d/%Y %H:%M:%S", 0);
  } else {
    Raise("SystemInfoNotRecognized", {key}, context);
    return;
  }
  result->Valuate(text);
}

// ---- Debugger ----

void DebuggerBreakMethod(ZOTListValZOTBaseUnknown_var*, const ZOTIJubParm_var&, const ZOTJubEvalContext* context) {
  // A debugger follows the evaluation only through the live debug context: without one (or with a
  // finished one) there is nothing to break into.
  ZOTIWibDebugContext_var live;
  if (SUCCEEDED(ZOTWibDebugTreeServices::GetDebugContext(live)) && live) {
    live->BreakNow();
    return;
  }
  Raise("DebuggerBreakNoDebugger", {}, context);
}

// ---- Silenced errors ----

void DisableErrorsMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&,
                         const ZOTJubEvalContext* context) {
  // Errors, warnings, informations: each is silenced unless its argument is false.
  bool silenced[3] = {true, true, true};
  for (int i = 1; i <= 3; ++i) {
    const ZOTIJubParm_var parm = Parm(arguments, i);
    const ZOTIJubInst_var value = parm && parm->IsSet() ? parm->Value() : nullptr;
    if (value && value->AsBoolean() == ZOTJub::False) silenced[i - 1] = false;
  }
  if (context) ZOTJubEvalContextSimple::From(context)->DisableErrors(silenced[0], silenced[1], silenced[2], {});
}

namespace {

struct SeverityWord {
  const char* word;
  int option;   // 0 errors, 1 warnings, 2 informations
};

SeverityWord WordOf(ZOTWIBErrorSeverity::Severity severity) {
  switch (severity) {
    case ZOTWIBErrorSeverity::Information: return {"Information", 2};
    case ZOTWIBErrorSeverity::Warning: return {"Warning", 1};
    default: return {"Error", 0};
  }
}

bool Lists(const ZOTListValZOTUnicodeString& names, const ZOTUnicodeString& name) {
  for (const ZOTUnicodeString& n : names)
    if (n == name) return true;
  return false;
}

}  // namespace

void EnableErrorsMethod(ZOTListValZOTBaseUnknown_var*, const ZOTIJubParm_var& result, const ZOTJubEvalContext* context) {
  ZOTJubEvalContextSimple* simple = ZOTJubEvalContextSimple::From(context);
  const ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  if (!simple || !factory || !manager) return;

  bool options[3] = {true, true, true};
  ZOTListValZOTUnicodeString filters;
  simple->GetErrorOptions(options[0], options[1], options[2], filters);
  const ZOTIList_var list = factory->CreateList("");

  // What the innermost silencing scope kept (with what the calls still running kept since):
  // the errors of a silenced severity, or raised by a filtered function, go to the list; copies
  // of the others are raised again once the scope is closed.
  std::vector<ZOTWIBError_var> again;
  const int scope = simple->InnermostSilencingScope();
  for (const ZOTWIBError_var& error : scope ? manager->TakeKeptErrorsFrom(scope) : std::vector<ZOTWIBError_var>()) {
    const auto* evaluation =
        error->IsAKindOf(ZOTGoxEvaluationError::ClassName()) ? ZOTDynamicCast<ZOTGoxEvaluationError>(error.get()) : nullptr;
    if (evaluation) {
      const SeverityWord severity = WordOf(evaluation->GetSeverity());
      if (options[severity.option] || Lists(filters, evaluation->GetEmittingFunction())) {
        const ZOTVar<ZOTGoxErrorInstance> instance = ZOTMakeNew<ZOTGoxErrorInstance>(
            evaluation->ToString(), evaluation->GetSummary(), evaluation->GetLineno(), ZOTUnicodeString(severity.word),
            evaluation->GetEmittingFunction());
        list->SetItem(0, ZOTBaseUnknown_var(ZOTIInstance_var(static_cast<ZOTBaseUnknown*>(instance.get()))));
        continue;
      }
    }
    again.push_back(ZOTWIBError_var::Adopt(error->Clone()));
  }

  // An "EnableErrors" raise that comes back (no scope was open; an outer scope kept it) leaves
  // the result and the harvest alone.
  if (!simple->EnableErrors()) return;
  if (result) result->Valuate(ZOTIJubParm_var(list)->Value());
  for (const ZOTWIBError_var& error : again) manager->ErrorThrow(error.get());
}

// ---- Undo, values ----

void DisableUndoMethod(ZOTListValZOTBaseUnknown_var*, const ZOTIJubParm_var&, const ZOTJubEvalContext* context) {
  if (context) ZOTJubEvalContextSimple::From(context)->DisableUndo();
}

void IsSetMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
  const ZOTIJubParm_var parm = Parm(arguments, 1);
  if (parm && result) result->Valuate(parm->IsSet());
}

void UnsetMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&, const ZOTJubEvalContext*) {
  if (const ZOTIJubParm_var parm = Parm(arguments, 1)) parm->Unset();
}

// ---- Session counters ----

namespace {

struct SessionIndexes {
  ZOTListValZOTUnicodeString identifiers;
  ZOTRawCollint counters;
};

SessionIndexes& Indexes() {
  static std::once_flag once;
  static SessionIndexes* indexes = nullptr;
  std::call_once(once, [] {
    static SessionIndexes table;
    indexes = &table;
  });
  return *indexes;
}

}  // namespace

int ZOTWibNextSessionIndex(const ZOTUnicodeString& identifier) {
  SessionIndexes& table = Indexes();
  const int position = table.identifiers.Locate(identifier);
  if (position == 0) {
    table.identifiers.Append(identifier);
    table.counters.Append(1);
    return 1;
  }
  // Computed unsigned: a counter past the largest integer wraps.
  int& counter = table.counters[position];
  counter = static_cast<int>(static_cast<std::uint32_t>(counter) + 1u);
  return counter;
}

void ZOTWibResetSessionIndexesForTests() {
  SessionIndexes& table = Indexes();
  table.identifiers = ZOTListValZOTUnicodeString();
  table.counters = ZOTRawCollint();
}

void SessionUniqueIndexMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                              const ZOTJubEvalContext*) {
  const ZOTIJubParm_var parm = Parm(arguments, 1);
  if (!parm) return;
  const int index = ZOTWibNextSessionIndex(TextOf(parm));
  if (result) result->Valuate(index);
}

// ---- Clock ----

void ClockMethod(ZOTListValZOTBaseUnknown_var*, const ZOTIJubParm_var& result, const ZOTJubEvalContext*) {
  if (!result) return;
  const std::int64_t milliseconds = ZOTProcessorTimeMilliseconds();
  // -1 when the system cannot tell; otherwise the count wraps as the language's integers do.
  result->Valuate(milliseconds < 0 ? -1 : static_cast<int>(static_cast<std::uint32_t>(milliseconds)));
}
