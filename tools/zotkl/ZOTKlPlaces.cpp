// The places of a run's evaluation errors, and the lines of the engine's texts in the files.
#include "ZOTKlPlaces.h"

#include "ZOTGoxEvaluationError.h"
#include "ZOTJubTermFactory.h"
#include "ZOTWibFolderFunctionsProvider.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

namespace {

int LineAt(const std::string& text, std::size_t position) {
  position = std::min(position, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(position), '\n'));
}

// A function (or the program) whose text holds lines.
struct Frame {
  std::string function, library, file;
  ZOTKlTextLines lines;
  bool program = false;
};

// The file of a library as the user names it: the program's folder as given, then the
// library's path below the folder of libraries.
std::string LibraryFile(const std::filesystem::path& file, const ZOTKlProgramPlace& program) {
  const std::filesystem::path below = file.lexically_relative(program.libraries);
  if (below.empty() || *below.begin() == "..") return file.string();
  return (std::filesystem::path(program.file).parent_path() / below).string();
}

Frame LibraryFrame(const ZOTUnicodeString& name, ZOTIWibFunctionsProvider& provider, const ZOTKlProgramPlace& program) {
  // Only the host's own libraries (files of the program's folder) know their files.
  if (typeid(provider) != typeid(ZOTWibFolderFunctionsProvider))
    return Frame{name.ConvertToUTF8(), provider.GetIdentifier().ConvertToUTF8(), "", ZOTKlTextLines(""), false};
  const auto& folder = static_cast<const ZOTWibFolderFunctionsProvider&>(provider);
  const ZOTWibLibraryFunctionText* text = folder.FunctionText(name);
  return Frame{name.ConvertToUTF8(), folder.LibraryName().ConvertToUTF8(), LibraryFile(folder.File(), program),
               text ? ZOTKlTextLines(text->text, text->line) : ZOTKlTextLines(""), false};
}

ZOTKlPlace PlaceOf(const Frame& frame, int line) {
  return ZOTKlPlace{frame.function, frame.library, frame.file, frame.lines.ToFile(line)};
}

}  // namespace

// ---- lines ----

// The engine writes "#Prog NAME ARGUMENTS  {BODY\n}" (ZOTJubTermFactory::GenerateRuleTextFromParamBody
// over ExtractBody): both parts are verbatim copies of the file's, each keeping its own offset.
ZOTKlTextLines::ZOTKlTextLines(std::string text, int first) : first_(first) {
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

int ZOTKlTextLines::ToFile(int line) const {
  if (line <= 0) return line;
  return first_ - 1 + std::max(1, line + (line >= bodyLine_ ? bodyOffset_ : headerOffset_));
}

// ---- places ----

void ZOTKlLocate(const ZOTError* object, const ZOTKlProgramPlace& program, ZOTKlError& error) {
  const ZOTKlTextLines none("");
  const ZOTKlTextLines& programLines = program.lines ? *program.lines : none;
  const auto* evaluation = object && object->IsAKindOf("ZOTGoxEvaluationError")
                               ? dynamic_cast<const ZOTGoxEvaluationError*>(object)
                               : nullptr;
  if (!evaluation) {
    error.line = programLines.ToFile(error.line);
    return;
  }
  // Walks the calls outwards in: each call of a library function is made at a line of the
  // frame before it, and opens the frame of its own text.
  std::vector<Frame> frames{Frame{program.name, "", program.file, programLines, true}};
  std::vector<int> callLines;   // callLines[i]: the line of frames[i] where frames[i + 1] was called
  const ZOTListValZOTUnicodeString& names = evaluation->GetStackNames();
  const ZOTRawCollint& lines = evaluation->GetStackLines();
  const std::vector<ZOTIWibFunctionsProvider_var>& libraries = evaluation->GetStackLibraries();
  if (names.Size() == lines.Size() && static_cast<std::size_t>(names.Size()) == libraries.size()) {
    for (int i = 1; i <= names.Size(); ++i) {
      ZOTIWibFunctionsProvider* library = libraries[static_cast<std::size_t>(i - 1)].get();
      if (!library) continue;
      callLines.push_back(lines[i]);
      frames.push_back(LibraryFrame(names[i], *library, program));
    }
  }
  const Frame& innermost = frames.back();
  error.line = innermost.lines.ToFile(error.line);
  if (frames.size() == 1) return;
  if (innermost.file != program.file) error.file = innermost.file;
  error.stack.push_back(ZOTKlPlace{innermost.function, innermost.library, innermost.file, error.line});
  for (std::size_t i = callLines.size(); i-- > 0;) error.stack.push_back(PlaceOf(frames[i], callLines[i]));
}
