// DateFormat and BuildDate over ZOTTime, always in UTC (time-zone value 0).
#include "ZOTWibDateFunctions.h"

#include "ZOTWibBuiltinArguments.h"

#include "ZOTIJubParmFactory.h"
#include "ZOTParmDictionary.h"
#include "ZOTTime.h"

#include <climits>

using namespace ZOTWibBuiltins;

namespace {

// The first part of a date that is out of its range, or null. The rule of February's 29th
// day is the one of the years 1970 to 2038: every fourth year.
const char* RefusedPart(const int* parts, int count) {
  const int year = parts[0], month = parts[1], day = parts[2];
  if (year < 1970 || year > 2038) return "NotAValidYear";
  if (month < 1 || month > 12) return "NotAValidMonth";
  if (day < 1 || day > 31) return "NotAValidDay";
  if (day == 31 && (month == 4 || month == 6 || month == 9 || month == 11)) return "NotAValidDayShort";
  if (month == 2 && day > (year % 4 == 0 ? 29 : 28)) return "NotAValidDayFeb";
  if (count < 6) return nullptr;
  if (parts[3] < 0 || parts[3] > 23) return "NotAValidHour";
  if (parts[4] < 0 || parts[4] > 59) return "NotAValidMinute";
  if (parts[5] < 0 || parts[5] > 59) return "NotAValidSecond";
  return nullptr;
}

// Raised as the error of the context, located, severity 2, code 0, line -1.
void RaisePart(const char* key, const ZOTJubEvalContext* context) {
  const ZOTUnicodeString message =
      ZOTGetNlsString(ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName, key);
  ZOTGoxEvaluationError_var error = ZOTMakeNew<ZOTGoxEvaluationError>(context, message, ZOTWIBErrorSeverity::Error, 0, -1);
  error->SetCatalogAndKey(ZOTGoxEvaluationError::ZOTWibEvaluationErrors_CatalogName, key);
  error->Throw();
}

// The date of time into result: a date parameter named "date" made from it; unset when the
// moment is outside what a Date holds (32-bit seconds).
void ValuateDate(const ZOTTime& time, const ZOTIJubParm_var& result) {
  const std::int64_t seconds = time.Gettime_t();
  ZOTIJubParmFactory_var factory = ZOTParmDictionary::GetVolatileFactory();
  ZOTIJubParm_var date = factory && seconds >= INT_MIN && seconds <= INT_MAX
                             ? factory->CreateDate("date", static_cast<int>(seconds))
                             : nullptr;
  if (!date || !date->Value()) {
    result->Unset();
    return;
  }
  result->Valuate(date->Value());
}

}  // namespace

void DateFormatMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                      const ZOTJubEvalContext*) {
  const int count = Count(arguments);
  if ((count != 1 && count != 2) || !result) return;
  ZOTIJubParm_var format = Parm(arguments, 1);
  if (!format) return;
  ZOTTime time;
  if (count == 2) {
    ZOTIJubParm_var date = Parm(arguments, 2);
    ZOTIJubInst_var value = date && date->IsSet() == ZOTJub::True ? date->Value() : nullptr;
    if (!value || !time.Settime_t(value->AsInteger())) {
      result->Unset();
      return;
    }
  }
  result->Valuate(time.ConvertToString(TextOf(format), 0));
}

void BuildDateMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                     const ZOTJubEvalContext* context) {
  const int count = Count(arguments);
  if ((count != 0 && count != 3 && count != 6) || !result) return;
  ZOTTime time;
  if (count > 0) {
    int parts[6] = {};
    for (int i = 0; i < count; ++i) {
      ZOTIJubParm_var part = Parm(arguments, i + 1);
      ZOTIJubInst_var value = part ? part->Value() : nullptr;
      if (!value) {
        result->Unset();
        return;
      }
      parts[i] = value->AsInteger();
    }
    if (const char* refused = RefusedPart(parts, count)) {
      RaisePart(refused, context);
      return;   // a silencing scope kept the error: no date from refused parts
    }
    const int set = count == 3 ? time.SetDate(parts[0], parts[1], parts[2], 0)
                               : time.SetDateTime(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], 0);
    if (!set) {
      result->Unset();
      return;
    }
  }
  ValuateDate(time, result);
}
