// Helpers of the library tests: parameters of every predefined type, a call of an operation,
// and the key of the error a call raises.
#pragma once

#include "ZOTError.h"
#include "ZOTGoxErrorManager.h"
#include "ZOTParmDictionary.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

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
}  // namespace zotlib
