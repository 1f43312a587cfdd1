// The engine's text streams: traces and the text forms of terms and values.
//
//   ZOTJubStream       base: << of texts and numbers, end of line (myendl), a left margin
//   ZOTJubOstrStream   writes into a string (str())
//   ZOTJubOStream      the process-wide output stream ZOTJubOStream::out, on standard error
//                      unless redirected (tests redirect it into a ZOTJubOstrStream): the
//                      engine's echo lines never mix with a host's results on standard output
//
// The margin is a number of blanks written before the first text of every line; AddMargin(2) and
// AddMargin(-2) indent and outdent; it never goes below 0. Numbers are written without the
// process locale: integers in decimal, reals in the shortest form that reads back the same.
#pragma once

#include "ZOTString.h"
#include "ZOTUnicodeString.h"

#include <string>
#include <string_view>

class ZOTJubStream {
public:
  constexpr ZOTJubStream() = default;
  ZOTJubStream(const ZOTJubStream&) = delete;
  ZOTJubStream& operator=(const ZOTJubStream&) = delete;
  virtual ~ZOTJubStream() = default;

  ZOTJubStream& operator<<(const ZOTUnicodeString& text) { return Write(text.ConvertToUTF8()); }
  ZOTJubStream& operator<<(const ZOTString& text) { return Write(text.str()); }
  ZOTJubStream& operator<<(const char* text) { return Write(text ? std::string_view(text) : std::string_view()); }
  ZOTJubStream& operator<<(std::string_view text) { return Write(text); }
  ZOTJubStream& operator<<(char c) { return Write(std::string_view(&c, 1)); }
  ZOTJubStream& operator<<(int value);
  ZOTJubStream& operator<<(unsigned value);
  ZOTJubStream& operator<<(long value);
  ZOTJubStream& operator<<(unsigned long value);
  ZOTJubStream& operator<<(long long value);
  ZOTJubStream& operator<<(double value);
  ZOTJubStream& operator<<(ZOTJubStream& (*manipulator)(ZOTJubStream&)) { return manipulator(*this); }

  // Ends the line ("\n"); the next text starts with the margin.
  ZOTJubStream& EndLine();
  virtual void Flush() {}

  void AddMargin(int delta) { SetMargin(margin_ + delta); }
  void SetMargin(int margin) { margin_ = margin < 0 ? 0 : margin; }
  int GetMargin() const { return margin_; }

protected:
  // Receives the text with margins already put in.
  virtual void WriteRaw(std::string_view bytes) = 0;
  friend class ZOTJubOStream;

private:
  ZOTJubStream& Write(std::string_view text);
  int margin_ = 0;
  bool atLineStart_ = true;
};

// The end-of-line manipulator: stream << "text" << myendl.
ZOTJubStream& myendl(ZOTJubStream& stream);

class ZOTJubOstrStream : public ZOTJubStream {
public:
  ZOTJubOstrStream() = default;
  ZOTUnicodeString str() const { return ZOTUnicodeString(text_); }
  const std::string& bytes() const { return text_; }
  void Clear() { text_.clear(); }
protected:
  void WriteRaw(std::string_view bytes) override { text_.append(bytes); }
private:
  std::string text_;
};

class ZOTJubOStream : public ZOTJubStream {
public:
  constexpr ZOTJubOStream() = default;
  // The engine's output stream (constant-initialised: usable from any initialiser).
  static ZOTJubOStream out;

  // Sends what this stream writes (with its own margin) to target; null restores standard
  // error. Answers the previous target.
  ZOTJubStream* Redirect(ZOTJubStream* target) {
    ZOTJubStream* old = target_;
    target_ = target == this ? nullptr : target;
    return old;
  }
  void Flush() override;

protected:
  void WriteRaw(std::string_view bytes) override;

private:
  ZOTJubStream* target_ = nullptr;
};
