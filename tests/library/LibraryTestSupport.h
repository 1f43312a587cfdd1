// Helpers of the library tests: parameters of every predefined type, a call of an operation,
// and the key of the error a call raises.
#pragma once

#include "ZOTError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubEvaluatorBase.h"
#include "ZOTJubEvaluatorMath.h"
#include "ZOTParmDictionary.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace zotlib {
inline ZOTIJubParmFactory_var Factory() { return ZOTParmDictionary::GetVolatileFactory(); }
inline ZOTIJubParm_var Int(int v) { return Factory()->CreateInteger("i", v); }
inline ZOTIJubParm_var Real(double v) { return Factory()->CreateReal("r", v); }
inline ZOTIJubParm_var Text(const char* v) { return Factory()->CreateString("s", ZOTUnicodeString(v)); }
inline ZOTIJubParm_var Bool(bool v) { return Factory()->CreateBoolean("b", ZOTJub::FromBool(v)); }
inline ZOTIJubParm_var Date(int seconds) { return Factory()->CreateDate("d", seconds); }
inline ZOTIJubParm_var Dim(const ZOTJubTypeConstant& magnitude, double base) {
  return Factory()->CreateDimension(magnitude, "m", base);
}
inline ZOTIJubParm_var Unset(const ZOTJubTypeConstant& type) { return Factory()->CreateParm(type, "u"); }

inline ZOTListValZOTBaseUnknown_var Args(std::initializer_list<ZOTIJubParm_var> parms) {
  ZOTListValZOTBaseUnknown_var list;
  for (const ZOTIJubParm_var& p : parms) list.Append(ZOTBaseUnknown_var(p));
  return list;
}

// The key of the error fn raises (unwinding or kept by an open scope); empty when none.
inline std::string RaisedKey(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const ZOTErrorException& e) {
    return e.Error()->GetKey().str();
  }
  return {};
}

// Runs fn inside an error-silencing scope; answers the key of the first error kept.
inline std::string KeptKey(const std::function<void()>& fn) {
  ZOTGoxErrorScope scope;
  fn();
  const auto& kept = scope.Manager()->KeptErrors();
  return kept.empty() ? std::string() : kept.front()->GetKey().str();
}

// ---- Registered signatures ----
// The signatures of a package, in registration order.
inline std::vector<ZOTIJubSignature_var> Signatures(const char* package) {
  std::vector<ZOTIJubSignature_var> out;
  for (const ZOTBaseUnknown_var& s : ZOTGlobalFunctions::GetTypeDictionary()->ListSignaturesOfPackage(package)) {
    ZOTIJubSignature_var sig;
    sig = s;
    out.push_back(sig);
  }
  return out;
}
// The nth (0-based) signature of that name in the package; null when there is none.
inline ZOTIJubSignature_var FindSignature(const char* package, const char* name, int nth = 0) {
  for (const ZOTIJubSignature_var& s : Signatures(package))
    if (s->Name() == name && nth-- == 0) return s;
  return nullptr;
}
// The operation number of a signature's evaluator; -1 when it is none of the library's.
inline int EvaluatorId(const ZOTIJubSignature_var& s) {
  ZOTIJubEvalFunction_var f = s->EvalFunction();
  if (f.IsNull()) return -1;
  ZOTBaseUnknown* impl = f->GetImpl();
  if (std::string(impl->IsA()) == "ZOTJubEvaluatorBase") return dynamic_cast<ZOTJubEvaluatorBase*>(impl)->GetId();
  if (std::string(impl->IsA()) == "ZOTJubEvaluatorMath") return dynamic_cast<ZOTJubEvaluatorMath*>(impl)->GetId();
  return -1;
}
// Evaluates a call of s with the given arguments in a fresh context.
inline ZOTIJubParm_var RunSignature(const ZOTIJubSignature_var& s, std::initializer_list<ZOTIJubParm_var> parms,
                                    const ZOTJubTypeConstant& resultType = ZOTParmDictionary::RealType) {
  ZOTIJubParm_var result = Unset(resultType);
  ZOTListValZOTBaseUnknown_var args = Args(parms);
  ZOTJubEvalContextSimple context;
  s->EvalFunction()->Do(&args, result, &context);
  return result;
}
}  // namespace zotlib
