// ZOTJubHighlightLexer: the highlighting scanner over one text (ZOTJubHighlightScanner.l).
//
// It works on the text as written (strings and comments are seen), knows no header words,
// colours every keyword without asking any context, and never returns a token: each action
// hands one piece to the current highlighting context and the scan goes on to the end of the
// text. The flex scanner and its input are owned by the object and released on every way out,
// an error raised by an action included.
//
// Offsets are the editor's: a piece of names, numbers or operators counts its bytes (all ASCII);
// comments, literals, back-quoted names and the catch-all character count their code points
// (an invalid byte counts one); a carriage return counts nothing.
//
// A double-quoted literal is read past the scanner's buffer, straight from the text, so that a
// literal of any length is one piece. Any other piece longer than the scanner's 16,384-byte
// buffer is a fatal scanner error, as are a failed allocation and a missed end of buffer: the
// message "fatal error during highlighting lexer" goes to the standard output and Scan answers
// false with the pieces made so far.
#pragma once

#include <cstddef>
#include <string>

class ZOTJubHighlightLexer {
public:
  explicit ZOTJubHighlightLexer(std::string text);
  ~ZOTJubHighlightLexer();
  ZOTJubHighlightLexer(const ZOTJubHighlightLexer&) = delete;
  ZOTJubHighlightLexer& operator=(const ZOTJubHighlightLexer&) = delete;

  // Scans the whole text; false after a fatal scanner error.
  bool Scan();

  // ---- the scanner's side (ZOTJubHighlightScanner.l) ----
  int ReadInput(char* buffer, int maximum);
  // A piece of length bytes whose offsets count its bytes.
  void Piece(int category, const char* text, int length);
  // A piece whose offsets count its characters (no carriage return).
  void CharacterPiece(int category, const char* text, int length);
  // Text that gives no piece: the offset advances by its bytes ("->", ".").
  void Skip(int length);
  // A carriage return: no piece, no offset.
  void CarriageReturn() { ++consumed_; }
  // A double quote was matched: the literal runs to the first double quote after an even number
  // of backslashes, or to the end of the text, where the piece's text gets a closing quote.
  void DoubleQuotedLiteral(void* scanner);
  [[noreturn]] static void Fatal(const char* message);

private:
  std::string text_;
  std::size_t read_ = 0;       // bytes of text_ handed to the scanner
  std::size_t consumed_ = 0;   // bytes of text_ the actions have taken
  void* scanner_ = nullptr;
};

// The number of characters of bytes, carriage returns left out.
int ZOTJubEditorCharacters(const char* bytes, std::size_t length);
