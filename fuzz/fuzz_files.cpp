// Fuzzes the readers of the two kinds of text files a host hands to the engine: a program's
// script file (the volatile expression factory's reader) and a function library of a folder
// (<Name>.zlib, split into functions whose signatures are parsed; bodies are compiled on their
// first call, which never happens here). Nothing is evaluated: a program may loop for ever.
//
// Input: one selector byte, then the file's bytes.
#include "ProcessFolder.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTWibFolderFunctionsProvider.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One folder per fuzzing process, removed at exit.
const fs::path& Folder() {
  static const ZOTFuzz::ProcessFolder folder("zotkl_fuzz_files_");
  return folder.Path();
}

fs::path WriteFile(const char* name, const std::uint8_t* data, std::size_t size) {
  const fs::path path = Folder() / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                static_cast<std::streamsize>(size));
  return path;
}

void ReadScript(const std::uint8_t* data, std::size_t size) {
  const fs::path path = WriteFile("script.zkl", data, size);
  ZOTIJubExpression_var program;
  (void)ZOTJubExpressionVolatileFactory::Get()->CreateProgramFromFile(ZOTUnicodeString(path.string()), program);
  if (program) (void)program->Show();
}

void ReadLibrary(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ZOTWibLibraryFunctionText> functions;
  int faultLine = 0;
  const char* faultKey = nullptr;
  (void)ZOTWibSplitLibraryText(text, functions, faultLine, faultKey);
  // The whole provider: read, split, parse the signatures, register them.
  const fs::path path = WriteFile("Lib.zlib", data, size);
  ZOTVar<ZOTWibFolderFunctionsProvider> provider(
      ZOTMakeNew<ZOTWibFolderFunctionsProvider>(ZOTUnicodeString("Lib"), path));
  ZOTGoxErrorScope kept;
  try {
    (void)provider->Parse();
  } catch (const ZOTErrorException&) {
    // A refused library raises its error: that is the reader's answer, not a fault.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 16384) return 0;
  static const bool loaded = (ZOTJubRegisterTypeLibraries(), true);
  (void)loaded;
  if (data[0] & 1) ReadLibrary(data + 1, size - 1);
  else ReadScript(data + 1, size - 1);
  // Kept errors would pile up over the run; each library read replaces the functions of "Lib".
  ZOTGoxErrorManager::ResetForTests();
  return 0;
}
