// The per-call state of the business-rule services: fact type, trace level and trace lines.
#include "ZOTBRInternalServices.h"

#include "ZOTBRUtilities.h"
#include "ZOTEnv.h"
#include "ZOTJubBLTraces.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubObjectServices.h"
#include "ZOTJubSharedServices.h"
#include "ZOTJubStream.h"
#include "ZOTMsgCatalog.h"

#include <ctime>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr const char* kCatalog = ZOTBRInternalServices::ZOTGoxBRulesErrors_CatalogName;

// The restriction list, read at the first traced call of the process.
struct Restriction {
  bool read = false;
  std::vector<std::pair<ZOTUnicodeString, ZOTUnicodeString>> pairs;   // (opening, type name)
};

// The single list shared by every call of the process, built on first use. BusinessRulesTrace
// fills it and ResetForTests empties it.
Restriction& TheRestriction() {
  static Restriction restriction;
  return restriction;
}

ZOTBRInternalServices::ProcessorClock& TheClock() {
  static ZOTBRInternalServices::ProcessorClock clock = nullptr;
  return clock;
}

std::int64_t ProcessorTicks() {
  if (TheClock()) return TheClock()();
  return static_cast<std::int64_t>(std::clock());
}

// The value with a ";" appended, cut at every ";": a piece starts a pair unless it is empty, the
// next piece (empty or not) is the pair's type; an opening left waiting has no type.
void ReadRestriction(Restriction& r) {
  // Set before the variable is looked up, so an unset or empty variable also counts as read and is
  // not queried at each traced call.
  r.read = true;
  const char* value = ZOTGetEnv("JUB_CUSTO_TRACES_RESTRICTION");
  if (!value) return;
  // The added ";" closes the last piece, so the loop needs no special case for the end of the
  // text.
  const std::string text = std::string(value) + ";";
  std::optional<ZOTUnicodeString> waiting;
  std::size_t from = 0;
  // With "A;T;B" the pieces are A, T and B: A waits, T completes the pair (A, T), and B is still
  // waiting when the loop ends. With "A;;B;T" the empty second piece completes (A, no type), then
  // comes (B, T).
  for (std::size_t at = text.find(';'); at != std::string::npos; from = at + 1, at = text.find(';', from)) {
    const ZOTUnicodeString piece(text.substr(from, at - from));
    if (!waiting) {
      if (!piece.IsEmpty()) waiting = piece;
      continue;
    }
    r.pairs.emplace_back(*waiting, piece);
    waiting.reset();
  }
  if (waiting) r.pairs.emplace_back(*waiting, ZOTUnicodeString());
  if (r.pairs.empty()) return;
  const ZOTUnicodeString stars(std::string(36, '*'));
  ZOTBRTraceLine(stars);
  ZOTBRTraceLine(ZOTUnicodeString("WARNING: traces restriction: ") + value);
  ZOTBRTraceLine(stars);
}

bool IndentsTheOutput() { return ZOTCachedSwitch::IsDefined("JUB_CUSTO_TRACES_INDENT"); }

}  // namespace

// ---- construction -------------------------------------------------------------------------------

ZOTBRInternalServices::ZOTBRInternalServices(const ZOTUnicodeString& opening,
                                             const ZOTListValZOTBaseUnknown_var& objects,
                                             const ZOTIInstance_var& context, const ZOTIType_var& factType, int mode)
    : opening_(opening), context_(context), factType_(factType), mode_(mode) {
  if (objects.Size() > 0) fact_ = ZOTIJubObject_var(objects[1]);
  ChooseFactType();
}

ZOTBRInternalServices::ZOTBRInternalServices(const ZOTUnicodeString& opening, const ZOTIJubObject_var& fact,
                                             const ZOTIInstance_var& context, const ZOTIType_var& factType, int mode,
                                             const ZOTIType_var& privilegedType)
    : opening_(opening), fact_(fact), context_(context), factType_(factType), mode_(mode),
      privilegedType_(privilegedType) {
  ChooseFactType();
}

// Without a fact the type given to the constructor stays. With one it is replaced by the fact's
// polymorphism type, which the privileged type may then replace by a supported type. The first
// match in list order wins, and without a match the polymorphism type remains.
void ZOTBRInternalServices::ChooseFactType() {
  if (!fact_) return;
  factType_ = ZOTJubObjectTypeAccessServices::GetBusinessRulesPolymorphismType(ZOTBaseUnknown_var(fact_));
  if (!privilegedType_) return;
  const ZOTIJubType_var axis(privilegedType_);
  for (const ZOTIJubType_var& supported : ZOTJubSharedServices::ListSupportedTypes(ZOTBaseUnknown_var(fact_))) {
    if (!supported || !axis || !supported->IsaKindOf(axis)) continue;
    factType_ = ZOTIType_var(supported);
    // This already runs inside the constructor. It works because the opening and the fact, which
    // BusinessRulesTrace compares with the restriction list, are set before ChooseFactType is
    // called.
    if (BusinessRulesTrace() >= 1)
      ZOTBRTraceLine("Fact type used is " + supported->Name() + " sub type of privileged axis " + axis->Name());
    return;
  }
}

// ---- trace level --------------------------------------------------------------------------------

int ZOTBRInternalServices::BusinessRulesTrace() const {
  const int level = ZOTJubSharedServices::BusinessRulesTrace();
  // Returning here keeps an untraced process from reading the restriction list and from writing
  // its warning banner.
  if (level == 0) return 0;
  Restriction& r = TheRestriction();
  if (!r.read) ReadRestriction(r);
  if (r.pairs.empty()) return level;
  ZOTITypeDictionary_var dictionary = ZOTGlobalFunctions::GetTypeDictionary();
  for (const auto& [opening, typeName] : r.pairs) {
    if (opening != opening_) continue;
    ZOTIType_var type;
    // A pair whose type is empty or unknown to the dictionary restricts by opening only, so the
    // matching opening is enough to keep the level.
    if (typeName.IsEmpty() || !dictionary || dictionary->FindType(typeName, type) != S_OK || !type) return level;
    // The fact itself is tested when there is one; the fact type counts only for calls without a
    // fact. A failed test goes on to the next pair, as the same opening may be listed with several
    // types.
    if (fact_) {
      if (ZOTJubSharedServices::IsSupporting(ZOTBaseUnknown_var(fact_), ZOTIJubType_var(type))) return level;
    } else if (factType_ && factType_->IsaKindOfType(type)) {
      return level;
    }
  }
  // The list has pairs but none accepts this call, so it is silenced whatever the process level
  // is.
  return 0;
}

// ---- trace lines --------------------------------------------------------------------------------

ZOTUnicodeString ZOTBRInternalServices::OpeningMessage() const {
  // Execution and any mode value not tested below share this key.
  const char* key = "ZOTGoxBRTraceInitExecutionWithType";
  if (mode_ == Validation) key = "ZOTGoxBRTraceInitValidationWithType";
  else if (mode_ == Computation) key = "ZOTGoxBRTraceInitComputationWithType";
  else if (mode_ == HasOpening) key = "ZOTGoxBRTraceInitHasOpeningWithType";
  ZOTUnicodeString alias;
  if (ZOTIAlias_var named = ZOTIAlias_var(fact_); named) alias = named->GetAlias();
  return ZOTMsgCatalog::BuildMessage(kCatalog, key, {opening_, alias, factType_ ? factType_->Name() : "??"});
}

void ZOTBRInternalServices::TraceInspection(const ZOTBaseUnknown_var& object) {
  ZOTUnicodeString text;
  if (FAILED(ZOTJubInspectObject::InspectObject(object, text, ZOTUnicodeString())) || text.IsEmpty()) return;
  const std::string& bytes = text.ConvertToUTF8();
  std::size_t from = 0;
  // Writes one trace line per line of the text: "a\nb" gives "a" and "b". The last piece has no
  // "\n" after it, so it is cut with npos before the loop ends.
  for (std::size_t at = bytes.find('\n');; from = at + 1, at = bytes.find('\n', from)) {
    ZOTBRTraceLine(ZOTUnicodeString(bytes.substr(from, at == std::string::npos ? std::string::npos : at - from)));
    if (at == std::string::npos) break;
  }
}

void ZOTBRInternalServices::InitTraces() {
  const int level = BusinessRulesTrace();
  const ZOTMsgCatalog catalog(kCatalog);
  if (level >= 1 && catalog.IsLoaded()) {
    ZOTBRTraceLine(OpeningMessage());
    // Declared after the opening line and alive to the end of this block, so it covers the dumps
    // but not the opening line.
    ZOTBRTraceIndent indent;
    // The flag keeps a second InitTraces from adding another margin, and tells the destructor that
    // there is one to take back.
    if (IndentsTheOutput() && marginFlag_ == 0) {
      ZOTJubOStream::out.AddMargin(1);
      marginFlag_ = 1;
    }
    if (level >= 2 && (fact_ || context_)) {
      const ZOTUnicodeString rule(std::string(8, '_'));
      if (marginFlag_ == 1) ZOTBRTraceLine(rule);
      if (fact_) {
        ZOTBRTraceLine(catalog.BuildMessage("ZOTGoxBRTraceFactInInput"));
        TraceInspection(ZOTBaseUnknown_var(fact_));
      }
      if (context_) {
        ZOTBRTraceLine(catalog.BuildMessage("ZOTGoxBRTraceParameterInInput"));
        TraceInspection(ZOTBaseUnknown_var(context_));
      }
      if (marginFlag_ == 1) ZOTBRTraceLine(rule);
    }
  }
  // Only the parity of the tens counts: 12 gives 1 and is timed, 2 gives 0 and 25 gives 2, so
  // neither is timed.
  if (level / 10 % 2 == 1) {
    // Replaces the construction time. Both clocks start after the dumps, so the time spent writing
    // them is not counted.
    startTime_ = ZOTTime();
    startClock_ = ProcessorTicks();
  }
}

void ZOTBRInternalServices::ExitTraces() {
  const int level = BusinessRulesTrace();
  const ZOTMsgCatalog catalog(kCatalog);
  // A validation or an opening test gets no output dumps. A computation dumps its context only,
  // since the fact is further limited to the execution mode.
  if (mode_ != Validation && mode_ != HasOpening && level >= 2 && catalog.IsLoaded()) {
    if (mode_ == Execution && fact_) {
      ZOTBRTraceLine(catalog.BuildMessage("ZOTGoxBRTraceFactInOutput"));
      ZOTBRTraceIndent indent;
      TraceInspection(ZOTBaseUnknown_var(fact_));
    }
    if (context_) {
      ZOTBRTraceLine(catalog.BuildMessage("ZOTGoxBRTraceParameterInOutput"));
      ZOTBRTraceIndent indent;
      TraceInspection(ZOTBaseUnknown_var(context_));
    }
  }
  // Relies on InitTraces having run at a timed level, because that is where startClock_ is set.
  // The line is written in every mode, and with a built-in format when the catalog is not loaded.
  if (level / 10 % 2 == 1) {
    const ZOTTimeSpan elapsed = ZOTTime() - startTime_;
    const ZOTUnicodeString format =
        catalog.IsLoaded() ? catalog.BuildMessage("ZOTGoxBRElapsedTime", {}, "[Elapsed time = %H::%M::%S]")
                           : ZOTUnicodeString("[Elapsed time = %H::%M::%S]");
    // Multiplying before dividing keeps the milliseconds: at 1000000 ticks a second, 2500000 ticks
    // give 2500 ms, while dividing first would give 2000.
    const std::int64_t ms = (ProcessorTicks() - startClock_) * 1000 / CLOCKS_PER_SEC;
    ZOTBRTraceLine(elapsed.ConvertToString(format.c_str()) + " (" + ZOTUnicodeString::BuildFromNum(static_cast<long long>(ms)) +
                   " ms)");
  }
}

// Ends a validation by calling ExitTraces itself, so the caller does not call it as well. In
// validation mode that adds at most the elapsed time.
void ZOTBRInternalServices::GenerateValidationTraces(unsigned char ok) {
  const ZOTMsgCatalog catalog(kCatalog);
  if (BusinessRulesTrace() >= 1 && catalog.IsLoaded()) {
    ZOTUnicodeString line = catalog.BuildMessage(ok ? "ZOTGoxBRTraceEndValidationOK" : "ZOTGoxBRTraceEndValidationKO");
    ZOTUnicodeString message;
    // The message is read from the context instance; without a context or a value it stays empty
    // and the line holds the verdict alone.
    if (context_)
      if (ZOTIValue_var value = context_->GetValue(ZOTBRUtilities::BRID_INFRABL_Message); value)
        value->ReadAsString(message);
    if (!message.IsEmpty()) line += " " + catalog.BuildMessage("ZOTGoxBRTraceEndValidationMessage", {message});
    ZOTBRTraceLine(line);
  }
  // Created after the verdict line, so only what ExitTraces writes falls under it.
  ZOTBRTraceIndent indent;
  ExitTraces();
}

ZOTBRInternalServices::~ZOTBRInternalServices() {
  // Only a call whose InitTraces added the margin writes a closing line.
  if (marginFlag_ != 1 || BusinessRulesTrace() < 1) return;
  // The margin is taken back before the closing line is written, so that line is outside the
  // indented part, like the opening line it repeats.
  ZOTJubOStream::out.AddMargin(-1);
  marginFlag_ = 0;
  const ZOTMsgCatalog catalog(kCatalog);
  if (catalog.IsLoaded()) ZOTJubOStream::out << "<= " << OpeningMessage() << myendl;
}

// ---- tests --------------------------------------------------------------------------------------

void ZOTBRInternalServices::SetProcessorClockForTests(ProcessorClock clock) { TheClock() = clock; }

// Drops the pairs together with the read flag. A clock set for tests stays in place.
void ZOTBRInternalServices::ResetForTests() { TheRestriction() = Restriction(); }
