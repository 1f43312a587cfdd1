// The host's entry over the commands.
#include "ZOTKlMain.h"

#include "ZOTKlCommandLine.h"
#include "ZOTKlCommands.h"
#include "ZOTKlModel.h"
#include "ZOTKlRules.h"

#include "ZOTJubInstanceServices.h"
#include "ZOTJubValueServices.h"

#include "ZOTSystem.h"
#include "ZOTJubStream.h"
#include "zotkl_version.h"

#include <pthread.h>

#include <cstdio>

#include <set>

namespace {

constexpr int kUsageStatus = 64;

// Decodes every --param, refusing the same name twice; a host error on the first refusal.
bool DecodeParams(const std::vector<std::string>& texts, std::vector<ZOTKlParam>& params, std::string& error) {
  std::set<std::string> names;
  for (const std::string& t : texts) {
    ZOTKlParam p;
    if (!ZOTKlDecodeParam(t, p, error)) return false;
    if (!names.insert(p.name).second) {
      error = "--param " + p.name + " is given twice";
      return false;
    }
    params.push_back(std::move(p));
  }
  return true;
}

// Reads the model file into model and gives the "@NAME" values their objects; a host error
// otherwise. The engine is prepared first: the model's types stand on its own.
bool LoadModel(const ZOTKlOptions& options, ZOTModel& model, std::vector<ZOTKlParam>& params, ZOTKlResult& result) {
  if (options.model.empty()) return true;
  std::string error;
  const bool guarded = ZOTKlGuarded(result, ZOTKlError::Host, [&] {
    ZOTKlInitEngine();
    if (!ZOTKlLoadModelFile(options.model, model, error)) return;
    for (ZOTKlParam& p : params)
      if (!ZOTKlResolveObject(model, p.value, error)) {
        error = "--param " + p.name + ": " + error;
        return;
      }
  });
  if (!guarded) return false;
  if (!error.empty()) {
    result = ZOTKlHostError(options.command, error);
    return false;
  }
  return true;
}

// The objects of the --show texts (OBJ:ATTR); a message when one names no object of the model.
bool ShownObjects(const ZOTKlOptions& options, const ZOTModel& model, std::vector<ZOTBaseUnknown_var>& objects,
                  std::string& error) {
  if (!options.shows.empty() && options.model.empty()) {
    error = "--show needs --model";
    return false;
  }
  for (const std::string& show : options.shows) {
    const std::string name = show.substr(0, show.find(':'));
    objects.push_back(model.Find(ZOTUnicodeString(name)));
    if (!objects.back()) {
      error = "--show " + show + ": the model has no object " + name;
      return false;
    }
  }
  return true;
}

// The attributes --show names, read after the run.
void Show(const ZOTKlOptions& options, const std::vector<ZOTBaseUnknown_var>& objects, ZOTKlResult& result) {
  for (std::size_t i = 0; i < options.shows.size(); ++i) {
    const std::string& show = options.shows[i];
    ZOTKlShown shown{show.substr(0, show.find(':')), show.substr(show.find(':') + 1), {}};
    const ZOTUnicodeString attribute(shown.attribute);
    ZOTIJubParm_var parm = ZOTJubInstanceServices::ValueAsParm(ZOTIJubObject_var(objects[i]), attribute);
    // A part is no instance: the parameter it publishes under the name (as "@OBJ:ATTR" finds it).
    if (!parm) parm = ZOTJubValueServices::FindAttributeValue(objects[i], attribute, 0);
    if (!parm) {
      shown.value.text = "NULL";
      shown.value.set = false;
    } else {
      shown.value = ZOTKlValueOf(parm);
      shown.value.name.clear();
      if (!shown.value.set) shown.value.text = "NULL";
      if (shown.value.list) {
        std::string text = "[";
        for (std::size_t k = 0; k < shown.value.items.size(); ++k) text += (k ? ", " : "") + shown.value.items[k].text;
        shown.value.text = text + "]";
      }
    }
    result.shown.push_back(std::move(shown));
  }
}

ZOTKlResult Execute(const ZOTKlOptions& options) {
  std::vector<ZOTKlParam> params;
  std::string error;
  if (!DecodeParams(options.params, params, error)) return ZOTKlHostError(options.command, error);
  // The model's objects live as long as the command that reads them, and so do the session's
  // user, security context and switches its settings give.
  ZOTModel model;
  struct SessionOfTheCommand {
    ~SessionOfTheCommand() { ZOTKlResetSession(); }
  } session;
  ZOTKlResult failed;
  failed.command = options.command;
  if (!LoadModel(options, model, params, failed)) return failed;
  std::vector<ZOTBaseUnknown_var> shownObjects;
  if (!ShownObjects(options, model, shownObjects, error)) return ZOTKlHostError(options.command, error);
  ZOTKlRunOptions run;
  run.answerYes = options.answerYes;
  run.traceFile = options.traceFile;
  run.debugTree = options.debugTree;
  run.debugLive = options.debugLive;
  switch (options.command) {
    case ZOTKlResult::Eval:
    case ZOTKlResult::Run: {
      ZOTKlResult result = options.command == ZOTKlResult::Eval ? ZOTKlEval(options.operand, params, run)
                                                                : ZOTKlRun(options.operand, params, run);
      if (result.ok) Show(options, shownObjects, result);
      return result;
    }
    case ZOTKlResult::Parse:
      return options.restricted ? ZOTKlParseRestricted(options.operand, options.restriction) : ZOTKlParse(options.operand);
    case ZOTKlResult::Tokens: return ZOTKlTokens(options.operand, options.selected ? &options.selection : nullptr);
  }
  return ZOTKlHostError(options.command, "unknown command");
}

// The engine walks its term trees recursively: a long chain of operators is as deep as it is
// long. The command runs on a thread with a large stack (reserved, touched only as deep as it
// goes) so that every text the host accepts fits; without the thread it runs here.
constexpr std::size_t kCommandStackBytes = std::size_t(1) << 30;

struct CommandRun {
  const ZOTKlOptions* options;
  ZOTKlResult result;
};

void* RunCommand(void* data) {
  auto* run = static_cast<CommandRun*>(data);
  run->result = Execute(*run->options);
  return nullptr;
}

ZOTKlResult ExecuteWithLargeStack(const ZOTKlOptions& options) {
  CommandRun run{&options, {}};
  pthread_attr_t attributes;
  pthread_t thread;
  bool started = pthread_attr_init(&attributes) == 0;
  started = started && pthread_attr_setstacksize(&attributes, kCommandStackBytes) == 0 &&
            pthread_create(&thread, &attributes, RunCommand, &run) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) return Execute(options);
  pthread_join(thread, nullptr);
  return run.result;
}

// The engine's output stream (its echo lines and banners) sent to the host's error stream while
// a command runs, so that standard output holds the results alone (one JSON object with --json).
class EngineOutputOnErrors : public ZOTJubStream {
public:
  explicit EngineOutputOnErrors(std::ostream& err) : err_(err), previous_(ZOTJubOStream::out.Redirect(this)) {}
  ~EngineOutputOnErrors() override {
    err_.flush();
    ZOTJubOStream::out.Redirect(previous_);
  }
  void Flush() override { err_.flush(); }

protected:
  void WriteRaw(std::string_view bytes) override { err_.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); }

private:
  std::ostream& err_;
  ZOTJubStream* previous_;
};

}  // namespace

int ZOTKlMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && ZOTKlIsRulesCommand(args[0])) return ZOTKlRulesMain(args, out, err);
  ZOTKlOptions options;
  std::string error;
  if (!ZOTKlParseArguments(args, options, error)) {
    err << "zotkl: " << error << "\n" << ZOTKlUsage();
    return kUsageStatus;
  }
  if (options.help) {
    out << ZOTKlUsage();
    return 0;
  }
  if (options.version) {
    out << "zotkl " << zotkl_version << "\n";
    return 0;
  }
  // The scanners' fatal errors, written to the C runtime's standard output, are no output of the
  // command either: they go to stderr.
  ZOTSetStandardOutput(stderr);
  ZOTKlResult result;
  {
    EngineOutputOnErrors engineOutput(err);
    result = ExecuteWithLargeStack(options);
  }
  if (options.json) {
    out << ZOTKlToJson(result).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  } else {
    ZOTKlPrint(result, out, err);
  }
  return ZOTKlExitStatus(result);
}
