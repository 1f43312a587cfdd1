// Fuzzes syntax colouring: the highlighting scanner over any text (its fatal errors included) with
// the built-in library loaded, so that constants and types are re-typed, and the marking of a
// selection. Every record must lie within the text's characters, in order and without overlap.
//
// Input: one selector byte, then the text; for a selection the text and the selection are
// separated by '\x01'.
#include "ZOTJubContextForHighlighting.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTSystem.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The records of context, checked against the number of characters of the text.
void Check(const ZOTJubContextForHighlighting& context, const ZOTUnicodeString& text, bool counted) {
  long previous = 0;
  for (void* p : context.GetTokens()) {
    const auto* r = static_cast<const ZOTJubTokenForHighlighting*>(p);
    if (r->Start() < previous || r->End() < r->Start() || r->Category() < 0 || r->Category() > 13) std::abort();
    previous = r->End();
  }
  if (counted && previous > text.Length()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 65536) return 0;
  static const bool ready = [] {
    ZOTJubRegisterTypeLibraries();
    // The fatal messages of the scanner would fill the fuzzer's output.
    static std::FILE* sink = std::fopen("/dev/null", "w");
    ZOTSetStandardOutput(sink);
    return true;
  }();
  (void)ready;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  static ZOTJubContextForHighlighting context;   // names classified pile up as in an editor
  if (data[0] & 1) {
    const std::size_t cut = bytes.find('\x01');
    const ZOTUnicodeString text(bytes.substr(0, cut));
    const ZOTUnicodeString selection(cut == std::string::npos ? std::string() : bytes.substr(cut + 1));
    context.ComputeTokensFromSelection(text, selection);
    Check(context, text, true);
    return 0;
  }
  const ZOTUnicodeString text(bytes);
  const bool complete = context.ComputeTokens(text) == S_OK;
  Check(context, text, complete);
  return 0;
}
