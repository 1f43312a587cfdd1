// ZOTWibLightList: the language's list in its light form: a parameter of the list type whose
// items are held directly in a vector of object pointers (ZOTOvuBaseVector), each holding one
// reference; an item may be null. It is a list (ZOTIList, with the contract of ZOTIList.h), a
// parameter (ZOTIJubParm, ZOTIParmVariable) and a value (ZOTIJubInst, through a forwarding
// adapter: the list itself as a value).
//
// As a parameter it is always set (an empty list too), volatile, identified as a list (1) and
// shown as "List"; Unset empties it; a scalar written into it raises the invalid-type error.
// Valuating it with another list makes it hold that list's items (the same item objects); the
// two lists then change independently. As a value it reads as 0, 0.0, "", false and the time 0,
// and equals only itself.
//
// The extensions ZOTJubListInstance and ZOTJubListValue (ZOTJubListInstance.h) give it the faces
// of an instance and of an attribute value.
#pragma once

#include "ZOTIList.h"
#include "ZOTJubParm.h"
#include "ZOTOvuBaseVector.h"

class ZOTWibLightList : public ZOTJubParm, public ZOTIList {
  ZOT_DECLARE_CLASS(ZOTWibLightList);
  explicit ZOTWibLightList(const ZOTUnicodeString& name);
  ZOTWibLightList(const ZOTWibLightList&) = delete;
  ZOTWibLightList& operator=(const ZOTWibLightList&) = delete;

  // ---- the parameter ----
  using ZOTJubParm::Valuate;
  ZOTIJubType_var VariableType() const override { return Type(); }
  ZOTJub::Boolean IsSet() const override { return ZOTJub::True; }
  // The list itself as a value.
  ZOTIJubInst_var Value() const override;
  void Unset() override;
  ZOTUnicodeString Show() const override { return "List"; }
  ZOTUnicodeString Content() const override { return "List"; }
  void Valuate(ZOTJub::Boolean value) override;
  void Valuate(const ZOTUnicodeString& text) override;
  void Valuate(ZOTUnicodeString&& text) override;
  void Valuate(int value) override;
  void Valuate(double value) override;
  // A null value unsets (empties) the list; another one hands its object to ValuateObject.
  void Valuate(const ZOTIJubInst_var& value) override;
  // Takes the items of the list object (null: none); an object that is no list raises the
  // invalid-type error.
  void ValuateObject(const ZOTBaseUnknown_var& object) override;
  HRESULT IdentifyParameter(ParameterIdentification& identification) const override;
  ZOTJub::Boolean IsVolatile() const override { return ZOTJub::True; }

  // ---- the value (ZOTIValue of the parameter, ZOTIJubInst of its adapter) ----
  ZOTJubValueKind Kind() const override { return ZOTJubValueKind::List; }
  int AsInteger() const override { return 0; }
  double AsReal() const override { return 0.0; }
  ZOTUnicodeString AsString() const override { return ZOTUnicodeString(); }
  ZOTJub::Boolean AsBoolean() const override { return ZOTJub::False; }
  ZOTBaseUnknown_var AsObject() const override;
  long long AsTime() const override { return 0; }
  // Identity: other leads to this very list.
  ZOTJub::Boolean IsEqual(const ZOTIValue* other) const override;
  ZOTUnicodeString AsDisplayString() const { return "List"; }
  ZOTIJubType_var AsType() const { return nullptr; }
  int EnumRank() const { return 0; }
  ZOTIJubInst_var CopyValue() const { return Value(); }

  // ---- ZOTIList ----
  int Size() const override { return items_.Size(); }
  ZOTBaseUnknown_var Item(int position) const override;
  HRESULT GetItem(int position, ZOTBaseUnknown_var& item) const override;
  int Locate(const ZOTBaseUnknown_var& object, int start) const override;
  HRESULT SetItem(int position, const ZOTBaseUnknown_var& item) override;
  HRESULT InsertItem(int position, const ZOTBaseUnknown_var& item) override;
  HRESULT RemovePosition(int position) override;
  HRESULT RemoveAll() override;
  HRESULT MoveItem(int from, int to) override;
  ZOTUnicodeString ListType() const override { return ZOTUnicodeString(); }
  ZOTJub::Boolean Duplication() const override { return ZOTJub::True; }

protected:
  ~ZOTWibLightList() override;

private:
  ZOTBaseUnknown* At(int position) const { return static_cast<ZOTBaseUnknown*>(items_.Get(position - 1)); }
  // A new reference on item's stored form, as the vector holds it.
  static void* Hold(const ZOTBaseUnknown_var& item);
  void CopyItemsOf(const ZOTWibLightList& other);
  ZOTOvuBaseVector items_;
};
using ZOTWibLightList_var = ZOTVar<ZOTWibLightList>;

// The object-modeler rows of the light list and of its two extensions (once per process).
void ZOTWibRegisterLightListRows();
