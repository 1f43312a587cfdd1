// Expression services: type aliases and tests, parameter tests, default values of optional
// arguments.
#include "ZOTJubExprServices.h"

#include "ZOTJubArg.h"
#include "ZOTJubExprFactory.h"

#include "ZOTFatalError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTIJubExpression.h"
#include "ZOTJubParseException.h"
#include "ZOTJubParm.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubValueServices.h"

// ---- Types ----

bool ZOTJubExprServices::AreCompatibleTypes(const ZOTUnicodeString& name1, const ZOTUnicodeString& name2) {
  // Pairs of names that stand for the same type. The order of the two names does not matter, and
  // the comparison is exact.
  static const char* const aliases[][2] = {
      {"DTSheet", "DTSheetType"}, {"DruvaneAction", "wibAction"}, {"VBScript", "wibVBScript"}, {"DruvaneLaw", "JubLaw"}};
  for (const auto& pair : aliases)
    if ((name1 == pair[0] && name2 == pair[1]) || (name1 == pair[1] && name2 == pair[0])) return true;
  // Two equal names that form no pair also end here with false, so a caller has to test equality
  // separately.
  return false;
}

ZOTJub::Boolean ZOTJubExprServices::FulfillArgumentType(const ZOTIJubType_var& argumentType,
                                                        const ZOTIJubType_var& valueType) {
  return ZOTJubVolatileType::FulfillArgumentType(argumentType, valueType);
}

ZOTJub::Boolean ZOTJubExprServices::CanBeValuatedBy(const ZOTIJubType_var& first, const ZOTIJubType_var& second) {
  // The arguments change places: second goes in as the argument type and first as the value type.
  return FulfillArgumentType(second, first);
}

int ZOTJubExprServices::IsaKindOf(const ZOTIJubParm_var& parm, const ZOTIJubType_var& type) {
  return ZOTJubSharedServices::IsaKindOf(parm, type, 0);
}

int ZOTJubExprServices::IsaKindOfObject(const ZOTBaseUnknown_var& object, const ZOTIJubType_var& type) {
  return ZOTJubSharedServices::IsaKindOfObject(object, type, 0);
}

ZOTIJubType_var ZOTJubExprServices::MainType(const ZOTBaseUnknown_var& object) {
  return ZOTJubValueServices::MainType(object);
}

// ---- Parameters ----

HRESULT ZOTJubExprServices::IdentifyParameter(const ZOTIJubParm_var& parm,
                                              ZOTIParmVariable::ParameterIdentification& id) {
  return ZOTJubSharedServices::IdentifyParameter(parm, id);
}

ZOTJub::Boolean ZOTJubExprServices::IsVolatile(const ZOTIJubParm_var& parm) {
  ZOTIParmVariable_var variable(parm);
  // Something that is not a parameter variable counts as volatile.
  return variable ? variable->IsVolatile() : ZOTJub::True;
}

ZOTBaseUnknown_var ZOTJubExprServices::RetrieveObjectToReference(const ZOTIJubParm_var& parm) {
  ZOTIParmVariable_var variable(parm);
  if (!variable) return nullptr;
  // A parameter that is not volatile can be referenced itself. For a volatile one the code below
  // looks for the object its value holds.
  if (!variable->IsVolatile()) return ZOTBaseUnknown_var(parm);
  // The preset matters because the status is ignored: if the call leaves id alone, the parameter
  // is treated as an object reference.
  ZOTIParmVariable::ParameterIdentification id = ZOTIParmVariable::ObjectReference;
  variable->IdentifyParameter(id);   // its status is not examined
  if (id != ZOTIParmVariable::ObjectReference) return nullptr;
  ZOTIJubInst_var value = parm->Value();
  // A parameter without a value gives null, the same answer as for one that refers to no object.
  return value ? value->AsObject() : nullptr;
}

HRESULT ZOTJubExprServices::MarkParmSpecAsPropagatingPointerOnDatumIfNeeded(const ZOTIJubParm_var& spec,
                                                                          const ZOTIJubParm_var& pointed) {
  if (!spec || !pointed) return E_FAIL;
  ZOTBaseUnknown* impl1 = spec->GetImpl(1);
  // A specification without an implementation is a broken precondition and is reported as a fatal
  // error, unlike the ordinary refusals, which return E_FAIL.
  if (!impl1) ZOTFatalError("impl1", "ZOTJubExprServices", __LINE__);
  // This test comes before the dynamic_cast to a reference further down, which would throw on an
  // object of another class.
  if (!impl1->IsAKindOf(ZOTJubParmSpec::MetaObject())) return E_FAIL;
  ZOTIParmVariable_var variable(pointed);
  // The preset is deliberately a value other than PointerOnDatum, so an id the call leaves
  // untouched leads to a refusal.
  ZOTIParmVariable::ParameterIdentification id = ZOTIParmVariable::Datum;
  if (!variable || FAILED(variable->IdentifyParameter(id)) || id != ZOTIParmVariable::PointerOnDatum) return E_FAIL;
  dynamic_cast<ZOTJubParmSpec&>(*impl1).SetFlag(ZOTJubParm::PropagatesPointerFlag, true);
  return S_OK;
}

ZOTJub::Boolean ZOTJubExprServices::CanBeEvaluated(const ZOTIJubExpression_var& expression, ZOTUnicodeString& message) {
  // The message is emptied first: it stays empty on success, and also when the failure left no
  // parse error behind.
  message = ZOTUnicodeString();
  if (!expression) ZOTFatalError("iExpression != NULL_var", "ZOTJubExprServices", __LINE__);
  // The parse errors are kept in a scope of their own, closed on every path.
  ZOTGoxErrorScope recording(ZOTGoxErrorManager::CloseDiscard);
  const ZOTJub::Boolean ok = expression->CanBeEvaluated();
  if (!ok && recording.Manager()) {
    std::vector<ZOTWIBError_var> kept;
    // Only errors of the parse exception class are asked for, and the first one kept becomes the
    // message.
    if (recording.Manager()->GetKeptErrors(kept, ZOTJubParseException::ClassName()) > 0 && !kept.empty())
      message = kept.front()->ToString();
  }
  return ok;
}

// ---- Optional arguments ----

namespace {
// The prototype element of rank when it may carry a default value, else null.
ZOTBaseUnknown_var OptionalArgument(int rank, const ZOTIJubSignature_var& signature) {
  if (!signature) return nullptr;
  const int first = signature->RankOfOptionalArguments();
  // Ranks count from 1, and a first rank of 0 or less means no optional arguments. With first 3
  // and a prototype size of 4, ranks 3 and 4 pass while 2 and 5 give null.
  if (first <= 0 || rank < first || rank > signature->PrototypeSize()) return nullptr;
  ZOTListValZOTBaseUnknown_var* prototype = signature->Prototype();
  // The list is checked again by its own length, so that the access below stays in range even if
  // it is shorter than PrototypeSize says.
  if (!prototype || rank > prototype->Size()) return nullptr;
  return (*prototype)[rank];
}
}  // namespace

ZOTIJubParm_var ZOTJubExprServices::GetArgumentDefaultValue(const int& rank, const ZOTIJubSignature_var& signature) {
  ZOTIJubArgWithInfo_var arg(OptionalArgument(rank, signature));
  // Null covers several cases: a rank that is not optional, an argument without the extra
  // interface, or one whose default is not set.
  return arg ? arg->GetValue() : nullptr;
}

void ZOTJubExprServices::SetArgumentDefaultValue(const int& rank, const ZOTIJubSignature_var& signature,
                                                 const ZOTIJubParm_var& value) {
  // A null value is ignored, so this method cannot be used to remove an existing default.
  if (!value) return;
  // The plain argument interface is enough here, so an optional argument that has no default yet
  // can be given one.
  ZOTIJubArg_var old(OptionalArgument(rank, signature));
  if (!old) return;
  // The argument is not changed in place: a new one takes over its type, name and mode and adds
  // the value.
  ZOTIJubArg_var replacement =
      ZOTJubExprFactory::Current().CreateArgWithValue(old->Type(), old->Name(), old->GetMode(), value);
  if (!replacement) return;
  // Insert before the old argument, then remove it: the prototype keeps its length and order.
  ZOTListValZOTBaseUnknown_var* prototype = signature->Prototype();
  // With rank 3 in a, b, c, d the insertion gives a, b, new, c, d. The old argument c now stands
  // at 4, hence rank + 1 in the removal. The prototype pointer needs no test, since
  // OptionalArgument found an element through it.
  prototype->InsertAt(rank, ZOTBaseUnknown_var(replacement));
  prototype->RemovePosition(rank + 1);
}
