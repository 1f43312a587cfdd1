// zotkl parse --restrict FILE: a formula, check or program parsed as zotkl parse parses it, then
// checked against the host's restriction as an editor of the host checks what its user writes.
// Every refusal is an error of the result (the first one is its error), at line 0.
#include "ZOTKlCommands.h"
#include "ZOTKlFile.h"
#include "ZOTKlRestriction.h"

#include "ZOTGoxErrorManager.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubParser.h"

#include <memory>

namespace {

// The expression object of a framed text of header, as the host keeps one.
ZOTIJubExpression_var ExpressionOf(const std::string& header, const ZOTKlFramedText& framed) {
  ZOTIJubExpressionFactory_var factory = ZOTJubExpressionVolatileFactory::Get();
  const ZOTUnicodeString name(framed.name), params(framed.params), body(framed.body);
  if (header == "#Exp") return factory->CreateFunctionalExpression(name, ZOTUnicodeString(), params, body);
  if (header == "#Chk") return factory->CreateConstraint(name, ZOTUnicodeString(), params, body);
  return factory->CreateProgram(name, ZOTUnicodeString(), params, body);
}

void Check(const std::string& text, const ZOTKlRestrictionRules& rules, ZOTKlResult& result) {
  std::string header;
  std::size_t afterHeader = 0;
  int lead = 0;
  if (!ZOTKlCutHeader(text, header, afterHeader, lead)) {
    result = ZOTKlParseFailure(0, "the text is empty");
    return;
  }
  if (header != "#Exp" && header != "#Chk" && header != "#Prog") {
    result = ZOTKlParseFailure(lead + 1, "a restricted text starts with #Exp, #Chk or #Prog");
    return;
  }
  result = ZOTKlParse(text);
  ZOTKlFramedText framed;
  if (!result.ok || !ZOTKlCutFramed(text, afterHeader, framed)) return;

  ZOTIJubExpression_var expression = ExpressionOf(header, framed);
  ZOTIJubExpressionRestriction_var restriction = ZOTMakeNew<ZOTKlRestriction>(rules);
  const std::size_t mark = ZOTKlErrorMark();
  std::unique_ptr<ZOTJubParser> parser(ZOTJubParser::Create(expression, restriction));
  if (parser->Validate(ZOTUnicodeString(framed.body), nullptr)) return;

  result = ZOTKlResult();
  result.command = ZOTKlResult::Parse;
  if (ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance())
    for (const ZOTWIBError_var& e : manager->LastErrorsSince(mark))
      if (e && e->GetSeverity() >= ZOTWIBErrorSeverity::Error) result.errors.push_back(ZOTKlErrorOf(e.get(), ZOTKlError::Parse));
  if (result.errors.empty()) {
    result.error.kind = ZOTKlError::Parse;
    result.error.message = "the text cannot be evaluated";
    return;
  }
  result.error = result.errors.front();
}

}  // namespace

ZOTKlResult ZOTKlParseRestricted(const std::string& text, const std::string& file) {
  ZOTKlResult result;
  result.command = ZOTKlResult::Parse;
  std::string contents, error;
  if (!ZOTKlReadTextFile(file, contents, error)) return ZOTKlHostError(ZOTKlResult::Parse, error);
  ZOTKlRestrictionRules rules;
  int line = 0;
  if (!ZOTKlReadRestriction(contents, rules, line, error)) {
    result = ZOTKlHostError(ZOTKlResult::Parse, file + ": " + error);
    result.error.line = line;
    return result;
  }
  ZOTKlGuarded(result, ZOTKlError::Parse, [&] {
    ZOTKlInitEngine();
    Check(text, rules, result);
  });
  return result;
}
