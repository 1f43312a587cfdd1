// The engine as the host prepares it, and the engine's errors as the host reports them.
#include "ZOTKlCommands.h"

#include "ZOTFatalError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTMsgCatalog.h"
#include "ZOTParmDictionary.h"

#include <mutex>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {

// What the host's fatal-error handler throws instead of ending the process.
struct FatalAssertion : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Utf8(const ZOTUnicodeString& s) { return s.ConvertToUTF8(); }

int LineOf(const ZOTError* error) {
  if (!error) return 0;
  if (error->IsAKindOf("ZOTJubParseException")) {
    const auto* parse = dynamic_cast<const ZOTJubParseException*>(error);
    if (parse && parse->GetParseError()) return parse->GetParseError()->GetLine();
  }
  if (error->IsAKindOf("ZOTGoxEvaluationError")) {
    const auto* evaluation = dynamic_cast<const ZOTGoxEvaluationError*>(error);
    if (evaluation) return evaluation->GetLineno();
  }
  return 0;
}

// The parse errors whose catalog text is their one parameter alone (a name, a unit): the host
// says what is wrong with it. Catalog, key and parameters stay as the engine gave them. The
// errors of the text's preprocessing (what is left open at its end) count the text's first
// line as line 0: the host counts from 1, as everywhere else.
void HostForm(ZOTKlError& e) {
  static const struct {
    const char* key;
    const char* before;
    const char* after;
    bool lineFromZero;
  } wordings[] = {
      {"ZOTJubNonExistingVariable", "unknown name \"", "\"", false},
      {"ZOTJubNonExistingUnit", "unknown unit \"", "\"", false},
      {"ZOTJubNonExistingAttribute", "unknown attribute \"", "\"", false},
      {"ZOTJubStringNotFinished", "unclosed string \"", "\"", true},
      {"ZOTJubNameNotFinished", "unclosed quoted name ", "", true},
      {"ZOTJubCommentNotFinished", "unclosed comment", "", true},
  };
  if (e.catalog != "ZOTWibParseErrors" || e.parameters.size() != 1) return;
  for (const auto& w : wordings) {
    if (e.key != w.key) continue;
    e.message = std::string(w.before) + (*w.after || !e.parameters[0].empty() ? e.parameters[0] + w.after : "");
    if (w.lineFromZero && e.line >= 0) ++e.line;
    return;
  }
}

// The session's user for the engine: the login name of the process's owner, no security context.
class ProcessOwner : public ZOTISetupDataGlobalFunctions {
public:
  HRESULT GetUserAndSecurityContext(ZOTUnicodeString& user, ZOTUnicodeString& securityContext) override {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
      return E_FAIL;
    user = ZOTUnicodeString(found->pw_name);
    securityContext = ZOTUnicodeString();
    return S_OK;
  }

protected:
  ~ProcessOwner() override = default;
};

}  // namespace

void ZOTKlInitEngine() {
  static std::once_flag once;
  std::call_once(once, [] {
    ZOTSetFatalHandler([](const ZOTFatalReport& r) { throw FatalAssertion(r.message); });
    ZOTParmDictionary::SetSetupDataGlobalFunctions(ZOTISetupDataGlobalFunctions_var(ZOTMakeNew<ProcessOwner>().get()));
    // The type libraries must be known before the method dictionary fills itself.
    ZOTJubRegisterTypeLibraries();
    ZOTIJubExpressionFactory_var factory = ZOTJubExpressionVolatileFactory::Get();
    factory->Init();
    ZOTJubMethodDictionary::GetMethodDictionary()->InitMethods();
  });
}

ZOTKlError ZOTKlErrorOf(const ZOTError* error, ZOTKlError::Kind kind) {
  ZOTKlError e;
  e.kind = kind;
  if (!error) {
    e.message = "unknown error";
    return e;
  }
  e.catalog = error->GetCatalog().str();
  e.key = error->GetKey().str();
  for (const ZOTUnicodeString& p : error->GetParameters()) e.parameters.push_back(Utf8(p));
  e.message = Utf8(error->GetMessage());
  e.line = LineOf(error);
  // The full text of an evaluation error repeats its line (and its source) ahead of the raw
  // message; the host shows the line it computes itself. The unset and update errors have no
  // raw message: theirs is the text of their key.
  if (const auto* evaluation = dynamic_cast<const ZOTGoxEvaluationError*>(error)) {
    if (!evaluation->GetRawMessage().IsEmpty()) e.message = Utf8(evaluation->GetRawMessage());
    else if (!e.key.empty()) e.message = Utf8(ZOTGetNlsString(e.catalog.c_str(), e.key.c_str(), error->GetParameters()));
  }
  if (e.message.empty()) e.message = e.key.empty() ? std::string(error->ErrorClassName()) : e.key;
  HostForm(e);
  return e;
}

std::size_t ZOTKlErrorMark() {
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  return manager ? manager->LastErrorsMark() : 0;
}

ZOTWIBError_var ZOTKlLastErrorObject(std::size_t mark) {
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  if (!manager) return nullptr;
  for (const ZOTWIBError_var& e : manager->LastErrorsSince(mark))
    if (e && e->GetSeverity() >= ZOTWIBErrorSeverity::Error) return e;
  return nullptr;
}

bool ZOTKlLastError(std::size_t mark, ZOTKlError::Kind kind, ZOTKlError& error) {
  const ZOTWIBError_var e = ZOTKlLastErrorObject(mark);
  if (!e) return false;
  error = ZOTKlErrorOf(e.get(), kind);
  return true;
}

ZOTKlError ZOTKlParseErrorOf(const ZOTJubParseError& record) {
  ZOTKlError e;
  e.kind = ZOTKlError::Parse;
  e.catalog = record.GetCatalog().str();
  e.key = record.GetKey().str();
  for (const ZOTUnicodeString& p : record.GetParameters()) e.parameters.push_back(Utf8(p));
  e.message = Utf8(record.GetMessage());
  e.line = record.GetLine();
  if (e.message.empty()) e.message = e.key.empty() ? "the text does not parse" : e.key;
  HostForm(e);
  return e;
}

bool ZOTKlGuarded(ZOTKlResult& result, ZOTKlError::Kind kind, const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const ZOTErrorException& e) {
    result.ok = false;
    result.error = ZOTKlErrorOf(e.Error(), kind);
  } catch (const FatalAssertion& e) {
    result.ok = false;
    result.error = ZOTKlError();
    result.error.message = std::string("internal error: ") + e.what();
  } catch (const std::exception& e) {
    result.ok = false;
    result.error = ZOTKlError();
    result.error.message = std::string("internal error: ") + e.what();
  }
  return false;
}

bool ZOTKlCheckUnits(const ZOTIJubEvaluator_var& evaluator, const ZOTJubEvalContext& context, const char* what,
                     ZOTKlError& error) {
  if (!evaluator) return true;
  const std::size_t mark = ZOTKlErrorMark();
  ZOTIJubMKSUnit_var unit;
  bool fits = false;
  ZOTKlResult guarded;
  const int before = context.GetLineno();
  if (!ZOTKlGuarded(guarded, ZOTKlError::Parse, [&] { fits = evaluator->CheckMagnitude(unit, &context) != ZOTJub::False; })) {
    error = guarded.error;
  } else if (!ZOTKlLastError(mark, ZOTKlError::Parse, error)) {
    if (fits) return true;
    error = ZOTKlError();
    error.kind = ZOTKlError::Parse;
    error.message = std::string("the units of the ") + what + " do not fit";
  }
  // Unit errors carry no line of their own: a failed check leaves the context at the line of
  // the term it refused.
  if (error.line <= 0 && context.GetLineno() > 0 && context.GetLineno() != before) error.line = context.GetLineno();
  return false;
}

bool ZOTKlCheckSubExpressions(const ZOTIJubExpression_var& expression, ZOTKlError& error) {
  if (!expression) return true;
  const std::size_t mark = ZOTKlErrorMark();
  ZOTJub::Boolean ok = ZOTJub::True;
  ZOTKlResult guarded;
  if (!ZOTKlGuarded(guarded, ZOTKlError::Parse, [&] { expression->ParseSubExpression(ok); })) {
    error = guarded.error;
    return false;
  }
  if (ok != ZOTJub::False) return true;
  if (!ZOTKlLastError(mark, ZOTKlError::Parse, error)) {
    error = ZOTKlError();
    error.kind = ZOTKlError::Parse;
    error.message = "a text given to a built-in call does not parse";
  }
  return false;
}
