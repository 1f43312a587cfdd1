// The engine's text streams: string stream, margins, numbers and the redirectable output.
#include "ZOTJubStream.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(JubStream, WritesTextsAndNumbersIntoAString) {
  ZOTJubOstrStream s;
  s << "a=" << 12 << ", b=" << -3LL << ", c=" << 2.5 << ", d=" << 0.1 << ' ' << ZOTUnicodeString("é") << ZOTString("!")
    << static_cast<const char*>(nullptr);
  EXPECT_EQ(s.str(), "a=12, b=-3, c=2.5, d=0.1 é!");
  s.Clear();
  s << std::numeric_limits<int>::min() << ' ' << 4294967295u << ' ' << 1e300;
  EXPECT_EQ(s.bytes(), "-2147483648 4294967295 1e+300");
}

TEST(JubStream, MarginIndentsEveryLineStart) {
  ZOTJubOstrStream s;
  s << "> solving: " << myendl;
  s.AddMargin(2);
  s << "line one" << myendl << "two\nthree" << myendl;
  s << myendl;   // an empty line gets no blanks
  s.AddMargin(-2);
  s << "back" << myendl;
  EXPECT_EQ(s.bytes(), "> solving: \n  line one\n  two\n  three\n\nback\n");
  s.AddMargin(-5);
  EXPECT_EQ(s.GetMargin(), 0);
  s.SetMargin(4);
  s.Clear();
  s << "x";
  s << "y" << myendl;   // the margin only at the start of the line
  EXPECT_EQ(s.bytes(), "    xy\n");
}

TEST(JubStream, OutputStreamRedirectsForTests) {
  ZOTJubOstrStream capture;
  ZOTJubStream* old = ZOTJubOStream::out.Redirect(&capture);
  ZOTJubOStream::out.SetMargin(2);
  ZOTJubOStream::out << "> Parse ERROR  " << myendl;
  ZOTJubOStream::out.SetMargin(0);
  ZOTJubOStream::out << "end" << myendl;
  ZOTJubOStream::out.Flush();
  EXPECT_EQ(capture.bytes(), "  > Parse ERROR  \nend\n");
  EXPECT_EQ(ZOTJubOStream::out.Redirect(&ZOTJubOStream::out), &capture);   // itself means standard output
  EXPECT_EQ(ZOTJubOStream::out.Redirect(old), nullptr);
}

}  // namespace
