// Value texts come from formulas and host parameters: decoding any bytes as a number with a
// unit, or as a value of each predefined type, must be safe.
#include "ZOTJubContext.h"
#include "ZOTJubValueServices.h"
#include "ZOTParmDictionary.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  ZOTUnicodeString text(bytes);
  double value = 0;
  ZOTIJubMagnitude_var magnitude;
  (void)ZOTJubDecodeValue(text, value, magnitude);
  (void)ZOTJubContext::Convert(bytes.c_str(), value);
  (void)ZOTJubContext::AtoI(text);
  for (int id = 0; id < ZOTJubPredefCount; ++id) {
    ZOTIJubType_var type = ZOTParmDictionary::GetPredefinedType(static_cast<ZOTJubPredefinedType>(id));
    ZOTIJubInst_var v = ZOTJubValueServices::DecodeText(type, text);
    if (!v.IsNull()) (void)v->AsDisplayString();
  }
  ZOTUnicodeString corrected;
  (void)ZOTJubValueServices::ValidPathname(text, corrected);
  return 0;
}
