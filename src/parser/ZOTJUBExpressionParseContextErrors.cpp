// Error reporting of the parse context: every failure ends as one stored parse error and, when
// the report raises, as the parse stop that the driver catches.
#include "ZOTJUBExpressionParseContext.h"

#include "ZOTFatalError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubParseErrors.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubStream.h"
#include "ZOTMsgCatalog.h"

#include <algorithm>

namespace {
const char* const kSource = "ZOTJUBExpressionParseContext";

// Hands error to the error manager. Throw keeps the error and returns while a scope is open;
// the scope opened here forwards it to the enclosing scope (or the last errors), so the report
// never unwinds, whatever the caller has opened. With the manager switched off Throw raises:
// the error is then only stored.
void ThrowKept(ZOTJubParseException* error) {
  ZOTGoxErrorScope scope(ZOTGoxErrorManager::CloseForward);
  if (!scope.Manager()) return;
  try {
    error->Throw();
  } catch (const ZOTErrorException&) {
  }
}
}  // namespace

void ZOTJUBExpressionParseContext::Stop(int line) {
  ZOTJubRaiseExc::Locate(kSource, line);
  ZOTJubRaiseExc::RaiseParseStop();
}

void ZOTJUBExpressionParseContext::ParseFailed(ZOTJubParseException* error, ZOTJub::Boolean raise) {
  if (!error) return;
  if (Tracing()) ZOTJubOStream::out << "> Parse ERROR  " << myendl << error->ToString() << myendl;
  ThrowKept(error);
  StoreError(error->GetParseError());
  error->Release();
  if (raise) Stop(__LINE__);
}

void ZOTJUBExpressionParseContext::ParseFailedWithTrace(ZOTJubParseException* error, const Text& text,
                                                        ZOTJub::Boolean raise) {
  ParseFailed(error, ZOTJub::False);
  if (Tracing()) ZOTJubOStream::out << "> Parser tried to find following operator:  " << text << myendl;
  if (raise) Stop(__LINE__);
}

void ZOTJUBExpressionParseContext::Fail(ZOTJubParseException* error) {
  ParseFailed(error, ZOTJub::True);
  Stop(__LINE__);   // a null error stores nothing and still ends the pass
}

void ZOTJUBExpressionParseContext::StoreError(const ZOTJubParseError* error) {
  if (!error) ZOTFatalError("pe", kSource, __LINE__);
  parseError_.reset(error->Clone());
}

// ---- syntax errors and the failures of the driver and the scanner -------------------------------

void ZOTJUBExpressionParseContext::Error(int, const ZOTString& message, const ZOTString& tokenText) {
  Text text(message.str());
  const bool syntax = message == "syntax error";
  if (syntax) text = ZOTMsgCatalog::BuildMessage("ZOTWibParseErrors", "ZOTJubSyntaxError", {});
  const Text token(tokenText.str());
  const bool masked = token.StartsWith(Text("#_"));
  const Text final = masked ? text : ZOTGetNlsString("ZOTJubErrors", "NearToken", {text, token});
  auto* error = new ZOTJubNotParsable(final, Lineno(1));
  // The grammar's own syntax error is known by its key, with the token it met (none at a masked
  // name) as its parameter; any other message of the grammar stays a bare text.
  if (syntax) error->SetOrigin("ZOTWibParseErrors", "ZOTJubSyntaxError", masked ? std::vector<Text>{} : std::vector<Text>{token});
  Fail(error);
}

void ZOTJUBExpressionParseContext::RecoverableError(const ZOTString& catalog, const ZOTString& key,
                                                    const ZOTUnicodeString* parameter, int line) {
  std::vector<Text> params;
  if (parameter) params.push_back(*parameter);
  ParseFailed(ZOTJubNewFromCatalog<ZOTJubRecoverableParseError>(catalog, key, std::move(params), line), ZOTJub::False);
}

void ZOTJUBExpressionParseContext::StoreLexicalFailure(const ZOTString& message) {
  ParseFailed(new ZOTJubLexOverflow(Text(message.str())), ZOTJub::False);
}

void ZOTJUBExpressionParseContext::StoreNotParsable(int line) {
  ParseFailed(new ZOTJubNotParsable(Text(), line), ZOTJub::False);
}

void ZOTJUBExpressionParseContext::StoreSubParsingDetected() {
  ParseFailed(new ZOTJubSubParsingDetected(), ZOTJub::False);
}

void ZOTJUBExpressionParseContext::NotSupportedYet(const char* action) {
  Fail(new ZOTJubNotParsable(Text("not supported yet: ") + action, Lineno(1)));
}

// ---- the most precise error of a failed resolution ---------------------------------------------

namespace {
ZOTIJubArg_var ArgAt(const ZOTIJubSignature_var& signature, int i) {
  ZOTListValZOTBaseUnknown_var* prototype = signature ? signature->Prototype() : nullptr;
  if (!prototype || i < 1 || i > prototype->Size()) return nullptr;
  return ZOTIJubArg_var((*prototype)[i]);
}
ZOTUnicodeString TypeNameAt(const ZOTIJubSignature_var& signature, int i) {
  ZOTIJubArg_var arg = ArgAt(signature, i);
  ZOTIJubType_var type = arg ? arg->Type() : nullptr;
  return type ? type->Name() : ZOTUnicodeString();
}
int ArgCount(const ZOTIJubSignature_var& signature) {
  ZOTListValZOTBaseUnknown_var* prototype = signature ? signature->Prototype() : nullptr;
  return prototype ? prototype->Size() : 0;
}
}  // namespace

void ZOTJUBExpressionParseContext::RaiseAccurateError(Signature& candidate, Signature& nearest, int kind) {
  Text looked;
  if (Tracing() && candidate) looked = candidate->Show();
  const Text name = candidate ? candidate->Name() : Text();
  const Text kindText = TypeOperateur(kind);
  ZOTJubParseException* error = nullptr;
  if (kind <= AssignmentKind) {
    const Text t1 = TypeNameAt(candidate, 1);
    const Text t2 = ArgCount(candidate) > 1 ? TypeNameAt(candidate, 2) : Text();
    const int line = Lineno(1);
    if (kind == ComparisonKind) error = new ZOTJubBadKindOfArg(line, t1, t2);
    else if (kind == AssignmentKind) error = new ZOTJubBadKindOfArg(t1, t2, line);
    else error = new ZOTJubBadKindOfArg(name, line, t1, t2);
  } else {
    const int line = Lineno(0);
    const bool method = kind == MethodKind;
    const int n = ArgCount(candidate);
    const int m = ArgCount(nearest);
    const int r = nearest ? nearest->RankOfOptionalArguments() : 0;
    if (!nearest) {
      error = new ZOTJubNonExistingMethod(kindText, name, line);
    } else if (n != m && (r == 0 || n < r)) {
      error = new ZOTJubBadNbArg(kindText, name, method ? n - 1 : n, method ? m - 1 : m, line);
    } else {
      int mismatch = 0;
      for (int i = 1; i <= std::min(n, m) && !mismatch; ++i) {
        ZOTIJubArg_var expected = ArgAt(nearest, i);
        ZOTIJubArg_var actual = ArgAt(candidate, i);
        ZOTIJubType_var te = expected ? expected->Type() : nullptr;
        ZOTIJubType_var ta = actual ? actual->Type() : nullptr;
        if (!te || !ta) continue;
        const bool fits = expected->GetMode() == ZOTIJubArg::In ? ta->IsaKindOf(te) : te->IsaKindOf(ta);
        if (!fits) mismatch = i;
      }
      const Text actualName = mismatch ? TypeNameAt(candidate, mismatch) : Text();
      const Text expectedName = mismatch ? TypeNameAt(nearest, mismatch) : Text();
      if (method) {
        const int rank = mismatch ? mismatch - 1 : -1;
        if (rank == 0) error = new ZOTJubNonExistingMethod(kindText, name, line, actualName, expectedName);
        else error = new ZOTJubBadKindOfArg(kindText, name, rank, actualName, expectedName, line);
      } else {
        error = new ZOTJubBadKindOfArg(kindText, name, mismatch, actualName, expectedName, line);
      }
    }
  }
  candidate = nullptr;
  nearest = nullptr;
  ParseFailedWithTrace(error, looked, ZOTJub::True);
  Stop(__LINE__);
}
