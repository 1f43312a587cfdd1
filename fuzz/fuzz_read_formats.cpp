// Read's line formats over given lines: the input is a format, the byte 0x01, then the text of the
// file. The cutting alone runs over the lines as given; the whole Read runs over the text as a
// file, into items of each type a program gives it, then raw line by line.
#include "ZOTGoxErrorManager.h"
#include "ZOTIList.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTParmDictionary.h"
#include "ZOTTextFileInstance.h"
#include "ZOTWibTextFileFunctions.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The lines of text as a read gives them, line feeds kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

void Cut(const std::string& format, const std::vector<std::string>& lines) {
  std::size_t next = 0;
  int last = 0;
  std::size_t hashes = 0;
  for (char c : format) hashes += c == '#';
  std::string collected;
  const bool complete = ZOTWibReadByFormat(
      format,
      [&](std::string& line) {
        if (next >= lines.size()) return false;
        line = lines[next++];
        return true;
      },
      [&](int item, const std::string& value) {
        // Items come in increasing order, one per '#' at most, and a value never holds a line end.
        if (item <= last || static_cast<std::size_t>(item) > hashes || value.find('\n') != std::string::npos) std::abort();
        last = item;
        return true;
      },
      collected);
  if (complete) {
    std::string read;
    for (std::size_t i = 0; i < next; ++i) read += lines[i];
    if (collected != read) std::abort();
  }
}

void ReadFile(const std::string& format, std::string text) {
  std::FILE* handle = fmemopen(text.data(), text.size(), "r");
  if (!handle) return;
  const ZOTVar<ZOTTextFileInstance> file = ZOTMakeNew<ZOTTextFileInstance>("memory", handle);
  ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  const ZOTIJubParm_var holder = factory->CreateObjectParm(ZOTParmDictionary::FeatureType, "f",
                                                           ZOTBaseUnknown_var(ZOTIInstance_var(file.get())));
  const ZOTIList_var items = factory->CreateList("items");
  const ZOTJubTypeConstant types[] = {ZOTParmDictionary::StringType, ZOTParmDictionary::IntegerType,
                                      ZOTParmDictionary::RealType, ZOTParmDictionary::BooleanType,
                                      ZOTParmDictionary::LengthType, ZOTParmDictionary::DateType};
  for (int i = 0; i < 12; ++i) items->SetItem(0, ZOTBaseUnknown_var(factory->CreateParm(types[i % 6], "item")));
  ZOTJubEvalContextSimple context;
  ZOTIJubParm_var result = factory->CreateString("r", "");
  ZOTListValZOTBaseUnknown_var withFormat;
  withFormat.Append(ZOTBaseUnknown_var(holder));
  withFormat.Append(ZOTBaseUnknown_var(factory->CreateString("format", ZOTUnicodeString(format))));
  withFormat.Append(ZOTBaseUnknown_var(ZOTIJubParm_var(items)));
  ReadTextFileMethod(&withFormat, result, &context);
  ZOTListValZOTBaseUnknown_var raw;
  raw.Append(ZOTBaseUnknown_var(holder));
  for (int i = 0; i < 8; ++i) ReadTextFileMethod(&raw, result, &context);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 20000) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find('\x01');
  const std::string format = bytes.substr(0, split), text = split == std::string::npos ? "" : bytes.substr(split + 1);
  ZOTGoxErrorManager::ResetForTests();
  Cut(format, Lines(text));
  ReadFile(format, text);
  (void)ZOTWibIsTextFileMode(format);
  return 0;
}
