// ZOTBRInternalServices: the state of one business-rule service call and its trace lines.
//
// Every service call builds one on its stack: the opening, the fact object, the context instance,
// the fact type (the polymorphism type of the fact, or the first of its supported types that is a
// kind of the privileged type), the mode and the timing. It decides whether the call is traced
// (BusinessRulesTrace: the process level, cut down to 0 by the restriction list of
// JUB_CUSTO_TRACES_RESTRICTION), and writes the opening line and the dumps (InitTraces), the
// output dumps and the elapsed time (ExitTraces, or GenerateValidationTraces after a validation)
// and, when it indented the language output stream (JUB_CUSTO_TRACES_INDENT), the closing
// "<= " line at its destruction. Every catalog text comes from "ZOTGoxBRulesErrors".
//
// Trace levels: at least 1 traces the call, at least 2 adds the dumps of the fact and the
// context, and when the level divided by 10 is odd (10 to 19, ...) the call is also timed.
#pragma once

#include "ZOTIJubNaming.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTIType.h"
#include "ZOTListVal.h"
#include "ZOTTime.h"

#include <cstdint>

class ZOTBRInternalServices {
public:
  enum Mode { Execution = 1, Validation = 2, Computation = 3, HasOpening = 4 };
  static constexpr const char* ZOTGoxBRulesErrors_CatalogName = "ZOTGoxBRulesErrors";

  // The fact is the first object of the list (none when the list is empty or it is no
  // ZOTIJubObject); no privileged type.
  ZOTBRInternalServices(const ZOTUnicodeString& opening, const ZOTListValZOTBaseUnknown_var& objects,
                        const ZOTIInstance_var& context, const ZOTIType_var& factType, int mode);
  ZOTBRInternalServices(const ZOTUnicodeString& opening, const ZOTIJubObject_var& fact,
                        const ZOTIInstance_var& context, const ZOTIType_var& factType, int mode,
                        const ZOTIType_var& privilegedType);
  ZOTBRInternalServices(const ZOTBRInternalServices&) = default;
  ZOTBRInternalServices& operator=(const ZOTBRInternalServices&) = default;
  ~ZOTBRInternalServices();

  ZOTUnicodeString BRId() const { return opening_; }
  ZOTIJubObject_var Fact() const { return fact_; }
  ZOTIInstance_var Context() const { return context_; }
  ZOTIType_var FactType() const { return factType_; }
  int GetMode() const { return mode_; }

  // This call's trace level; 0: no trace line for this call.
  int BusinessRulesTrace() const;

  void InitTraces();
  void ExitTraces();
  void GenerateValidationTraces(unsigned char ok);

  // The processor clock in the C runtime's ticks (CLOCKS_PER_SEC a second). Tests only: a
  // replacement (null restores the runtime's clock).
  using ProcessorClock = std::int64_t (*)();
  static void SetProcessorClockForTests(ProcessorClock clock);
  // Tests only: the restriction list is read again at the next traced call.
  static void ResetForTests();

private:
  void ChooseFactType();
  // The opening line of InitTraces (and of the closing line): key by mode, three parameters.
  ZOTUnicodeString OpeningMessage() const;
  static void TraceInspection(const ZOTBaseUnknown_var& object);

  ZOTUnicodeString opening_;
  ZOTIJubObject_var fact_;
  ZOTIInstance_var context_;
  ZOTIType_var factType_;
  int mode_ = Execution;
  ZOTTime startTime_;   // the construction time
  ZOTIType_var privilegedType_;
  int marginFlag_ = 0;
  // 64 bits: the runtime's clock counts microseconds, which a 32-bit count wraps after about
  // 36 minutes of processor time.
  std::int64_t startClock_ = 0;
};
