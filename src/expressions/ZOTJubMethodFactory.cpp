// ZOTJubMethodFactory: the fixed shapes of signatures and their evaluators.
#include "ZOTJubMethodFactory.h"

#include "ZOTFatalError.h"
#include "ZOTJubEvaluatorBase.h"
#include "ZOTJubEvaluatorFct.h"
#include "ZOTJubExprFactory.h"
#include "ZOTJubSignature.h"
#include "ZOTJubStatements.h"
#include "ZOTParmDictionary.h"

#include <initializer_list>

namespace {

// One operand of a fixed shape, as the Create operations list it for Build. The position in the
// list gives the argument's position in the signature, and name is a borrowed pointer, so it has
// to stay valid until Build returns; the callers here pass string literals.
struct Operand {
  const char* name;
  ZOTIJubType_var type;
  ZOTIJubArg::Mode mode;
};

// Asks for the current factory at each use instead of keeping a reference, so nothing here depends
// on which factory was current earlier.
ZOTJubExprFactory& Factory() { return ZOTJubExprFactory::Current(); }

// Meant for a newly created evaluator: the raw pointer goes straight into an adopting handle, and
// the function interface is then taken from that handle. An object that another handle already
// owns is wrapped without Adopt, as CreateMatrixInit does.
ZOTIJubEvalFunction_var AsEvalFunction(ZOTBaseUnknown* evaluator) {
  ZOTBaseUnknown_var held = ZOTBaseUnknown_var::Adopt(evaluator);
  return ZOTIJubEvalFunction_var(held);
}

// The steps shared by every fixed shape: signature, returned argument, operands, notation and
// evaluator.
ZOTIJubSignature_var Build(const ZOTIJubType_var& signatureType, const ZOTUnicodeString& name, const char* returnedName,
                           const ZOTIJubType_var& returnedType, std::initializer_list<Operand> operands,
                           ZOTIJubSignature::Mode notation, const ZOTIJubEvalFunction_var& evaluator = nullptr) {
  // A null from the factory ends the build, and the callers pass it on, so a null result means
  // that no signature was made.
  ZOTIJubSignature_var signature = Factory().CreateSignature(signatureType, name);
  if (!signature) return nullptr;
  // The result counts as an argument of mode Out, kept apart from the operands: an operator on a1
  // and a2 gets two arguments plus the returned "rc".
  signature->SetReturnedArg(Factory().CreateArg(returnedType, returnedName, ZOTIJubArg::Out));
  for (const Operand& operand : operands)
    signature->AddArgument(Factory().CreateArg(operand.type, operand.name, operand.mode));
  signature->SetNotation(notation);
  // The evaluator is set through the implementation class, not the interface, hence the cast.
  // Shapes that pass no evaluator, such as CreateOperator or CreateMethod, come back without one
  // being set here.
  if (evaluator)
    if (auto* impl = dynamic_cast<ZOTJubSignature*>(signature->GetImpl(1))) impl->SetEvaluator(evaluator);
  return signature;
}

// The id is how ZOTJubEvaluatorBase is told which operation to perform, so each id must stay
// paired with the signature it is given to: the evaluator is built without seeing the operands.
ZOTIJubEvalFunction_var Base(int id) { return AsEvalFunction(new ZOTJubEvaluatorBase(id)); }

}  // namespace

// The single instance is made on the first call, and the language guarantees that concurrent first
// calls construct it once.
ZOTJubMethodFactory& ZOTJubMethodFactory::Instance() {
  static ZOTJubMethodFactory factory;
  return factory;
}

ZOTIJubSignature_var ZOTJubMethodFactory::CreateOperator(const ZOTUnicodeString& name, const ZOTIJubType_var& result,
                                                         const ZOTIJubType_var& type1, const ZOTIJubType_var& type2) {
  // A null type1 asks for a unary operator. Its one operand keeps the name "a2": with type2 Real
  // the arguments are just a2, whereas two Real types give a1 then a2.
  if (!type1)
    return Build(ZOTJubContext::OperatorType, name, "rc", result, {{"a2", type2, ZOTIJubArg::In}},
                 ZOTIJubSignature::OperatorMode);
  return Build(ZOTJubContext::OperatorType, name, "rc", result,
               {{"a1", type1, ZOTIJubArg::In}, {"a2", type2, ZOTIJubArg::In}}, ZOTIJubSignature::OperatorMode);
}

// A comparator whose two operands are Boolean as well as its result; like CreateComparator it sets
// no evaluator.
ZOTIJubSignature_var ZOTJubMethodFactory::CreatePredicateOperator(const ZOTUnicodeString& name) {
  return CreateComparator(name, ZOTParmDictionary::BooleanType, ZOTParmDictionary::BooleanType);
}

ZOTIJubSignature_var ZOTJubMethodFactory::CreateComparator(const ZOTUnicodeString& name, const ZOTIJubType_var& type1,
                                                           const ZOTIJubType_var& type2) {
  return Build(ZOTJubContext::OperatorType, name, "rc", ZOTParmDictionary::BooleanType,
               {{"a1", type1, ZOTIJubArg::In}, {"a2", type2, ZOTIJubArg::In}}, ZOTIJubSignature::OperatorMode);
}

// Unlike CreateComparator, this one comes with its evaluator. The flag picks the name and the id
// together: true gives "==" with 21, false gives "<>" with 22, and changing one choice without the
// other would make the sign and the computation disagree.
ZOTIJubSignature_var ZOTJubMethodFactory::CreateComparison(const ZOTIJubType_var& type1, const ZOTIJubType_var& type2,
                                                           ZOTJub::Boolean equal) {
  return Build(ZOTJubContext::OperatorType, equal ? "==" : "<>", "rc", ZOTParmDictionary::BooleanType,
               {{"a1", type1, ZOTIJubArg::In}, {"a2", type2, ZOTIJubArg::In}}, ZOTIJubSignature::OperatorMode,
               Base(equal ? 21 : 22));
}

// The target a1 has mode Out because the operation writes it, and a2 is the value read. The
// operator itself yields nothing, so its result type is void.
ZOTIJubSignature_var ZOTJubMethodFactory::CreateAffectation(const ZOTIJubType_var& type1, const ZOTIJubType_var& type2,
                                                            int kind) {
  const char* name = kind == Set ? "set" : kind == Let ? "let" : "=";
  // Name and id are chosen separately and must stay in step: Assignment gives "=" with 0, Set
  // gives "set" with 1, Let gives "let" with 2.
  const int id = kind == Assignment ? 0 : kind == Set ? 1 : 2;
  return Build(ZOTJubContext::OperatorType, name, "rc", ZOTParmDictionary::VoidType,
               {{"a1", type1, ZOTIJubArg::Out}, {"a2", type2, ZOTIJubArg::In}}, ZOTIJubSignature::OperatorMode,
               Base(id));
}

// The requested type appears solely as the type of the result; the operands are an object and a
// string whatever the target, so two casts to different types differ in their returned argument.
ZOTIJubSignature_var ZOTJubMethodFactory::CreateCast(const ZOTIJubType_var& type) {
  return Build(ZOTJubContext::OperatorType, "cast", "rc", type,
               {{"a1", ZOTJubContext::ObjectType, ZOTIJubArg::In}, {"a2", ZOTParmDictionary::StringType, ZOTIJubArg::In}},
               ZOTIJubSignature::OperatorMode, Base(47));
}

// Creates just the owner, as first argument a1; further arguments of the method have to be added
// to the signature afterwards, which places them after the owner.
ZOTIJubSignature_var ZOTJubMethodFactory::CreateMethod(const ZOTUnicodeString& name, const ZOTIJubType_var& returned,
                                                       const ZOTIJubType_var& owner, int) {
  return Build(ZOTJubContext::MethodType, name, "rc", returned, {{"a1", owner, ZOTIJubArg::In}},
               ZOTIJubSignature::MethodMode);
}

// Reading an attribute is an operator on its owner, told apart by the notation. Every attribute
// shares the same evaluating function, which is not given the attribute's name here.
ZOTIJubSignature_var ZOTJubMethodFactory::CreateAttribute(const ZOTUnicodeString& name, const ZOTIJubType_var& attribute,
                                                          const ZOTIJubType_var& owner) {
  return Build(ZOTJubContext::OperatorType, name, "rc", attribute, {{"a1", owner, ZOTIJubArg::In}},
               ZOTIJubSignature::AttributeMode, AsEvalFunction(new ZOTJubEvaluatorFct(_jubattrval_)));
}

// Starts with a returned argument and an empty operand list; the arguments are added to the
// signature by whoever asked for it.
ZOTIJubSignature_var ZOTJubMethodFactory::CreateFunction(const ZOTUnicodeString& name, const ZOTIJubType_var& returned,
                                                         int) {
  return Build(ZOTJubContext::FunctionType, name, "rc", returned, {}, ZOTIJubSignature::FunctionMode);
}

// Bypasses Build because the result type is not known here: the signature has neither returned
// argument nor operands until they are set on it.
ZOTIJubSignature_var ZOTJubMethodFactory::CreateExpressionSignature(const ZOTUnicodeString& name) {
  ZOTIJubSignature_var signature = Factory().CreateSignature(ZOTJubContext::OperatorType, name);
  if (signature) signature->SetNotation(ZOTIJubSignature::FunctionMode);
  return signature;
}

// Same bare shape as CreateExpressionSignature, but the factory receives the function's text and a
// provider in place of a name.
ZOTIJubSignature_var ZOTJubMethodFactory::CreateExpressionSignatureProxy(const ZOTUnicodeString& functionText,
                                                                         const ZOTIWibFunctionsProvider_var& provider) {
  ZOTIJubSignature_var signature = Factory().CreateSignatureProxy(ZOTJubContext::OperatorType, functionText, provider);
  if (signature) signature->SetNotation(ZOTIJubSignature::FunctionMode);
  return signature;
}

ZOTIJubSignature_var ZOTJubMethodFactory::CreateMatrixInit(int rows, int columns,
                                                           const ZOTListValZOTBaseUnknown_var& values) {
  // One row or one column is enough for a vector: 1 by 3, 3 by 1 and 1 by 1 give "Vector", 2 by 2
  // gives "Matrix". The type is looked up by this name, and a failed lookup yields null before
  // anything is built.
  const char* typeName = (rows == 1 || columns == 1) ? "Vector" : "Matrix";
  ZOTITypeDictionaryInternal_var dictionary(ZOTGlobalFunctions::GetTypeDictionary());
  if (!dictionary) return nullptr;
  ZOTIType_var found;
  if (FAILED(dictionary->FindType(typeName, found))) return nullptr;
  ZOTIJubType_var type(found);
  if (!type) return nullptr;
  // Made outside Base because the dimensions must be set on it: the signature carries a flat list
  // of arguments, from which rows and columns could not be told. The local handle keeps its own
  // hold, so the evaluator is passed to Build through a second handle, not adopted.
  auto evaluator = ZOTMakeNew<ZOTJubEvaluatorBase>(52);
  evaluator->SetMatrixSize(rows, columns);
  ZOTIJubSignature_var signature = Build(ZOTJubContext::FunctionType, "matrixInit", "returnedMatrix", type, {},
                                         ZOTIJubSignature::FunctionMode, ZOTIJubEvalFunction_var(ZOTBaseUnknown_var(evaluator.get())));
  if (!signature) return nullptr;
  // The list serves for its count alone: six entries add six Real arguments, all named "a1", and
  // the values themselves are not read.
  for (int i = 0; i < values.Size(); ++i)
    signature->AddArgument(Factory().CreateArg(ZOTParmDictionary::RealType, "a1", ZOTIJubArg::In));
  return signature;
}

// Wraps a user function as an operator signature. Name, notation and arguments are copied from the
// function's description into new objects, so adding to or renaming the result leaves that
// description alone.
ZOTIJubSignature_var ZOTJubMethodFactory::CreateSubFunction(const ZOTIJubFunction_var& function) {
  if (!function) return nullptr;
  ZOTIJubSignature_var described = function->GetDescription();
  if (!described) return nullptr;
  ZOTIJubSignature_var signature = Factory().CreateSignature(ZOTJubContext::OperatorType, ZOTUnicodeString());
  if (!signature) return nullptr;
  signature->SetNotation(described->Notation());
  signature->Rename(described->Name());
  if (ZOTIJubArg_var returned = described->ReturnedArg())
    signature->SetReturnedArg(Factory().CreateArg(returned->Type(), returned->Name(), returned->GetMode()));
  // The copy keeps the prototype's order, and an element that is not an argument is skipped. A
  // missing prototype leaves the signature without operands.
  if (ZOTListValZOTBaseUnknown_var* prototype = described->Prototype())
    for (const ZOTBaseUnknown_var& element : *prototype)
      if (ZOTIJubArg_var argument{element})
        signature->AddArgument(Factory().CreateArg(argument->Type(), argument->Name(), argument->GetMode()));
  auto* impl = dynamic_cast<ZOTJubSignature*>(signature->GetImpl(1));
  // A signature without its evaluator could not reach the function, so this case stops with a
  // fatal error instead of returning null.
  if (!impl) ZOTFatalError("sigimpl", "ZOTJubMethodFactory", 448);
  impl->SetEvaluator(AsEvalFunction(new ZOTJubEvaluatorSubFunction(function)));
  return signature;
}

// ---- Arguments and parameters ----

ZOTIJubArg_var ZOTJubMethodFactory::CreateArg(const ZOTIJubType_var& type, ZOTIJubArg::Mode mode) {
  return Factory().CreateArg(type, ZOTUnicodeString(), mode);
}

ZOTIJubArg_var ZOTJubMethodFactory::CreateArg(const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                                              ZOTIJubArg::Mode mode) {
  return Factory().CreateArg(type, name, mode);
}

ZOTIJubArg_var ZOTJubMethodFactory::CreateArgWithInfo(const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                                                      const ZOTUnicodeString& info, const ZOTUnicodeString& completion,
                                                      ZOTIJubArg::Mode mode) {
  return ZOTIJubArg_var(Factory().CreateArgWithInfo(type, name, info, completion, mode));
}

ZOTIJubArg_var ZOTJubMethodFactory::CreateArgWithInfo(const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                                                      const ZOTUnicodeString& info,
                                                      const ZOTListValZOTUnicodeString& completion, ZOTIJubArg::Mode mode) {
  return ZOTIJubArg_var(Factory().CreateArgWithInfo(type, name, info, completion, mode));
}

ZOTIJubArg_var ZOTJubMethodFactory::CreateArgWithInfo(const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                                                      const ZOTUnicodeString& info, ZOTIJubArg::Mode mode) {
  return ZOTIJubArg_var(Factory().CreateArgWithInfo(type, name, info, mode));
}

// The null test comes first because the variable case takes its type from the value. A constant is
// made by the factory around the value; otherwise a parameter of the value's type is created, then
// valuated.
ZOTIJubParm_var ZOTJubMethodFactory::CreateParm(const ZOTUnicodeString& name, const ZOTIJubInst_var& value,
                                                ZOTJub::Boolean constant) {
  if (!value) return nullptr;
  if (constant) return Factory().CreateConstantParm(value, name, ZOTJub::True);
  ZOTIJubParm_var parm = Factory().CreateParm(value->Type(), name, 1);
  if (parm) parm->Valuate(value);
  return parm;
}

ZOTIJubParm_var ZOTJubMethodFactory::CreateParm(const ZOTIJubInst_var& value, ZOTJub::Boolean constant) {
  return CreateParm(ZOTUnicodeString(), value, constant);
}

// Here the type is given and no value is set, so the caller valuates the parameter itself.
ZOTIJubParm_var ZOTJubMethodFactory::CreateParm(const ZOTUnicodeString& name, const ZOTIJubType_var& type) {
  return Factory().CreateParm(type, name, 1);
}
