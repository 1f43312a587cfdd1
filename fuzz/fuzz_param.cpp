// libFuzzer target: the command-line host's --param decoder over any NAME=VALUE text, and the
// parameter made from what it accepts.
//
// The decoder's source is compiled into this target so that it carries the fuzzer's coverage
// instrumentation (the host's own library is built without it).
#include "../tools/zotkl/ZOTKlParamDecoder.cpp"

#include "ZOTIJubInst.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ZOTKlParam param;
  std::string error;
  if (!ZOTKlDecodeParam(text, param, error)) {
    if (error.empty()) std::abort();   // every refusal says why
    return 0;
  }
  if (param.name.empty() || !ZOTKlIsUtf8Text(param.name)) std::abort();
  if ((param.value.kind == ZOTKlParamValue::Real || param.value.kind == ZOTKlParamValue::Magnitude) &&
      !std::isfinite(param.value.real))
    std::abort();
  if (param.value.kind == ZOTKlParamValue::Magnitude && !param.value.magnitude) std::abort();
  ZOTIJubParm_var parm = ZOTKlMakeParm(param);
  if (!parm || !parm->Value()) std::abort();
  (void)parm->Value()->AsDisplayString();
  return 0;
}
