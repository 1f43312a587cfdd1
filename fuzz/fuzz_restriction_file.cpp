// libFuzzer target: the command-line host's reader of restriction files over any text, and the
// restriction made from what it accepts, asked as the restriction checker asks it.
//
// The reader's source is compiled into this target so that it carries the fuzzer's coverage
// instrumentation (the host's own library is built without it).
#include "../tools/zotkl/ZOTKlRestriction.cpp"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ZOTKlRestrictionRules rules;
  int line = -1;
  std::string error;
  if (!ZOTKlReadRestriction(text, rules, line, error)) {
    // Every refusal says why, at a line of the text.
    if (error.empty() || line < 1) std::abort();
    return 0;
  }
  if (line != 0) std::abort();
  for (const std::string& keyword : rules.keywords)
    if (keyword != "if" && keyword != "for") std::abort();
  ZOTVar<ZOTKlRestriction> restriction = ZOTMakeNew<ZOTKlRestriction>(rules);
  unsigned char nonAtomic = 1, atomic = 1, keywords = 1, signatures = 1, other = 1;
  restriction->FillChecks(nonAtomic, atomic, keywords, signatures, other);
  if ((keywords != 0) != !rules.keywords.empty() || (atomic != 0) != !rules.types.empty() || other != 0) std::abort();
  if (restriction->TestKeyword("if") != (rules.keywords.count("if") ? 1 : 0)) std::abort();
  (void)restriction->GetName();
  return 0;
}
