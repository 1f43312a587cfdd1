// Texts: what each kind of text produces.
//
// A headed text (formula, check, rule, optimisation constraint, set of equations) first reduces
// its header, which names the signature under construction (itf_), gives it its returned
// argument and creates the procedure term (currentExpression_); the body is reduced with the
// procedure's formal variables known to the Majordome, and the body link, reduced last,
// installs the body and gives the signature the evaluator of the procedure. Signature and
// dictionary texts produce signatures, edit texts one term, matrix texts the matrix term;
// matrix literals are collected element by element.
#include "ZOTJUBExpressionParseContext.h"

#include "ZOTFatalError.h"
#include "ZOTJubDictionary.h"
#include "ZOTJubEvaluatorExp.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubMethodFactory.h"
#include "ZOTJubParseErrors.h"
#include "ZOTJubSignature.h"
#include "ZOTJubTerm.h"
#include "ZOTMsgCatalog.h"

namespace {
const char* const kSource = "ZOTJUBExpressionParseContext";

ZOTJubExprFactory& Exprs() { return ZOTJubExprFactory::Current(); }

// The object behind a handle when it is of class T (by its class descriptor), else null.
template <class T, class I>
T* ImplOf(const ZOTVar<I>& handle) {
  if (!handle) return nullptr;
  ZOTBaseUnknown* impl = handle.get()->GetImpl(1);
  if (!impl || !impl->IsAKindOf(T::MetaObject())) return nullptr;
  return ZOTDynamicCast<T>(impl);
}

ZOTIJubType_var ReturnedType(const ZOTIJubArg_var& returned) { return returned ? returned->Type() : nullptr; }
}  // namespace

// ---- headers -------------------------------------------------------------------------------------

void ZOTJUBExpressionParseContext::MakeHeader(const Text& name, const Type& returned, const Type& procedureKind,
                                              unsigned char returnsValue) {
  if (!itf_) ZOTFatalError("itf_!=NULL_var", kSource, __LINE__);
  itf_->Rename(name);
  if (returned) itf_->SetReturnedArg(ZOTJubMethodFactory::Instance().CreateArg(returned, ZOTIJubArg::Out));
  if (!procedureKind) {
    majordome_->SetSignature(itf_, nullptr);
    return;
  }
  currentExpression_ = Exprs().CreateProcedure(itf_, procedureKind, returnsValue);
  if (!currentExpression_) ZOTFatalError("!!currentExpression_", kSource, __LINE__);
  majordome_->SetSignature(itf_, currentExpression_->FormalVars());
}

void ZOTJUBExpressionParseContext::MakeFormula(const Text& name) {
  if (!itf_) ZOTFatalError("itf_!=NULL_var", kSource, __LINE__);
  if (!currentType_) ZOTFatalError("currentType_!=NULL_var", kSource, __LINE__);
  MakeHeader(name, currentType_, ZOTJubContext::ValuationType, 0);
}

void ZOTJUBExpressionParseContext::MakeCheck(const Text& name) {
  MakeHeader(name, ZOTParmDictionary::VoidType, ZOTJubContext::ConstraintType, 0);
}

void ZOTJUBExpressionParseContext::MakeConstraint(const Text& name) {
  MakeHeader(name, ZOTParmDictionary::VoidType, ZOTJubContext::OptConstraintExpType, 0);
}

void ZOTJUBExpressionParseContext::MakeEquation(const Text& name) {
  MakeHeader(name, ZOTParmDictionary::VoidType, ZOTJubContext::SetOfEquationType, 0);
}

void ZOTJUBExpressionParseContext::MakeRule(const Text& name) {
  // A reusable function may return a value; a plain rule returns nothing.
  Type returned = ZOTParmDictionary::VoidType;
  if (reusableFunctionContext_ && currentType_ && !currentType_->Isa(ZOTParmDictionary::VoidType.get()))
    returned = currentType_;
  MakeHeader(name, returned, ZOTJubContext::ProgramType, reusableFunctionContext_);
  ruleBlock_ = 1;
}

// ---- signatures and dictionaries -------------------------------------------------------------

void ZOTJUBExpressionParseContext::MakeSignature(const Text& name) {
  MakeHeader(name, currentType_, nullptr, 0);
  resultSignature_ = itf_;
}

void ZOTJUBExpressionParseContext::MakeListSignature(const Text& name) {
  MakeSignature(name);
  signatureList_.Append(ZOTBaseUnknown_var(resultSignature_));
}

void ZOTJUBExpressionParseContext::MakeListSignatureMethode(const Text& name) {
  MakeListSignature(name);
  itf_->SetNotation(ZOTIJubSignature::MethodMode);
}

void ZOTJUBExpressionParseContext::MakeListSignatureEvent(const Text& name) {
  MakeListSignature(name);
  itf_->SetNotation(ZOTIJubSignature::EventMode);
}

// ---- edits -------------------------------------------------------------------------------------

void ZOTJUBExpressionParseContext::MakeFormulaEdit(const Term& body) {
  if (!body) ZOTFatalError("t!=NULL_var", kSource, __LINE__);
  resultTerm_ = body;
}

void ZOTJUBExpressionParseContext::MakeEquationEdit(const Term& body) {
  if (!body) ZOTFatalError("t!=NULL_var", kSource, __LINE__);
  resultTerm_ = body;
}

void ZOTJUBExpressionParseContext::MakeRuleEdit(const Term& body) {
  if (!body) ZOTFatalError("t!=NULL_var", kSource, __LINE__);
  resultTerm_ = body;
  ruleBlock_ = 1;
}

void ZOTJUBExpressionParseContext::MakeCheckEdit(const Term& body) {
  if (!body) ZOTFatalError("t!=NULL_var", kSource, __LINE__);
  // A composite term is kept; a plain value (a parameter, a variable, a literal) is compared
  // with true.
  if (body->FormalVars()) resultTerm_ = body;
  else resultTerm_ = MakeExprComparison(body, MakeExprBoolean(1), true);
}

// ---- body links ----------------------------------------------------------------------------------

void ZOTJUBExpressionParseContext::LinkBody(const Term& body, bool rule, bool formula) {
  if (!body) ZOTFatalError("!!expr", kSource, __LINE__);
  if (!currentExpression_) ZOTFatalError("!!currentExpression_", kSource, __LINE__);
  if (ZOTJubParseException* error = AddSubExpr(currentExpression_, body, 1, OperatorKind, Text())) error->Release();

  const Signature signature = currentExpression_->Signature();
  ZOTIJubEvaluator_var evaluator = Exprs().CreateEvaluator(ImplOf<ZOTJubTerm>(currentExpression_));
  if (rule && !(currentType_ && currentType_->Isa(ZOTParmDictionary::VoidType.get()))) {
    // A reusable function with a result returns the value of its "ToReturn" variable.
    if (ZOTJubEvaluatorExp* expression = ImplOf<ZOTJubEvaluatorExp>(evaluator))
      expression->SetWithToReturn(reusableFunctionContext_ != 0);
  }
  if (ZOTJubSignature* implementation = ImplOf<ZOTJubSignature>(signature)) {
    ZOTIJubEvalFunction_var function;
    function = evaluator;
    implementation->SetEvaluator(function);
  }
  majordome_->SetSignature(signature, nullptr);

  if (!formula || !signature) return;
  const Type bodyType = ReturnedType(body->ReturnedArg());
  const Type declared = ReturnedType(signature->ReturnedArg());
  if (bodyType && declared && !bodyType->IsaKindOf(declared) && !bodyType->Isa(ZOTJubContext::UndefinedType.get()))
    Fail(new ZOTJubTypeConflict(bodyType->Name(), declared->Name(), Lineno(1)));
}

void ZOTJUBExpressionParseContext::LinkFormulaBody(const Term& body) { LinkBody(body, false, true); }
void ZOTJUBExpressionParseContext::LinkCheckBody(const Term& body) { LinkBody(body, false, false); }
void ZOTJUBExpressionParseContext::LinkEquationBody(const Term& body) { LinkBody(body, false, false); }
void ZOTJUBExpressionParseContext::LinkRuleBody(const Term& body) { LinkBody(body, true, false); }

// ---- matrix literals -----------------------------------------------------------------------------

void ZOTJUBExpressionParseContext::ResetMatrix() {
  matrixElements_.RemoveAll();
  matrixLines_ = 0;
  matrixLineCount_ = 0;
  matrixColumns_ = -1;
}

void ZOTJUBExpressionParseContext::AddMatrixElement(const Term& element) {
  Type declared, variable;
  TypeOfTerm(majordome_, element, declared, variable);
  const auto isNumber = [](const Type& t) { return t->IsaKindOf(ZOTParmDictionary::RealType.get()) != ZOTJub::False; };
  if (!declared || !variable || (!isNumber(declared) && !isNumber(variable))) {
    const Text shown = element ? element->Show() : Text();
    ResetMatrix();
    Fail(ZOTJubNewFromCatalog<ZOTJubBadKindOfArgInMatrix>("ZOTWibMathsLibrary", "BadArgInMatrix", {shown}, Lineno(1)));
  }
  ++matrixLineCount_;
  matrixElements_.Append(ZOTBaseUnknown_var(element));
}

void ZOTJUBExpressionParseContext::CreateNewMatrixLine() {
  if (matrixColumns_ != -1 && matrixColumns_ != matrixLineCount_) {
    ResetMatrix();
    Fail(ZOTJubNewFromCatalog<ZOTJubBadElementNumberInMatrixLine>("ZOTWibMathsLibrary", "BadArgNumberInMatrixLine", {},
                                                                  Lineno(1)));
  }
  ++matrixLines_;
  matrixColumns_ = matrixLineCount_;
  matrixLineCount_ = 0;
}

ZOTJubParseActions::Term ZOTJUBExpressionParseContext::MakeExprMatrix() {
  const Signature signature =
      ZOTJubMethodFactory::Instance().CreateMatrixInit(matrixLines_, matrixColumns_, matrixElements_);
  Term term;
  if (signature) {
    term = Exprs().CreateFctExpr(signature, ZOTJubContext::FunctionnalExprType, 0);
    // The elements are the initialisation's arguments as they stand: no constant check here.
    for (int i = 1; i <= matrixElements_.Size(); ++i) term->AddSubExpr(Term(matrixElements_[i]));
  }
  ResetMatrix();
  // Without a matrix type there is no term to hand on: end the pass here rather than with a
  // null operand further up.
  if (!term) Fail(new ZOTJubNotParsable(Text(), Lineno(1)));
  return term;
}

void ZOTJUBExpressionParseContext::MakeMatrix(const Term& matrix) { currentExpression_ = matrix; }
