// ZOTJubInstance: the language's in-memory object: a named, typed instance whose attributes are
// parameters held in a list (in the order of their addition; look-ups by name find the first
// of a name), with components in a fixed order, one owner, extension types beside its main type
// and, when it tracks them, a record of the attributes and extension types added, modified and
// removed (ZOTJubInstanceModifications).
//
// It is never created by itself: the volatile instance (ZOTJubVolatileInstance.h) derives from
// it and is the class the object modeler registers. Subclasses change the answers of its
// virtual operations (protection, optimized mode, ...); the write and Add honour them.
//
// Contents and sources
//   construction, owner, components, the record's queries .............. ZOTJubInstance.cpp
//   attributes: Add, Remove, List, the write and the protected write ..... ZOTJubInstanceAttributes.cpp
//   extension types, the instantiation of "VolatileInstance" ............ ZOTJubInstanceTypes.cpp
//
// The owner is held weakly: a component never keeps its owner alive, and an owner that died
// leaves it with none. Only an owner that is itself an in-memory instance writes or clears the
// owner of a component, and it clears only an owner that names it.
#pragma once

#include "ZOTIDynamicAttributes.h"
#include "ZOTJubInstanceModifications.h"
#include "ZOTWeakRef.h"
#include "ZOTWibInstanceAdapter.h"

#include <memory>

class ZOTJubInstance : public ZOTWibInstanceAdapter {
  ZOT_DECLARE_CLASS(ZOTJubInstance);

  // Takes attributes and components (each may be null: an empty list is made) and owns them.
  // A null type gives the feature type. tracking non-zero keeps a record of modifications.
  ZOTJubInstance(const ZOTUnicodeString& name, const ZOTIType_var& type, ZOTListValZOTBaseUnknown_var* attributes,
                 ZOTListValZOTBaseUnknown_var* components, unsigned char tracking);
  ZOTJubInstance(const ZOTJubInstance&) = delete;
  ZOTJubInstance& operator=(const ZOTJubInstance&) = delete;

  // ---- owner ----
  // A null instance clears the owner (S_OK); E_FAIL while one is set; otherwise S_OK.
  HRESULT SetOwner(const ZOTIInstance_var& owner);

  // ---- overridden from the instance base ----
  ZOTJub::Boolean AllowAppend() override { return ZOTJub::True; }
  HRESULT VisitComponents(const ZOTIVisitor_var& visitor, int recursive) override;
  HRESULT AddComponent(const ZOTBaseUnknown_var& component) override;
  HRESULT RemoveComponent(const ZOTBaseUnknown_var& component) override;
  ZOTIInstance_var GetOwner() override;
  HRESULT Add(const ZOTUnicodeString& name, const ZOTIType_var& type, const ZOTIValue_var& value,
              int aggregate) override;
  HRESULT Remove(const ZOTUnicodeString& name) override;
  HRESULT Rename(const ZOTUnicodeString&, const ZOTUnicodeString&) override { return E_FAIL; }
  HRESULT AddTypeSupport(const ZOTIType_var& type) override;
  HRESULT RemoveTypeSupport(const ZOTIType_var& type) override;
  HRESULT List(ZOTListValZOTAttributeInfos* list, int inherited) override;
  ZOTIType_var TypeInternal() override { return type_; }
  HRESULT ListSupportedTypesInternal(std::vector<ZOTIType_var>& types) override;
  HRESULT SetValueInternal(const ZOTUnicodeString& name, const ZOTIValue_var& value) override;
  ZOTIValue_var GetValueInternal(const ZOTUnicodeString& name) override;

  // ---- added by this class, in order ----
  virtual HRESULT GetAddedExtensionTypes(ZOTListValZOTIType_var& types, int flush);
  virtual ZOTUnicodeString GetAlias() { return name_; }
  virtual void SetAlias(const ZOTUnicodeString& name) { name_ = name; }
  virtual int ShouldBeProtected() { return 1; }
  virtual unsigned char CanBeExtendedByAnykindOfExtension() { return 0; }
  virtual HRESULT ForceAttributeModification(const ZOTUnicodeString& name);
  virtual ZOTJub::Boolean WantPropagateUnset(const ZOTIJubParm_var&) { return ZOTJub::True; }
  virtual unsigned char AuthorizeModicationOfReadOnlyAttributes() { return 0; }
  virtual unsigned char IsOptimizedMode() { return 0; }
  // The write of an attribute: value taken as a parameter; force non-zero writes a read-only one.
  virtual HRESULT _SetValueInternal_Reuse(const ZOTUnicodeString& name, const ZOTBaseUnknown_var& value, int force);

  // ---- attributes ----
  // A read-only attribute written with its access code: "V_AuthorityControl" with the
  // authority-control code, the policy and discipline attributes with the policy code;
  // E_INVALIDARG for another name or a wrong code.
  HRESULT SetValueOnProtectedAttribute(const ZOTUnicodeString& name, const ZOTUnicodeString& code,
                                       const ZOTIValue_var& value);
  // The attribute's parameter (as GetValue reads it), null when there is none; flag unused.
  ZOTIJubParm_var GetReferenceOnAttribute(const ZOTUnicodeString& name, int flag);
  // The name as users see it (the alias); also the object's name for the language.
  ZOTUnicodeString Name() const { return name_; }

  // ---- record of modifications (E_FAIL without tracking) ----
  HRESULT GetAddedAttributes(ZOTListValZOTUnicodeString& names, int flush);
  HRESULT GetModifiedAttributes(ZOTListValZOTUnicodeString& names, int flush);
  HRESULT GetSuppressedAttributes(ZOTListValZOTUnicodeString& names, int flush);
  HRESULT GetSuppressedExtensionTypes(ZOTListValZOTIType_var& types, int flush);
  // E_FAIL without tracking or while locked; S_FALSE for a name without an entry.
  HRESULT RemoveModifiedTagOnAttribute(const ZOTUnicodeString& name);
  void Flush();
  // Copies lock into the lock flag, which only guards RemoveModifiedTagOnAttribute.
  void LockModificationsReset(const unsigned char& lock) { lock_ = lock; }

  // ---- the type "VolatileInstance" and its instantiation ----
  // The type dictionary's "VolatileInstance", null when it does not know it.
  static ZOTIType_var GetVolatileInstanceType();
  // The instantiation function of "RuleContext": a new rule context of the execution services
  // (no father: E_FAIL; a failed generation: E_FAIL).
  static HRESULT InstanciateRuleContext(const ZOTIJubObject_var& father, const ZOTUnicodeString& name,
                                        ZOTIJubObject_var& object);
  // InstanciateVolatileInstance2 with the flag 0 (the instantiation function of the type).
  static HRESULT InstanciateVolatileInstance(const ZOTIJubObject_var& father, const ZOTUnicodeString& name,
                                             ZOTIJubObject_var& object);
  // A new volatile instance of that type named name, made a component of father when one is
  // given: E_FAIL (nothing made) when father is no volatile instance; E_FAIL after the creation
  // when it cannot take components.
  static HRESULT InstanciateVolatileInstance2(const ZOTIJubObject_var& father, const ZOTUnicodeString& name,
                                              ZOTIJubObject_var& object, unsigned char flag);

  // The in-memory instance behind object, when it is one (class test by descriptor).
  static ZOTJubInstance* AsInstance(const ZOTBaseUnknown_var& object);

protected:
  ~ZOTJubInstance() override;

  // The first attribute named name exactly, or null (a linear walk; entries that are no
  // parameter are skipped).
  ZOTIJubParm_var FindAttributeByName(const ZOTUnicodeString& name) const;
  ZOTListValZOTBaseUnknown_var& Attributes() { return *attributes_; }
  ZOTListValZOTBaseUnknown_var& Components() { return *components_; }
  bool Tracking() const { return tracking_ != 0 && modifications_ != nullptr; }
  void SetTracking(unsigned char tracking) { tracking_ = tracking; }
  ZOTJubInstanceModifications* Modifications() { return modifications_.get(); }
  // The parameter the platform makes for an attribute of type named name (user access 4).
  static ZOTIJubParm_var MakeAttribute(const ZOTIType_var& type, const ZOTUnicodeString& name);

private:
  bool IsOwnerOf(const ZOTJubInstance& component) const;
  bool HasEntry(const ZOTUnicodeString& name) const;
  HRESULT Query(ZOTListValZOTUnicodeString& names, int flush, int kind);

  ZOTUnicodeString name_;
  ZOTIType_var type_;
  std::unique_ptr<ZOTListValZOTBaseUnknown_var> attributes_;
  std::unique_ptr<ZOTListValZOTBaseUnknown_var> components_;
  std::unique_ptr<ZOTJubInstanceModifications> modifications_;
  unsigned char tracking_ = 0;
  unsigned char lock_ = 0;
  ZOTBaseUnknown_WR owner_;
  std::unique_ptr<ZOTListValZOTIType_var> extensions_;
};
using ZOTJubInstance_var = ZOTVar<ZOTJubInstance>;
