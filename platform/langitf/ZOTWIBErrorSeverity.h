// Severities and codes of the language's errors.
#pragma once

struct ZOTWIBErrorSeverity {
  enum Severity { Information = 0, Warning = 1, Error = 2 };
};

struct ZOTWIBEvaluationErrors {
  // 0 is the ordinary evaluation error; 1 the maximum-size attribute error. Other codes are the
  // caller's own.
  enum Code : int { NoCode = 0, MaxSizeAttribute = 1 };
};
