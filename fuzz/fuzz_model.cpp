// libFuzzer target: the command-line host's model files (--model): any text read as a model,
// then each object's value printed as the host prints it. Every refusal says why; an accepted
// model is made of objects found again by name.
//
// The host's sources are compiled into this target so that they carry the fuzzer's coverage
// instrumentation (the host's own library is built without it).
#include "../tools/zotkl/ZOTKlBind.cpp"
#include "../tools/zotkl/ZOTKlFile.cpp"
#include "../tools/zotkl/ZOTKlModel.cpp"
#include "../tools/zotkl/ZOTKlParamDecoder.cpp"

#include "ZOTError.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubMethodDictionary.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
void PrepareEngine() {
  static const bool prepared = [] {
    ZOTJubRegisterTypeLibraries();
    ZOTJubMethodDictionary::GetMethodDictionary()->Methods();
    return true;
  }();
  (void)prepared;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareEngine();
  const std::string text(reinterpret_cast<const char*>(data), size);
  ZOTModel model;
  std::string error;
  try {
    if (!ZOTKlLoadModel(text, model, error)) {
      if (error.empty()) std::abort();   // every refusal says why
      return 0;
    }
  } catch (const ZOTErrorException&) {
    std::abort();   // a model is refused with a message, never with an engine error
  }
  for (const ZOTBaseUnknown_var& object : model.Objects()) {
    const ZOTIJubObject_var named(object);
    if (!named || !model.Find(named->Name())) std::abort();
  }
  return 0;
}
