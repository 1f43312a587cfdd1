// The text-file functions: OpenTextFile, Close, Write, Read.
#include "ZOTWibTextFileFunctions.h"

#include "ZOTTextFileInstance.h"
#include "ZOTWibBuiltinArguments.h"
#include "ZOTWibBuiltinObjects.h"
#include "ZOTWibMessageFunctions.h"

#include "ZOTIList.h"
#include "ZOTParmDictionary.h"
#include "ZOTSystem.h"

#include <vector>

using namespace ZOTWibBuiltins;

// ---- Opening and closing ----

bool ZOTWibIsTextFileMode(const std::string& mode) {
  if (mode.empty() || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) return false;
  bool plus = false, binary = false;
  std::size_t i = 1;
  for (; i < mode.size() && (mode[i] == '+' || mode[i] == 'b'); ++i) {
    bool& seen = mode[i] == '+' ? plus : binary;
    if (seen) return false;
    seen = true;
  }
  if (i < mode.size() && mode[i] == 'x' && mode[0] == 'w') ++i;
  return i == mode.size();
}

namespace {

// The text value of a set parameter argument; false when there is none.
bool SetText(const ZOTIJubParm_var& parm, ZOTUnicodeString& text) {
  if (!parm || parm->IsSet() != ZOTJub::True) return false;
  text = TextOf(parm);
  return true;
}

}  // namespace

void OpenTextFileMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext*) {
  ZOTUnicodeString path, mode;
  if (Count(arguments) != 2 || !result || !SetText(Parm(arguments, 1), path) || !SetText(Parm(arguments, 2), mode))
    return;
  // A failed open leaves no file behind: the result is unset, never the file of an earlier call.
  std::FILE* handle = nullptr;
  if (!ZOTWibIsTextFileMode(mode.ConvertToUTF8()) || FAILED(ZOTFOpen(path.c_str(), mode.c_str(), &handle))) {
    result->Unset();
    return;
  }
  const ZOTVar<ZOTTextFileInstance> file = ZOTMakeNew<ZOTTextFileInstance>(path, handle);
  if (!ZOTWibValuateWithInstance(result, file.get())) result->Unset();
}

void CloseTextFileMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var&, const ZOTJubEvalContext*) {
  if (Count(arguments) != 1) return;
  if (ZOTTextFileInstance* file = OpenTextFileFromArgument(Parm(arguments, 1))) file->Close();
}

// ---- Writing ----

namespace {

// The items of the argument's list that are parameters, in list order; none when it holds no list.
std::vector<ZOTIJubParm_var> ParameterItems(const ZOTIJubParm_var& argument) {
  std::vector<ZOTIJubParm_var> items;
  const ZOTIJubInst_var value = argument ? argument->Value() : nullptr;
  const ZOTIList_var list = value ? ZOTIList_var(value->AsObject()) : nullptr;
  for (int i = 1; list && i <= list->Size(); ++i)
    if (const ZOTIJubParm_var item = ZOTIJubParm_var(list->Item(i))) items.push_back(item);
  return items;
}

}  // namespace

void WriteTextFileMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                         const ZOTJubEvalContext* context) {
  if (Count(arguments) < 2) return;
  ZOTTextFileInstance* file = OpenTextFileFromArgument(Parm(arguments, 1));
  const ZOTIJubParm_var format = Parm(arguments, 2);
  if (!file || !format) return;
  ZOTListValZOTBaseUnknown_var pieces;
  pieces.Append(ZOTBaseUnknown_var(format));
  for (const ZOTIJubParm_var& item : ParameterItems(Parm(arguments, 3))) pieces.Append(ZOTBaseUnknown_var(item));
  ZOTUnicodeString text;
  BuildMessageText(text, 0, &pieces, result, context, ZOTWibMessages::TraceText);
  ZOTFPuts(file->Handle(), text.c_str());
  ZOTFFlush(file->Handle());
}

// ---- Reading ----

namespace {

std::vector<std::string> Cut(const std::string& text, char separator) {
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == separator) pieces.emplace_back();
    else pieces.back() += c;
  }
  return pieces;
}

// Cuts one line (without its line end) by the literals of its line format; false when take
// stopped the reading.
bool CutLine(const std::vector<std::string>& literals, std::string rest, int& item, const ZOTWibValueSink& take) {
  const int values = static_cast<int>(literals.size()) - 1;
  const int first = item;
  item += values;   // the numbers of this line's values, whether or not the line gives them
  for (std::size_t k = 0; k < literals.size(); ++k) {
    const std::string& literal = literals[k];
    const std::size_t at = literal.empty() ? rest.size() : rest.find(literal);
    if (at == std::string::npos) return true;   // the line's remaining values are skipped
    if (k > 0 && !take(first + static_cast<int>(k) - 1, literal.empty() ? rest : rest.substr(0, at))) return false;
    if (k == 0 && literal.empty()) continue;   // an empty first literal takes nothing away
    rest.erase(0, literal.empty() ? rest.size() : at + literal.size());
  }
  return true;
}

std::string WithoutLineEnd(const std::string& line) {
  return !line.empty() && line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
}

}  // namespace

bool ZOTWibReadByFormat(const std::string& format, const ZOTWibLineSource& nextLine, const ZOTWibValueSink& take,
                        std::string& collected) {
  std::string lines;
  int item = 1;
  for (const std::string& lineFormat : Cut(format, '|')) {
    std::string line;
    if (!nextLine(line)) return false;
    lines += line;
    if (!CutLine(Cut(lineFormat, '#'), WithoutLineEnd(line), item, take)) return false;
  }
  collected = lines;
  return true;
}

namespace {

// One piece of a line of the file, its line end kept; false at the end of the file.
bool ReadPiece(std::FILE* handle, std::string& line) {
  char buffer[ZOTWibTextFileLineBuffer];
  if (ZOTFGetsText(handle, buffer, ZOTWibTextFileLineBuffer) != S_OK) return false;
  line = buffer;
  return true;
}

// Gives the item the value read for it: false (the reading stops) for an item that is not a
// parameter or has no type.
bool Valuate(const ZOTIList_var& items, int position, const std::string& text) {
  const ZOTIJubParm_var item = position <= items->Size() ? ZOTIJubParm_var(items->Item(position)) : nullptr;
  const ZOTIJubType_var type = item ? item->Type() : nullptr;
  if (!type) return false;
  const ZOTUnicodeString value(text);
  if (ZOTParmDictionary::StringType == type.get()) {
    item->Valuate(value);
  } else if (ZOTParmDictionary::IntegerType == type.get()) {
    int number = 0;
    item->Valuate(value.ConvertToNum(&number) ? number : 0);
  } else if (ZOTParmDictionary::RealType == type.get()) {
    double number = 0;
    item->Valuate(value.ConvertToNum(&number) ? number : 0.0);
  } else if (ZOTParmDictionary::BooleanType == type.get()) {
    if (text == "true") item->Valuate(ZOTJub::True);
    else if (text == "false") item->Valuate(ZOTJub::False);
  } else {
    item->Valuate(value);
  }
  return true;
}

}  // namespace

void ReadTextFileMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext*) {
  const int count = Count(arguments);
  if ((count != 1 && count != 3) || !result) return;
  result->Valuate(ZOTUnicodeString());
  ZOTTextFileInstance* file = OpenTextFileFromArgument(Parm(arguments, 1));
  if (!file) return;
  std::string line;
  if (count == 1) {
    if (!ReadPiece(file->Handle(), line)) return;
    std::erase(line, '\n');
    result->Valuate(ZOTUnicodeString(line));
    return;
  }
  const ZOTIJubParm_var format = Parm(arguments, 2), parameters = Parm(arguments, 3);
  const ZOTIJubInst_var value = parameters ? parameters->Value() : nullptr;
  const ZOTIList_var items = value ? ZOTIList_var(value->AsObject()) : nullptr;
  if (!format || !items || items->Size() < 1) return;
  std::string collected;
  std::FILE* handle = file->Handle();
  const bool complete = ZOTWibReadByFormat(
      TextOf(format).ConvertToUTF8(), [handle](std::string& piece) { return ReadPiece(handle, piece); },
      [&items](int item, const std::string& text) { return Valuate(items, item, text); }, collected);
  if (complete) result->Valuate(ZOTUnicodeString(collected));
}
