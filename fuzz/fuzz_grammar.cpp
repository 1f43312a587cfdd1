// Fuzzes the main scanner and the grammar through the recording parse context: any text, in an
// ordinary or a concept context, behind any of the text-kind headers.
#include "ZOTJubRecordingContext.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 65536) return 0;
  static const char* const headers[] = {"", "#Exp f() : #Real { ", "#Prog p() : #Void { ", "#Chk c() : #Boolean { ",
                                        "#KbeL {{{ ", "#Dic ", "#ProgEd ", "#ExpEd "};
  const std::uint8_t flags = data[0];
  std::string text = headers[flags & 7];
  text.append(reinterpret_cast<const char*>(data + 1), size - 1);

  ZOTJubRecordingContext context;
  context.kbeContext = (flags & 8) ? 1 : 0;
  context.kbeFormula = (flags & 16) ? 1 : 0;
  context.includeEnabled = (flags & 32) ? 0 : 1;
  if (flags & 64) context.unavailableKeywords = {"break", "continue", "exit"};
  context.ParseText(text);
  if (flags & 128) {
    ZOTJubRecordingContext tokens;
    ZOTJubDumpTokens(tokens, text);
  }
  return 0;
}
