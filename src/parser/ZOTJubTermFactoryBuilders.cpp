// The term builders of the term factory and the text form of a signature.
#include "ZOTJubTermFactory.h"

#include "ZOTEnv.h"
#include "ZOTFatalError.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubSignature.h"
#include "ZOTJubTerm.h"
#include "ZOTJubUsrFactory.h"

namespace {
const char* const kSource = "ZOTJubTermFactory";

ZOTJubMethodDictionary* Dictionary() { return ZOTJubMethodDictionary::GetMethodDictionary(); }
ZOTJubExprFactory& Factory() { return ZOTJubExprFactory::Current(); }
}  // namespace

// The instance is a function-local static: it is built on the first call, and later calls return a
// reference to the same object, so callers must not delete it.
ZOTJubTermFactory& ZOTJubTermFactory::myFactory() {
  static ZOTJubTermFactory factory;
  return factory;
}

// ---- statements ----------------------------------------------------------------------------------

ZOTIJubTerm_var ZOTJubTermFactory::Action(const Signature& signature) const {
  // Action and Predicate build the same kind of statement term from a signature; the type passed
  // as the second argument is what tells them apart later.
  return Factory().CreateStatement(signature, ZOTJubContext::JubActionType);
}

ZOTIJubTerm_var ZOTJubTermFactory::Predicate(const Signature& signature) const {
  return Factory().CreateStatement(signature, ZOTJubContext::PredicateType);
}

ZOTIJubTerm_var ZOTJubTermFactory::And() const {
  const Signature s = Dictionary()->GetMethodAnd();
  // The switch decides how the result is typed. When it is defined, the expression is created
  // explicitly with PredicateType; otherwise CreateFctExprBool is used, which gets no type from
  // here. Or follows the same rule, so the two should change together.
  if (ZOTCachedSwitch::IsDefined("WIB_PREDICATE_OP")) return Factory().CreateFctExpr(s, ZOTJubContext::PredicateType, 0);
  return Factory().CreateFctExprBool(s);
}

ZOTIJubTerm_var ZOTJubTermFactory::Or() const {
  const Signature s = Dictionary()->GetMethodOr();
  if (ZOTCachedSwitch::IsDefined("WIB_PREDICATE_OP")) return Factory().CreateFctExpr(s, ZOTJubContext::PredicateType, 0);
  return Factory().CreateFctExprBool(s);
}

// The block is created with ClauseType, which is the type Program demands of its body. The flag is
// handed on unchanged.
ZOTIJubTerm_var ZOTJubTermFactory::Bloc(unsigned char ruleFlag) const {
  return Factory().CreateClause(Dictionary()->GetMethodBlock(), ZOTJubContext::ClauseType, ruleFlag);
}

ZOTIJubTerm_var ZOTJubTermFactory::Composed(const Signature& signature) const {
  return Factory().CreateComposedInstr(signature, ZOTJubContext::ComposedInstrType);
}

ZOTIJubTerm_var ZOTJubTermFactory::IfThenDeclarative() const {
  return Factory().CreateComposedInstr(Dictionary()->GetMethodIfThenDeclarative(), ZOTJubContext::IfThenDType);
}

ZOTIJubTerm_var ZOTJubTermFactory::IfThenElse(ZOTJubMethodDictionary::IfThenElseNode node) const {
  return Composed(Dictionary()->GetMethodIfThenElse(node));
}

// The kind selects the loop signature: 1 gives ForWhile, 2 gives ForWhileWithInit, and other
// values, such as 0 or 7, fall through to the plain For. The operands are added in the order a, b,
// c, so their position carries their meaning.
ZOTIJubTerm_var ZOTJubTermFactory::For(const Term& a, const Term& b, const Term& c, int kind) const {
  const auto node = kind == 1   ? ZOTJubMethodDictionary::ForWhile
                    : kind == 2 ? ZOTJubMethodDictionary::ForWhileWithInit
                                : ZOTJubMethodDictionary::For;
  Term loop = Composed(Dictionary()->GetMethodIfThenElse(node));
  if (!loop) return nullptr;
  // Looping over addresses avoids copying the handles into the list. Operands are not tested for
  // null before they are added.
  for (const Term* t : {&a, &b, &c}) loop->AddSubExpr(*t);
  return loop;
}

// Four operands are added in order to a ForWhileWithInit node. As in For, a null loop term ends
// the call with a null result before it is dereferenced.
ZOTIJubTerm_var ZOTJubTermFactory::ForWithInit(const Term& a, const Term& b, const Term& c, const Term& d) const {
  Term loop = Composed(Dictionary()->GetMethodIfThenElse(ZOTJubMethodDictionary::ForWhileWithInit));
  if (!loop) return nullptr;
  for (const Term* t : {&a, &b, &c, &d}) loop->AddSubExpr(*t);
  return loop;
}

ZOTIJubTerm_var ZOTJubTermFactory::SingleLineIfElse(const ZOTUnicodeString& name, const ZOTIJubType_var& type) const {
  return Composed(Dictionary()->GetMethodSingleLineIfElse(name, type));
}

// ---- constants -----------------------------------------------------------------------------------

ZOTIJubTerm_var ZOTJubTermFactory::Constant(const ZOTIJubInst_var& value) const {
  // The boolean, integer, real, string and dimension builders all end here, each after binding its
  // raw value to an instance. The constant is given an empty name.
  return Factory().CreateConstantTerm(value, ZOTUnicodeString(), ZOTJub::True);
}

ZOTIJubTerm_var ZOTJubTermFactory::CstBoolean(ZOTJub::Boolean value) const {
  // The value is reduced to one of the two ZOTJub constants before binding, so whatever tests true
  // is bound as ZOTJub::True.
  return Constant(ZOTJubUsrFactory::Current()->Bind(value ? ZOTJub::True : ZOTJub::False));
}
ZOTIJubTerm_var ZOTJubTermFactory::CstInteger(int value) const { return Constant(ZOTJubUsrFactory::Current()->Bind(value)); }
ZOTIJubTerm_var ZOTJubTermFactory::CstReal(double value) const { return Constant(ZOTJubUsrFactory::Current()->Bind(value)); }
ZOTIJubTerm_var ZOTJubTermFactory::CstString(const ZOTUnicodeString& value) const {
  return Constant(ZOTJubUsrFactory::Current()->Bind(value));
}
// Bind takes the magnitude first and the value second, the reverse of this method's parameters. No
// unit conversion happens here: the value must already be in the base unit.
ZOTIJubTerm_var ZOTJubTermFactory::CstDim(double valueInBase, const ZOTIJubType_var& magnitude) const {
  return Constant(ZOTJubUsrFactory::Current()->Bind(magnitude, valueInBase));
}

// ---- procedures ----------------------------------------------------------------------------------

// The object behind a handle, when it is of class T.
template <class T>
T* ImplOf(const ZOTBaseUnknown* object) {
  // Null comes back in three cases: a null handle, a handle with no implementation, and an
  // implementation of another class. Callers must test the result.
  if (!object) return nullptr;
  ZOTBaseUnknown* impl = const_cast<ZOTBaseUnknown*>(object)->GetImpl(1);
  // The class is checked before the cast, so the cast is reached just for objects that report
  // being of class T.
  if (!impl || !impl->IsAKindOf(T::MetaObject())) return nullptr;
  return ZOTDynamicCast<T>(impl);
}

// Constraint, FunctionalExpression, Program and SetOfEquations pass through here, each with its
// own kind. Besides returning a term, the call changes the signature by setting its evaluator; a
// further call with the same signature sets it again.
ZOTIJubTerm_var ZOTJubTermFactory::Procedure(const Signature& signature, const Term& body,
                                             const ZOTIJubType_var& kind) const {
  Term procedure = Factory().CreateProcedure(signature, body, kind);
  if (!procedure) return nullptr;
  // The procedure is what a call of the signature evaluates.
  ZOTJubTerm* term = ImplOf<ZOTJubTerm>(procedure.get());
  ZOTJubSignature* implementation = ImplOf<ZOTJubSignature>(signature.get());
  // The evaluator needs both concrete objects. If either cannot be reached, the procedure is still
  // returned, but no evaluator is attached by this call.
  if (term && implementation) {
    ZOTIJubEvalFunction_var function;
    function = Factory().CreateEvaluator(term);
    implementation->SetEvaluator(function);
  }
  return procedure;
}

// Failures are treated in two ways: a missing signature, body or returned argument gives a null
// result, while a body of the wrong type raises an invalid type error.
ZOTIJubTerm_var ZOTJubTermFactory::Constraint(const Signature& signature, const Term& body) const {
  if (!signature || !body) return nullptr;
  if (!body->ReturnedArg()) return nullptr;
  ZOTIJubType_var kind = body->Type();
  // A body fits when its type is a predicate or a declarative if-then, the latter being what
  // IfThenDeclarative builds. A body with no type does not fit.
  const bool fits = kind && (kind->IsaKindOf(ZOTJubContext::PredicateType.get()) ||
                             kind->IsaKindOf(ZOTJubContext::IfThenDType.get()));
  if (!fits) {
    if (ZOTCachedSwitch::IsDefined("JUB_ASSERT_CHECKTYPE")) ZOTFatalError("NULL", kSource, __LINE__);
    // The location is recorded first because RaiseInvalidType takes no arguments and so cannot
    // carry it.
    ZOTJubRaiseExc::Locate(kSource, __LINE__);
    ZOTJubRaiseExc::RaiseInvalidType();
  }
  return Procedure(signature, body, ZOTJubContext::ConstraintType);
}

// A null signature gives a null result, but a null body is a fatal error, unlike in Constraint and
// SetOfEquations. The type of the body is not checked.
ZOTIJubTerm_var ZOTJubTermFactory::FunctionalExpression(const Signature& signature, const Term& body) const {
  if (!signature) return nullptr;
  if (!body) ZOTFatalError("t!=NULL_var", kSource, __LINE__);
  return Procedure(signature, body, ZOTJubContext::ValuationType);
}

ZOTIJubTerm_var ZOTJubTermFactory::Program(const Signature& signature, const Term& body) const {
  if (!signature) return nullptr;
  if (!body) ZOTFatalError("t!=NULL_var", kSource, __LINE__);
  ZOTIJubType_var kind = body->Type();
  // The body has to be a clause, such as a block made by Bloc; a body without a type is refused in
  // the same way.
  if (!kind || !kind->IsaKindOf(ZOTJubContext::ClauseType.get()))
    ZOTFatalError("(t->Type()->IsaKindOf(ZOTJubContext::ClauseType))", kSource, __LINE__);
  return Procedure(signature, body, ZOTJubContext::ProgramType);
}

ZOTIJubTerm_var ZOTJubTermFactory::SetOfEquations(const Signature& signature, const Term& body) const {
  if (!signature || !body) return nullptr;
  return Procedure(signature, body, ZOTJubContext::SetOfEquationType);
}

// ---- the text form of a signature ----------------------------------------------------------------

ZOTUnicodeString ZOTJubTermFactory::ComputeInternalSignature(const Signature& signature) const {
  if (!signature) ZOTFatalError("iSignature!=NULL_var", kSource, __LINE__);
  // As an example, one In argument x of type Real with a returned type Boolean gives "(x :  #In
  // Real) : Boolean" followed by a newline. Note the two spaces after the colon of an argument and
  // the single one before the returned type.
  ZOTUnicodeString text("(");
  ZOTListValZOTBaseUnknown_var* prototype = signature->Prototype();
  if (!prototype) return text;
  bool first = true;
  for (const ZOTBaseUnknown_var& item : *prototype) {
    ZOTIJubArg_var arg(item);
    if (!arg) continue;
    // The flag is cleared after an item has proved to be an argument, so skipped items leave no
    // stray comma: two arguments around a skipped item are joined by one comma.
    if (!first) text += ",";
    first = false;
    const ZOTIJubArg::Mode mode = arg->GetMode();
    // A mode that is neither In nor Out is written as #InOut.
    const char* word = mode == ZOTIJubArg::In ? "#In" : mode == ZOTIJubArg::Out ? "#Out" : "#InOut";
    ZOTIJubType_var type = arg->Type();
    text += arg->Name() + " " + ":" + "  " + word + " " + (type ? type->Name() : ZOTUnicodeString());
  }
  ZOTIJubArg_var returned = signature->ReturnedArg();
  ZOTIJubType_var type = returned ? returned->Type() : nullptr;
  // When the returned argument or its type is missing, the type name is left empty, but the
  // closing parenthesis, colon and newline are still written.
  text += ZOTUnicodeString(")") + " " + ":" + " " + (type ? type->Name() : ZOTUnicodeString()) + "\n";
  return text;
}
