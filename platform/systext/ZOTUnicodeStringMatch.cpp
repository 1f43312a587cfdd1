// Wildcard matching: the wildcard stands for any run of characters, the escape makes the next
// pattern character literal. Matching backtracks only to the last wildcard, so it takes at most
// length(text) * length(pattern) steps, never exponential time.
#include <vector>

#include "ZOTUTF8.h"
#include "ZOTUnicodeString.h"

namespace {

// One key per character: its code point, or for an invalid byte a value above the Unicode
// range, so that a bad byte matches only the same bad byte.
std::vector<char32_t> Keys(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp;
    const std::size_t n = ZOTUTF8::Decode(s, i, &cp);
    const auto byte = static_cast<unsigned char>(s[i]);
    out.push_back(n == 1 && byte >= 0x80 ? 0x110000 + byte : cp);
    i += n;
  }
  return out;
}

struct PatternChar {
  char32_t key;
  bool wildcard;  // an unescaped wildcard
};

std::vector<PatternChar> ReadPattern(const std::vector<char32_t>& p, char32_t wildcard, char32_t escape) {
  std::vector<PatternChar> out;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] == escape && i + 1 < p.size()) {
      out.push_back({p[++i], false});
    } else if (p[i] == wildcard) {
      if (out.empty() || !out.back().wildcard) out.push_back({p[i], true});  // "**" is "*"
    } else {
      out.push_back({p[i], false});
    }
  }
  return out;
}

}  // namespace

bool ZOTUnicodeString::WildMatch(const ZOTUnicodeString& pattern, ZOTUnicodeChar wildcard,
                                 ZOTUnicodeChar escape) const {
  const std::vector<char32_t> text = Keys(bytes_);
  const std::vector<PatternChar> pat = ReadPattern(Keys(pattern.bytes_), wildcard, escape);
  std::size_t t = 0, p = 0;
  std::size_t starP = std::string::npos, starT = 0;  // the last wildcard seen and where it resumed
  while (t < text.size()) {
    if (p < pat.size() && pat[p].wildcard) {
      starP = p++;
      starT = t;
    } else if (p < pat.size() && pat[p].key == text[t]) {
      ++p;
      ++t;
    } else if (starP != std::string::npos) {
      p = starP + 1;  // let the last wildcard take one more character
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p].wildcard) ++p;
  return p == pat.size();
}
