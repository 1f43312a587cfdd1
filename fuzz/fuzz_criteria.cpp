// Criteria files are written by hand or by other tools: any text read by the criteria handler
// must be safe. What it collects is always the kind and whole pairs, and the conversion of it
// never fails on what the handler gives.
#include "ZOTWibCompliancyFunctions.h"

#include "ZOTJubRegistration.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ZOTJubRegisterLibrary();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Criteria and keys of the example file, and ones that only a mutated text names.
  for (const char* criterion : {"Bolt.M8", "C"})
    for (const char* key : {"Length", "Finishes", "P"}) {
      const ZOTListValZOTUnicodeString texts = ZOTWibParseCriteriaTexts(bytes, criterion, key);
      if (texts.Size() != 0 && texts.Size() % 2 == 0) __builtin_trap();
      (void)ZOTWibCriteriaParameter(texts);
    }
  return 0;
}
