// ZOTJubArg and ZOTJubArgWithInfo.
#include "ZOTJubArg.h"

#include "ZOTJubExprRegistration.h"

#include "ZOTEventSubscriber.h"

// Class tests by name see ZOTJubArg and ZOTEventSubscriber, not ZOTJubExprComponent.
ZOT_DEFINE_CLASS(ZOTJubArg, ZOTMetaClass::Implementation, ZOTEventSubscriber::MetaObject(), "ZOTNull", "ZOTFormulary")
ZOT_DEFINE_CLASS(ZOTJubArgWithInfo, ZOTMetaClass::Implementation, ZOTJubArg::MetaObject(), "ZOTNull", "ZOTFormulary")

ZOTJubArg::ZOTJubArg(const ZOTIJubType_var& type, const ZOTUnicodeString& name, ZOTIJubArg::Mode mode)
    : ZOTJubExprComponent(type, name), mode_(mode) {
  // Reached for ZOTJubArgWithInfo and for clones too, since both are built through this
  // constructor.
  ZOTJubRegisterLibrary();
}

ZOTUnicodeString ZOTJubArg::ModeName(ZOTIJubArg::Mode mode) {
  switch (static_cast<int>(mode)) {
    // ArgumentText does not ask for this word: mode 1 fails its "above 1" test, so an input
    // argument shows as "x: Real".
    case ZOTIJubArg::In: return "in";
    case ZOTIJubArg::Out: return "out";
    case ZOTIJubArg::InOut: return "in-out";
    default: return "undefined";
  }
}

ZOTUnicodeString ZOTJubArg::Show(int useDisplayName) { return ArgumentText(Name(), mode_, Type(), useDisplayName); }

ZOTUnicodeString ZOTJubArg::ArgumentText(const ZOTUnicodeString& name, ZOTIJubArg::Mode mode,
                                         const ZOTIJubType_var& type, int useDisplayName) {
  // Name "x", mode 3 and type Real give "x: in-out Real"; no name and mode 1 give just "Real". A
  // null type ends the text after the mode word.
  ZOTUnicodeString text;
  if (!name.IsEmpty()) text += name + ": ";
  // Read unsigned: a negative stored mode counts as above 1 and shows "undefined".
  if (static_cast<unsigned>(mode) > 1u) text += ModeName(mode) + " ";
  if (type) text += useDisplayName ? type->DisplayName() : type->Name();
  return text;
}

ZOTIJubArg_var ZOTJubArg::Clone() {
  // The copy has its own mode, so SetMode on one argument leaves the other as it was.
  ZOTVar<ZOTJubArg> copy = ZOTMakeNew<ZOTJubArg>(Type(), Name(), mode_);
  return ZOTIJubArg_var(copy);
}

// The text is cut once, here; later changes go straight to the list that GetIntellisenseArgs
// returns by reference.
ZOTJubArgWithInfo::ZOTJubArgWithInfo(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                     const ZOTUnicodeString& info, const ZOTUnicodeString& completionText,
                                     ZOTIJubArg::Mode mode)
    : ZOTJubArg(type, name, mode), info_(info), completions_(CutCompletionText(completionText)) {}

// The values are taken as they are: a comma inside one does not split it.
ZOTJubArgWithInfo::ZOTJubArgWithInfo(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                     const ZOTUnicodeString& info, const ZOTListValZOTUnicodeString& completionValues,
                                     ZOTIJubArg::Mode mode)
    : ZOTJubArg(type, name, mode), info_(info), completions_(completionValues) {}

// The completion list stays empty here, whereas an empty completion text would give it one empty
// value.
ZOTJubArgWithInfo::ZOTJubArgWithInfo(const ZOTIJubType_var& type, const ZOTUnicodeString& name,
                                     const ZOTUnicodeString& info, ZOTIJubArg::Mode mode)
    : ZOTJubArg(type, name, mode), info_(info) {}

// The default is stored under its base interface, so each read asks it for the parameter
// interface.
ZOTIJubParm_var ZOTJubArgWithInfo::GetValue() const { return ZOTIJubParm_var(value_); }

ZOTListValZOTUnicodeString ZOTJubArgWithInfo::CutCompletionText(const ZOTUnicodeString& text) {
  ZOTListValZOTUnicodeString values;
  const ZOTUnicodeString comma(",");
  ZOTUnicodeString rest = text;
  // For "a,,b," the passes append "a", skip the empty piece at position 0, then append "b"; the
  // empty rest is appended after the loop, giving three values.
  for (int at = rest.FindPosition(comma); at >= 0; at = rest.FindPosition(comma)) {
    if (at > 0) values.Append(rest.Left(at));
    rest = rest.SubString(at + 1, rest.Length());
  }
  values.Append(rest);
  return values;
}
