// zotkl tokens: the coloured pieces of a text, as a language editor receives them, or the
// occurrences of a selection (--select).
#include "ZOTKlCommands.h"

#include "ZOTJubContextForHighlighting.h"

// Checks both texts for UTF-8 before the engine is started, then fills a highlighting context
// under ZOTKlGuarded: from the selection if there is one, otherwise by scanning the whole text. A
// failed scan replaces the result with a host error and leaves the lambda before any token is
// copied. On success each record's bounds, category and text are copied out, and ok is set last.
ZOTKlResult ZOTKlTokens(const std::string& text, const std::string* selection) {
  ZOTKlResult result;
  result.command = ZOTKlResult::Tokens;
  if (!ZOTKlIsUtf8Text(text)) return ZOTKlHostError(ZOTKlResult::Tokens, "the text is not a UTF-8 text");
  if (selection && !ZOTKlIsUtf8Text(*selection))
    return ZOTKlHostError(ZOTKlResult::Tokens, "the selection is not a UTF-8 text");
  ZOTKlGuarded(result, ZOTKlError::Host, [&] {
    ZOTKlInitEngine();
    ZOTJubContextForHighlighting context;
    if (selection) {
      context.ComputeTokensFromSelection(text, *selection);
    } else if (FAILED(context.ComputeTokens(text))) {
      result = ZOTKlHostError(ZOTKlResult::Tokens, "the highlighting scanner stopped on a piece it cannot read");
      return;
    }
    for (void* p : context.GetTokens()) {
      const auto* record = static_cast<const ZOTJubTokenForHighlighting*>(p);
      result.tokens.push_back({record->Start(), record->End(), record->Category(), record->Text().ConvertToUTF8()});
    }
    result.ok = true;
  });
  return result;
}
