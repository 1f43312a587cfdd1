// zotkl run: a program file read by the volatile expression factory's script reader, its
// magnitudes checked, run over the --param values, its out and in-out arguments printed. The
// libraries of reusable functions it includes are the .zlib files of the program's folder, the
// message catalogs it names the .nls files there.
#include "ZOTKlCommands.h"

#include "ZOTKlBind.h"
#include "ZOTKlDebugTree.h"
#include "ZOTKlFile.h"
#include "ZOTKlPlaces.h"

#include "ZOTIJubEvalFunction.h"
#include "ZOTIJubExpression.h"
#include "ZOTIJubFunction.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTMsgCatalog.h"
#include "ZOTWibFolderFunctionsProvider.h"

#include <filesystem>
#include <optional>

namespace {

std::string ProgramName(const ZOTIJubExpression_var& program) {
  ZOTIJubSignature_var signature = program ? program->Signature() : nullptr;
  return signature ? signature->Name().ConvertToUTF8() : std::string();
}

ZOTKlResult RunFailure(ZOTKlError error) {
  ZOTKlResult r;
  r.command = ZOTKlResult::Run;
  r.error = std::move(error);
  return r;
}

// The program of the file, or the reason there is none (the parse error of its text, with the
// line of the file).
bool ReadProgram(const std::string& path, const ZOTKlTextLines& lines, ZOTIJubExpression_var& program, ZOTKlResult& result) {
  const std::size_t mark = ZOTKlErrorMark();
  const HRESULT read = ZOTJubExpressionVolatileFactory::Get()->CreateProgramFromFile(ZOTUnicodeString(path), program);
  if (SUCCEEDED(read) && program) return true;
  ZOTKlError error;
  if (!ZOTKlLastError(mark, ZOTKlError::Parse, error)) {
    error.kind = ZOTKlError::Parse;
    error.line = 1;
    error.message = path + " holds no program: a name, its (arguments) : type and a { body }";
  } else {
    error.line = lines.ToFile(error.line);
  }
  result = RunFailure(error);
  return false;
}


}  // namespace

// The program's folder joins the catalog search path while it runs: a program names its own
// message catalogs (BuildMessageNLS) as it includes its own libraries. Catalog names stay plain
// file names.
class CatalogFolder {
public:
  explicit CatalogFolder(const std::filesystem::path& folder) : previous_(ZOTMsgCatalog::GetSearchPath()) {
    const std::string before = previous_.ConvertToUTF8();
    ZOTMsgCatalog::SetSearchPath(ZOTUnicodeString(before.empty() ? folder.string() : before + ";" + folder.string()));
  }
  ~CatalogFolder() { ZOTMsgCatalog::SetSearchPath(previous_); }
  CatalogFolder(const CatalogFolder&) = delete;
  CatalogFolder& operator=(const CatalogFolder&) = delete;

private:
  ZOTUnicodeString previous_;
};

ZOTKlResult ZOTKlRun(const std::string& path, const std::vector<ZOTKlParam>& params, const ZOTKlRunOptions& options) {
  ZOTKlResult result;
  result.command = ZOTKlResult::Run;
  std::string text, problem;
  if (!ZOTKlReadTextFile(path, text, problem)) return ZOTKlHostError(ZOTKlResult::Run, problem);

  const ZOTKlRunMessages messages(options);
  const std::size_t runMark = ZOTKlErrorMark();
  const std::filesystem::path folder = std::filesystem::absolute(std::filesystem::path(path)).parent_path();
  const CatalogFolder catalogs(folder);
  std::string debugProblem;
  ZOTKlGuarded(result, ZOTKlError::Evaluation, [&] {
    ZOTKlInitEngine();
    ZOTIJubExpression_var program;
    // The libraries a program includes («include "Geometry"») are the .zlib files of its folder.
    ZOTWibFolderLibraries::Install(folder);
    const ZOTKlTextLines lines(text);
    if (!ReadProgram(path, lines, program, result)) return;

    std::vector<ZOTIJubArg_var> args;
    std::vector<ZOTIJubParm_var> parms;
    if (!ZOTKlBindSignature(program->Signature(), params, args, parms, problem)) {
      result = ZOTKlHostError(ZOTKlResult::Run, problem);
      return;
    }
    std::optional<ZOTJubEvalContextSimple> context(std::in_place);
    // Units are checked before anything runs; a mismatch is reported like a parse error.
    ZOTIJubEvaluator_var evaluator;
    evaluator = ZOTBaseUnknown_var(program);
    ZOTKlError unitError;
    if (!ZOTKlCheckUnits(evaluator, *context, "program", unitError)) {
      unitError.line = lines.ToFile(unitError.line);
      result = RunFailure(unitError);
      return;
    }
    ZOTKlError refused;
    if (!ZOTKlCheckSubExpressions(program, refused)) {
      refused.line = lines.ToFile(refused.line);
      result = RunFailure(refused);
      return;
    }

    ZOTIJubFunction_var function;
    function = ZOTBaseUnknown_var(program);
    if (!function) {
      result = ZOTKlHostError(ZOTKlResult::Run, "the program cannot be run");
      return;
    }
    ZOTListValZOTBaseUnknown_var list;
    for (const ZOTIJubParm_var& p : parms) list.Append(ZOTBaseUnknown_var(p));
    // The debug tree is written after the run, failed or not, while the program lives.
    ZOTKlDebugRun debug(options, ProgramName(program), text, path);
    debug.Begin(&*context);
    const std::size_t mark = ZOTKlErrorMark();
    try {
      function->Run(&list, nullptr, &*context);
    } catch (...) {
      debug.Finish(true, debugProblem);
      throw;
    }
    // The errors of a silencing scope the program left open reach the host as the context ends.
    context.reset();
    const ZOTWIBError_var failed = ZOTKlLastErrorObject(mark);
    debug.Finish(failed, debugProblem);
    if (failed) {
      ZOTKlError error = ZOTKlErrorOf(failed.get(), ZOTKlError::Evaluation);
      ZOTKlLocate(failed.get(), ZOTKlProgramPlace{ProgramName(program), path, &lines, folder}, error);
      result = RunFailure(error);
      return;
    }
    result.ok = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
      const ZOTIJubArg::Mode mode = args[i]->GetMode();
      if (mode != ZOTIJubArg::Out && mode != ZOTIJubArg::InOut) continue;
      ZOTKlValue v = ZOTKlValueOf(parms[i]);
      v.name = args[i]->Name().ConvertToUTF8();
      result.outputs.push_back(v);
    }
  });
  ZOTKlDebugFileFailure(debugProblem, result);
  messages.Collect(runMark, result);
  return result;
}
