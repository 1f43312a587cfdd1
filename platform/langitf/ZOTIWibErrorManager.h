// ZOTIWibErrorManager: how callers collect the errors that the language raises during an
// operation and read the last one of a kind. The engine's function factory answers it as a
// code extension of the user factory (ZOTJubGlobalFunctions::GetErrorManager).
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTUnicodeString.h"

class ZOTIWibErrorManager : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibErrorManager);
  // Kinds of GetLastError.
  enum Kind { AnyError = 0, ParseErrors = 1, UnitErrors = 2, EvaluationErrors = 3 };
  // Severities of the errors a caller reports from what it collected.
  enum Severity : int { Error = 1, Warning = 2 };

  // From now on the errors raised are kept, until EndErrorCollection.
  virtual void BeginErrorCollection() = 0;
  // Closes the collection (2: drop the kept errors, 4: hand them to the enclosing collection).
  virtual void EndErrorCollection(int mode) = 0;
  // 1 and the last kept error of kind (its text, its line when it has one; errorType 2 when
  // one of them is a unit error, else 1), closing the collection with mode; 0 when none is kept.
  virtual int GetLastError(int kind, int mode, ZOTUnicodeString& message, int& line, int& errorType) = 0;
};
ZOT_DEFINE_IID(ZOTIWibErrorManager, 0x5a4f5445, 0x0007, 0x0000, 0, 0, 0, 0, 0, 0, 0, 2)
using ZOTIWibErrorManager_var = ZOTVar<ZOTIWibErrorManager>;
