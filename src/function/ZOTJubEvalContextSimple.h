// ZOTJubEvalContextSimple: the evaluation context that travels, as a const pointer, through
// every evaluation.
//
//   call stack         StartFunction / EndFunction around every call; the visible calls (with
//                      their lines) make the call stack of located evaluation errors
//   loops              depth, broken, continued and exited flags; ShouldJumpInstruction
//   silencing scopes   DisableErrors / EnableErrors, mirrored on the error manager's scopes
//   bookkeeping        current line, output variable, attribute being accessed, errors already
//                      logged, proxies already used, line-number and function-name switches
//
// Evaluators receive a const ZOTJubEvalContext* and change it through From(). A context is
// cheap to create (no allocation) and a call costs one push of the name it is handed, which the
// caller keeps while the call runs (the call term's own name); the names of the visible calls
// are copied only when an error asks, or when a visible entry outlives its call.
#pragma once

#include "ZOTIJubSignature.h"
#include "ZOTIWibFunctionsProvider.h"
#include "ZOTJubEvalContext.h"
#include "ZOTJubExprServices.h"
#include "ZOTListVal.h"
#include "ZOTQibLifeCycleRootsBag.h"

#include <deque>
#include <vector>

class ZOTJubFvar;
class ZOTWIBError;

class ZOTJubEvalContextSimple : public ZOTJubEvalContext {
public:
  // A business-rules context (businessRules non-zero) has source kind 15 and debugging enabled.
  explicit ZOTJubEvalContextSimple(int preventsObjectModification = 0, int businessRules = 0,
                                   SourceKind sourceKind = 0);
  ZOTJubEvalContextSimple(const ZOTIParmPublisher_var& root, int preventsObjectModification = 0,
                          int businessRules = 0, SourceKind sourceKind = 0);
  // Copies the attribute information, the root, the switches and the source kind; everything
  // else starts as in a new context.
  ZOTJubEvalContextSimple(const ZOTJubEvalContextSimple& other);
  ZOTJubEvalContextSimple& operator=(const ZOTJubEvalContextSimple& other);
  // Closes the silencing scopes still open (after raising "SilentErrorsMismatch" into them).
  ~ZOTJubEvalContextSimple() override;

  // The context an evaluator was handed, to change it (every context of the engine is one).
  static ZOTJubEvalContextSimple* From(const ZOTJubEvalContext* context) {
    return const_cast<ZOTJubEvalContextSimple*>(static_cast<const ZOTJubEvalContextSimple*>(context));
  }

  // ---- ZOTJubEvalContext ----
  ZOTIJubRelation_var Relation() override { return nullptr; }
  ZOTIJubNaming_var Source() override { return nullptr; }
  ZOTIJubObject_var SourceAsObject() override { return nullptr; }
  ZOTIJubParmFactory_var Container() override { return ZOTIJubParmFactory_var(container_); }
  HRESULT StoreAndUpdateTemporaryObject(const ZOTBaseUnknown_var&) override { return E_FAIL; }
  void ClearIntermediates() override {}
  ZOTBaseUnknown_var Ask() override { return nullptr; }
  void Keep(const ZOTBaseUnknown_var&) override {}
  ZOTJub::Boolean NoChange() override { return ZOTJub::True; }
  ZOTJub::Boolean TryToFindOutput(const ZOTIJubParm_var&, ZOTBaseUnknown_var&) override { return ZOTJub::False; }
  void Start(ZOTListValZOTBaseUnknown_var*&, ZOTListValZOTBaseUnknown_var*&) override {}
  void SetAttrInfo(const ZOTUnicodeString& name, AttributeAccess access) override;
  void GetAttrInfo(ZOTUnicodeString& name, AttributeAccess& access) const override;
  void SetSignature(const ZOTIJubSignature_var& signature) override { signature_ = signature; }
  ZOTIJubSignature_var GetSignature() const override { return signature_; }
  // Hands the message to the function factory's raiser (a located evaluation error); E_FAIL
  // without a function factory.
  HRESULT SendError(const ZOTUnicodeString& message, ZOTWIBErrorSeverity::Severity severity,
                    const ZOTBaseUnknown_var& object) const override;
  ZOTSoftwareConfiguration* GetConfiguration() const override { return nullptr; }
  ZOTIParmPublisher_var Root() const override { return root_; }
  int PreventsObjectModification() const override { return preventsModification_ != 0; }
  int BusinessRulesContext() const override { return businessRules_ != 0; }
  void SetContainer(const ZOTIJubParmFactory_var& container) override { container_ = ZOTBaseUnknown_var(container); }
  void UpdateAndKeep(const ZOTBaseUnknown_var&) override {}
  SourceKind GetSourceKind() const override { return sourceKind_; }
  ZOTIKnowledgeProgressBarDialog_var GetProgressBarDialog() const override { return progressDialog_; }
  ZOTIKnowledgeProgressBarMath_var GetProgressBarMath() const override { return progressMath_; }
  void SetProgressBar(ZOTIKnowledgeProgressBarDialog_var dialog, ZOTIKnowledgeProgressBarMath_var math) override;
  // Writes value into the output variable of the expression being evaluated: a new result
  // parameter holding it (marked as propagating a pointer on its datum when flag is set), or,
  // for a null value, the variable's result unset. Nothing without an output variable.
  HRESULT ValuateResult(const ZOTBaseUnknown_var& value, bool flag) const override;
  void SetLineno(int line) const override { line_ = line; }
  int GetLineno() const override { return line_; }
  void SetBag(ZOTQibLifeCycleRootsBag* bag) override { bag_ = bag; }
  // The bag that was set, else the context's own.
  ZOTQibLifeCycleRootsBag* GetBag() const override { return bag_ ? bag_ : &ownBag_; }
  bool IsDebugDisabled() const override { return debugDisabled_; }
  void SetDebugDisabled(bool disabled) const override { debugDisabled_ = disabled; }
  // Asks the host's UI services to switch undo off until the context ends.
  HRESULT DisableUndo() override;
  void CallExit() const override { exited_ = true; }
  void CallUnexit() const override { exited_ = false; }
  bool ShouldJumpInstruction() const override { return loopBroken_ || loopContinued_ || exited_; }

  // ---- Call stack ----
  // Pushes name (and, when visible, name and line on the visible stack); name becomes the
  // current function of the expression services. library is the library of functions the
  // called function belongs to (null for any other function): it tells a host in which text
  // the lines of that call's own statements are.
  void StartFunction(ZOTUnicodeString name, bool visible, int line, ZOTIWibFunctionsProvider* library = nullptr);
  // The same with a name that the caller keeps, unchanged, until the matching EndFunction (a
  // call term's own name): nothing is copied.
  // Both inline, as every call of the walk makes them; the rare cases go out of line.
  void StartCall(const ZOTUnicodeString& name, bool visible, int line, ZOTIWibFunctionsProvider* library = nullptr) {
    calls_.entries.push_back(Call{&name, false});
    if (visible) PushVisible(line, library);
    ZOTJubExprServices::SetCurrentFunctionRef(&name);
  }
  void EndFunction(bool visible) {
    // The usual end: an invisible call's own entry, named by no visible entry, goes.
    const int last = static_cast<int>(calls_.entries.size()) - 1;
    if (!visible && last >= 0 && !calls_.entries.back().owned &&
        (visible_.empty() || (visible_.back().call >= 0 && visible_.back().call != last))) {
      calls_.entries.pop_back();
      ZOTJubExprServices::SetCurrentFunctionRef(last > 0 ? calls_.entries.back().name : nullptr);
      return;
    }
    EndAnyFunction(visible);
  }
  const ZOTUnicodeString& GetCurrentFunction() const;
  // Copies of the visible call stack, of its lines and of the libraries of its functions.
  ZOTListValZOTUnicodeString GetStackNames() const;
  ZOTRawCollint GetStackLinesNos() const;
  std::vector<ZOTIWibFunctionsProvider_var> GetStackLibraries() const;
  int CallDepth() const { return static_cast<int>(calls_.entries.size()); }

  // ---- Loops ----
  void StartLoop() { ++loopDepth_; }
  void EndLoopIteration() { loopContinued_ = false; }
  // Lowers the depth and clears the broken flag (the continued flag keeps its value).
  void EndLoop() { --loopDepth_; loopBroken_ = false; }
  void BreakLoop() { loopBroken_ = true; }
  void ContinueLoop() { loopContinued_ = true; }
  int IsLooping() const { return loopDepth_; }
  bool IsLoopBroken() const { return loopBroken_ || exited_; }
  bool IsLoopContinued() const { return loopContinued_; }

  // ---- Error-silencing scopes ----
  // Each scope is a silencing scope of the error manager (when there is one): it lives until the
  // matching EnableErrors, whatever collecting scopes the calls in between open and close.
  void DisableErrors(bool errors, bool warnings, bool informations, const ZOTListValZOTUnicodeString& filters);
  // Closes the innermost scope (its kept errors are dropped): true. Raises "EnableErrors" when no
  // scope is open: false when that raise came back (an outer scope kept it). Without an error
  // manager nothing changes (false).
  bool EnableErrors();
  // The error manager's identifier of the innermost scope; 0 when none is open.
  int InnermostSilencingScope() const { return scopes_.empty() ? 0 : scopes_.back().managerScope; }
  // The innermost scope's switches, and its filters appended last first; nothing when no
  // scope is open.
  void GetErrorOptions(bool& errors, bool& warnings, bool& informations, ZOTListValZOTUnicodeString& filters) const;
  int OpenSilencingScopes() const { return openScopes_; }

  // ---- Bookkeeping ----
  void AddToLoggedErrors(const ZOTWIBError* error) { loggedErrors_.push_back(error); }
  bool HasAlreadyBeenLogged(const ZOTWIBError* error) const;
  void StoreProxyAsUsed(const ZOTBaseUnknown_var& instance) { usedProxies_.Append(instance); }
  // The same object under any of its interfaces counts.
  bool HasAlreadyBeenUsedProxy(const ZOTBaseUnknown_var& instance) const {
    if (!instance) return false;
    for (int i = 1; i <= usedProxies_.Size(); ++i)
      if (usedProxies_[i] && usedProxies_[i]->GetImpl(0) == instance->GetImpl(0)) return true;
    return false;
  }
  void SetOutputFvar(const ZOTJubFvar* variable) { outputFvar_ = const_cast<ZOTJubFvar*>(variable); }
  ZOTJubFvar* GetOutputFvar() const { return outputFvar_; }
  void DisableLineNumbers(bool disabled) { lineNumbersDisabled_ = disabled; }
  bool IsLineNumDisabled() const { return lineNumbersDisabled_; }
  void DisableFunctionName(bool disabled) { functionNamesDisabled_ = disabled; }
  bool IsFunctionNameDisabled() const { return functionNamesDisabled_; }
  void OptimizeComputationPerformance() { performanceMode_ = true; }
  bool IsPerformanceMode() const { return performanceMode_; }
  bool IsUndoDisabled() const { return undoDisabled_; }

  // Number of live contexts.
  static int LiveContexts();

private:
  void InitRandSeed();
  void Construct();

  struct Scope {
    bool errors, warnings, informations;
    int filterCount;
    int managerScope;   // its silencing scope in the error manager
  };
  // A visible call names its call-stack entry; only when that entry goes first (a visible call
  // ended as invisible) does the name move into the visible entry itself.
  struct VisibleCall {
    int call;                 // index in calls_, or -1 once the name is held here
    int line;
    ZOTUnicodeString name;    // empty while call >= 0
    ZOTIWibFunctionsProvider_var library;
  };
  void PushVisible(int line, ZOTIWibFunctionsProvider* library);
  void EndAnyFunction(bool visible);
  const ZOTUnicodeString& VisibleName(const VisibleCall& v) const { return v.call >= 0 ? *calls_.entries[v.call].name : v.name; }
  // A call-stack entry: the name handed over, or one of the names kept in owned.
  struct Call {
    const ZOTUnicodeString* name;
    bool owned;
  };
  struct CallStack {
    CallStack() = default;
    CallStack(const CallStack& other) { *this = other; }
    CallStack& operator=(const CallStack& other);
    std::vector<Call> entries;
    std::deque<ZOTUnicodeString> owned;   // the names StartFunction was given, in call order
  };

  ZOTUnicodeString attributeName_;
  AttributeAccess attributeAccess_ = 0;
  ZOTIJubSignature_var signature_;
  ZOTJubFvar* outputFvar_ = nullptr;
  mutable int line_ = -1;
  ZOTIParmPublisher_var root_;
  int preventsModification_;
  int businessRules_;
  SourceKind sourceKind_;
  ZOTQibLifeCycleRootsBag* bag_ = nullptr;
  mutable ZOTQibLifeCycleRootsBag ownBag_;
  int openScopes_ = 0;
  CallStack calls_;
  std::vector<VisibleCall> visible_;
  ZOTListValZOTUnicodeString filters_;
  std::vector<Scope> scopes_;
  ZOTListValZOTBaseUnknown_var usedProxies_;
  int loopDepth_ = 0;
  bool loopBroken_ = false;
  bool loopContinued_ = false;
  std::vector<const ZOTWIBError*> loggedErrors_;
  mutable bool debugDisabled_ = true;
  bool undoDisabled_ = false;
  bool lineNumbersDisabled_ = false;
  bool functionNamesDisabled_ = false;
  ZOTIKnowledgeProgressBarDialog_var progressDialog_;
  ZOTIKnowledgeProgressBarMath_var progressMath_;
  ZOTBaseUnknown_var container_;
  bool performanceMode_ = false;
  mutable bool exited_ = false;
};
