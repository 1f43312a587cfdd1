// The recording live debug context of the tests.
#include "ZOTWibRecordingDebugContext.h"

#include "ZOTTie.h"
#include "ZOTWibAttributeDebugInfo.h"

#include <mutex>

// Turns each notification into a line of text in calls_, while the questions are answered from
// flags that a test sets beforehand. A create of the late type reaches Answer, which gives a
// context only while the process-wide Registered flag is on, so Register has to come before the
// code under test asks for one. From then leads from the handle back to this class, where the test
// sets the flags and reads the lines.
ZOT_DEFINE_CREATABLE_CLASS(ZOTWibRecordingDebugContext, ZOTMetaClass::DataExtension,
                           ZOTWibDebugContextAdapter::MetaObject(), "ZOTWibDebugContextLateType", "ZOTTestKit")

namespace {

std::string Text(const ZOTUnicodeString& s) { return s.ConvertToUTF8(); }
std::string Text(const ZOTWibDID& did) { return did.Serialize().ConvertToUTF8(); }
std::string Number(long n) { return std::to_string(n); }

}  // namespace

bool& ZOTWibRecordingDebugContext::Registered() {
  static bool registered = false;
  return registered;
}

// The flag is read at every create, so Unregister takes effect although the dictionary row
// remains. While it is off, asInterface is left unwritten.
ZOTBaseUnknown* ZOTWibRecordingDebugContext::Answer(ZOTBaseUnknown* component, ZOTBaseUnknown* impl,
                                                   void** asInterface) {
  if (!Registered()) return nullptr;
  return ZOTCreateBOA<ZOTIWibDebugContext, ZOTWibRecordingDebugContext>(component, impl, asInterface);
}

void ZOTWibRecordingDebugContext::Register() {
  // The dictionary entries are made once per process. The flag is set outside the once block, so
  // that Register after Unregister switches the context on again.
  static std::once_flag once;
  std::call_once(once, [] {
    ZOTFillDictionary::RegisterInterface(IID_ZOTIWibDebugContext, "ZOTIWibDebugContext");
    ZOTFillDictionary::RegisterRow(MetaObject(), IID_ZOTIWibDebugContext, Answer, ZOTFillDictionary::BOA);
  });
  Registered() = true;
}

void ZOTWibRecordingDebugContext::Unregister() { Registered() = false; }

ZOTWibRecordingDebugContext* ZOTWibRecordingDebugContext::From(const ZOTIWibDebugContext_var& context) {
  return context ? ZOTDynamicCast<ZOTWibRecordingDebugContext>(context.get()) : nullptr;
}

void ZOTWibRecordingDebugContext::Record(std::vector<std::string> parts) {
  std::string line;
  // An empty argument keeps its place: "PushDID", "a", "", "i" becomes "PushDID | a |  | i". A
  // separator inside an argument is not escaped.
  for (std::size_t i = 0; i < parts.size(); ++i) line += (i ? " | " : "") + parts[i];
  calls_.push_back(std::move(line));
}

void ZOTWibRecordingDebugContext::AnnounceRelation(const ZOTWibDID& did, const ZOTUnicodeString& body,
                                                   const ZOTUnicodeString& icon, const ZOTUnicodeString& openingId,
                                                   const ZOTUnicodeString& ruleOnType) {
  Record({"AnnounceRelation", Text(did), Text(body), Text(icon), Text(openingId), Text(ruleOnType)});
}

void ZOTWibRecordingDebugContext::PushDID(const ZOTWibDID& did, const ZOTUnicodeString& body,
                                          const ZOTUnicodeString& icon) {
  Record({"PushDID", Text(did), Text(body), Text(icon)});
}

unsigned char ZOTWibRecordingDebugContext::SetCurrentLineNo(const ZOTWibDID& did, int line,
                                                            const ZOTUnicodeString& body) {
  Record({"SetCurrentLineNo", Text(did), Number(line), Text(body)});
  return lineAnswer_;
}

void ZOTWibRecordingDebugContext::EndRelation() { Record({"EndRelation"}); }

void ZOTWibRecordingDebugContext::ShowMessage(const ZOTUnicodeString& text) { Record({"ShowMessage", Text(text)}); }

void ZOTWibRecordingDebugContext::AddOrUpdateAttribute(const ZOTBaseUnknown_var& attribute, int index) {
  // The cast needs the implementation object behind the handle. A null handle and an object of
  // another class are both written as "null".
  auto* record = attribute ? ZOTDynamicCast<ZOTWibAttributeDebugInfoBase>(attribute->GetImpl(1)) : nullptr;
  const std::string text = record ? Text(record->Serialize(nullptr, nullptr, ZOTUnicodeString(), 0)) : "null";
  Record({"AddOrUpdateAttribute", text, Number(index)});
}

HRESULT ZOTWibRecordingDebugContext::Initialize(unsigned char server, const ZOTUnicodeString& peer,
                                                unsigned char flag) {
  // Number takes a long, so a flag of 1 is written as the digit "1", not as a character.
  // Initialize leaves connected_ alone; only SetConnected changes it.
  Record({"Initialize", Number(server), Text(peer), Number(flag)});
  server_ = server;
  peer_ = peer;
  finished_ = false;
  return S_OK;
}

// Only the line is added: connected_ and finished_ keep their values.
void ZOTWibRecordingDebugContext::Shutdown() { Record({"Shutdown"}); }
unsigned char ZOTWibRecordingDebugContext::Isconnected() { return connected_; }
void ZOTWibRecordingDebugContext::BreakNow() { Record({"BreakNow"}); }
unsigned char ZOTWibRecordingDebugContext::IsFinished() { return finished_; }
// Shares its flag with SetStopRequested and adds no line. Asking does not reset the flag; it holds
// until ClearStopRequest or SetStopRequested(false).
void ZOTWibRecordingDebugContext::RequestStop() { stopRequested_ = true; }
int ZOTWibRecordingDebugContext::IsStopRequested() { return stopRequested_ ? 1 : 0; }
void ZOTWibRecordingDebugContext::ClearStopRequest() { stopRequested_ = false; }
unsigned char ZOTWibRecordingDebugContext::AcceptsMessages() { return acceptsMessages_; }
