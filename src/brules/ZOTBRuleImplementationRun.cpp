// ZOTBRuleImplementation: the rule service, its selection, compile, check and run.
#include "ZOTBRuleImplementation.h"

#include "ZOTBRExecutionStructures.h"
#include "ZOTBRUtilities.h"
#include "ZOTEnv.h"
#include "ZOTError.h"
#include "ZOTFatalError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTGoxEvaluationError.h"
#include "ZOTIJubFunction.h"
#include "ZOTIJubFunctionFactory.h"
#include "ZOTIWibErrorManager.h"
#include "ZOTJubBLTraces.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTMsgCatalog.h"
#include "ZOTWibDebugTreeServices.h"

#include <map>
#include <memory>
#include <string>

namespace {

using Text = ZOTUnicodeString;
// Selects the script of an opening, compiles it for the signature of the call, checks it and runs
// it. ExecuteRuleService drives the sequence: Prepare, LoadScript, ProgramFor, CheckProgram,
// RunProgram, each step stopping the call with E_FAIL. Programs are cached with the script, so a
// later call with the same signature skips the compilation but not the check. Parse and evaluation
// errors end up in errors_, while the Raise functions only write trace lines. The check and the
// run both change process-wide state (the hidden-expression flag, the error collection or scope),
// which has to be put back on the way out.
constexpr const char* kCatalog = ZOTBRInternalServices::ZOTGoxBRulesErrors_CatalogName;

// The programs of one cached script, one per signature text.
class CompiledPrograms : public ZOTBaseUnknown {
public:
  // Keyed by the UTF-8 form of the signature; lookup and insertion must use the same conversion.
  std::map<std::string, ZOTIJubExpression_var> bySignature;
  ZOTUnicodeString body;   // the script's text, kept for the other signatures

protected:
  ~CompiledPrograms() override = default;
};

// The hidden-expression flag cleared while a rule program is checked and run, set again after.
class VisibleExpression {
public:
  // The former value is kept, and zero means there is nothing to put back.
  VisibleExpression() : hidden_(ZOTJubExprFactory::Current().IsHiddenExpression()) {
    if (hidden_) ZOTJubExprFactory::Current().SetHiddenExpression(0);
  }
  ~VisibleExpression() { Restore(); }
  // Setting hidden_ to zero makes a second call harmless, so the methods may restore early and
  // still leave the destructor as a safety net for other exits.
  void Restore() {
    if (hidden_) ZOTJubExprFactory::Current().SetHiddenExpression(hidden_);
    hidden_ = 0;
  }
  // A copy would put the flag back a second time, possibly in the middle of another check.
  VisibleExpression(const VisibleExpression&) = delete;
  VisibleExpression& operator=(const VisibleExpression&) = delete;

private:
  std::uint8_t hidden_;
};

ZOTIWibErrorManager_var ErrorManager() {
  const ZOTIWibErrorManager_var errors(ZOTJubGlobalFunctions::GetErrorManager());
  // Both managers are required. RunProgram uses the instance without a test and relies on this
  // check having been made earlier in the call.
  if (!errors || !ZOTGoxErrorManager::Instance())
    ZOTFatalError("eManager != NULL_var && pErrManager", "ZOTBRuleImplementation", 3);
  return errors;
}

void Trace(const ZOTBRInternalServices& services, const char* key, const std::vector<Text>& params) {
  if (services.BusinessRulesTrace() < 1) return;
  ZOTBRTraceLine(ZOTMsgCatalog::BuildMessage(kCatalog, key, params, Text()));
}

}  // namespace

// ---- signature, selection, compile ---------------------------------------------------------------

Text ZOTBRuleImplementation::SignatureText(const Text& factType, const Text& contextType, bool validation) {
  // For fact type "Part" and context type "RuleContext" the text is (ThisObject : #In "Part",
  // Parameters: #In "RuleContext" ) : void, and a validation adds Validation: #Out Boolean after
  // Parameters. The text is also the cache key, so even a change of spacing leads to a new
  // compilation.
  Text text = "(";
  if (!factType.IsEmpty()) text += "ThisObject : #In \"" + factType + "\", ";
  text += "Parameters: #In \"" + contextType + (validation ? "\" , Validation: #Out Boolean ) : void " : "\" ) : void ");
  return text;
}

HRESULT ZOTBRuleImplementation::LoadScript(ZOTBRInternalServices& services, const ZOTIType_var& factType,
                                           ZOTBRFamily::execution_structure& receiver) {
  try {
    ZOTBRFamily family(&services);
    // The selection records its errors directly in errors_.
    return family.Solve(factType, &receiver, &errors_);
  } catch (const ZOTErrorException&) {
    // The receiver may not have been filled, so callers test the result before they use script().
    return E_FAIL;
  }
}

Text ZOTBRuleImplementation::BodyOf(ZOTBRFamily::cache_name_expression& script) {
  // The cast gives null for a script not yet compiled. Once one program exists the script's own
  // text has been emptied, and the copy in CompiledPrograms is the one to use.
  const auto* programs = dynamic_cast<CompiledPrograms*>(script.GetCompiledExpression().get());
  return programs ? programs->body : script.GetBody();
}

ZOTIJubExpression_var ZOTBRuleImplementation::ProgramFor(ZOTBRFamily::cache_name_expression& script,
                                                         const Text& signature, const Text& name) {
  auto* programs = dynamic_cast<CompiledPrograms*>(script.GetCompiledExpression().get());
  if (programs)
    if (auto found = programs->bySignature.find(signature.ConvertToUTF8()); found != programs->bySignature.end())
      return found->second;
  // Must be read before SetBody empties the script below.
  const Text body = BodyOf(script);
  const ZOTIJubExpressionFactory_var factory(ZOTJubGlobalFunctions::GetVolatileFactory());
  if (!factory) return nullptr;
  const ZOTIJubExpression_var program = factory->CreateProgram(name, Text(), signature, body);
  if (!program) return nullptr;   // the next call tries again
  // Reached after a successful compilation only, so a failed one leaves the script with its text
  // and a later call can compile it again.
  if (!programs) {
    ZOTVar<CompiledPrograms> made = ZOTMakeNew<CompiledPrograms>();
    made->body = body;
    // The script's reference keeps the object alive after made goes out of scope, which the raw
    // pointer below depends on.
    script.SetCompiledExpression(ZOTBaseUnknown_var(made.get()));
    // The text now lives in CompiledPrograms::body, so it is not held twice.
    script.SetBody(Text());
    programs = made.get();
  }
  programs->bySignature[signature.ConvertToUTF8()] = program;
  return program;
}

// ---- the debug node of a run ---------------------------------------------------------------------

namespace {

constexpr const char* kDebugCategory = "RYL_BR";
constexpr const char* kDebugCatalog = "ZOTDebugTreeBusinessRules";

// The node of one run: opened with the opening, " on " and the fact's name (its type's when it
// has none), ended with the run's status.
class RuleNode {
public:
  RuleNode(bool open, const ZOTBRInternalServices& services, const ZOTJubEvalContext* context,
           const ZOTIJubExpression_var& program, bool onType)
      : open_(open) {
    // A closed node turns its other methods into no-ops, so RunProgram calls them without asking
    // whether debugging is on.
    if (!open_) return;
    const ZOTIJubObject_var fact = services.Fact();
    const ZOTIAlias_var alias(fact);
    Text name = alias ? alias->GetAlias() : Text();
    Text onTypeName;
    // onTypeName is filled only when the type's name replaces a missing alias; for a fact with an
    // alias "BROnType" is therefore empty.
    if (name.IsEmpty() && services.FactType()) name = onTypeName = services.FactType()->Name();
    // DebugTreeEnd is given the same label as Start, so it is built once and kept.
    label_ = services.BRId() + ZOTMsgCatalog::BuildMessage(kDebugCatalog, "BRON", {}, Text()) + name;
    // If the tree refuses the node, open_ becomes false and the run goes on without one.
    open_ = SUCCEEDED(ZOTWibDebugTreeServices::Start(kDebugCategory, context, ZOTBaseUnknown_var(program), label_,
                                                     "I_WibDebugTreeKLBusinessRule", false));
    if (!open_) return;
    ZOTWibDebugTreeServices::SetNodeMetaInfo("IsRelation", "TRUE");
    ZOTWibDebugTreeServices::SetNodeMetaInfo("OpeningID", services.BRId());
    if (onType) ZOTWibDebugTreeServices::SetNodeMetaInfo("BROnType", onTypeName);
    ZOTWibDebugTreeServices::SetNodeMetaInfo("UserCategory", "BusinessRule");
    ZOTWibDebugTreeServices::SetNodeMetaInfo("BODY", program->Body());
    ZOTWibDebugTreeServices::DebugTreeAddMessage(
        nullptr, ZOTMsgCatalog::BuildMessage(kDebugCatalog, "STARTBR", {}, Text()) + label_, 0);
    context_ = services.Context();
    // The inputs are recorded in the constructor because the run may change the context's
    // attributes.
    ZOTWibDebugTreeServices::IntrospectAttributesFromZOTIInstance(context_, ZOTWibAttributeDebugInfoBase::E_INPUT, 0);
    ZOTWibDebugTreeServices::IntrospectAttributesFromFact(fact, ZOTWibAttributeDebugInfoBase::E_INPUT);
  }
  // After the run: the context's attributes the run changed, as outputs.
  void Outputs() {
    if (open_)
      ZOTWibDebugTreeServices::IntrospectAttributesFromZOTIInstance(context_, ZOTWibAttributeDebugInfoBase::E_OUTPUT, 1);
  }
  // One evaluation error of the run.
  void Message(const Text& text) {
    if (open_) ZOTWibDebugTreeServices::DebugTreeAddMessage(nullptr, text, 0);
  }
  void End(HRESULT status) {
    if (open_) ZOTWibDebugTreeServices::DebugTreeEnd(label_, status);
    // Prevents the destructor from ending the node a second time.
    open_ = false;
  }
  // A node left without an explicit End, for instance by an exception passing through, is closed
  // as failed.
  ~RuleNode() { End(E_FAIL); }
  RuleNode(const RuleNode&) = delete;
  RuleNode& operator=(const RuleNode&) = delete;

private:
  bool open_;
  Text label_;
  ZOTIInstance_var context_;
};

}  // namespace

// ---- check and run -------------------------------------------------------------------------------

HRESULT ZOTBRuleImplementation::CheckProgram(ZOTBRInternalServices& services, const ZOTIJubExpression_var& program,
                                             const Text& scriptName, const Text& factTypeName) {
  const ZOTIWibErrorManager_var errors = ErrorManager();
  VisibleExpression visible;
  // Opened before the test below, so that the parse errors it raises are gathered for
  // GetLastError.
  errors->BeginErrorCollection();
  if (program->CanBeEvaluated()) {
    errors->EndErrorCollection(2);
    return S_OK;
  }
  // The flag is put back before the failure is reported, not left to the destructor.
  visible.Restore();
  Text message;
  // Kind 1 is the default, so an error is assumed when the query finds nothing; kind 2 is recorded
  // as a warning.
  int line = 0, kind = 1;
  // The query closes the collection when it finds an error: it is closed here only otherwise,
  // so that the caller's own collection stays open.
  const bool found = errors->GetLastError(ZOTIWibErrorManager::ParseErrors, 2, message, line, kind) != 0;
  RaiseExpressionInvalid(services, message);
  // A warning is recorded with its own severity, but the method still returns E_FAIL because the
  // program cannot be evaluated.
  errors_.addSimpleError(new ZOTGoxBRError::ZOTGoxBRError_Simple(
      factTypeName, ZOTGoxBRError::ZOTGoxBRError_Simple::Parse, scriptName, message, line,
      kind == 2 ? ZOTIWibErrorManager::Warning : ZOTIWibErrorManager::Error, nullptr));
  if (!found) errors->EndErrorCollection(4);
  return E_FAIL;
}

HRESULT ZOTBRuleImplementation::RunProgram(ZOTBRInternalServices& services, const ZOTIJubExpression_var& program,
                                           ZOTListValZOTBaseUnknown_var& arguments, const RunOptions& options,
                                           const Text& scriptName, const Text& factTypeName) {
  const ZOTIJubFunction_var function(program);
  const ZOTIJubFunctionFactory_var functions(ZOTJubGlobalFunctions::GetFunctionFactory());
  if (!function || !functions) return E_FAIL;
  VisibleExpression visible;
  // With preventsModification set, as in computation mode, the context is created with 1 as its
  // second argument.
  std::unique_ptr<ZOTJubEvalContextSimple> context(
      functions->CreateEvaluationContext(nullptr, options.preventsModification ? 1 : 0, 1, 0));
  if (!context) return E_FAIL;
  if (options.enableDebug) context->SetDebugDisabled(false);
  ZOTGoxErrorManager* manager = ZOTGoxErrorManager::Instance();
  // Opened before the run so that its evaluation errors are kept for GetKeptErrors. The scope must
  // stay open until they have been read, and is closed near the end.
  manager->BeginErrorScope();
  const ZOTIJubEvaluator_var evaluator(program);
  const int outer = evaluator ? evaluator->CurrentLayer() : 0;
  int layer = outer;
  if (evaluator) {
    // The run gets a layer of its own: from outer layer 0 it asks for layer 1. The number is read
    // back because the removal needs the layer actually current.
    evaluator->NewLayer(outer + 1);
    layer = evaluator->CurrentLayer();
  }
  // Built after the evaluation context, which it passes to the debug tree, and before the run, so
  // that it sees the input values.
  RuleNode node(options.debugNode, services, context.get(), program, options.nodeOnType);
  // An error that unwinds out of the run (one the scope does not keep) is a failure of the run
  // like the kept ones, never the host's.
  ZOTWIBError_var unwound;
  try {
    function->Run(&arguments, nullptr, context.get());
  } catch (const ZOTErrorException& e) {
    ZOTError* error = e.Error();
    // An error of another class, or an exception carrying none, is replaced by an empty
    // ZOTWIBError. Without it the list of failures could be empty and the run would count as a
    // success.
    unwound = error && error->IsAKindOf(ZOTWIBError::MetaObject()) ? ZOTWIBError_var(ZOTDynamicCast<ZOTWIBError>(error))
                                                                    : nullptr;
    if (!unwound) unwound = ZOTWIBError_var::Adopt(new ZOTWIBError());
  }
  visible.Restore();
  // Read here, while the context holds what the script wrote.
  node.Outputs();
  if (evaluator) {
    // The run's layer is removed first and the caller's selected again, so a nested run gives the
    // outer one its layer back. This also happens after an exception, since the handler above
    // swallows it.
    evaluator->RemoveLayer(layer);
    evaluator->SelectLayer(outer);
    if (CleanBR() == 1) evaluator->Clear();
  }
  // The evaluation context is no longer needed: what is still called on the node uses its label
  // and message texts.
  context.reset();

  std::vector<ZOTWIBError_var> failures;
  manager->GetKeptErrors(failures, ZOTGoxEvaluationError::ClassName());
  // Comes last, so the kept errors are reported before the one that ended the run.
  if (unwound) failures.push_back(unwound);
  for (const ZOTWIBError_var& failure : failures) {
    const Text text = failure->GetMessage();
    RaiseEvaluationError(services, text);
    node.Message(text);
    ZOTJubAttributeValuationFailing* failing = nullptr;
    // Stays null for other errors and when the caller does not want valuation failures recorded.
    if (options.valuationFailures && failure->IsAKindOf(ZOTGoxEvalMaxSizeAttributeError::ClassName()))
      if (auto* maxSize = ZOTDynamicCast<ZOTGoxEvalMaxSizeAttributeError>(failure.get()))
        failing = new ZOTJubAttributeValuationFailing(maxSize->GetValuationFailingInformation());
    auto* simple = new ZOTGoxBRError::ZOTGoxBRError_Simple(
        factTypeName, ZOTGoxBRError::ZOTGoxBRError_Simple::Evaluation, scriptName, text, 0,
        failure->GetSeverity() == ZOTWIBErrorSeverity::Error ? ZOTIWibErrorManager::Error : ZOTIWibErrorManager::Warning,
        failing);
    ZOTGoxBRError::ZOTGoxBRError_Simple::Origin origin;
    // Catalog, key and parameters are kept beside the finished text, so the message can be traced
    // back to its source.
    origin.catalog = failure->GetCatalog().str();
    origin.key = failure->GetKey().str();
    origin.parameters = failure->GetParameters();
    // Only an evaluation error knows its line; for others the origin keeps its initial line.
    if (const auto* located = ZOTDynamicCast<ZOTGoxEvaluationError>(failure.get())) origin.line = located->GetLineno();
    simple->SetOrigin(origin);
    errors_.addSimpleError(simple);
  }
  manager->EndErrorScope(2);
  // One failure of any severity makes the run fail, warnings included.
  node.End(failures.empty() ? S_OK : E_FAIL);
  return failures.empty() ? S_OK : E_FAIL;
}

// ---- the rule service ----------------------------------------------------------------------------

HRESULT ZOTBRuleImplementation::Prepare(const Text& opening, const ZOTIInstance_var& context,
                                        ZOTIJubParmFactory_var& parms, ZOTIType_var& contextType) {
  parms = ZOTJubGlobalFunctions::GetVolatileFactory();
  // The expression factory is the same object asked for another interface.
  const ZOTIJubExpressionFactory_var expressions(parms);
  if (!parms || !expressions || opening.IsEmpty()) return E_FAIL;
  // A null context leaves the type null and so fails here. The type is needed because its name
  // becomes part of the signature.
  contextType = context ? context->Type() : nullptr;
  return contextType ? S_OK : E_FAIL;
}

HRESULT ZOTBRuleImplementation::ExecuteRuleService(const Text& opening, const ZOTIJubObject_var& fact,
                                                   const ZOTIInstance_var& context, unsigned char,
                                                   unsigned char execution, const ZOTIType_var& privileged) {
  ZOTBRTraceLine("Running BL ...");
  const ZOTBRTraceIndent indent;
  const bool debug = ZOTWibDebugTreeServices::IsDebugEnabled("RYL_BR", nullptr);
  errors_.setOpenindId(opening);
  // Zero selects computation, anything else execution; the same value decides below whether the
  // run may modify objects.
  const int mode = execution ? ZOTBRInternalServices::Execution : ZOTBRInternalServices::Computation;
  ZOTBRInternalServices services(opening, fact, context, nullptr, mode, privileged);
  // The services object derives the type from the fact and the privileged type; it can be null,
  // and the type name is then empty.
  const ZOTIType_var factType = services.FactType();
  services.InitTraces();

  ZOTIJubParmFactory_var parms;
  ZOTIType_var contextType;
  if (FAILED(Prepare(opening, context, parms, contextType))) return E_FAIL;

  ZOTListValZOTBaseUnknown_var arguments;
  // Arguments are matched by position: the fact for ThisObject comes first, then the context for
  // Parameters. Without a fact the context is the sole argument.
  if (fact) arguments.Append(ZOTBaseUnknown_var(parms->CreateObjectParm(nullptr, "", ZOTBaseUnknown_var(fact))));
  arguments.Append(ZOTBaseUnknown_var(parms->CreateObjectParm(nullptr, "", ZOTBaseUnknown_var(context))));

  execution_structure_single receiver;
  // A failed selection and a selection without script are treated alike: a trace line and E_FAIL.
  if (FAILED(LoadScript(services, factType, receiver)) || !receiver.script()) {
    RaiseScriptNotFound(services);
    return E_FAIL;
  }
  ZOTBRFamily::cache_name_expression& script = *receiver.script();
  // Called for its fatal check, before anything is compiled; the returned pointer is not needed.
  ErrorManager();
  const Text factTypeName = factType ? factType->Name() : Text();
  // The signature takes the script's key, not the fact's type name. Facts of different types that
  // select the same script therefore share one program, and an empty key gives a program without
  // ThisObject.
  const ZOTIJubExpression_var program =
      ProgramFor(script, SignatureText(script.GetKey(), contextType->Name(), false), script.get_name());
  if (!program || !ZOTIJubFunction_var(program)) return E_FAIL;
  // Made on each call, for cached programs too.
  if (FAILED(CheckProgram(services, program, script.get_name(), factTypeName))) return E_FAIL;
  RunOptions options;
  // Execution 0 gives true: a computation must not modify objects.
  options.preventsModification = !execution;
  options.debugNode = debug;
  if (FAILED(RunProgram(services, program, arguments, options, script.get_name(), factTypeName))) return E_FAIL;
  services.ExitTraces();
  return S_OK;
}

// ---- trace lines and the clean switch ------------------------------------------------------------

void ZOTBRuleImplementation::RaiseScriptNotFound(const ZOTBRInternalServices& services) {
  // Writes a trace line when traces are on; nothing is thrown and nothing is added to errors_.
  Trace(services, "ZOTGoxBRTraceScriptNotFound", {services.BRId()});
}
void ZOTBRuleImplementation::RaiseExpressionInvalid(const ZOTBRInternalServices& services, const Text& message) {
  Trace(services, "ZOTGoxBRTraceScriptSyntaxError", {services.BRId(), message});
}
void ZOTBRuleImplementation::RaiseEvaluationError(const ZOTBRInternalServices& services, const Text& message) {
  Trace(services, "ZOTGoxBRTraceScriptEvaluationError", {services.BRId(), message});
}

// With the switch defined, RunProgram clears the evaluator after each run, once the outer layer is
// selected again.
int ZOTBRuleImplementation::CleanBR() { return ZOTCachedSwitch::IsDefined("JUB_BR_CLEAN") ? 1 : 0; }
