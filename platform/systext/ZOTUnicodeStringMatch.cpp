// Wildcard matching: the wildcard stands for any run of characters, the escape makes the next
// pattern character literal. Matching works on code points and backtracks only to the last
// wildcard, so it takes at most length(text) * length(pattern) steps, never exponential time.
#include <vector>

#include "ZOTUnicodeString.h"

namespace {

struct PatternChar {
  char32_t cp;
  bool wildcard;  // an unescaped wildcard
};

std::vector<PatternChar> ReadPattern(const std::u32string& p, char32_t wildcard, char32_t escape) {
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
  const std::u32string text = ToCodePoints();
  const std::vector<PatternChar> pat = ReadPattern(pattern.ToCodePoints(), wildcard, escape);
  std::size_t t = 0, p = 0;
  std::size_t starP = std::string::npos, starT = 0;  // the last wildcard seen and where it resumed
  while (t < text.size()) {
    if (p < pat.size() && pat[p].wildcard) {
      starP = p++;
      starT = t;
    } else if (p < pat.size() && pat[p].cp == text[t]) {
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
