// The resettable context and its row.
#include "ZOTResettableInstanceVolatile.h"

#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubInstanceTies.h"
#include "ZOTJubRegistration.h"

// Keeps a layer of local parameters over a wrapped instance, all in one list searched by name. The
// first read of an attribute copies the wrapped value into the list, a write changes or adds an
// entry there, and emptying the list uncovers the wrapped values again. With a wrapped Mass of 5,
// a rule that writes 7 then reads 7; after Reset the next rule reads 5. Type questions and the
// name pass straight through to the wrapped instance.
ZOT_DEFINE_CLASS(ZOTResettableInstanceVolatile, ZOTMetaClass::Implementation,
                 ZOTInterfaceMetaObject<ZOTIParmPublisher>(), "ZOTNull", "ZOTFormulary")

namespace {
// The instance adapter, with the type questions of the wrapped instance.
class TIEZOTIInstanceResettable : public TIEZOTIInstance<ZOTResettableInstanceVolatile> {
public:
  using TIEZOTIInstance<ZOTResettableInstanceVolatile>::TIEZOTIInstance;
  // Forwarded to the implementation so that a caller holding only the interface gets the wrapped
  // instance's type.
  ZOTIType_var Type() override { return Impl()->Type(); }
  HRESULT ListSupportedTypes(std::vector<ZOTIType_var>& types) override { return Impl()->ListSupportedTypes(types); }
};
}  // namespace

ZOT_DEFINE_CREATE_TIE(ZOTIInstance, ZOTResettableInstanceVolatile, TIEZOTIInstanceResettable)
ZOT_DEFINE_CREATE_TIE(ZOTIJubObject, ZOTResettableInstanceVolatile, TIEZOTIJubObject<ZOTResettableInstanceVolatile>)

void ZOTBRRegisterResettableInstanceRows() {
  ZOTJubRow<ZOTIInstance>(ZOTResettableInstanceVolatile::MetaObject(),
                          CreateTIEZOTIInstanceZOTResettableInstanceVolatile, ZOTFillDictionary::TIE);
  ZOTJubRow<ZOTIJubObject>(ZOTResettableInstanceVolatile::MetaObject(),
                           CreateTIEZOTIJubObjectZOTResettableInstanceVolatile, ZOTFillDictionary::TIE);
}

ZOTUnicodeString ZOTResettableInstanceVolatile::Name() const {
  const ZOTIJubObject_var named(wrapped_);
  return named ? named->Name() : ZOTUnicodeString();
}

ZOTResettableInstanceVolatile::ZOTResettableInstanceVolatile(const ZOTIInstance_var& wrapped) : wrapped_(wrapped) {
  ZOTJubRegisterLibrary();
}

ZOTIJubParm_var ZOTResettableInstanceVolatile::FindLocal(const ZOTUnicodeString& name) const {
  for (const ZOTBaseUnknown_var& entry : locals_)
    if (const ZOTIJubParm_var parm(entry); parm && parm->Name() == name) return parm;
  return nullptr;
}

ZOTIValue_var ZOTResettableInstanceVolatile::GetValueInternal(const ZOTUnicodeString& name) {
  // A local entry hides the wrapped one, so after the first access later changes of the wrapped
  // value are not seen until Reset.
  if (const ZOTIJubParm_var local = FindLocal(name)) return ZOTIValue_var(local);
  const ZOTIJubParm_var value(wrapped_ ? wrapped_->GetValue(name) : nullptr);
  if (!value) return nullptr;
  const ZOTIJubParm_var copy = ZOTJubGlobalFunctions::GetVolatileFactory()->CopyParm(value, ZOTJub::False);
  if (!copy) return nullptr;
  locals_.Append(ZOTBaseUnknown_var(copy));
  return ZOTIValue_var(copy);
}

HRESULT ZOTResettableInstanceVolatile::SetValueInternal(const ZOTUnicodeString& name, const ZOTIValue_var& value) {
  // The wrapped instance is never written. A value that is no parameter is refused.
  const ZOTIJubParm_var given(value);
  if (!given) return E_FAIL;
  // The existing entry is changed in place, so a name has one entry, and an unset value unsets it
  // rather than removing it.
  if (const ZOTIJubParm_var local = FindLocal(name)) {
    if (given->IsSet()) local->Valuate(given->Value());
    else local->Unset();
    return S_OK;
  }
  const ZOTIJubParm_var copy = ZOTJubGlobalFunctions::GetVolatileFactory()->CopyParm(given, ZOTJub::False);
  if (!copy) return E_FAIL;
  // The given parameter may bear another name; FindLocal searches by the parameter's own name, so
  // without this later reads would miss the entry.
  copy->SetName(name);
  locals_.Append(ZOTBaseUnknown_var(copy));
  return S_OK;
}

ZOTIType_var ZOTResettableInstanceVolatile::Type() { return wrapped_ ? wrapped_->Type() : nullptr; }

HRESULT ZOTResettableInstanceVolatile::ListSupportedTypes(std::vector<ZOTIType_var>& types) {
  // Without a wrapped instance the list is left as it came and the answer is still S_OK.
  return wrapped_ ? wrapped_->ListSupportedTypes(types) : S_OK;
}
