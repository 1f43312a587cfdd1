// Index elements come from type libraries outside the engine: any key and any description bytes
// given to both index visitors (and the key reader) must be safe. Input: the key, a newline,
// then the description.
#include "ZOTJubDictIndexVisitor.h"
#include "ZOTJubDictionaryIndexVisitorFunctions.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\n');
  const std::string key = cut == std::string::npos ? input : input.substr(0, cut);
  const std::string description = cut == std::string::npos ? std::string() : input.substr(cut + 1);
  ZOTJubDictionaryIndexElement element(ZOTString(key), description, {"ZOTFuzzPackage"}, ZOTString());

  ZOTJubDictionaryIndexVisitorFunctions functions;
  functions.visit(element);
  functions.getFcts().RemoveDuplicates();

  ZOTJubDictIndexVisitor search;
  search.AddFilter("Function", true);
  search.AddFilter("Type", true);
  search.visit(element);
  (void)search.GetBestSignature();
  return 0;
}
