// The host's entry over the commands.
#include "ZOTKlMain.h"

#include "ZOTKlCommandLine.h"
#include "ZOTKlCommands.h"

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

ZOTKlResult Execute(const ZOTKlOptions& options) {
  std::vector<ZOTKlParam> params;
  std::string error;
  if (!DecodeParams(options.params, params, error)) return ZOTKlHostError(options.command, error);
  switch (options.command) {
    case ZOTKlResult::Eval: return ZOTKlEval(options.operand, params);
    case ZOTKlResult::Run: return ZOTKlRun(options.operand, params);
    case ZOTKlResult::Parse: return ZOTKlParse(options.operand);
  }
  return ZOTKlHostError(options.command, "unknown command");
}

}  // namespace

int ZOTKlMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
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
  const ZOTKlResult result = Execute(options);
  if (options.json) {
    out << ZOTKlToJson(result).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  } else {
    ZOTKlPrint(result, out, err);
  }
  return ZOTKlExitStatus(result);
}
