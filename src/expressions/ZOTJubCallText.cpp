// The text form of a call term, by the notation of its signature:
//   1 function   f(a,b)          2 method      a->f(b)       3 operator   a + b, - a
//   4 statement  the statement's own writer    5 attribute   a.f (one blank follows)
// A "let" declaration of two arguments writes let x(Real). With values, arguments are written
// as their current values (the "> eval   : " trace line). A call that an editor takes out of
// the expression text is put between splice marks.
#include "ZOTJubExpr.h"

#include "ZOTFatalError.h"
#include "ZOTJubContext.h"
#include "ZOTJubSignature.h"
#include "ZOTJubStream.h"
#include "ZOTParmDictionary.h"

namespace {

bool ReturnsString(const ZOTIJubArg_var& returned) {
  ZOTIJubType_var type = returned ? returned->Type() : nullptr;
  return type && type->IsaKindOf(ZOTParmDictionary::StringType);
}

}  // namespace

ZOTJubStream& ZOTJubFctExpr::GenArgument(ZOTJub::Boolean values, int index, ZOTJubStream& stream,
                                         const ZOTIParmPublisher_var& publisher) {
  ZOTIJubTerm_var argument = GetSubExpr(index);
  if (!argument) return stream;
  if (values) {
    ZOTIJubFvar_var out = argument->OutVar();
    return out ? stream << out->Content() : stream;
  }
  return argument->Gen(stream, publisher);
}

ZOTJubStream& ZOTJubFctExpr::GenExpr(ZOTJub::Boolean values, ZOTJubStream& s, const ZOTIParmPublisher_var& p) {
  ZOTIJubSignature_var signature = Signature();
  const bool spliced = NeedToBeOutOfExpression();
  const bool stringSplice = spliced && ReturnsString(ReturnedArg());
  if (spliced) s << (stringSplice ? "\\\"\"+" : "\"+");

  const ZOTUnicodeString name = Name();
  const int n = arguments_.Size();
  const int notation = signature ? static_cast<int>(signature->Notation()) : 0;
  int first = 0;
  bool writeList = true;
  switch (notation) {
    case ZOTIJubSignature::FunctionMode:
      s << name << "(";
      break;
    case ZOTIJubSignature::MethodMode:
      if (n > 0) GenArgument(values, 0, s, p);
      s << "->" << name << "(";
      first = 1;
      break;
    case ZOTIJubSignature::OperatorMode:
      if (signature->PrototypeSize() == 1) s << name << " ";
      break;
    case ZOTIJubSignature::StatementMode:
      writeList = false;
      if (values) {
        s << signature->Name() << "(";
        for (int i = 0; i < n; ++i) {
          if (i) s << ",";
          GenArgument(values, i, s, p);
        }
        s << ")" << myendl;
      } else {
        auto* impl = dynamic_cast<ZOTJubSignature*>(signature->GetImpl(1));
        ZOTIJubSignature::ShowExprFct writer = impl ? impl->GetShowExprFct() : nullptr;
        if (!writer) ZOTFatalError("pse != NULL", "ZOTJubFctExpr", 434);
        writer(signature, ZOTIJubTerm_var(static_cast<ZOTIJubTerm*>(this)), s);
      }
      break;
    case ZOTIJubSignature::AttributeMode:
      if (n > 0) GenArgument(values, 0, s, p);
      s << "." << name << " ";
      writeList = false;
      break;
    default:
      break;
  }

  if (writeList && name == "let" && n == 2) {
    s << name << " ";
    GenArgument(values, 0, s, p);
    s << "(";
    ZOTIJubTerm_var variable = GetSubExpr(0);
    ZOTIJubType_var varType = variable ? variable->Type() : nullptr;
    ZOTIJubParm_var result = variable ? variable->Result() : nullptr;
    ZOTIJubType_var type = result ? result->Type() : nullptr;
    if (varType && varType->IsaKindOf(ZOTJubContext::FormalVarType.get()) && type) s << type->Name() << ")";
    else s << "Type)";
    writeList = false;
  }

  if (writeList) {
    for (int i = first; i < n; ++i) {
      if (i > first) {
        if (notation == ZOTIJubSignature::OperatorMode) s << " " << name << " ";
        else s << ",";
      }
      GenArgument(values, i, s, p);
    }
    if (notation != ZOTIJubSignature::OperatorMode) s << ")";
  }

  if (spliced) s << (stringSplice ? "+\"\\\"" : "+\"");
  return s;
}
