// ZOTOvuRegex over PCRE2: compilation, anchored and free matches under limits, groups, and the
// substitution loop.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "ZOTOvuRegex.h"

#include <pcre2.h>

namespace {
// Stands for both offsets of a group that took no part in the match, so Group can answer empty
// text without cutting the subject.
constexpr std::size_t kUnset = std::string::npos;

ZOTUnicodeString EngineText(int code) {
  PCRE2_UCHAR buffer[256];
  const int n = pcre2_get_error_message(code, buffer, sizeof buffer);
  if (n < 0) return ZOTUnicodeString("error " + std::to_string(code));
  return ZOTUnicodeString(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

ZOTOvuRegexError Failure(int code, ZOTOvuRegexError::Kind kind, ZOTUnicodeString text) {
  ZOTOvuRegexError e;
  // Code 0 becomes -1, so a failure built here never carries a zero code.
  e.code = code == 0 ? -1 : code;
  e.kind = kind;
  e.text = std::move(text);
  return e;
}

// A failed match: the limits, or any other refusal of the engine.
ZOTOvuRegexError MatchFailure(int rc) {
  const bool limit = rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
                     rc == PCRE2_ERROR_NOMEMORY;
  return Failure(rc, limit ? ZOTOvuRegexError::Limit : ZOTOvuRegexError::Other, EngineText(rc));
}

// A result above the bound.
ZOTOvuRegexError TooLong(std::size_t bound) {
  return Failure(PCRE2_ERROR_NOMEMORY, ZOTOvuRegexError::Replacement,
                 "the replaced text would hold more than " + ZOTUnicodeString::BuildFromNum(static_cast<long long>(bound)) +
                     " bytes");
}

// The start of the character after the one at offset (UTF mode: its continuation bytes too).
std::size_t NextCharacter(const std::string& text, std::size_t offset, bool utf) {
  // In UTF mode bytes of the form 10xxxxxx are skipped: from offset 0 of C3 A9 the answer is 2. At
  // the end of the text the answer is one past its size, which is what ends the loop in Sub.
  std::size_t next = offset + 1;
  if (utf)
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
  return next;
}
}  // namespace

// Owns the PCRE2 handles. The context with its limits lasts as long as the object, while the code
// and its match data are replaced together by each Compile.
struct ZOTOvuRegex::Engine {
  pcre2_code* code = nullptr;
  pcre2_match_context* context = nullptr;
  pcre2_match_data* data = nullptr;
  bool utf = false;
  std::uint32_t captures = 0;

  Engine() {
    context = pcre2_match_context_create(nullptr);
    if (context) {
      pcre2_set_match_limit(context, MatchLimit);
      pcre2_set_depth_limit(context, DepthLimit);
      pcre2_set_heap_limit(context, HeapLimitKiB);
    }
  }
  ~Engine() {
    Drop();
    pcre2_match_context_free(context);
  }
  // PCRE2's free functions accept null, and the pointers are nulled here, so this may run before
  // the first pattern, after a failed one and again in the destructor.
  void Drop() {
    pcre2_match_data_free(data);
    pcre2_code_free(code);
    data = nullptr;
    code = nullptr;
    captures = 0;
  }
  int Run(const std::string& text, std::size_t offset, std::uint32_t options, pcre2_match_data* into) const {
    return pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), offset, options, into, context);
  }
};

ZOTOvuRegex::ZOTOvuRegex() : engine_(std::make_unique<Engine>()) {}
ZOTOvuRegex::~ZOTOvuRegex() = default;

bool ZOTOvuRegex::IsCompiled() const { return engine_->code != nullptr; }

ZOTOvuRegexError ZOTOvuRegex::Compile(const ZOTOvuUTF8String& pattern, int options) {
  // The old pattern and groups go first, so after a failed compilation IsCompiled answers false
  // rather than leaving the previous pattern in use.
  engine_->Drop();
  groups_.clear();
  subject_.clear();
  failure_ = ZOTOvuRegexError();
  engine_->utf = (options & UTF) != 0;
  // With invalid UTF allowed, malformed bytes in a subject do not make the match fail with an
  // error; they simply cannot be part of a match.
  const std::uint32_t flags = engine_->utf ? PCRE2_UTF | PCRE2_MATCH_INVALID_UTF : 0;
  int code = 0;
  PCRE2_SIZE at = 0;
  engine_->code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &code, &at, nullptr);
  if (!engine_->code)
    return Failure(code, ZOTOvuRegexError::Pattern, EngineText(code) + " at offset " + ZOTUnicodeString::BuildFromNum(static_cast<long long>(at)));
  engine_->data = pcre2_match_data_create_from_pattern(engine_->code, nullptr);
  pcre2_pattern_info(engine_->code, PCRE2_INFO_CAPTURECOUNT, &engine_->captures);
  // A context that could not be allocated in the constructor is reported here, since a match
  // without it would run without the limits set on it.
  if (!engine_->data || !engine_->context) {
    engine_->Drop();
    return Failure(PCRE2_ERROR_NOMEMORY, ZOTOvuRegexError::Other, EngineText(PCRE2_ERROR_NOMEMORY));
  }
  return ZOTOvuRegexError();
}

// A false answer means either no match or a failure; only the failure fills failure_, which is
// cleared at the start.
bool ZOTOvuRegex::Attempt(const ZOTOvuUTF8String& text, bool whole) {
  groups_.clear();
  subject_.clear();
  failure_ = ZOTOvuRegexError();
  if (!IsCompiled()) {
    failure_ = Failure(-1, ZOTOvuRegexError::Other, ZOTUnicodeString("no pattern is compiled"));
    return false;
  }
  // Anchoring both ends inside the engine lets it backtrack to a full match: a|ab matches all of
  // "ab" through its second alternative, where a free search would stop at "a".
  const int rc = engine_->Run(text.bytes(), 0, whole ? PCRE2_ANCHORED | PCRE2_ENDANCHORED : 0, engine_->data);
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  if (rc < 0) {
    failure_ = MatchFailure(rc);
    return false;
  }
  // The groups are kept as offsets, so the text is copied for Group to cut from after the caller's
  // string has gone.
  subject_ = text.bytes();
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(engine_->data);
  const std::uint32_t pairs = pcre2_get_ovector_count(engine_->data);
  for (std::uint32_t i = 0; i <= engine_->captures; ++i) {
    // A group outside the matched alternative is unset: (a)|(b) on "b" gives 0 to 1 for groups 0
    // and 2, and nothing for group 1. The order test also rejects a start that \K moved behind the
    // end.
    const bool set = i < pairs && ovector[2 * i] != PCRE2_UNSET && ovector[2 * i] <= ovector[2 * i + 1];
    groups_.emplace_back(set ? ovector[2 * i] : kUnset, set ? ovector[2 * i + 1] : kUnset);
  }
  return true;
}

bool ZOTOvuRegex::Match(const ZOTOvuUTF8String& text) { return Attempt(text, true); }
bool ZOTOvuRegex::Search(const ZOTOvuUTF8String& text) { return Attempt(text, false); }

int ZOTOvuRegex::GroupCount() const { return static_cast<int>(groups_.size()); }

ZOTOvuUTF8String ZOTOvuRegex::Group(int i) const {
  if (i < 0 || i >= GroupCount()) return ZOTOvuUTF8String();
  const auto& [start, end] = groups_[static_cast<std::size_t>(i)];
  if (start == kUnset) return ZOTOvuUTF8String();
  return ZOTOvuUTF8String(subject_.substr(start, end - start));
}

// Answers the number of replacements, or -1 with failure_ filled and result left empty. A count of
// 0 or less replaces every match. It uses its own match data, so the groups of an earlier Match or
// Search stay readable. The result must be a different object from subject and replacement, as it
// is emptied before they are read.
int ZOTOvuRegex::Sub(const ZOTOvuUTF8String& replacement, const ZOTOvuUTF8String& subject, ZOTOvuUTF8String& result,
                     int count) {
  failure_ = ZOTOvuRegexError();
  result = ZOTOvuUTF8String();
  if (!IsCompiled()) {
    failure_ = Failure(-1, ZOTOvuRegexError::Other, ZOTUnicodeString("no pattern is compiled"));
    return -1;
  }
  std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> data(
      pcre2_match_data_create_from_pattern(engine_->code, nullptr), pcre2_match_data_free);
  if (!data) {
    failure_ = MatchFailure(PCRE2_ERROR_NOMEMORY);
    return -1;
  }
  const std::string& text = subject.bytes();
  // The substitution reuses the match just found and writes only its replacement, not the
  // surrounding text. Unset or unknown groups expand to nothing, and a buffer that is too small
  // yields the size needed.
  const std::uint32_t substitute = PCRE2_SUBSTITUTE_MATCHED | PCRE2_SUBSTITUTE_REPLACEMENT_ONLY |
                                   PCRE2_SUBSTITUTE_UNSET_EMPTY | PCRE2_SUBSTITUTE_UNKNOWN_UNSET |
                                   PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
  std::string out, piece;
  std::size_t copied = 0, offset = 0;
  std::uint32_t options = 0;
  int done = 0;
  auto fail = [&](ZOTOvuRegexError e) {
    failure_ = std::move(e);
    return -1;
  };
  // An offset equal to the size is still tried, so an empty match at the very end counts.
  // Replacing b* by "-" in "abc" makes four replacements and gives "-a--c-".
  while ((count <= 0 || done < count) && offset <= text.size()) {
    const int rc = engine_->Run(text, offset, options, data.get());
    if (rc == PCRE2_ERROR_NOMATCH) {
      // Without options this was a free search, so no match is left. Otherwise only the retry
      // after an empty match failed, and the search goes on; the skipped character is copied
      // later, as copied has not moved.
      if (options == 0) break;
      // No non-empty match where the empty one was: one character further on.
      offset = NextCharacter(text, offset, engine_->utf);
      options = 0;
      continue;
    }
    if (rc < 0) return fail(MatchFailure(rc));
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
    const std::size_t start = ovector[0], end = ovector[1];
    if (start < copied || end < start) break;   // a start moved by \K: nothing sound to replace
    // The replacement of this match alone, its size asked first.
    PCRE2_SIZE size = piece.size();
    // The buffer is kept between matches, so a second call is needed only when a replacement
    // outgrows it.
    piece.resize(size ? size : 64);
    size = piece.size();
    int s = pcre2_substitute(engine_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, substitute,
                             data.get(), engine_->context, reinterpret_cast<PCRE2_SPTR>(replacement.data()),
                             replacement.size(), reinterpret_cast<PCRE2_UCHAR*>(piece.data()), &size);
    if (s == PCRE2_ERROR_NOMEMORY && size <= maxResult_) {
      piece.resize(size);
      s = pcre2_substitute(engine_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, substitute,
                           data.get(), engine_->context, reinterpret_cast<PCRE2_SPTR>(replacement.data()),
                           replacement.size(), reinterpret_cast<PCRE2_UCHAR*>(piece.data()), &size);
    }
    if (s == PCRE2_ERROR_NOMEMORY && size > maxResult_) return fail(TooLong(maxResult_));
    if (s < 0) return fail(Failure(s, ZOTOvuRegexError::Replacement, EngineText(s)));
    // Tested before appending, so out never exceeds the bound; size is now the length written,
    // without the closing zero.
    if (out.size() + (start - copied) + size > maxResult_) return fail(TooLong(maxResult_));
    out.append(text, copied, start - copied);
    out.append(piece.data(), size);
    copied = end;
    ++done;
    offset = end;
    // After an empty match the same offset is tried again for a non-empty one starting exactly
    // there; a plain search would find the same empty match forever.
    options = start == end ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
  }
  if (out.size() + (text.size() - copied) > maxResult_) return fail(TooLong(maxResult_));
  out.append(text, copied, std::string::npos);
  result = ZOTOvuUTF8String(std::move(out));
  return done;
}
