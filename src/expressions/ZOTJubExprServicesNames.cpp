// Expression services: names, keywords and the process-wide state of the expression model.
#include "ZOTJubExprServices.h"

#include "ZOTEnv.h"
#include "ZOTIWibUIServices.h"

#include "ZOTJubExecutionManager.h"
#include "ZOTJubMethodDictionary.h"

#include <vector>

namespace {

// The line and the function reference are ZOTJubExprServices::LinenoSlot and FunctionRefSlot.
struct ServicesState {
  // Read only while FunctionRefSlot is null; a reference in that slot takes precedence in
  // GetCurrentFunction.
  ZOTUnicodeString currentFunction;
  unsigned char withToReturn = 0;
  int parseForced = 0;
  // Stored the opposite way round to its accessors: 0 means that the check for preexisting objects
  // is on, which is the initial state.
  unsigned char optimizedNew = 0;
  unsigned char lightLists = 0;
  // One entry for each open loop, the innermost last, holding its current iteration.
  std::vector<int> loopLevels;
  // This list and the next are filled by their getters when found empty, so emptying them is
  // enough to have them rebuilt.
  ZOTListValZOTUnicodeString keywords;
  ZOTListValZOTUnicodeString prohibited;
  // The names and the providers belong together: they are set, compared and read as a pair.
  ZOTListValZOTUnicodeString autoIncludeNames;
  ZOTListValZOTBaseUnknown_var autoIncludes;
};

ServicesState& State() {
  // A static local is built on the first call, so the state is ready even when another static
  // initializer asks for it.
  static ServicesState state;
  return state;
}

// When from is at or past the end there is nothing to refuse and the answer is true.
bool IsDigitsOnly(const ZOTUnicodeString& text, int from) {
  for (int i = from; i < text.Length(); ++i)
    if (!text[i].IsDigit()) return false;
  return true;
}

}  // namespace

// ---- Names ----

ZOTJub::Boolean ZOTJubExprServices::AnalyseName(const ZOTUnicodeString& text) {
  // The rule reads the first and the last character: an empty text has neither and is no name.
  const int length = text.Length();
  if (length == 0) return ZOTJub::False;
  // A name in backquotes is accepted before the other rules run, so `Front-Axis` passes although
  // the minus sign is prohibited in a bare name.
  if (text[0] == U'`' && text[length - 1] == U'`') return ZOTJub::True;
  // After a point only digits: Length.1 is a name, a.b is not.
  const int point = text.SearchChar(U'.');
  // For Length.1 the test starts at the 1 and passes; for a.b it starts at the b and fails. A
  // second point fails too, since it is no digit.
  if (point >= 0 && !IsDigitsOnly(text, point + 1)) return ZOTJub::False;
  // This also stops numbers such as 1.5, which have only digits after the point and so pass the
  // test above.
  if (text[0].IsDigit()) return ZOTJub::False;
  for (const ZOTUnicodeString& keyword : *GetKeywords())
    if (text.Compare(keyword)) return ZOTJub::False;
  // A prohibited text counts wherever it stands in the name, not only at the ends: "a b" is
  // refused for its space.
  for (const ZOTUnicodeString& forbidden : *GetProhibitedSubStrings())
    if (text.FindPosition(forbidden, 0) >= 0) return ZOTJub::False;
  return ZOTJub::True;
}

// The pointer leads to the shared list itself, so a change made through it is seen by AnalyseName
// until FlushDictionaries empties the list.
ZOTListValZOTUnicodeString* ZOTJubExprServices::GetKeywords() {
  ZOTListValZOTUnicodeString& keywords = State().keywords;
  if (keywords.IsEmpty())
    for (const char* k : {"if", "else", "and", "or", "then"}) keywords.Append(k);
  return &keywords;
}

ZOTListValZOTUnicodeString* ZOTJubExprServices::GetProhibitedSubStrings() {
  ZOTListValZOTUnicodeString& prohibited = State().prohibited;
  if (prohibited.IsEmpty())
    for (const char* c : {" ", "=", "+", "/", "*", "-", "\\", "\"", "<", ">", "{", "}", "[", "]", "(", ")", "#", ",",
                          ";", "?", "!", ":"})
      prohibited.Append(c);
  return &prohibited;
}

ZOTUnicodeString ZOTJubExprServices::GetFunctionIdentFromDecl(const ZOTUnicodeString&) { return ZOTUnicodeString(); }

// ---- Loops ----

void ZOTJubExprServices::IncreaseLoopLevel() { State().loopLevels.push_back(0); }

// Only the innermost loop is updated. Outside a loop the call has no effect, because back() on an
// empty vector is undefined.
void ZOTJubExprServices::SetCurrentLoopIteration(int iteration) {
  std::vector<int>& levels = State().loopLevels;
  if (!levels.empty()) levels.back() = iteration;
}

// Closes the loop opened by the matching IncreaseLoopLevel. A surplus call is ignored, since
// pop_back needs at least one entry.
void ZOTJubExprServices::DecreaseLoopLevel() {
  std::vector<int>& levels = State().loopLevels;
  if (!levels.empty()) levels.pop_back();
}

ZOTUnicodeString ZOTJubExprServices::GetObjectPathname(const ZOTBaseUnknown_var& object,
                                                       const ZOTIParmPublisher_var& publisher) {
  if (const ZOTINamingManager_var manager = ZOTGlobalFunctions2::GetNamingManager(); manager) {
    ZOTUnicodeString path;
    if (!object) return path;
    // A parameter that is also a feature does not count as plain. With a publisher, a plain
    // parameter gives mode 1 and a feature mode 0; without a publisher the mode is 1 for both.
    const bool plainParameter = ZOTIJubParm_var(object) && !ZOTIJubFeature_var(object);
    const int mode = !publisher || plainParameter ? 1 : 0;
    // On failure a fresh empty string is returned, so a path written in part never reaches the
    // caller.
    if (FAILED(manager->GetPathName(object, publisher, 0, mode, ZOTUnicodeString(), path))) return ZOTUnicodeString();
    return path;
  }
  ZOTUnicodeString name;
  // Without a naming manager the first interface the object supports gives the name, in the order
  // naming, object, parameter. A null object supports none and the name stays empty.
  if (ZOTIJubNaming_var naming(object); naming) name = naming->Name();
  else if (ZOTIJubObject_var host(object); host) name = host->Name();
  else if (ZOTIJubParm_var parm(object); parm) name = parm->Name();
  // The name is made relative only when there is both a publisher and a name to work on; otherwise
  // it is returned unqualified.
  return publisher && !name.IsEmpty() ? publisher->RelativeName(name) : name;
}

ZOTUnicodeString ZOTJubExprServices::ComputeLoopIdentifier() {
  ZOTUnicodeString id;
  // The outermost loop comes first: iterations 2 and 5 give "2-5-". A loop whose iteration has not
  // been set yet counts as 0, and without loops the identifier is empty.
  for (int level : State().loopLevels) id += ZOTUnicodeString::BuildFromNum(level) + "-";
  return id;
}

// ---- Switches ----

HRESULT ZOTJubExprServices::EnableParseForced() {
  // This is a flag and not a counter: one DisableParseForced ends it, however many times it was
  // enabled.
  State().parseForced = 1;
  return S_OK;
}

HRESULT ZOTJubExprServices::DisableParseForced() {
  State().parseForced = 0;
  return S_OK;
}

int ZOTJubExprServices::IsParseForced() { return State().parseForced; }
bool ZOTJubExprServices::DoesNewFunctionCheckPreexising() { return State().optimizedNew == 0; }
void ZOTJubExprServices::SetNewFunctionCheckPreexisting(bool check) { State().optimizedNew = check ? 0 : 1; }
void ZOTJubExprServices::SetCreateLightList(bool light) { State().lightLists = light ? 1 : 0; }
bool ZOTJubExprServices::ShouldCreateLightLists() {
  // The switch wins over the setter: while it is defined, SetCreateLightList(false) does not turn
  // light lists off.
  return State().lightLists != 0 || ZOTCachedSwitch::IsDefined("WibUseLightLists");
}

// ---- Includes ----

void ZOTJubExprServices::SetIncludesForSubExpression(const ZOTListValZOTUnicodeString& names,
                                                     const ZOTListValZOTBaseUnknown_var& providers) {
  State().autoIncludeNames = names;
  State().autoIncludes = providers;
}

bool ZOTJubExprServices::IncludesForSubExpressionAre(const ZOTListValZOTUnicodeString& names,
                                                     const ZOTListValZOTBaseUnknown_var& providers) {
  // Both lists must match, so a change of the providers under unchanged names is still noticed.
  return State().autoIncludes == providers && State().autoIncludeNames == names;
}

const ZOTListValZOTUnicodeString& ZOTJubExprServices::IncludeNamesForSubExpression() {
  return State().autoIncludeNames;
}
const ZOTListValZOTBaseUnknown_var& ZOTJubExprServices::IncludeProvidersForSubExpression() {
  return State().autoIncludes;
}

void ZOTJubExprServices::GetIncludesForSubExpression(ZOTListValZOTUnicodeString& names,
                                                     ZOTListValZOTBaseUnknown_var& providers) {
  names = State().autoIncludeNames;
  providers = State().autoIncludes;
}

// ---- Markers ----

const ZOTUnicodeString& ZOTJubExprServices::GetCurrentFunction() {
  const ZOTUnicodeString* ref = FunctionRefSlot();
  // The caller gets a reference, not a copy, so a string placed in the slot must outlive its use
  // here.
  return ref ? *ref : State().currentFunction;
}

void ZOTJubExprServices::SetCurrentFunction(const ZOTUnicodeString& name) {
  State().currentFunction = name;
  // Without this reset an older reference in the slot would go on hiding the name just stored.
  FunctionRefSlot() = nullptr;
}
unsigned char ZOTJubExprServices::IsExpressionWithToReturn() { return State().withToReturn; }
void ZOTJubExprServices::SetExpressionWithToReturn(unsigned char withToReturn) { State().withToReturn = withToReturn; }

// ---- Flush ----

namespace {
ZOTJubExprServices::FlushHook& BusinessRulesFlush() {
  static ZOTJubExprServices::FlushHook hook = nullptr;
  return hook;
}
}  // namespace

void ZOTJubExprServices::SetBusinessRulesFlush(FlushHook hook) { BusinessRulesFlush() = hook; }

void ZOTJubExprServices::FlushDictionaries() {
  // In this order: business-rule family index, name lists, method dictionary, Pointer types,
  // attribute accessors, execution steps, language settings. The accessors join when their
  // subsystem exists.
  if (BusinessRulesFlush()) BusinessRulesFlush()();
  State().prohibited.RemoveAll();
  State().keywords.RemoveAll();
  ZOTJubMethodDictionary::DeleteStaticMethodDictionary();
  ValuePointerType = nullptr;
  PointerType = nullptr;
  ZOTJubExecutionManagerInternal::Flush();
  // The next request for the language settings instantiates the settings object afresh.
  ReleaseLanguageSheet();
}

void ZOTJubExprServices::ResetForTests() {
  // A default state replaces the whole struct: open loops, switches and includes are gone, and the
  // name lists refill on demand. The flush hook and the settings object live outside it and are
  // kept.
  State() = ServicesState();
  LinenoSlot() = -1;
  FunctionRefSlot() = nullptr;
  LanguageVersion = 2;
  PointerType = nullptr;
  ValuePointerType = nullptr;
}
