// zotkl run: a program file read by the volatile expression factory's script reader, its
// magnitudes checked, run over the --param values, its out and in-out arguments printed. The
// libraries of reusable functions it includes are the .zlib files of the program's folder, the
// message catalogs it names the .nls files there.
#include "ZOTKlCommands.h"

#include "ZOTKlBind.h"
#include "ZOTKlFile.h"

#include "ZOTIJubEvalFunction.h"
#include "ZOTIJubExpression.h"
#include "ZOTIJubFunction.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubTermFactory.h"
#include "ZOTMsgCatalog.h"
#include "ZOTWibFolderFunctionsProvider.h"

#include <filesystem>

#include <algorithm>

namespace {

int LineAt(const std::string& text, std::size_t position) {
  position = std::min(position, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(position), '\n'));
}

// The factory parses the program text it writes from the file's name, argument part and body
// (ZOTJubTermFactory::GenerateRuleTextFromParamBody over ExtractBody): the lines of that text
// are taken back to the file's. Both parts are verbatim copies, each keeping its own offset.
class FileLines {
public:
  explicit FileLines(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    const std::size_t marker = text.find("#Prog");
    if (marker != std::string::npos) text.erase(marker, 5);
    const std::size_t paren = text.find('('), brace = paren == std::string::npos ? paren : text.find('{', paren);
    if (brace == std::string::npos) return;
    ZOTUnicodeString params, body, written;
    if (FAILED(ZOTJubTermFactory::ExtractBody(ZOTUnicodeString(text), params, body))) return;
    const ZOTUnicodeString name = ZOTUnicodeString(text.substr(0, paren)).Strip();
    ZOTJubTermFactory::GenerateRuleTextFromParamBody(name, params, body, written);
    const std::string generated = written.ConvertToUTF8(), p = params.ConvertToUTF8(), b = body.ConvertToUTF8();
    const std::size_t generatedParams = generated.find(p), generatedBody = generated.find(b, generatedParams + p.size());
    const std::size_t fileBody = text.find(b, brace);
    if (generatedParams == std::string::npos || generatedBody == std::string::npos || fileBody == std::string::npos)
      return;
    bodyLine_ = LineAt(generated, generatedBody);
    bodyOffset_ = LineAt(text, fileBody) - bodyLine_;
    headerOffset_ = LineAt(text, paren) - LineAt(generated, generatedParams);
  }
  int ToFile(int line) const {
    if (line <= 0) return line;
    return std::max(1, line + (line >= bodyLine_ ? bodyOffset_ : headerOffset_));
  }

private:
  int bodyLine_ = 1, bodyOffset_ = 0, headerOffset_ = 0;
};

ZOTKlResult RunFailure(ZOTKlError error) {
  ZOTKlResult r;
  r.command = ZOTKlResult::Run;
  r.error = std::move(error);
  return r;
}

// The program of the file, or the reason there is none (the parse error of its text, with the
// line of the file).
bool ReadProgram(const std::string& path, const FileLines& lines, ZOTIJubExpression_var& program, ZOTKlResult& result) {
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
  ZOTKlGuarded(result, ZOTKlError::Evaluation, [&] {
    ZOTKlInitEngine();
    ZOTIJubExpression_var program;
    // The libraries a program includes («include "Geometry"») are the .zlib files of its folder.
    ZOTWibFolderLibraries::Install(folder);
    const FileLines lines(text);
    if (!ReadProgram(path, lines, program, result)) return;

    std::vector<ZOTIJubArg_var> args;
    std::vector<ZOTIJubParm_var> parms;
    if (!ZOTKlBindSignature(program->Signature(), params, args, parms, problem)) {
      result = ZOTKlHostError(ZOTKlResult::Run, problem);
      return;
    }
    ZOTJubEvalContextSimple context;
    // Units are checked before anything runs; a mismatch is reported like a parse error.
    ZOTIJubEvaluator_var evaluator;
    evaluator = ZOTBaseUnknown_var(program);
    ZOTKlError unitError;
    if (!ZOTKlCheckUnits(evaluator, context, "program", unitError)) {
      unitError.line = lines.ToFile(unitError.line);
      result = RunFailure(unitError);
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
    const std::size_t mark = ZOTKlErrorMark();
    function->Run(&list, nullptr, &context);
    ZOTKlError error;
    if (ZOTKlLastError(mark, ZOTKlError::Evaluation, error)) {
      error.line = lines.ToFile(error.line);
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
  messages.Collect(runMark, result);
  return result;
}
