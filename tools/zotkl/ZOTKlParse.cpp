// zotkl parse: a text with its header word, handed to the term factory entry of its kind; the
// term's (or signature's) text form, or the parse error at the line of the given text.
//
// The term factory frames each kind in its own way ("#Exp N P {\nB\n}", "#Sig\nN S", ...): the
// line of an error is taken back to the line of the text the user wrote.
#include "ZOTKlCommands.h"

#include "ZOTJUBExpressionParseContext.h"
#include "ZOTJubMajordomeArg.h"
#include "ZOTJubTermFactory.h"

#include <algorithm>
#include <memory>

namespace {

using Text = ZOTUnicodeString;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool IsWordChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int Newlines(const std::string& s, std::size_t from, std::size_t to) {
  to = std::min(to, s.size());
  return from >= to ? 0 : static_cast<int>(std::count(s.begin() + static_cast<long>(from), s.begin() + static_cast<long>(to), '\n'));
}

std::size_t SkipSpace(const std::string& s, std::size_t i) {
  while (i < s.size() && IsSpace(s[i])) ++i;
  return i;
}

// A name ends at a blank, "(" or "{".
std::size_t NameEnd(const std::string& s, std::size_t i) {
  while (i < s.size() && !IsSpace(s[i]) && s[i] != '(' && s[i] != '{') ++i;
  return i;
}

}  // namespace

bool ZOTKlCutFramed(const std::string& text, std::size_t afterHeader, ZOTKlFramedText& framed) {
  const std::size_t nameStart = SkipSpace(text, afterHeader), nameEnd = NameEnd(text, nameStart);
  const std::size_t open = text.find('{', nameEnd), close = text.rfind('}');
  if (nameEnd == nameStart || open == std::string::npos || close == std::string::npos || close < open) return false;
  framed.name = text.substr(nameStart, nameEnd - nameStart);
  framed.params = text.substr(nameEnd, open - nameEnd);
  framed.body = text.substr(open + 1, close - open - 1);
  framed.nameStart = nameStart;
  framed.open = open;
  framed.close = close;
  return true;
}

bool ZOTKlCutHeader(const std::string& text, std::string& header, std::size_t& afterHeader, int& lead) {
  const std::size_t start = SkipSpace(text, 0);
  lead = Newlines(text, 0, start);
  std::size_t end = start;
  if (end < text.size() && text[end] == '#') ++end;
  while (end < text.size() && IsWordChar(text[end])) ++end;
  header = text.substr(start, end - start);
  afterHeader = end;
  return start != text.size();
}

ZOTKlResult ZOTKlParseFailure(int line, const std::string& message) {
  ZOTKlError e;
  e.kind = ZOTKlError::Parse;
  e.line = line;
  e.message = message;
  ZOTKlResult r;
  r.command = ZOTKlResult::Parse;
  r.error = std::move(e);
  return r;
}

namespace {

ZOTKlResult Failure(ZOTKlError error) {
  ZOTKlResult r;
  r.command = ZOTKlResult::Parse;
  r.error = std::move(error);
  return r;
}

ZOTKlResult ParseFailure(int line, const std::string& message) { return ZOTKlParseFailure(line, message); }

// The failure of a term factory entry, its line mapped back by lineOf.
template <class LineOf>
ZOTKlResult EngineFailure(ZOTJubParseError* raw, LineOf lineOf) {
  std::unique_ptr<ZOTJubParseError> record(raw);
  ZOTKlError e = ZOTKlParseErrorOf(*record);
  if (e.line > 0) e.line = std::max(1, lineOf(e.line));
  return Failure(e);
}

ZOTKlResult Success(const Text& shown) {
  ZOTKlResult r;
  r.command = ZOTKlResult::Parse;
  r.ok = true;
  r.text = shown.ConvertToUTF8();
  // The text forms of bodies end with their line feeds: the host prints the lines alone.
  while (!r.text.empty() && r.text.back() == '\n') r.text.pop_back();
  return r;
}

// "#Exp", "#Chk", "#Con", "#Equ": NAME PARAMETERS { BODY }.
ZOTKlResult ParseFramed(const std::string& header, const std::string& text, std::size_t afterHeader, int lead) {
  ZOTKlFramedText framed;
  if (!ZOTKlCutFramed(text, afterHeader, framed))
    return ParseFailure(lead + 1, "a " + header + " text is " + header + " NAME (ARGUMENTS) : TYPE { BODY }");
  const std::size_t nameStart = framed.nameStart, open = framed.open, close = framed.close;
  const std::string &name = framed.name, &params = framed.params, &body = framed.body;

  // The factory writes "H N P {\nB\n}": the brace on line 1 + the newlines of P, the body below,
  // the closing brace on a line of its own after it.
  const int framedBrace = 1 + Newlines(params, 0, params.size());
  const int framedClose = framedBrace + 2 + Newlines(body, 0, body.size());
  const int userBrace = lead + 1 + Newlines(text, afterHeader, open);
  const int userName = lead + 1 + Newlines(text, afterHeader, nameStart);
  const int userClose = lead + 1 + Newlines(text, afterHeader, close);
  auto lineOf = [=](int line) {
    if (line >= framedClose) return userClose;
    return line > framedBrace ? line - (framedBrace + 1) + userBrace : line - 1 + userName;
  };

  ZOTJubTermFactory& factory = ZOTJubTermFactory::myFactory();
  ZOTIJubTerm_var term;
  ZOTJubParseError* error = nullptr;
  if (header == "#Exp") error = factory.ParseFormula(Text(name), Text(), Text(params), Text(body), term);
  else if (header == "#Chk") error = factory.ParseCheck(Text(name), Text(), Text(params), Text(body), term, nullptr);
  else if (header == "#Con") error = factory.ParseOptConstraint(Text(name), Text(), Text(params), Text(body), term);
  else {
    ZOTJubMajordomeArg majordome;
    ZOTJUBExpressionParseContext context(factory, majordome);
    error = factory.ParseSetOfEquations(Text(name), Text(), Text(params), Text(body), &context, term);
  }
  if (error || !term) return EngineFailure(error ? error : new ZOTJubParseError(Text("the text does not parse"), 0, ZOTJub::True), lineOf);
  return Success(term->Show());
}

// "#Prog NAME (ARGUMENTS) : TYPE { BODY }": the factory puts "#Prog " back in front.
ZOTKlResult ParseProgram(const std::string& text, std::size_t afterHeader, int lead) {
  ZOTIJubTerm_var term;
  ZOTJubParseError* error = ZOTJubTermFactory::myFactory().ParseRule(Text(text.substr(afterHeader)), term);
  if (error || !term)
    return EngineFailure(error ? error : new ZOTJubParseError(Text("the text does not parse"), 0, ZOTJub::True),
                         [=](int line) { return line + lead; });
  return Success(term->Show());
}

// "#Sig NAME (ARGUMENTS) : TYPE": the factory writes "#Sig\nN S", the name on line 2.
ZOTKlResult ParseSignature(const std::string& text, std::size_t afterHeader, int lead) {
  const std::size_t nameStart = SkipSpace(text, afterHeader), nameEnd = NameEnd(text, nameStart);
  if (nameEnd == nameStart) return ParseFailure(lead + 1, "a #Sig text is #Sig NAME (ARGUMENTS) : TYPE");
  const int userName = lead + 1 + Newlines(text, afterHeader, nameStart);
  ZOTIJubSignature_var signature;
  ZOTJubParseError* error = ZOTJubTermFactory::myFactory().ParseSignature(
      Text(text.substr(nameStart, nameEnd - nameStart)), Text(text.substr(nameEnd)), signature);
  if (error || !signature)
    return EngineFailure(error ? error : new ZOTJubParseError(Text("the text does not parse"), 0, ZOTJub::True),
                         [=](int line) { return line - 2 + userName; });
  return Success(signature->Show());
}

ZOTKlResult NoParseError() { return EngineFailure(new ZOTJubParseError(Text("the text does not parse"), 0, ZOTJub::True), [](int line) { return line; }); }

// "#Dic SIGNATURES": the factory writes "#Dic\n" and the text, whose lines the context counts
// from the text's first; one signature a line.
ZOTKlResult ParseDictionary(const std::string& text, std::size_t afterHeader, int lead) {
  ZOTListValZOTBaseUnknown_var signatures;
  if (ZOTJubParseError* error = ZOTJubTermFactory::myFactory().ParseDictionary(Text(text.substr(afterHeader)), &signatures))
    return EngineFailure(error, [=](int line) { return line + lead; });
  std::string shown;
  for (const ZOTBaseUnknown_var& item : signatures)
    if (ZOTIJubSignature_var signature = item) shown += signature->Show().ConvertToUTF8() + "\n";
  return Success(Text(shown));
}

// "#Mat ROWS" (such as "[1, 2; 3, 4]"): the factory writes "#Mat { \n", the rows and " } \n".
// Nothing is printed on success.
ZOTKlResult ParseMatrix(const std::string& text, std::size_t afterHeader, int lead) {
  ZOTIJubTerm_var term;
  ZOTJubParseError* error = ZOTJubTermFactory::myFactory().ParseMatrix(Text(text.substr(afterHeader)), term);
  if (error) return EngineFailure(error, [=](int line) { return line - 2 + lead + 1; });
  return term ? Success(Text()) : NoParseError();
}

// "#KbeL DOCUMENT": the factory writes "#KbeL { { { DOCUMENT } } }" on one line, for a context
// of the host, which here knows no concept (the concept words are names). A document hands its
// contents to the context and gives no term: no error is success, and nothing is printed.
ZOTKlResult ParseKbeLanguage(const std::string& text, std::size_t afterHeader, int lead) {
  ZOTJubTermFactory& factory = ZOTJubTermFactory::myFactory();
  ZOTJubMajordomeArg majordome;
  ZOTJUBExpressionParseContext context(factory, majordome);
  ZOTIJubTerm_var term;
  if (ZOTJubParseError* error =
          factory.ParseKbeLanguage(Text(), Text(), Text(), Text(text.substr(afterHeader)), &context, term))
    return EngineFailure(error, [=](int line) { return line - 1 + lead + 1; });
  return Success(Text());
}

}  // namespace

ZOTKlResult ZOTKlParse(const std::string& text) {
  ZOTKlResult result;
  result.command = ZOTKlResult::Parse;
  ZOTKlGuarded(result, ZOTKlError::Parse, [&] {
    ZOTKlInitEngine();
    std::string header;
    std::size_t end = 0;
    int lead = 0;
    if (!ZOTKlCutHeader(text, header, end, lead)) {
      result = ParseFailure(0, "the text is empty");
    } else if (header == "#Exp" || header == "#Chk" || header == "#Con" || header == "#Equ") {
      result = ParseFramed(header, text, end, lead);
    } else if (header == "#Prog") {
      result = ParseProgram(text, end, lead);
    } else if (header == "#Sig") {
      result = ParseSignature(text, end, lead);
    } else if (header == "#Dic") {
      result = ParseDictionary(text, end, lead);
    } else if (header == "#Mat") {
      result = ParseMatrix(text, end, lead);
    } else if (header == "#KbeL") {
      result = ParseKbeLanguage(text, end, lead);
    } else {
      result = ParseFailure(lead + 1, "the text does not start with a header word (#Exp, #Chk, #Con, #Equ, #Prog, "
                                      "#Sig, #Dic, #Mat, #KbeL)");
    }
  });
  return result;
}
