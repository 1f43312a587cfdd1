// ZOTJubExpressionFeat: the expression object, the behaviour of a formula and the base of the
// check and program objects (ZOTJubCheckFeat.h, ZOTJubProgramFeat.h). It is a data extension of
// an expression storage (ZOTJubExpressionBase.h): it keeps no texts, only the parse level, the
// term root, the signature and the evaluation state. On demand it parses the stored texts
// through the term factory, links signature and procedure term, records the signature
// information bits in the storage and evaluates through its signature's evaluator.
//
// Parse levels: 0 nothing parsed, 1 signature parsed, 2 whole text parsed or linked. A level is
// set before the parse that it names, so a failing parse does not run again until the texts are
// replaced.
//
// Contents and sources
//   1. storage access, parse levels, parsing, linking, state questions .. ZOTJubExpressionFeatParse.cpp
//   2. evaluation: forwarding to the evaluator, nesting limit, value layers for recursion,
//      includes for sub-expressions, error wrapping ..................... ZOTJubExpressionFeatEval.cpp
//   3. texts, editing, copies, views, files, automatic includes, the interface answers
//                                                                         ZOTJubExpressionFeatEdit.cpp
#pragma once

#include "ZOTIJubEvalFunction.h"
#include "ZOTIJubExpression.h"
#include "ZOTIJubFunction.h"
#include "ZOTIJubMKSUnit.h"
#include "ZOTJubContext.h"
#include "ZOTMetaClass.h"
#include "ZOTWeakRef.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ZOTJubPlan {
struct Plan;
union Slot;
}

class ZOTJubEvalContext;
class ZOTJubExpressionBase;
class ZOTJubFvar;
class ZOTJubTerm;
class ZOTJubParm;

// The process-wide state that a parse or an evaluation of an expression changes, restored on
// every path out of it.
//   ZOTJubLanguageVersionGuard   the language version of the parse, then the current parser version
//   ZOTJubParseOptionGuard       the term factory's parse option bits, then 0
//   ZOTJubSubExpressionIncludesGuard   the includes for sub-expressions, then the saved ones
class ZOTJubLanguageVersionGuard {
public:
  explicit ZOTJubLanguageVersionGuard(int version);
  ~ZOTJubLanguageVersionGuard();
  ZOTJubLanguageVersionGuard(const ZOTJubLanguageVersionGuard&) = delete;
  ZOTJubLanguageVersionGuard& operator=(const ZOTJubLanguageVersionGuard&) = delete;
};

class ZOTJubParseOptionGuard {
public:
  explicit ZOTJubParseOptionGuard(std::uint32_t options);
  ~ZOTJubParseOptionGuard();
  ZOTJubParseOptionGuard(const ZOTJubParseOptionGuard&) = delete;
  ZOTJubParseOptionGuard& operator=(const ZOTJubParseOptionGuard&) = delete;
};

class ZOTJubSubExpressionIncludesGuard {
public:
  ZOTJubSubExpressionIncludesGuard(const ZOTListValZOTUnicodeString& names,
                                   const ZOTListValZOTBaseUnknown_var& providers);
  ~ZOTJubSubExpressionIncludesGuard();
  ZOTJubSubExpressionIncludesGuard(const ZOTJubSubExpressionIncludesGuard&) = delete;
  ZOTJubSubExpressionIncludesGuard& operator=(const ZOTJubSubExpressionIncludesGuard&) = delete;

private:
  // Nothing to give back when the includes were those already (every change meanwhile is a
  // guard's, given back by it).
  bool changed_ = false;
  ZOTListValZOTUnicodeString savedNames_;
  ZOTListValZOTBaseUnknown_var savedProviders_;
};

// A parameter an expression object's plan was given, held, with what checking it found: its
// implementation, whether its class keeps its value in place, and the cast of the last value
// read, by the vtable of its value interface.
struct ZOTJubPlanInput {
  ZOTBaseUnknown_var element;
  ZOTJubParm* parm = nullptr;
  bool plain = false;
  bool steady = false;   // plain, read, into a Real register: the steady entry reads it alone
  ZOTJubFvar* variable = nullptr;   // the formal variable of its binding
  int reg = 0;                      // its number register (steady inputs)
  const void* valueVtable = nullptr;
  std::ptrdiff_t valueDelta = 0;
  // The parameter's change count when its register was last read, in a plan whose inputs are
  // kept (Plan::inputsKept): while the count stays, the register holds its value still.
  static constexpr std::uint64_t NotRead = ~std::uint64_t{0};
  std::uint64_t changes = NotRead;
};

class ZOTJubExpressionFeat : public ZOTBaseUnknown {
  ZOT_DECLARE_CLASS(ZOTJubExpressionFeat);
  static constexpr const char* NLS_FILE = "ZOTWibGeneralMessages";
  // Nested evaluations of one object allowed on the stack (and in a context of source kind 17).
  static constexpr int NestingLimit = 30;
  static constexpr int NestingLimitKind17 = 60;

  ZOTJubExpressionFeat();

  // ==== 1. parsing and linking (Parse.cpp) ===================================================
  ZOTIJubSignature_var Signature();
  ZOTIJubSignature_var GetSignatureToUseIt() { return Signature(); }
  ZOTIJubSignature_var GetDescription() { return Signature(); }
  virtual ZOTJub::Boolean CanBeEvaluated();
  ZOTJub::Boolean IsRunnable() { return CanBeEvaluated(); }
  ZOTJub::Boolean IsBroken();
  ZOTJub::Boolean CanBeEdited();
  ZOTJub::Boolean IsTimeConsuming();
  ZOTJub::Boolean UsesExternalFunctions();
  // The term root for evaluation; raises not-evaluable when the opened status is Invalid.
  ZOTIJubTerm_var GetProcedureToUseIt();
  ZOTIJubTerm_var AccessTreeRoot() { return GetProcedureToUseIt(); }
  unsigned long GetOpenedStatus();
  unsigned long GetOpenedInternal() { return GetOpenedStatus(); }
  void SetOpenedStatus(unsigned long status);
  void SetOpenedInternal(int status);
  // Stores both texts, parses, writes the opened status; S_OK whatever the parse gave.
  virtual HRESULT SetBody(const ZOTUnicodeString& params, const ZOTUnicodeString& body);
  HRESULT ParseSubExpression(ZOTJub::Boolean& ok);
  int ParseLevel() const { return parseLevel_; }
  std::uint32_t SignatureInformation() const { return sigInfo_; }

  // ==== 2. evaluation (Eval.cpp) =============================================================
  void SelectLayer(int layer);
  void RemoveLayer(int layer);
  void NewLayer(int unused);
  // RemoveLayer(layer) then SelectLayer(caller), in one pass over the variables.
  void LeaveLayer(int layer, int caller);
  // NewLayer's work with the evaluator in use, caller the current layer: answers the new one.
  int OpenLayer(const ZOTIJubEvaluator_var& evaluator, int caller);
  void DeleteLayers();
  int Layers();
  int CurrentLayer();
  int ParmNumber();
  void Assign(int index, const ZOTIJubParm_var& parameter);
  void SetParameters(ZOTListValZOTBaseUnknown_var* parameters);
  ZOTIJubParm_var GetParm(int index);
  ZOTIJubParm_var Result();
  void Push(const ZOTIJubParm_var& parameter);
  void Clear();
  ZOTJub::Boolean CheckMagnitude(ZOTIJubMKSUnit_var& unit, const ZOTJubEvalContext* context);
  // With the arguments already given.
  void Evaluate(const ZOTJubEvalContext* context);
  // With a list of inputs and an output; a nested call of the same object gets a layer of its own.
  void Run(ZOTListValZOTBaseUnknown_var* inputs, const ZOTIJubParm_var& output, const ZOTJubEvalContext* context);
  // Run when the plan does not run it.
  void RunByWalk(ZOTListValZOTBaseUnknown_var* inputs, const ZOTIJubParm_var& output, const ZOTJubEvalContext* context);
  void Do(ZOTListValZOTBaseUnknown_var* inputs, const ZOTIJubParm_var& output, const ZOTJubEvalContext* context) {
    Run(inputs, output, context);
  }
  // Evaluations of this object in progress; a plan's call of this object counts as one.
  int EvaluationCount() const { return evaluationCount_; }
  void EnterPlanEvaluation() { ++evaluationCount_; }
  void LeavePlanEvaluation() { --evaluationCount_; }
  // The compiled plan of the current tree (ZOTJubPlan.h), made on first demand; the plan under
  // construction while it compiles; null without a linked tree.
  std::shared_ptr<ZOTJubPlan::Plan> CompiledPlan();
  int PushedCount() const { return pushedCount_; }

  // ==== 3. texts, editing, copies, includes (Edit.cpp) =======================================
  virtual ZOTIJubType_var Type();
  virtual ZOTUnicodeString Name();
  virtual ZOTUnicodeString GetComment();
  virtual ZOTUnicodeString Comment();
  virtual void SetComment(const ZOTUnicodeString& comment);
  ZOTUnicodeString GetParam();
  ZOTUnicodeString GetParamInternal() { return GetParam(); }
  ZOTUnicodeString SignatureAsString() { return GetParam(); }
  ZOTUnicodeString Body();
  ZOTUnicodeString GetBodyInternal() { return Body(); }
  // The text of the Show of ZOTIJubExpression: the body (checks: name and parameter text).
  virtual ZOTUnicodeString ShowText() { return Body(); }
  virtual ZOTIJubExpression_var Copy();
  virtual HRESULT Replace(const ZOTIJubTerm_var& term);
  virtual HRESULT Replace(const ZOTIJubExpression_var& expression);
  virtual HRESULT SpecifyOptions(unsigned long options);
  virtual HRESULT RetrieveOptions(unsigned long& options);
  virtual void Rename(const ZOTUnicodeString& name);
  ZOTUnicodeString ViewBody(const ZOTListValZOTUnicodeString& names);
  HRESULT CreateFileFromProgram(const ZOTUnicodeString& path);
  virtual void SetAutoIncludes(const ZOTListValZOTUnicodeString& names, const ZOTListValZOTBaseUnknown_var& providers);
  virtual void GetAutoIncludes(ZOTListValZOTUnicodeString& names, ZOTListValZOTBaseUnknown_var& providers);
  // Formulas and checks include nothing.
  virtual void GetIncludedLibs(ZOTListValZOTUnicodeString& names, ZOTListValZOTBaseUnknown_var& providers);
  // Whether GetIncludedLibs would give exactly names and providers, without making the lists.
  virtual bool IncludedLibsAre(const ZOTListValZOTUnicodeString& names, const ZOTListValZOTBaseUnknown_var& providers);

  // Constant answers of the object.
  int UserAccess() { return 1; }
  ZOTJub::Boolean IsConst() { return ZOTJub::False; }
  ZOTJub::Boolean IsHidden() { return ZOTJub::False; }

  // The expression object extending storage (created on first query); null when none answers.
  static ZOTJubExpressionFeat* Of(const ZOTBaseUnknown* storage);

protected:
  ~ZOTJubExpressionFeat() override;

  // ---- storage and levels (Parse.cpp) ----
  ZOTJubExpressionBase* GetExpressionBase();
  void Initialise(int level);
  int GetParserVersion();
  // Installs an already built term root, rebuilds the stored parameter text and body.
  void Link(const ZOTIJubTerm_var& term);
  virtual void SetBody(const ZOTUnicodeString& body);
  virtual void SetParam(const ZOTUnicodeString& params);
  void SetBodyInternal(const ZOTUnicodeString& body);
  void SetParamInternal(const ZOTUnicodeString& params);
  // Parses the texts as this kind of expression; null on a parse error.
  virtual ZOTIJubTerm_var JustParse();
  virtual void Parse();
  virtual void ParseSignature();
  // The type a replacing term must have, and the source named by its assertion.
  virtual const ZOTJubTypeConstant& KindType() const;
  virtual const char* KindSource() const { return "ZOTJubExpressionFeat"; }

  // ---- evaluation (Eval.cpp) ----
  ZOTIJubEvaluator_var GetEvaluatorToUseIt();
  // evaluator: the one GetEvaluatorToUseIt gave the caller just before, or null to ask for it.
  void InternalEvaluation(bool doFlag, ZOTListValZOTBaseUnknown_var* inputs, const ZOTIJubParm_var& output,
                          const ZOTJubEvalContext* context, const ZOTIJubEvaluator_var* evaluator = nullptr);
  [[noreturn]] void RaiseNotEvaluable();
  // Runs the plan instead of the walk when nothing observes the walk; false when the walk must
  // run (no plan, inputs the plan does not take, a bail), with nothing changed. inputs null: the
  // parameters the formal variables hold already (Evaluate).
  bool RunPlan(ZOTListValZOTBaseUnknown_var* inputs, const ZOTIJubParm_var& output, const ZOTJubEvalContext* context);
  // Run of an outermost evaluation: the steady entry, else the plan, else the walk.
  void RunOutermost(ZOTListValZOTBaseUnknown_var* inputs, const ZOTIJubParm_var& output,
                    const ZOTJubEvalContext* context);
  // The outermost run of a linked formula given what its last run was given: RunPlan in a few
  // loads an input (planFast_). Bailed: the plan gave up, and the walk must run.
  enum class Steady { No, Ran, Bailed };
  Steady RunSteady(ZOTListValZOTBaseUnknown_var* inputs, const ZOTIJubParm_var& output,
                   const ZOTJubEvalContext* context);
  // What a completed run leaves in the result parameters and in the process's line and function.
  void LeaveRun(const ZOTJubPlan::Plan& plan, const ZOTJubPlan::Slot* numbers, const ZOTUnicodeString* strings,
                const ZOTIJubParm_var& output, const ZOTJubEvalContext* context);
  bool RunPlanAsEvaluatorCall(ZOTJubPlan::Plan& plan, ZOTListValZOTBaseUnknown_var* inputs,
                              const ZOTIJubParm_var& output, const ZOTJubEvalContext* context);
  bool RunPlanOnFreshFrame(const ZOTJubPlan::Plan& plan, ZOTListValZOTBaseUnknown_var* inputs,
                           const ZOTIJubParm_var& output, const ZOTJubEvalContext* context);
  // RunPlan on the given registers, once the plan is known to run.
  bool RunPlanOn(const ZOTJubPlan::Plan& plan, ZOTJubPlan::Slot* numbers, ZOTUnicodeString* strings,
                 ZOTListValZOTBaseUnknown_var* inputs, const ZOTIJubParm_var& output, const ZOTJubEvalContext* context);
  // Forgets the plan (the tree changed or the object goes).
  void DropPlan();
  // The formal variables that the layer operations of evaluator reach, once each, when its
  // procedure is the object's tree and the terms of the tree are all of the engine's classes
  // (ZOTJubProc::CollectLayered): the layer operations of the evaluator are theirs, applied to
  // each. Null otherwise: the evaluator's own operations walk the tree.
  const std::vector<ZOTJubFvar*>* LayeredVariables(const ZOTIJubEvaluator_var& evaluator);

  // ---- edit (Edit.cpp) ----
  virtual HRESULT CreateTextFromProgram(const ZOTUnicodeString& name, const ZOTUnicodeString& params,
                                        const ZOTUnicodeString& body, ZOTUnicodeString& text);
  void ReleaseAutoIncludedLibs();
  // Living providers of refs with the names of the same positions, appended to the outputs.
  static void CollectLiving(const ZOTListValZOTUnicodeString& names, const std::vector<ZOTVar<ZOTSysWeakRef>>& refs,
                            ZOTListValZOTUnicodeString& outNames, ZOTListValZOTBaseUnknown_var& outProviders);

  std::uint32_t sigInfo_;
  int parseLevel_ = 0;
  int pushedCount_ = 0;
  ZOTIJubTerm_var root_;
  ZOTIJubSignature_var sig_;
  int evaluationCount_ = 0;
  std::uint32_t flags_ = 0;   // bit 0: the signature's evaluator is runnable
  ZOTListValZOTUnicodeString autoIncludeNames_;
  std::vector<ZOTVar<ZOTSysWeakRef>> autoIncludes_;

  // The plan and the tree and signature it was made for (held, so that no other tree can take
  // their addresses).
  std::shared_ptr<ZOTJubPlan::Plan> plan_;
  ZOTIJubTerm_var planRoot_;
  ZOTIJubSignature_var planSig_;
  // The plan's body term (held through planRoot_), and the parameters the last run was given.
  ZOTIJubTerm* planBody_ = nullptr;
  ZOTJubFvar* planOut_ = nullptr;   // the output variable of a body that is a call
  bool planBodyIsVariable_ = false;
  std::vector<ZOTJubPlanInput> planInputs_;
  bool planAliased_ = false;   // two of them are one parameter, one written
  bool planSteady_ = false;    // all of them steady, none aliased: the steady entry may read them
  bool planChecked_ = false;   // the two above were found for the parameters held now
  bool planWrites_ = false;    // some argument is written back
  bool planReturns_ = false;   // the last argument is the body's "ToReturn" variable
  // The plan again, while RunSteady may run it: self-contained, no calls or loops, a result,
  // every argument a steady input, nothing written back. Cleared with any of those.
  ZOTJubPlan::Plan* planFast_ = nullptr;
  // ZOTJubFvar::HandleChanges() when every formal variable was last seen bound to its input.
  std::uint64_t planBound_ = ~std::uint64_t{0};

  // What LayeredVariables found for the tree (held through root_), while the structure of the
  // trees of the process stays the same.
  const ZOTJubTerm* layerRoot_ = nullptr;
  std::uint64_t layerGeneration_ = 0;
  bool layerKnown_ = false;
  std::vector<ZOTJubFvar*> layered_;

  static constexpr std::uint32_t EvaluableBit = 0x1;
};
