// The host's renderings of a command's result.
#include "ZOTKlResult.h"

#include "ZOTIJubInst.h"

#include <cmath>


namespace {

// Builds the host's values from the engine's parameters and renders a finished result as JSON, as
// lines of text or as an exit status. ZOTKlValueOf fills a value through Fill; the ZOTKlToJson
// overloads nest, a result calling those for its values, errors and messages. ZOTKlPrint writes
// the same result for a reader, with messages and errors on one stream and results on the other.
// Both renderings test ok first, and a failed result shows its errors and messages but no values.
std::string Utf8(const ZOTUnicodeString& s) { return s.ConvertToUTF8(); }

// Sets the form, which later decides the JSON key of the value, and the number or boolean that
// goes with it. The instance must not be null; ZOTKlValueOf returns before this call when it is.
void Fill(ZOTKlValue& v, const ZOTIJubInst_var& inst) {
  switch (inst->Kind()) {
    case ZOTJubValueKind::Integer:
      v.form = ZOTKlValue::Number;
      v.number = inst->AsInteger();
      break;
    case ZOTJubValueKind::Real:
    case ZOTJubValueKind::Dimension:
      v.form = ZOTKlValue::Number;
      v.number = inst->AsReal();
      break;
    case ZOTJubValueKind::Boolean:
      v.form = ZOTKlValue::Bool;
      v.boolean = inst->AsBoolean() != ZOTJub::False;
      break;
    case ZOTJubValueKind::String:
      // No content is copied here: ZOTKlValueOf has already put the display string into text, and
      // the JSON "string" is taken from there.
      v.form = ZOTKlValue::Text;
      break;
    default:
      v.form = ZOTKlValue::None;
  }
}

// JSON has no infinity nor NaN: such a number is left to the text form.
void PutNumber(nlohmann::json& j, double number, bool integral) {
  if (!std::isfinite(number)) return;
  // The cast makes the JSON number an integer: 3 is written as 3, where a double would be written
  // as 3.0.
  if (integral) j["number"] = static_cast<long long>(number);
  else j["number"] = number;
}

// "Library::Function" for a function of a library, the program's own name otherwise.
std::string PlaceName(const ZOTKlPlace& place) {
  return place.library.empty() ? place.function : place.library + "::" + place.function;
}

// "Name line N", or the name alone without a line (and the line alone without a name).
std::string Where(const std::string& name, int line) {
  std::string where = name;
  if (line > 0) {
    if (!where.empty()) where += ' ';
    where += "line ";
    where += std::to_string(line);
  }
  return where;
}

void PrintError(const ZOTKlError& error, std::ostream& err) {
  const std::string where = Where(error.stack.empty() ? std::string() : PlaceName(error.stack.front()), error.line);
  err << "error: " << where << (where.empty() ? "" : ": ") << error.message << "\n";
  // The calls, innermost first; a recursion repeats one line many times: it is written once.
  for (std::size_t i = 1; i < error.stack.size();) {
    const ZOTKlPlace& call = error.stack[i];
    std::size_t same = 1;
    while (i + same < error.stack.size() && PlaceName(error.stack[i + same]) == PlaceName(call) &&
           error.stack[i + same].line == call.line)
      ++same;
    err << "  called from " << Where(PlaceName(call), call.line);
    if (same > 1) err << " (" << same << " times)";
    err << "\n";
    i += same;
  }
}

}  // namespace

ZOTKlValue ZOTKlValueOf(const ZOTIJubParm_var& parm) {
  ZOTKlValue v;
  if (!parm) {
    v.set = false;
    return v;
  }
  v.name = Utf8(parm->Name());
  ZOTIJubInst_var inst = parm->Value();
  // The type of the value itself goes before the declared one; the declared type serves when there
  // is no value or the value has no type.
  ZOTIJubType_var type = inst && inst->Type() ? inst->Type() : parm->Type();
  v.type = type ? Utf8(type->Name()) : std::string();
  // An unset parameter keeps its name and type, so that a run can still list it as "(unset)".
  if (!inst) {
    v.set = false;
    return v;
  }
  v.text = Utf8(inst->AsDisplayString());
  Fill(v, inst);
  ZOTKlDescribe(v, inst);
  return v;
}

ZOTKlResult ZOTKlHostError(ZOTKlResult::Command command, const std::string& message) {
  ZOTKlResult r;
  r.command = command;
  r.error.kind = ZOTKlError::Host;
  r.error.message = message;
  return r;
}

// Only the kind of result.error counts here; the list in result.errors does not change the status.
int ZOTKlExitStatus(const ZOTKlResult& result) {
  if (result.ok) return 0;
  switch (result.error.kind) {
    case ZOTKlError::Parse: return 1;
    case ZOTKlError::Evaluation: return 2;
    case ZOTKlError::Host: return 3;
    case ZOTKlError::Usage: return 64;
    case ZOTKlError::Rule: return 4;
  }
  // Reached only by a kind outside the enumerators, which then counts as a host error, as it does
  // in ZOTKlKindText.
  return 3;
}

const char* ZOTKlKindText(ZOTKlError::Kind kind) {
  switch (kind) {
    case ZOTKlError::Parse: return "parse";
    case ZOTKlError::Evaluation: return "evaluation";
    case ZOTKlError::Host: return "host";
    case ZOTKlError::Usage: return "usage";
    case ZOTKlError::Rule: return "rule";
  }
  return "host";
}

const char* ZOTKlTokenKind(int category) {
  // The position in the table is the category number, so the order matters, and the bound 14 below
  // has to grow with the table. Category 2 gives "comment"; a number outside 0 to 13 gives
  // "identifier".
  static const char* const kinds[] = {"keyword",  "string", "comment", "word-operator", "identifier",
                                      "operator", "constant", "brace", "unit",          "type",
                                      "concept-type", "blank", "selection", "library"};
  return category >= 0 && category < 14 ? kinds[category] : "identifier";
}

nlohmann::json ZOTKlToJson(const ZOTKlValue& value) {
  nlohmann::json j = nlohmann::json::object();
  if (!value.name.empty()) j["name"] = value.name;
  j["type"] = value.type;
  j["text"] = value.text;
  if (!value.unit.empty()) j["unit"] = value.unit;
  // Returns before the form is looked at, so an unset value never shows a default number or
  // boolean as if it were its own.
  if (!value.set) {
    j["set"] = false;
    return j;
  }
  switch (value.form) {
    // Whether the number is written as an integer depends on the type's name, not on the form,
    // which integers and reals share.
    case ZOTKlValue::Number: PutNumber(j, value.number, value.type == "Integer"); break;
    case ZOTKlValue::Bool: j["bool"] = value.boolean; break;
    case ZOTKlValue::Text: j["string"] = value.text; break;
    case ZOTKlValue::None: break;
  }
  if (value.list) {
    nlohmann::json items = nlohmann::json::array();
    // Each item goes through this same function, so a list within a list becomes an array within
    // an array.
    for (const ZOTKlValue& item : value.items) items.push_back(ZOTKlToJson(item));
    j["items"] = items;
  }
  if (value.isObject) j["object"] = value.object;
  return j;
}

nlohmann::json ZOTKlToJson(const ZOTKlError& error) {
  nlohmann::json j = {{"kind", ZOTKlKindText(error.kind)}, {"catalog", error.catalog}, {"key", error.key},
                      {"parameters", error.parameters},   {"line", error.line},       {"message", error.message}};
  if (!error.file.empty()) j["file"] = error.file;
  if (!error.stack.empty()) {
    nlohmann::json stack = nlohmann::json::array();
    for (const ZOTKlPlace& p : error.stack)
      stack.push_back({{"function", p.function}, {"library", p.library}, {"file", p.file}, {"line", p.line}});
    j["stack"] = stack;
  }
  return j;
}

nlohmann::json ZOTKlToJson(const ZOTKlMessage& message) {
  nlohmann::json j = {{"kind", message.kind}, {"title", message.title}, {"text", message.text}};
  // The keys below are written only for the kinds that use them, so their absence tells a reader
  // of the JSON that they do not apply.
  if (message.kind == "question") j["answer"] = message.answer;
  if (message.kind == "warning" || message.kind == "information") j["summary"] = message.summary;
  return j;
}

namespace {
void PutMessages(nlohmann::json& j, const ZOTKlResult& result) {
  // With no messages the key is left out altogether, rather than written as an empty array.
  if (result.messages.empty()) return;
  nlohmann::json messages = nlohmann::json::array();
  for (const ZOTKlMessage& m : result.messages) messages.push_back(ZOTKlToJson(m));
  j["messages"] = messages;
}

// A text on one line: its line feeds written as "\n".
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

// Keeps each message on one line of the stream by passing its texts through OneLine; the kind
// decides which texts are shown.
void PrintMessage(const ZOTKlMessage& m, std::ostream& err) {
  err << m.kind << ": ";
  if (m.kind == "info" || m.kind == "delayed") err << OneLine(m.title) << ": " << OneLine(m.text);
  else if (m.kind == "question") err << OneLine(m.text) << " -> " << m.answer;
  else if (m.kind == "warning" || m.kind == "information") err << OneLine(m.summary) << ": " << OneLine(m.text);
  else err << OneLine(m.text);
  err << "\n";
}
}  // namespace

nlohmann::json ZOTKlToJson(const ZOTKlResult& result) {
  if (!result.ok) {
    // "error" is written for every failure; "errors" joins it only when the command collected a
    // list, whose first entry ZOTKlParseRestricted also stores as the error.
    nlohmann::json failed = {{"ok", false}, {"error", ZOTKlToJson(result.error)}};
    if (!result.errors.empty()) {
      nlohmann::json all = nlohmann::json::array();
      for (const ZOTKlError& e : result.errors) all.push_back(ZOTKlToJson(e));
      failed["errors"] = all;
    }
    PutMessages(failed, result);
    return failed;
  }
  nlohmann::json j = {{"ok", true}};
  PutMessages(j, result);
  switch (result.command) {
    case ZOTKlResult::Eval: j["value"] = ZOTKlToJson(result.value); break;
    case ZOTKlResult::Run: {
      nlohmann::json outputs = nlohmann::json::array();
      for (const ZOTKlValue& v : result.outputs) outputs.push_back(ZOTKlToJson(v));
      j["outputs"] = outputs;
      break;
    }
    case ZOTKlResult::Parse: j["text"] = result.text; break;
    case ZOTKlResult::Tokens: {
      nlohmann::json tokens = nlohmann::json::array();
      for (const ZOTKlToken& t : result.tokens)
        tokens.push_back({{"start", t.start}, {"end", t.end}, {"category", t.category},
                          {"kind", ZOTKlTokenKind(t.category)}, {"text", t.text}});
      j["tokens"] = tokens;
      break;
    }
  }
  // Shown values do not depend on the command, so they are added after the switch to any
  // successful result that has them.
  if (!result.shown.empty()) {
    nlohmann::json shown = nlohmann::json::array();
    for (const ZOTKlShown& s : result.shown) {
      nlohmann::json one = ZOTKlToJson(s.value);
      one["object"] = s.object;
      one["attribute"] = s.attribute;
      shown.push_back(one);
    }
    j["shown"] = shown;
  }
  return j;
}

void ZOTKlPrint(const ZOTKlResult& result, std::ostream& out, std::ostream& err) {
  for (const ZOTKlMessage& m : result.messages) PrintMessage(m, err);
  if (!result.ok) {
    // Prints either the single error or the list, not both: where the error is a copy of the
    // list's first entry, it would otherwise appear twice.
    if (result.errors.empty()) PrintError(result.error, err);
    for (const ZOTKlError& e : result.errors) PrintError(e, err);
    return;
  }
  switch (result.command) {
    case ZOTKlResult::Eval: out << result.value.text << "\n"; break;
    case ZOTKlResult::Run:
      for (const ZOTKlValue& v : result.outputs) out << v.name << " = " << (v.set ? v.text : "(unset)") << "\n";
      break;
    case ZOTKlResult::Parse:
      if (!result.text.empty()) out << result.text << "\n";
      break;
    case ZOTKlResult::Tokens:
      // The token's text is written as a JSON string, so quotes and line feeds in it are escaped
      // and a token stays on one line. Invalid UTF-8 is replaced; the default handler of dump
      // would throw on it.
      for (const ZOTKlToken& t : result.tokens)
        out << t.start << " " << t.end << " " << t.category << " " << ZOTKlTokenKind(t.category) << " "
            << nlohmann::json(t.text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
      break;
  }
  for (const ZOTKlShown& s : result.shown) out << s.object << ":" << s.attribute << " = " << s.value.text << "\n";
}
