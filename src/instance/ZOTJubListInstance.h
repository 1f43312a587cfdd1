// The faces a light list (ZOTWibLightList.h) shows beside its own.
//
//   ZOTJubListInstance   a data extension of the light list answering ZOTIInstance (through its
//                        forwarding adapter): a list reads the attributes "Size", "ListType" and
//                        "Duplication" like an object, computed at each read; it writes none
//                        (E_NOTIMPL) and reads no other name (null)
//   ZOTJubListValue      a code extension of the light list answering ZOTIValue itself: every
//                        operation reads or writes the extended list through its parameter face
#pragma once

#include "ZOTIJubParm.h"
#include "ZOTWibInstanceAdapter.h"

class ZOTJubListInstance : public ZOTWibInstanceAdapter {
  ZOT_DECLARE_CLASS(ZOTJubListInstance);
  ZOTJubListInstance() = default;

  ZOTJub::Boolean IsPublic() override { return ZOTJub::False; }
  ZOTIType_var TypeInternal() override;
  HRESULT SetValueInternal(const ZOTUnicodeString&, const ZOTIValue_var&) override { return E_NOTIMPL; }
  ZOTIValue_var GetValueInternal(const ZOTUnicodeString& name) override;
  int IsTypedByDiscipline() override { return 0; }

protected:
  ~ZOTJubListInstance() override = default;
};

class ZOTJubListValue : public ZOTIValue {
  ZOT_DECLARE_CLASS(ZOTJubListValue);
  ZOTJubListValue() = default;

  ZOTJub::Boolean IsSet() const override;
  void Unset() override;
  ZOTJub::Boolean IsReadOnly() const override;
  // The user access of the list: ReadOnly, or ReadWrite when readOnly is false.
  void SetReadOnly(ZOTJub::Boolean readOnly) override;
  ZOTJub::Boolean IsConst() const override;
  void SetConst(ZOTJub::Boolean isConst) override;
  ZOTUnicodeString Show() const override;
  ZOTJubValueKind Kind() const override;
  int AsInteger() const override;
  double AsReal() const override;
  ZOTUnicodeString AsString() const override;
  ZOTJub::Boolean AsBoolean() const override;
  long long AsTime() const override { return 0; }   // the time 0, whatever the list holds
  ZOTBaseUnknown_var AsObject() const override;
  // other taken as a parameter, its value compared with the list's by the value's equality (for
  // a light list, the same list); a value that is no parameter is not equal.
  ZOTJub::Boolean IsEqual(const ZOTIValue* other) const override;

protected:
  ~ZOTJubListValue() override = default;

private:
  ZOTIJubParm_var List() const;
};

void ZOTJubRegisterListInstanceRows();
void ZOTJubRegisterListValueRows();
