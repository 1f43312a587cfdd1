// Trace and the knowledge trace file of the process.
//
// The first Trace of the process decides the file: the one ZOTKnowledgeTracePath names, else
// "ZOTKnowledgeTrace_<y>-<m>-<d>_<h>-<mi>-<s>.txt" (UTC fields of the current date, no leading
// zeros) in the folder ZOTTemp names. The file stays open for appending until the process ends;
// a failure is final, every later Trace raises it again.
#include "ZOTWibMessageFunctions.h"

#include "ZOTWibBuiltinArguments.h"

#include "ZOTEnv.h"
#include "ZOTFatalError.h"
#include "ZOTJubStream.h"
#include "ZOTSystem.h"
#include "ZOTTime.h"

#include <cstdio>
#include <string>

using namespace ZOTWibBuiltins;

namespace {

struct TraceFile {
  ZOTWibTraceFileState decided;
  std::FILE* file = nullptr;
};
TraceFile& TheTraceFile() {
  static TraceFile trace;
  return trace;
}

// The six fields of the current date, each converted on its own; a failed conversion is -1.
std::string DatedName() {
  const double now = ZOTGetCurrentDate();
  int fields[6];
  for (int i = 0; i < 6; ++i) {
    ZOTSystemTime t;
    const bool converted = ZOTVariantTimeToSystemTime(now, &t) != 0;
    const int values[6] = {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
    fields[i] = converted ? values[i] : -1;
  }
  char name[160];
  std::snprintf(name, sizeof name, "ZOTKnowledgeTrace_%d-%d-%d_%d-%d-%d.txt", fields[0], fields[1], fields[2],
                fields[3], fields[4], fields[5]);
  return name;
}

bool OpenForAppending(TraceFile& trace, const ZOTUnicodeString& path) {
  if (FAILED(ZOTFOpen(path.ConvertToUTF8().c_str(), "a+", &trace.file))) return false;
  trace.decided.path = path;
  trace.decided.state = ZOTWibTraceFileState::Open;
  return true;
}

void Decide(TraceFile& trace) {
  trace.decided.state = ZOTWibTraceFileState::Deciding;
  if (const char* named = ZOTGetEnv("ZOTKnowledgeTracePath")) {
    const ZOTUnicodeString path(named);
    if (OpenForAppending(trace, path)) return;
    ZOTJubOStream::out << "**********************\nUnable to create file Knowledge trace file: " << path
                       << "\nTracing in default trace file\n**********************\n";
  }
  const char* temp = ZOTGetEnv("ZOTTemp");
  const std::string folder = temp ? temp : "";
  if (!folder.empty()) {
    if (_ZOTFileAccess(folder.c_str(), 2, 0) != 0) _ZOTCreateDirectory(folder.c_str());
    // The dated path is kept even when it cannot be opened: the errors name it.
    trace.decided.path = ZOTUnicodeString(folder + "\\" + DatedName());
    if (OpenForAppending(trace, trace.decided.path)) return;
  }
  const std::string path = trace.decided.path.ConvertToUTF8();
  if (_ZOTFileAccess(path.c_str(), 0, 0) != 0) trace.decided.state = ZOTWibTraceFileState::CannotCreate;
  else if (_ZOTFileAccess(path.c_str(), 2, 0) != 0) trace.decided.state = ZOTWibTraceFileState::NotWritable;
  else trace.decided.state = ZOTWibTraceFileState::CannotOpen;
}

const char* FailureKey(int state) {
  switch (state) {
    case ZOTWibTraceFileState::CannotOpen: return "TraceUnableToManipulateFile";
    case ZOTWibTraceFileState::NotWritable: return "TraceUnableToWriteInFile";
    default: return "TraceToCreateFile";
  }
}

}  // namespace

void TraceMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                 const ZOTJubEvalContext* context) {
  if (!context) ZOTFatalError("pevalcontext", __FILE__, __LINE__);
  if (Count(arguments) < 1) return;
  const int level = IntegerOf(Parm(arguments, 1));
  if (level < 1 || level > 9) {
    Raise("TraceIncorrectLevel", {ZOTUnicodeString::BuildFromNum(level)}, context);
    return;
  }
  ZOTUnicodeString text;
  BuildMessageText(text, 1, arguments, result, context, ZOTWibMessages::TraceText);
  ZOTUnicodeString line(std::string(static_cast<std::size_t>(level - 1), '\t'));
  line += text;
  const ZOTIJubNaming_var source = const_cast<ZOTJubEvalContext*>(context)->Source();
  if (source && !ZOTGetEnv("TraceWithoutRuleName")) line = source->Name() + ": " + line;

  TraceFile& trace = TheTraceFile();
  if (trace.decided.state == ZOTWibTraceFileState::Undecided) Decide(trace);
  if (trace.decided.state != ZOTWibTraceFileState::Open) {
    Raise(FailureKey(trace.decided.state), {trace.decided.path}, context);
    return;
  }
  const std::string& bytes = line.ConvertToUTF8();
  ZOTFWrite(trace.file, bytes.data(), bytes.size());
  ZOTFWrite(trace.file, "\n", 1);
  ZOTFFlush(trace.file);
}

ZOTWibTraceFileState ZOTWibGetTraceFileState() { return TheTraceFile().decided; }

void ZOTWibResetTraceFileForTests() {
  TraceFile& trace = TheTraceFile();
  if (trace.file) ZOTFClose(trace.file);
  trace = TraceFile();
}
