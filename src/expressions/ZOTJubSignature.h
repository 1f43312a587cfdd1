// ZOTJubSignature: a callable thing of the language (function, method, operator, comparison,
// assignment, cast, attribute accessor, control statement, user expression).
//
// It answers ZOTIJubSignature by derivation and ZOTIJubFunction through a forwarding adapter.
//
// Allowed edition context: a 16-bit mask whose bits the host interprets. It starts at 223 and
// becomes 146 as soon as an out argument is added; from then on it only loses bits.
// Text forms: Show (users: type display names) and InternalShow (type names), e.g.
// «f (x: Real, y: out Length): Boolean», «String->Length (): Integer», «Owner->name: Type».
#pragma once

#include "ZOTIJubSignature.h"
#include "ZOTIJubTerm.h"
#include "ZOTMetaClass.h"

class ZOTJubSignature : public ZOTIJubSignature {
  ZOT_DECLARE_CLASS(ZOTJubSignature);

  static constexpr std::uint16_t InitialEditionContext = 223;
  static constexpr std::uint16_t OutArgumentEditionContext = 146;

  // type must be a kind of the signature term type (else the invalid-type exception); the
  // evaluation function may be null.
  ZOTJubSignature(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                  const ZOTIJubEvalFunction_var& evalFunction = nullptr);

  // ZOTIJubSignature
  ZOTUnicodeString Name() override { return name_; }
  void Rename(const ZOTUnicodeString& name) override { name_ = name; }
  ZOTUnicodeString Show() override { return ShowIt(false, true); }
  Mode Notation() override { return notation_; }
  void SetNotation(Mode mode, ShowExprFct writer) override { notation_ = mode; writer_ = writer; }
  void SetNotation(Mode mode) override { notation_ = mode; writer_ = nullptr; }
  int PrototypeSize() override { return prototype_.Size(); }
  ZOTListValZOTBaseUnknown_var* Prototype() override { return &prototype_; }
  ZOTIJubArg_var ReturnedArg() override { return Returned(); }
  void AddArgument(const ZOTIJubArg_var& argument) override;
  void SetPrototype(const ZOTListValZOTBaseUnknown_var* prototype) override;
  // The argument must be in mode out; otherwise (a null handle included) the invalid-argument
  // exception, and the signature keeps its returned argument.
  void SetReturnedArg(const ZOTIJubArg_var& argument) override;
  ZOTJub::Boolean HasVariableArgNb() override { return ZOTJub::FromBool(flags_ & VariableArgNbFlag); }
  void SetVariableArgNb(ZOTJub::Boolean variable) override { SetFlag(VariableArgNbFlag, variable); }
  void SetUserVisibility(ZOTJub::Boolean visible) override { SetFlag(UserVisibleFlag, visible); }
  ZOTJub::Boolean IsUserVisible() override { return ZOTJub::FromBool(flags_ & UserVisibleFlag); }
  void SetInformation(std::uint32_t flags) override { information_ = flags; }
  std::uint32_t GetInformation() override { return information_; }
  void SetAllowedEditionContext(std::uint16_t mask) override;
  std::uint16_t GetAllowedEditionContext() override { return editionContext_; }
  void SetFunctionQuality(std::uint16_t quality) override;
  // Accepted when 0 <= rank <= PrototypeSize, silently ignored otherwise.
  void SetRankOfOptionalArguments(int rank) override;
  int RankOfOptionalArguments() override { return optionalRank_; }
  ZOTUnicodeString GetLibraryIfReusable() override { return library_; }
  void SetLibraryForReusable(const ZOTUnicodeString& library) override { library_ = library; }
  ZOTUnicodeString GetHTMLDescription() override { return htmlDescription_; }
  ZOTUnicodeString GetPlainDescription() override { return plainDescription_; }
  // The evaluation function as evaluator, queried once per evaluation function.
  ZOTIJubEvaluator_var Evaluator() override {
    if (evaluatorOf_.get() != evalFunction_.get()) {
      evaluator_ = ZOTIJubEvaluator_var(evalFunction_);
      evaluatorOf_ = evalFunction_;
    }
    return evaluator_;
  }
  // Runs EvalFunction's Do; nothing without an evaluation function.
  void Run(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
           const ZOTJubEvalContext* context) override;
  ZOTIJubEvalFunction_var EvalFunction() override { return evalFunction_; }
  // The evaluation function as held, without a new reference: for the call terms' evaluator
  // cache, and only for signatures of this very class (a derived one may make it on demand).
  ZOTIJubEvalFunction* HeldEvalFunction() const { return evalFunction_.get(); }

  // Own operations
  ZOTUnicodeString InternalShow() { return ShowIt(false, false); }
  void SetInformation(std::uint32_t flags, SubExprParseFct parseFunction) {
    information_ = flags;
    subExprParse_ = parseFunction;
  }
  SubExprParseFct GetSubExprParseFunction() const { return subExprParse_; }
  ShowExprFct GetShowExprFct() const { return writer_; }
  void SetEvaluator(const ZOTIJubEvalFunction_var& evalFunction) { evalFunction_ = evalFunction; }
  void SetHTMLDescription(const ZOTUnicodeString& text) { htmlDescription_ = text; }
  void SetPlainDescription(const ZOTUnicodeString& text) { plainDescription_ = text; }
  void SetFamily(const ZOTUnicodeString&) {}
  ZOTIJubType_var Type() const { return type_; }
  // False without evaluation function; true with one that is no evaluator; else the evaluator's.
  ZOTJub::Boolean IsRunnable();
  ZOTJub::Boolean IsUnary() { return ZOTJub::FromBool(PrototypeSize() == 1); }
  ZOTIJubSignature_var GetDescription() { return ZOTIJubSignature_var(this); }
  // Runs the sub-expression parse function on a call term being parsed (S_OK and ok true when
  // there is none).
  HRESULT ParseSubExpression(const ZOTIJubTerm_var& term, ZOTJub::Boolean& ok);
  // "x : Real, y : Out Length : Boolean"; S_OK only when the returned type was written.
  HRESULT DisplayForSignatureEditors(ZOTUnicodeString& text);

protected:
  ~ZOTJubSignature() override = default;
  // identification: arguments and returned argument by their Identify text; userForm: display
  // names of types; neither: names of types.
  ZOTUnicodeString ShowIt(bool identification, bool userForm);

private:
  enum : std::uint32_t { VariableArgNbFlag = 1, UserVisibleFlag = 2 };
  void SetFlag(std::uint32_t bit, ZOTJub::Boolean on) {
    if (on == ZOTJub::True) flags_ |= bit; else flags_ &= ~bit;
  }
  void NoteOutArgument(const ZOTBaseUnknown_var& argument);
  // The returned argument: an out argument of the void type until one is set.
  const ZOTIJubArg_var& Returned();

  ZOTIJubEvalFunction_var evalFunction_;
  ZOTIJubEvaluator_var evaluator_;       // evaluatorOf_ queried (held, so its address is not reused)
  ZOTIJubEvalFunction_var evaluatorOf_;
  ZOTUnicodeString name_;
  ZOTIJubType_var type_;
  ZOTListValZOTBaseUnknown_var prototype_;
  ShowExprFct writer_ = nullptr;
  SubExprParseFct subExprParse_ = nullptr;
  std::uint32_t information_ = ZOTJubSigInfoInternal;
  Mode notation_ = MethodMode;
  ZOTIJubArg_var returned_;   // null until set or asked for (see Returned)
  std::uint16_t editionContext_ = InitialEditionContext;
  std::uint32_t flags_ = UserVisibleFlag;
  int optionalRank_ = 0;
  ZOTUnicodeString library_;
  ZOTUnicodeString htmlDescription_;
  ZOTUnicodeString plainDescription_;
};
using ZOTJubSignature_var = ZOTVar<ZOTJubSignature>;

