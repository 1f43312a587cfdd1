// Filling the method dictionary: the statement signatures, the type library, the constants, and
// the single-line if-else signatures made on demand.
//
// Signatures and arguments are built directly on the expression model's classes (a signature
// without evaluation function, plain arguments), which is what the factories make of them.
#include "ZOTJubMethodDictionary.h"

#include "ZOTFatalError.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubArg.h"
#include "ZOTJubSignature.h"
#include "ZOTJubStatementFunctions.h"

#include <initializer_list>

namespace {

const ZOTJubTypeConstant& kObject = ZOTJubContext::ObjectType;
const ZOTJubTypeConstant& kBoolean = ZOTParmDictionary::BooleanType;
const ZOTJubTypeConstant& kVoid = ZOTParmDictionary::VoidType;
const ZOTJubTypeConstant& kInteger = ZOTParmDictionary::IntegerType;
const ZOTJubTypeConstant& kList = ZOTParmDictionary::ListType;
const ZOTJubTypeConstant& kCompound = ZOTJubContext::CompoundType;

ZOTIJubArg_var MakeArg(const ZOTUnicodeString& name, const ZOTIJubType_var& type, ZOTIJubArg::Mode mode) {
  return ZOTIJubArg_var(ZOTMakeNew<ZOTJubArg>(type, name, mode));
}

// A signature of the given shape, bound to its row of the statement table.
ZOTIJubSignature_var MakeStatement(ZOTJubStatement statement, const ZOTUnicodeString& name,
                                   const ZOTIJubType_var& signatureType,
                                   std::initializer_list<ZOTIJubType_var> inputs, const ZOTIJubType_var& result,
                                   ZOTIJubSignature::Mode notation) {
  ZOTVar<ZOTJubSignature> signature = ZOTMakeNew<ZOTJubSignature>(signatureType, name);
  int rank = 0;
  for (const ZOTIJubType_var& type : inputs)
    signature->AddArgument(MakeArg("a" + ZOTUnicodeString::BuildFromNum(++rank), type, ZOTIJubArg::In));
  signature->SetReturnedArg(MakeArg("rc", result, ZOTIJubArg::Out));
  const ZOTJubStatementBinding& binding = ZOTJubStatementBindingOf(statement);
  if (notation == ZOTIJubSignature::StatementMode) signature->SetNotation(notation, binding.render);
  else signature->SetNotation(notation);
  signature->SetEvaluator(ZOTJubCreateStatementEvaluator(binding.evaluate));
  return ZOTIJubSignature_var(signature.get());
}

}  // namespace

void ZOTJubMethodDictionary::InitMethods() const {
  ZOTJubDictionary* types = ZOTJubEquationContext::GetDictionary();
  // A block entered later belongs to the filling that declared it.
  if (types->GetInitMethods() != 0 || running_ != kNoBlock) return;
  auto* self = const_cast<ZOTJubMethodDictionary*>(this);
  types->SetInitMethods(1);   // the registrations below call InitMethods again
  // Filled again (the type dictionary's switch was reset): what the last filling held back first.
  self->EnterDeferredRows();
  {
    const FillingScope filling(self->filling_);
    self->RegisterStatements();
    types->SetMethodContext(this);
    ZOTJubRegisterTypeLibraries();   // the built-in libraries must be creatable by name first
    types->LoadLibraryWhithoutInitMethods(BaseLibrary);   // results ignored: an empty library is fine
    types->LoadLibraryWhithoutInitMethods(nullptr);
    self->InitConstants();
  }
  if (!DeferringRows()) self->EnterDeferredRows();
}

void ZOTJubMethodDictionary::RegisterStatements() {
  using S = ZOTJubStatement;
  const auto op = ZOTIJubSignature::OperatorMode;
  const auto st = ZOTIJubSignature::StatementMode;
  const ZOTIJubType_var o = kObject, b = kBoolean, v = kVoid, n = kInteger, l = kList, c = kCompound;
  and_ = MakeStatement(S::And, "and", ZOTJubContext::OperatorType, {b, b}, b, op);
  AddMethod(and_);
  or_ = MakeStatement(S::Or, "or", ZOTJubContext::OperatorType, {b, b}, b, op);
  AddMethod(or_);
  methodIfThenDeclarative_ = MakeStatement(S::IfThenD, "ifthenD", c, {o, o}, o, st);
  if (methodIfThenDeclarative_.IsNull()) ZOTFatalError("methodIfThenDeclarative_!=NULL_var", __FILE__, __LINE__);
  AddMethod(methodIfThenDeclarative_);
  methodBlock_ = MakeStatement(S::Block, "", ZOTJubContext::BlockType, {o}, v, st);
  ZOTVar<ZOTJubSignature> block(methodBlock_);
  if (!block || block->GetShowExprFct() != ZOTJubStatementBindingOf(S::Block).render)
    ZOTFatalError("((ZOTJubSignature*)(methodBlock_->GetImpl()))->ShowExprFct() == _show_block_", __FILE__,
                  __LINE__);
  AddMethod(methodBlock_);
  ifThen_ = MakeStatement(S::IfThen, "ifthen", c, {o, o}, v, st);
  AddMethod(ifThen_);
  elseIf_ = MakeStatement(S::ElseIf, "elseif", c, {o, o}, v, st);
  AddMethod(elseIf_);
  ifThenElse_ = MakeStatement(S::IfThenElse, "ifthenelse", c, {o, o, o}, v, st);
  AddMethod(ifThenElse_);
  elseIfElse_ = MakeStatement(S::ElseIfElse, "elseifelse", c, {o, o, o}, v, st);
  AddMethod(elseIfElse_);
  else_ = MakeStatement(S::Else, "else", c, {o}, v, st);
  AddMethod(else_);
  for_ = MakeStatement(S::For, "for", c, {o, l, o}, v, st);
  AddMethod(for_);
  forWhile_ = MakeStatement(S::ForWhile, "forwhile", c, {n, o, o}, v, st);
  AddMethod(forWhile_);
  forWhileWithInit_ = MakeStatement(S::ForWhileWithInit, "forwhilewithinit", c, {n, o, o, o}, v, st);
  AddMethod(forWhileWithInit_);
}

void ZOTJubMethodDictionary::InitConstants() {
  ZOTIJubParmFactory_var factory = ZOTJubGlobalFunctions::GetVolatileFactory();
  for (const char* name : {"false", "true"}) {
    ZOTIJubParm_var constant = factory->CreateParmFromText(ZOTParmDictionary::BooleanType, name, name);
    if (constant) constants_->Append(ZOTBaseUnknown_var(constant));
  }
}

ZOTIJubSignature_var ZOTJubMethodDictionary::GetMethodSingleLineIfElse(const ZOTUnicodeString& name,
                                                                       const ZOTIJubType_var& type) {
  InitMethods();
  ZOTIJubSignature_var found = FindMethodByName(name);
  if (found) return found;
  const ZOTIJubType_var o = kObject;
  ZOTIJubSignature_var made = MakeStatement(ZOTJubStatement::SingleLineIfElse, name, kCompound, {o, o, o}, type,
                                            ZOTIJubSignature::StatementMode);
  AddMethod(made);
  return made;
}
