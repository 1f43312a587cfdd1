// Composite terms: a term that applies a signature and writes its value into an output
// formal variable.
//
//   ZOTJubExpr          the base: signature, outside formal variables, output variable; its
//                       Eval hands the term to the signature's evaluator (ZOTIJubEvalTerm)
//                       with trace lines and an execution step around the call
//   ZOTJubFctExpr       a call: argument sub-terms evaluated in order, a frame on the call
//                       stack (none for a call over variables and plain calls that its evaluator
//                       computes unwatched: nothing reads it meanwhile), a debug-tree node when
//                       debugging (ZOTJubFctExpr.cpp); its text
//                       form by notation (ZOTJubCallText.cpp)
//   ZOTJubFctExprBool   "and" / "or": the second operand only when the first does not decide
//   ZOTJubInstr         a statement: its evaluator evaluates the sub-terms itself
//
// The evaluator of a term is looked up once per evaluation function of its signature and kept,
// with whether its calls show on the call stack.
#pragma once

#include "ZOTIJubEvalTerm.h"
#include "ZOTIJubFvar.h"
#include "ZOTIWibFunctionsProvider.h"
#include "ZOTJubSignature.h"
#include "ZOTJubTerm.h"

#include <optional>
#include <vector>

class ZOTJubEvaluator;
class ZOTJubFvar;
class ZOTJubSignature;

// The formal variable behind a handle (ZOTJubFvar.h).
ZOTJubFvar* ZOTJubFvarImpl(const ZOTBaseUnknown* object);
// The formal variables that the layer operations of term reach, appended once each to
// variables (ZOTJubFctExpr::CollectLayered); false for a term whose layer operations are not
// those of the engine's term classes.
bool ZOTJubCollectLayered(ZOTIJubTerm* term, std::vector<ZOTJubFvar*>& variables);

class ZOTJubExpr : public ZOTJubTerm {
  ZOT_DECLARE_CLASS(ZOTJubExpr);

  // Named after the signature (null: the null-handle error); the output variable stands for
  // the signature's returned argument (null: the null-handle error). It is made when it is
  // first asked for, from the returned argument as it was here: a term whose output variable
  // is replaced before (a procedure's body, attribute terms) never makes one.
  ZOTJubExpr(const ZOTIJubSignature_var& signature, const ZOTIJubType_var& type);

  ZOTIJubArg_var ReturnedArg() override;
  ZOTIJubParm_var Result() override;
  ZOTIJubFvar_var OutVar() override {
    OutputVariable();
    return outVar_;
  }
  // Replaces the output variable (attribute terms, procedures and the body blocks they give
  // their "ToReturn").
  void SetOutVar(const ZOTIJubFvar_var& variable) {
    outVar_ = variable;
    outImpl_ = ZOTJubFvarImpl(outVar_.get());
    pendingOut_.reset();
    StructureChanged();
  }
  // The type of the returned argument while the output variable is still to be made (the type
  // of its own argument then), or null once it is made or replaced.
  const ZOTIJubType_var* PendingOutputType() const { return pendingOut_ ? &pendingOut_->type : nullptr; }
  int Layers() override;
  int CurrentLayer() override;
  ZOTListValZOTBaseUnknown_var* FormalVars() override { return &formalVars_; }
  ZOTUnicodeString Content() override;
  ZOTJubStream& Gen(ZOTJubStream& stream, const ZOTIParmPublisher_var& publisher) override;
  void Eval(const ZOTJubEvalContext* context) override;
  ZOTJub::Boolean CheckMagnitude(const ZOTJubEvalContext* context) override;
  void AddVars(const ZOTIJubTerm_var& term) override;
  void Add(const ZOTIJubFvar_var& variable) override;
  ZOTIJubSignature_var Signature() override { return signature_; }
  // The same without a reference of its own.
  ZOTIJubSignature* SignaturePtr() const { return signature_.get(); }
  void SetPrototype(const ZOTIJubSignature_var& signature) override;
  void SetResult(const ZOTIJubInst_var& value) override;
  HRESULT ParseSubExpression(ZOTJub::Boolean& ok) override;
  void Clean() override;

  virtual ZOTJub::Boolean IsaEllipse();

  // The output variable's implementation (kept with the handle), for the evaluators; made here
  // when it is first asked for.
  ZOTJubFvar* OutputVariable() const { return outImpl_ ? outImpl_ : PendingOutputVariable(); }

  // What an evaluator found of the term's fixed shape (its kind, mode, arguments and output
  // variable) and may take for granted while the structure of term trees does not change: the
  // mark of evaluator, or null when the evaluator or the structure changed since.
  const void* ShapeMark(const void* evaluator) const {
    return shapeBy_ == evaluator && shapeAt_ == StructureGeneration() ? shapeMark_ : nullptr;
  }
  void SetShapeMark(const void* evaluator, const void* mark) {
    shapeBy_ = evaluator;
    shapeAt_ = StructureGeneration();
    shapeMark_ = mark;
  }

  // The signature's evaluator as ZOTIJubEvalTerm (null when there is none); visible tells
  // whether its calls show on the call stack. Kept until the evaluation function changes:
  // the check of the kept one is inline, as every call term asks it once or twice per call.
  ZOTIJubEvalTerm* Evaluator(bool* visible = nullptr) {
    if (plainSignature_ && cachedFunction_ && plainSignature_->HeldEvalFunction() == cachedFunction_.get()) {
      if (visible) *visible = cachedVisible_;
      return cachedEvaluator_.get();
    }
    return RenewEvaluator(visible);
  }

protected:
  ~ZOTJubExpr() override = default;
  // Writes the term's text: with values, the arguments' current values.
  virtual ZOTJubStream& GenExpr(ZOTJub::Boolean values, ZOTJubStream& stream,
                                const ZOTIParmPublisher_var& publisher) = 0;
  static ZOTIJubArg::Mode Union(ZOTIJubArg::Mode a, ZOTIJubArg::Mode b) {
    return static_cast<ZOTIJubArg::Mode>(static_cast<int>(a) | static_cast<int>(b));
  }
  virtual int EvalTrace();
  bool Watched();
  virtual int TraceEvaluator() { return 1; }
  // Whether the evaluator kept last may compute calls unwatched: asked before UnwatchedEvaluator
  // by the calls that only then try, as it does not renew the cache.
  bool KeptUnwatched() const { return cachedUnwatched_ != nullptr; }
  // The kept evaluator when it may compute this term's calls unwatched, else null.
  ZOTJubEvaluator* UnwatchedEvaluator() {
    ZOTIJubEvalTerm* found = Evaluator();
    return found && found == cachedEvaluator_.get() ? cachedUnwatched_ : nullptr;
  }
  // What Eval does once the sub-terms are evaluated, when that is nothing or the unwatched
  // computation of the call: true when it is done, false (nothing done) when Eval must run.
  bool EvalCallUnwatched(const ZOTJubEvalContext* context);
  // The same, where unwatched tells that the caller found that nothing watches and that only
  // unwatched computations ran since (they change nothing that watches): the test is not made
  // again. Made here, the test sets it when it finds nothing watching (the evaluation trace
  // included).
  bool EvalCallUnwatched(const ZOTJubEvalContext* context, bool& unwatched);

private:
  void TraceBefore();
  void TraceAfter();
  void RecordInputsAndResult();
  void NoteSignature();
  ZOTIJubEvalTerm* RenewEvaluator(bool* visible);
  // The output variable made now when it is still to be made, else null (none, or replaced by
  // none).
  ZOTJubFvar* PendingOutputVariable() const;

  // The returned argument the output variable is to stand for, with what it held when the term
  // was made (the output variable's own argument copies these).
  struct PendingOutput {
    ZOTIJubArg_var argument;
    ZOTIJubType_var type;
    ZOTUnicodeString name;
    ZOTIJubArg::Mode mode;
  };

  ZOTListValZOTBaseUnknown_var formalVars_;
  // Made on first use (OutputVariable), hence mutable.
  mutable ZOTIJubFvar_var outVar_;
  mutable ZOTJubFvar* outImpl_ = nullptr;
  mutable std::optional<PendingOutput> pendingOut_;
  ZOTIJubSignature_var signature_;
  // signature_ when its evaluation function is read in place: exactly a ZOTJubSignature, or a
  // reusable function's proxy (the cache hits only while the proxy holds the kept function).
  ZOTJubSignature* plainSignature_ = nullptr;
  // The evaluator cache: the evaluation function it was made from (held, so that the address
  // cannot be reused by another one), its ZOTIJubEvalTerm and the call-stack visibility.
  ZOTIJubEvalFunction_var cachedFunction_;
  ZOTIJubEvalTerm_var cachedEvaluator_;
  bool cachedVisible_ = false;
  // The kept evaluator as one of the engine's that may compute a call unwatched, or null.
  ZOTJubEvaluator* cachedUnwatched_ = nullptr;
  // ShapeMark's record.
  const void* shapeBy_ = nullptr;
  std::uint64_t shapeAt_ = 0;
  const void* shapeMark_ = nullptr;
};

class ZOTJubFctExpr : public ZOTJubExpr {
  ZOT_DECLARE_CLASS(ZOTJubFctExpr);

  // type must be a kind of ExprType (else the invalid-type exception).
  ZOTJubFctExpr(const ZOTIJubSignature_var& signature, const ZOTIJubType_var& type, int callMode = 0);

  void NewLayer(int layer) override;
  void DeleteLayers() override;
  void RemoveLayer(int layer) override;
  void SelectLayer(int layer) override;
  // Appends to variables, once each, the formal variables that the layer operations above
  // reach; false when they reach a term whose layer operations are not known here.
  bool CollectLayered(std::vector<ZOTJubFvar*>& variables);
  void Clear() override;
  ZOTIJubArg::Mode CheckMode(const ZOTIJubFvar_var& variable, ZOTIJubArg::Mode mode) override;
  void Eval(const ZOTJubEvalContext* context) override;
  ZOTJub::Boolean CheckMagnitude(const ZOTJubEvalContext* context) override;
  void EvalSubTerm(int index, const ZOTJubEvalContext* context) override;
  // A new list of the argument parameters, which the caller deletes.
  ZOTListValZOTBaseUnknown_var* Interface() override;
  ZOTListValZOTIJubTerm_var* SubExpressions() override { return &arguments_; }
  ZOTIJubTerm_var GetSubExpr(int index) override;
  // Appends an argument the signature accepts (ZOTJubConstantModified otherwise).
  void AddSubExpr(const ZOTIJubTerm_var& term) override;
  HRESULT ParseSubExpression(ZOTJub::Boolean& ok) override;

  // Out-of-expression analysis of the call.
  virtual bool NeedToBeOutOfExpression();
  virtual bool PropagateNeedToBeOutOfExpression();
  virtual bool CantBeOutOfExpression();
  // Writes argument index: its current value with values, else its text.
  virtual ZOTJubStream& GenArgument(ZOTJub::Boolean values, int index, ZOTJubStream& stream,
                                    const ZOTIParmPublisher_var& publisher);

  // Fills list (emptied first) with the argument parameters, as Interface does; the evaluator
  // hands its own reusable list.
  void FillInterface(ZOTListValZOTBaseUnknown_var& list);
  int CallMode() const { return callMode_; }
  int NbArguments() const { return arguments_.Size(); }
  // The library of functions of the called function, when it is one of a library (null here).
  virtual ZOTIWibFunctionsProvider* CalledLibrary() const { return nullptr; }
  // The call over formal variables alone computed in place by its kept evaluator, without a
  // debug session: true when done as Eval does it (which then raises nothing and keeps no
  // error); false, nothing done, for any other call or when the evaluator does not take it.
  // unwatched as EvalCallUnwatched's (with it, no debug session is open either).
  bool EvalOverVariablesUnwatched(const ZOTJubEvalContext* context, bool& unwatched);
  // Eval when no debug session is open; unwatched as EvalCallUnwatched's, cleared when a call
  // that is not computed unwatched runs (it may call out to anything).
  void EvalUndebugged(const ZOTJubEvalContext* context, bool& unwatched);

protected:
  ~ZOTJubFctExpr() override = default;
  ZOTJubStream& GenExpr(ZOTJub::Boolean values, ZOTJubStream& stream, const ZOTIParmPublisher_var& publisher) override;
  // Evaluates argument i (0-based) unless the context skips instructions.
  void EvalArgument(int index, const ZOTJubEvalContext* context);
  // Eval of a call that its kept evaluator may compute unwatched and whose arguments are
  // formal variables and plain calls, when no debug session is open; false, nothing done,
  // for any other call. unwatched as EvalUndebugged's.
  bool EvalWithoutFrame(const ZOTJubEvalContext* context, bool& unwatched);
  // The declared mode of argument position i (0-based).
  ZOTIJubArg::Mode ArgumentMode(int index);
  bool IsLiteralTyped();

private:
  // Whether every argument passes test, kept for the structure of the trees it was found in: at
  // is the structure generation, plus one, at which it last did (0 when it has not).
  template <class Test>
  bool EveryArgumentKept(std::uint64_t& at, Test test);

  ZOTListValZOTIJubTerm_var arguments_;
  int callMode_;
  // EveryArgumentKept's records: every argument a formal variable or a plain call
  // (EvalWithoutFrame's test); every argument a formal variable (EvalOverVariablesUnwatched's).
  std::uint64_t framelessAt_ = 0;
  std::uint64_t variablesAt_ = 0;
  friend class ZOTJubFctExprBool;
};

class ZOTJubFctExprBool : public ZOTJubFctExpr {
  ZOT_DECLARE_CLASS(ZOTJubFctExprBool);
  explicit ZOTJubFctExprBool(const ZOTIJubSignature_var& signature);
  void Eval(const ZOTJubEvalContext* context) override;

protected:
  ~ZOTJubFctExprBool() override = default;
};

class ZOTJubInstr : public ZOTJubFctExpr {
  ZOT_DECLARE_CLASS(ZOTJubInstr);
  // type must be a kind of InstructionType (else the invalid-type exception).
  ZOTJubInstr(const ZOTIJubSignature_var& signature, const ZOTIJubType_var& type);
  void Eval(const ZOTJubEvalContext* context) override { ZOTJubExpr::Eval(context); }

protected:
  ~ZOTJubInstr() override = default;
  int TraceEvaluator() override { return 0; }
};

// The call term behind a term handle (null when it is none).
ZOTJubFctExpr* ZOTJubFctExprImpl(const ZOTBaseUnknown* object);
