// ZOTGoxErrorInstance: an evaluation error handed back to a program (by EnableErrors) as an
// object of the type "EvaluationError". It is read-only: it answers ZOTIInstance through the
// instance base's adapter, every attribute write fails (E_FAIL), and a read answers a new
// volatile parameter holding the field:
//   "Message", "Summary", "Severity", "EmittingFunction"   String
//   "LineNumber"                                          Integer
// Any other name answers null. It also answers ZOTIJubObject (its name for the language, the
// logical name), through which a program's attribute accesses reach it.
#pragma once

#include "ZOTWibInstanceAdapter.h"

class ZOTGoxErrorInstance : public ZOTWibInstanceAdapter {
  ZOT_DECLARE_CLASS(ZOTGoxErrorInstance);
  // severity is "Error", "Warning" or "Information"; emittingFunction the function that raised.
  ZOTGoxErrorInstance(const ZOTUnicodeString& message, const ZOTUnicodeString& summary, int lineNumber,
                      const ZOTUnicodeString& severity, const ZOTUnicodeString& emittingFunction);

  const ZOTUnicodeString& Message() const { return message_; }
  const ZOTUnicodeString& Summary() const { return summary_; }
  int LineNumber() const { return lineNumber_; }
  const ZOTUnicodeString& Severity() const { return severity_; }
  const ZOTUnicodeString& EmittingFunction() const { return emittingFunction_; }
  // ZOTIJubObject, through its adapter.
  ZOTUnicodeString Name() { return GetLogicalName(); }

  // The type "EvaluationError" of the type dictionary (null when it does not know it).
  ZOTIType_var TypeInternal() override;
  HRESULT SetValueInternal(const ZOTUnicodeString& name, const ZOTIValue_var& value) override;
  ZOTIValue_var GetValueInternal(const ZOTUnicodeString& name) override;

protected:
  ~ZOTGoxErrorInstance() override = default;

private:
  const ZOTUnicodeString message_;
  const ZOTUnicodeString summary_;
  const int lineNumber_;
  const ZOTUnicodeString severity_;
  const ZOTUnicodeString emittingFunction_;
};
