// Margins, numbers and the targets of the engine's streams.
#include "ZOTJubStream.h"

#include <charconv>
#include <cstdio>

// Cuts outgoing text into lines, puts the left margin in front of them and passes each piece to
// the virtual WriteRaw. Numbers are turned into text first and take the same path, so they are
// indented like any other text. The output stream at the end sends its pieces to a redirect target
// or, without one, to standard error.
constinit ZOTJubOStream ZOTJubOStream::out;

// Writes text, putting the margin before the first text of each line.
ZOTJubStream& ZOTJubStream::Write(std::string_view text) {
  while (!text.empty()) {
    // A line holding only its newline gets no margin. With margin 2, "a\n\nb" goes out as "  a\n",
    // "\n" and "  b".
    if (atLineStart_ && text.front() != '\n' && margin_ > 0) WriteRaw(std::string(static_cast<std::size_t>(margin_), ' '));
    std::size_t nl = text.find('\n');
    std::size_t n = nl == std::string_view::npos ? text.size() : nl + 1;
    WriteRaw(text.substr(0, n));
    // Kept between calls: a later Write that continues the same line must not get a second margin.
    atLineStart_ = nl != std::string_view::npos;
    text.remove_prefix(n);
  }
  return *this;
}

ZOTJubStream& ZOTJubStream::EndLine() { return Write("\n"); }

ZOTJubStream& myendl(ZOTJubStream& stream) { return stream.EndLine(); }

template <class N>
static std::string_view NumberText(char (&buf)[64], N value) {
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string_view(buf, static_cast<std::size_t>(end - buf)) : std::string_view();
}

ZOTJubStream& ZOTJubStream::operator<<(int value) { char b[64]; return Write(NumberText(b, value)); }
ZOTJubStream& ZOTJubStream::operator<<(unsigned value) { char b[64]; return Write(NumberText(b, value)); }
ZOTJubStream& ZOTJubStream::operator<<(long value) { char b[64]; return Write(NumberText(b, value)); }
ZOTJubStream& ZOTJubStream::operator<<(unsigned long value) { char b[64]; return Write(NumberText(b, value)); }
ZOTJubStream& ZOTJubStream::operator<<(long long value) { char b[64]; return Write(NumberText(b, value)); }
ZOTJubStream& ZOTJubStream::operator<<(double value) { return Write(ZOTUnicodeString::BuildFromNum(value).ConvertToUTF8()); }

void ZOTJubOStream::WriteRaw(std::string_view bytes) {
  // Calls the target's WriteRaw rather than its Write, so the target's own margin is not added to
  // this stream's.
  if (target_) {
    target_->WriteRaw(bytes);
    return;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

void ZOTJubOStream::Flush() {
  if (target_)
    target_->Flush();
  else
    std::fflush(stderr);
}
