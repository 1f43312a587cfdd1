// Texts that programs hand to the built-ins: message formats with their values, date formats,
// wildcard patterns and regular expressions with their texts and replacements, number formats.
// The first byte chooses what the rest is; the pieces are separated by the byte 0x01.
#include "ZOTGoxErrorManager.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTOvuRegex.h"
#include "ZOTParmDictionary.h"
#include "ZOTTime.h"
#include "ZOTWibMessageFunctions.h"
#include "ZOTWibStringFunctions.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// There is one piece more than there are separators, so the result is never empty and callers may
// read pieces[0] unchecked. "a", 0x01, 0x01, "b" gives "a", "" and "b".
std::vector<std::string> Pieces(const std::string& bytes) {
  std::vector<std::string> pieces(1);
  for (char c : bytes) {
    if (c == '\x01') pieces.emplace_back();
    else pieces.back() += c;
  }
  return pieces;
}

// A format and its values: texts, and integers for the pieces that read as one.
void MessageText(const std::vector<std::string>& pieces) {
  ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  ZOTListValZOTBaseUnknown_var arguments;
  // The format at index 0 stays a text even when it reads as a number; at most 15 values follow
  // it.
  for (std::size_t i = 0; i < pieces.size() && i < 16; ++i) {
    int number = 0;
    const bool integer = i > 0 && ZOTUnicodeString(pieces[i]).ConvertToNum(&number);
    arguments.Append(ZOTBaseUnknown_var(integer ? factory->CreateInteger("", number)
                                                : factory->CreateString("", ZOTUnicodeString(pieces[i]))));
  }
  ZOTIJubParm_var result = factory->CreateString("", ZOTUnicodeString());
  ZOTJubEvalContextSimple context;
  TextFormatMethod(&arguments, result, &context);
  (void)ValueToMessageText(result);
}

void DateText(const std::vector<std::string>& pieces) {
  std::int64_t seconds = 0;
  const std::string& first = pieces[0];
  // A piece shorter than eight bytes leaves the remaining bytes of seconds zero.
  std::memcpy(&seconds, first.data(), first.size() < sizeof seconds ? first.size() : sizeof seconds);
  // The remainder keeps the sign of seconds, so zone lies between -99999 and 99999 and the cast
  // loses nothing.
  const int zone = static_cast<int>(seconds % 100000);
  const ZOTTime time(seconds);
  for (std::size_t i = 1; i < pieces.size(); ++i) (void)time.ConvertToString(ZOTUnicodeString(pieces[i]), zone);
  // These remainders can be negative or just past a calendar range: seconds % 14 runs from -13 to
  // 13.
  ZOTTime set(0);
  (void)set.SetDateTime(static_cast<int>(seconds % 12000), static_cast<int>(seconds % 14), static_cast<int>(seconds % 33),
                        static_cast<int>(seconds % 25), static_cast<int>(seconds % 61), static_cast<int>(seconds % 61), zone);
  ZOTSystemTime fields;
  double variant = 0;
  // The same eight bytes reread as a double, so NaN, infinities and huge values can occur.
  std::memcpy(&variant, &seconds, sizeof variant);
  (void)ZOTVariantTimeToSystemTime(variant, &fields);
}

void Wildcards(const std::vector<std::string>& pieces) {
  const ZOTUnicodeString text(pieces[0]);
  for (std::size_t i = 1; i < pieces.size(); ++i) (void)text.WildMatch(ZOTUnicodeString(pieces[i]), U'*', U'\\');
}

void Regex(const std::vector<std::string>& pieces) {
  ZOTOvuRegex regex;
  regex.SetMaxResultBytes(std::size_t(1) << 20);
  // A pattern refused under one option is still tried under the other.
  for (int options : {ZOTOvuRegex::UTF, ZOTOvuRegex::Bytes}) {
    if (regex.Compile(ZOTOvuUTF8String(pieces[0]), options).code != 0) continue;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      const ZOTOvuUTF8String text(pieces[i]);
      (void)regex.Match(text);
      // Group numbers start one below zero: with GroupCount() 2, the loop asks for -1, 0, 1 and 2.
      if (regex.Search(text))
        for (int g = -1; g <= regex.GroupCount(); ++g) (void)regex.Group(g).asString();
      // The piece before the text is the replacement, so for i = 1 it is the pattern itself, and
      // the last argument is -1.
      ZOTOvuUTF8String out;
      (void)regex.Sub(ZOTOvuUTF8String(pieces[i - 1]), text, out, static_cast<int>(i) - 2);
    }
  }
}

void Numbers(const std::vector<std::string>& pieces) {
  double x = 0;
  std::memcpy(&x, pieces[0].data(), pieces[0].size() < sizeof x ? pieces[0].size() : sizeof x);
  // A missing form becomes the empty text and a missing accuracy "0", so one piece is enough.
  const ZOTUnicodeString form(pieces.size() > 1 ? pieces[1] : ""), accuracy(pieces.size() > 2 ? pieces[2] : "0");
  for (const char* f : {"decimal", "scientific", "integer", "hexadecimal", "octal", "binary"})
    (void)ZOTWibFormatNumber(x, f, accuracy);
  (void)ZOTWibFormatNumber(x, form, accuracy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Rejecting size 0 protects both data[0] and size - 1, which would wrap around.
  if (size < 1 || size > 4096) return 0;
  const std::vector<std::string> pieces = Pieces(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  ZOTGoxErrorScope scope;   // an error raised is kept, not thrown
  // The selector is a remainder, so every byte picks a target: 7 gives 2, Wildcards.
  switch (data[0] % 5) {
    case 0: MessageText(pieces); break;
    case 1: DateText(pieces); break;
    case 2: Wildcards(pieces); break;
    case 3: Regex(pieces); break;
    default: Numbers(pieces); break;
  }
  return 0;
}
