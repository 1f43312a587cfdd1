// The highlighting scanner's life and actions.
#include "ZOTJubHighlightLexer.h"

#include "ZOTJubContextForHighlighting.h"
#include "ZOTSystem.h"
#include "ZOTUTF8.h"

#include <algorithm>
#include <cstring>
#include <new>

// The entry points of the generated scanner (prefix zotjub_hl_).
int zotjub_hl_lex_init_extra(ZOTJubHighlightLexer* extra, void** scanner);
int zotjub_hl_lex_destroy(void* scanner);
// One call scans the whole text, since no action returns a token.
int zotjub_hl_lex(void* scanner);
void ZOTJubHighlightScanFlush(void* scanner);

namespace {

// What a fatal scanner error leaves: the scan ends where it is.
struct FatalScannerError {};

}  // namespace

// For "a", a carriage return, a line feed and a two-byte "é", 5 bytes give 3: the carriage return
// is passed over and "é" counts once.
int ZOTJubEditorCharacters(const char* bytes, std::size_t length) {
  const std::string_view text(bytes, length);
  int count = 0;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    const std::size_t n = ZOTUTF8::Decode(text, i, &cp);
    if (text[i] != '\r') ++count;
    i += n;
  }
  return count;
}

ZOTJubHighlightLexer::ZOTJubHighlightLexer(std::string text) : text_(std::move(text)) {
  // The scanner keeps this object's address to reach it from the actions. A failed start leaves
  // null, which Scan reports and the destructor skips.
  if (zotjub_hl_lex_init_extra(this, &scanner_) != 0) scanner_ = nullptr;
}

ZOTJubHighlightLexer::~ZOTJubHighlightLexer() {
  if (scanner_) zotjub_hl_lex_destroy(scanner_);
}

bool ZOTJubHighlightLexer::Scan() {
  if (!scanner_) {
    ZOTWriteStandardOutputLine("fatal error during highlighting lexer");
    return false;
  }
  try {
    zotjub_hl_lex(scanner_);
  } catch (const FatalScannerError&) {
    // Fatal has already written the message.
    return false;
  } catch (const std::bad_alloc&) {
    ZOTWriteStandardOutputLine("fatal error during highlighting lexer");
    return false;
  }
  return true;
}

// Throwing unwinds to Scan, where flex's default handler would end the process.
void ZOTJubHighlightLexer::Fatal(const char*) {
  ZOTWriteStandardOutputLine("fatal error during highlighting lexer");
  throw FatalScannerError();
}

// Returning 0 tells flex that the input has ended. read_ usually runs ahead of consumed_, as the
// scanner buffers bytes before matching them.
int ZOTJubHighlightLexer::ReadInput(char* buffer, int maximum) {
  if (maximum <= 0 || read_ >= text_.size()) return 0;
  const std::size_t n = std::min(static_cast<std::size_t>(maximum), text_.size() - read_);
  std::memcpy(buffer, text_.data() + read_, n);
  read_ += n;
  return static_cast<int>(n);
}

namespace {

void Record(long length, int category, const char* text) {
  const long start = ZOTJubContextForHighlighting::_NbChars;
  ZOTJubContextForHighlighting::AddTokenToCurrentContext(start, start + length, category, text);
  ZOTJubContextForHighlighting::_NbChars = start + length;
}

}  // namespace

void ZOTJubHighlightLexer::Piece(int category, const char* text, int length) {
  consumed_ += static_cast<std::size_t>(length);
  Record(length, category, std::string(text, static_cast<std::size_t>(length)).c_str());
}

// The two counters part here: a two-byte "é" moves consumed_ by 2 but the offset by 1.
void ZOTJubHighlightLexer::CharacterPiece(int category, const char* text, int length) {
  consumed_ += static_cast<std::size_t>(length);
  Record(ZOTJubEditorCharacters(text, static_cast<std::size_t>(length)), category,
         std::string(text, static_cast<std::size_t>(length)).c_str());
}

void ZOTJubHighlightLexer::Skip(int length) {
  consumed_ += static_cast<std::size_t>(length);
  ZOTJubContextForHighlighting::_NbChars += length;
}

void ZOTJubHighlightLexer::DoubleQuotedLiteral(void* scanner) {
  // consumed_ is at the opening quote, which the scanner has just matched.
  const std::size_t open = consumed_;
  std::size_t at = open + 1, backslashes = 0;
  bool closed = false;
  for (; at < text_.size(); ++at) {
    const char c = text_[at];
    // A quote after an odd run of backslashes is escaped: \" continues the literal, while \\"
    // closes it, the two backslashes pairing off.
    if (c == '"' && backslashes % 2 == 0) {
      closed = true;
      ++at;
      break;
    }
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
  const std::string piece(text_, open, at - open);
  // The piece's length is what the text holds; a quote added to close it is not counted.
  Record(ZOTJubEditorCharacters(piece.data(), piece.size()), 1, closed ? piece.c_str() : (piece + '"').c_str());
  // The scanner may have buffered bytes beyond the literal, or not yet read to its end. Both
  // counters move to the byte after it, and the flush drops the buffer, so that ReadInput resumes
  // there; otherwise buffered bytes of the literal would be scanned again.
  consumed_ = read_ = at;
  ZOTJubHighlightScanFlush(scanner);
}
