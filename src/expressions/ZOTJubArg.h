// Arguments of signatures.
//
//   ZOTJubArg           type, name and passing mode (1 in, 2 out, 3 in-out)
//   ZOTJubArgWithInfo   adds an information text, completion values and a default value
//
// Both answer their interfaces (ZOTIJubArg, ZOTIJubArgWithInfo) through forwarding adapters.
// Text of an argument: "name: " when named, the mode word and a blank for any mode but 0 and 1,
// then the type's display name (users) or name (internal texts): «x: out Real».
#pragma once

#include "ZOTIJubArgWithInfo.h"
#include "ZOTJubObject.h"

class ZOTJubArg : public ZOTJubExprComponent {
  ZOT_DECLARE_CLASS(ZOTJubArg);

  ZOTJubArg(const ZOTIJubType_var& type, const ZOTUnicodeString& name, ZOTIJubArg::Mode mode);

  ZOTIJubArg::Mode GetMode() const { return mode_; }
  void SetMode(ZOTIJubArg::Mode mode) { mode_ = mode; }
  // The type's display name when useDisplayName is non-zero, else the type's name.
  ZOTUnicodeString Show(int useDisplayName);
  using ZOTJubObject::Show;
  ZOTUnicodeString InternalShow() { return Show(0); }
  ZOTJub::Boolean IsConst() const { return ZOTJub::FromBool(mode_ == ZOTIJubArg::In); }
  // A new plain argument with the same type, name and mode (no information, even when this
  // argument has some).
  ZOTIJubArg_var Clone();
  // The text of any argument of that name, mode and type (the rule of Show).
  static ZOTUnicodeString ArgumentText(const ZOTUnicodeString& name, ZOTIJubArg::Mode mode,
                                       const ZOTIJubType_var& type, int useDisplayName);

protected:
  ~ZOTJubArg() override = default;
  ZOTJubArg(const ZOTJubArg&) = default;
  // "in", "out", "in-out", or "undefined" for any other value.
  ZOTUnicodeString ModeName() const { return ModeName(mode_); }
  static ZOTUnicodeString ModeName(ZOTIJubArg::Mode mode);

private:
  ZOTIJubArg::Mode mode_;
};

class ZOTJubArgWithInfo : public ZOTJubArg {
  ZOT_DECLARE_CLASS(ZOTJubArgWithInfo);

  // Completion values cut from completionText at commas (see CutCompletionText).
  ZOTJubArgWithInfo(const ZOTIJubType_var& type, const ZOTUnicodeString& name, const ZOTUnicodeString& info,
                    const ZOTUnicodeString& completionText, ZOTIJubArg::Mode mode);
  ZOTJubArgWithInfo(const ZOTIJubType_var& type, const ZOTUnicodeString& name, const ZOTUnicodeString& info,
                    const ZOTListValZOTUnicodeString& completionValues, ZOTIJubArg::Mode mode);
  ZOTJubArgWithInfo(const ZOTIJubType_var& type, const ZOTUnicodeString& name, const ZOTUnicodeString& info,
                    ZOTIJubArg::Mode mode);

  const ZOTUnicodeString& GetAdditionalInfo() const { return info_; }
  ZOTListValZOTUnicodeString& GetIntellisenseArgs() { return completions_; }
  ZOTIJubParm_var GetValue() const;
  // A null handle clears the default value.
  void SetValue(const ZOTIJubParm_var& value) { value_ = value; }

  // Cuts text at commas: empty pieces before a comma are skipped, the piece after the last comma
  // is kept even when empty; a text without comma is the only value. Blanks are kept.
  static ZOTListValZOTUnicodeString CutCompletionText(const ZOTUnicodeString& text);

protected:
  ~ZOTJubArgWithInfo() override = default;

private:
  ZOTUnicodeString info_;
  ZOTListValZOTUnicodeString completions_;
  ZOTBaseUnknown_var value_;
};
