// ZOTJubParm: the platform's parameter class, from which the engine's parameters derive;
// ZOTJubParmSpec, the base of ParmSpec parameters; ZOTJubParmList, the list parameter.
//
// A parameter answers ZOTIJubParm, ZOTIParmVariable, ZOTIJubMKS, ZOTIParmAsStored and
// ZOTIParmEvents by derivation. It holds a type, a name, a value handle (the value cache: null
// when unset), an optional unit, a user-access mode, range bounds and a 32-bit flag word:
//   bit 0   propagates a pointer on its datum      (PropagatesPointerFlag)
//   bit 1   holds a pointer on a datum             (HoldsPointerFlag)
//   bit 2   constant                               (ConstFlag)
//   bit 17  hidden                                 (HiddenFlag)
// Its range, authorized values and tolerance (ZOTJubParmLimits, in stored units) are made when
// first given; the manipulator it hands out is a view on them, and ZOTIParmTolerance is answered
// only once a tolerance was given (GiveTolerance). Stored values (ZOTIParmAsStored) are in the
// same units: millimetres for a length, degrees for an angle.
// Valuate converts the given value to the parameter's type (an Integer into a Real parameter
// becomes a Real value); a value that cannot meet the type leaves the parameter unchanged.
// The constant flag is advisory: the engine tests IsConst before writing.
#pragma once

#include <memory>

#include <cstdint>
#include "ZOTIJubParm.h"
#include "ZOTIList.h"
#include "ZOTJubTypeGeneration.h"
#include "ZOTJubUsrAny.h"
#include "ZOTMetaClass.h"
#include "ZOTParmManipulator.h"

#include <vector>

class ZOTJubUsrAny;

class ZOTJubParm : public ZOTIJubParm,
                   public ZOTIParmVariable,
                   public ZOTIJubMKS,
                   public ZOTIParmAsStored,
                   public ZOTIParmEvents {
  ZOT_DECLARE_CLASS(ZOTJubParm);
  static constexpr unsigned PropagatesPointerFlag = 1u << 0;
  static constexpr unsigned HoldsPointerFlag = 1u << 1;
  static constexpr unsigned ConstFlag = 1u << 2;
  static constexpr unsigned HiddenFlag = 1u << 17;

  // isOutside: the value comes from outside the expression (IsOutside). A null value: unset.
  ZOTJubParm(const ZOTIJubType_var& type, const ZOTUnicodeString& name, ZOTJub::Boolean isOutside = ZOTJub::False,
             const ZOTIJubInst_var& value = nullptr);
  // Of the value's type, holding it.
  ZOTJubParm(const ZOTIJubInst_var& value, const ZOTUnicodeString& name, ZOTJub::Boolean isOutside);
  ZOTJubParm(const ZOTJubParm& other);
  ZOTJubParm& operator=(const ZOTJubParm& other);

  // ZOTIJubParm
  using ZOTIJubParm::Valuate;
  ZOTIJubType_var Type() const override { return type_; }
  ZOTUnicodeString Name() const override { return name_; }
  void SetName(const ZOTUnicodeString& name) override { name_ = name; }
  ZOTUnicodeString RelativeName(const ZOTIParmPublisher_var& publisher) const override;
  ZOTJub::Boolean IsSet() const override { return ZOTJub::FromBool(!value_.IsNull()); }
  void Unset() override;
  ZOTIJubInst_var Value() const override { return value_; }
  void Valuate(const ZOTIJubInst_var& value) override;
  void Valuate(ZOTJub::Boolean value) override;
  void Valuate(const ZOTUnicodeString& text) override;
  void Valuate(ZOTUnicodeString&& text) override;
  void Valuate(int value) override;
  void Valuate(double value) override;
  void ValuateObject(const ZOTBaseUnknown_var& object) override;
  ZOTUnicodeString Content() const override;
  ZOTUnicodeString Show() const override;
  ZOTUnicodeString ShowReal(const ZOTIJubUnit_var& unit) const override;
  ZOTJub::Boolean IsConst() const override { return ZOTJub::FromBool(flags_ & ConstFlag); }
  void SetConst(ZOTJub::Boolean isConst) override { SetFlag(ConstFlag, isConst); }
  ZOTJub::Boolean IsHidden() const override { return ZOTJub::FromBool(flags_ & HiddenFlag); }
  void SetHidden(ZOTJub::Boolean hidden) override { SetFlag(HiddenFlag, hidden); }
  int UserAccess() const override { return userAccess_; }
  void SetUserAccess(int mode) override { userAccess_ = mode; }
  ZOTIJubRelation_var Relation() const override { return host_ ? host_->relation : nullptr; }
  ZOTUnicodeString InternalRole() const override { return host_ ? host_->internalRole : ZOTUnicodeString(); }
  // Host side: the relation that drives the parameter, and the role it plays for its owner.
  void SetRelation(const ZOTIJubRelation_var& relation) { Host().relation = relation; }
  void SetInternalRole(const ZOTUnicodeString& role) { Host().internalRole = role; }
  void SetRange(ZOTJub::Boolean hasInferior, double inferior, ZOTJub::Boolean hasSuperior, double superior) override;
  void GetRange(ZOTJub::Boolean& hasInferior, double& inferior, ZOTJub::Boolean& hasSuperior,
                double& superior) const override;
  ZOTIParmManipulator_var CreateManipulator() override;
  void SetManipulator(const ZOTIParmManipulator_var& manipulator) override { manipulator_ = manipulator; }
  // Host side: the parameter answers ZOTIParmTolerance from now on, with these bounds (stored
  // units); its tolerance, null when it was given none.
  void GiveTolerance(double minimum, double maximum);
  ZOTIParmTolerance_var Tolerance() const;

  // ZOTIValue: the value held.
  ZOTJubValueKind Kind() const override;
  int AsInteger() const override;
  double AsReal() const override;
  ZOTUnicodeString AsString() const override;
  ZOTJub::Boolean AsBoolean() const override;
  ZOTBaseUnknown_var AsObject() const override;
  ZOTJub::Boolean IsReadOnly() const override { return ZOTJub::FromBool(UserAccess() == ReadOnly); }
  void SetReadOnly(ZOTJub::Boolean readOnly) override { SetUserAccess(readOnly ? ReadOnly : ReadWrite); }
  long long AsTime() const override;
  ZOTJub::Boolean IsEqual(const ZOTIValue* other) const override;

  // ZOTIParmVariable: Volatile (1) for a volatile parameter, Datum (0) for a persistent one.
  HRESULT IdentifyParameter(ParameterIdentification& identification) const override;
  ZOTIJubType_var VariableType() const override { return type_; }
  ZOTJub::Boolean IsVolatile() const override { return ZOTJub::FromBool(volatile_); }

  // ZOTIJubMKS
  ZOTJub::Boolean IsOutside() const override { return outside_; }
  ZOTIJubMKSUnit_var GetMKS() const override;
  HRESULT SetMKS(const ZOTIJubMKSUnit_var& unit) override;

  // ZOTIParmAsStored, ZOTIParmEvents
  HRESULT GetStoredValue(double& value) const override;
  void ValuateStored(double value) override { Valuate(ZOTParmStoredUnits::FromStored(type_, value)); }
  int ChangeCount() const override { return static_cast<int>(changes_); }
  // The same count in full: equal counts mean the same value, as every change counts.
  std::uint64_t Changes() const { return changes_; }

  // Platform side
  unsigned GetFlags() const { return flags_; }
  void SetFlags(unsigned flags) { flags_ = flags; }
  bool TestFlag(unsigned mask) const { return (flags_ & mask) == mask; }
  void SetFlag(unsigned mask, bool on) { flags_ = on ? (flags_ | mask) : (flags_ & ~mask); }
  void SetVolatile(bool isVolatile) { volatile_ = isVolatile; }
  void SetOutside(ZOTJub::Boolean outside) { outside_ = outside; }
  // The value's implementation is the parameter's own business: engine classes that keep no
  // value of their own (attribute parameters) replace the value cache through these.
  void SetCachedValue(const ZOTIJubInst_var& value) {
    value_ = value;
    renewable_ = nullptr;
  }
  const ZOTIJubInst_var& CachedValue() const { return value_; }
  // Valuate of a Real that the value held takes in place, as found before: a few loads, no
  // virtual call; false when Valuate must decide.
  bool RenewReal(double value);
  // Makes a parameter of this exact class that nobody else holds what ZOTJubParm(type, "",
  // outside) makes, so that its holder can use it again instead of a new one; false (nothing
  // changed) for any other parameter.
  bool RenewAsNew(const ZOTIJubType_var& type, ZOTJub::Boolean outside);
  // Lets go of the value and the unit of such a parameter (what would go with it), to be made
  // as new later (a number value nobody else holds is kept aside for the next number valuated);
  // false, nothing changed, for any other parameter.
  bool DropForReuse();
  // RenewAsNew of a parameter that DropForReuse took and that nobody reached since (its holder
  // kept the one reference): what is left to make it as new.
  void RenewDropped(const ZOTIJubType_var& type, ZOTJub::Boolean outside);

protected:
  ~ZOTJubParm() override = default;
  // Stores a value already made for the type, and counts the change.
  void Store(const ZOTIJubInst_var& value);

private:
  // Valuate of a number that the value held (or, without one, the number value kept aside)
  // takes in place (see the source); false when the number needs a new value.
  bool RenewHeldNumber(ZOTJubValueKind kind, int integer, double real);
  // The same with the number of a value of a predefined number type; false for other values.
  bool RenewHeldNumberOf(const ZOTIJubInst_var& value);
  // DropForReuse's keeping of the number value nobody else holds.
  void KeepSpareNumber();
  // RenewHeldNumber of the value it found renewable before: a few loads; false otherwise.
  bool RenewKnownHeld(ZOTJubValueKind kind, int integer, double real);
  // The same with the number of a value, before any conversion; false where Valuate decides.
  bool RenewKnownHeldOf(ZOTIJubInst* value);
  // Valuate of a Real that RenewReal did not take: out of line, so that the call of a renewal
  // in place saves no registers.
  [[gnu::noinline]] void ValuateAnew(double value);

private:
  // What only host parameters carry, made when first given.
  struct HostData {
    ZOTIJubRelation_var relation;
    ZOTUnicodeString internalRole;
  };
  HostData& Host() {
    if (!host_) host_ = std::make_unique<HostData>();
    return *host_;
  }
  std::unique_ptr<HostData> host_;
  ZOTIJubType_var type_;
  ZOTUnicodeString name_;
  ZOTIJubInst_var value_;
  ZOTIJubMKSUnit_var unit_;
  unsigned flags_ = 0;
  int userAccess_ = ReadWrite;
  ZOTJub::Boolean outside_ = ZOTJub::False;
  bool volatile_ = true;
  // Made when first given; copied, not shared, by a copy of the parameter.
  std::shared_ptr<ZOTJubParmLimits> limits_;
  ZOTIParmManipulator_var manipulator_;
  ZOTJubParmLimits& Limits();
  std::uint64_t changes_ = 0;
  // The held value, once RenewHeldNumber found it renewable with numbers of renewableKind_ (of
  // the value class, of that kind, in a plain parameter whose type takes the kind): all of that
  // stays true while the parameter holds that very value, so it is forgotten wherever value_
  // changes. Whether it is solely held is asked every time, and whether the type dictionary it
  // was found in is still the current one (its generation).
  ZOTJubUsrAny* renewable_ = nullptr;
  ZOTJubValueKind renewableKind_ = ZOTJubValueKind::None;
  unsigned renewableGeneration_ = 0;
  // The number value that DropForReuse let go when nobody else held it, kept aside (never
  // shown, never copied): the first number valuated after the parameter is made as new goes
  // into it rather than into a new value, as RenewHeldNumber would do with a value held.
  ZOTIJubInst_var spareValue_;
};
using ZOTJubParm_var = ZOTVar<ZOTJubParm>;

[[gnu::always_inline]] inline bool ZOTJubParm::RenewKnownHeld(ZOTJubValueKind kind, int integer, double real) {
  ZOTJubUsrAny* held = renewable_;
  if (!held || renewableKind_ != kind || static_cast<ZOTIJubInst*>(held) != value_.get() ||
      renewableGeneration_ != ZOTJubTypeGenerationSlot() || !held->IsSolelyHeld())
    return false;
  held->RenewNumber(integer, real);
  ++changes_;
  return true;
}

[[gnu::always_inline]] inline bool ZOTJubParm::RenewReal(double value) { return RenewKnownHeld(ZOTJubValueKind::Real, 0, value); }

// The base of ParmSpec parameters: the same parameter, whose two switches are the
// outside flag and the constant flag. The engine's pointer rules use bits 0 and 1.
class ZOTJubParmSpec : public ZOTJubParm {
  ZOT_DECLARE_CLASS(ZOTJubParmSpec);
  ZOTJubParmSpec(const ZOTIJubType_var& type, const ZOTUnicodeString& name, ZOTJub::Boolean isOutside,
                 ZOTJub::Boolean isConst);
  ZOTJubParmSpec(const ZOTIJubInst_var& value, const ZOTUnicodeString& name, ZOTJub::Boolean isOutside);
  ZOTJubParmSpec(const ZOTJubParmSpec&) = default;
  ZOTJubParmSpec& operator=(const ZOTJubParmSpec&) = default;
protected:
  ~ZOTJubParmSpec() override = default;
};

// A parameter that refers to an object (identification ObjectReference).
class ZOTJubParmObjectRef : public ZOTJubParmSpec {
  ZOT_DECLARE_CLASS(ZOTJubParmObjectRef);
  ZOTJubParmObjectRef(const ZOTIJubType_var& type, const ZOTBaseUnknown_var& object);
  HRESULT IdentifyParameter(ParameterIdentification& identification) const override;
protected:
  ~ZOTJubParmObjectRef() override = default;
};

// A list parameter: the items are the parameter's own; its value is a List value naming it.
// It keeps the contract of ZOTIList.h; valuating it with another list copies that list's items
// (the item objects are shared).
class ZOTJubParmList : public ZOTJubParm, public ZOTIList {
  ZOT_DECLARE_CLASS(ZOTJubParmList);
  explicit ZOTJubParmList(const ZOTUnicodeString& name, const ZOTIJubType_var& type = nullptr);

  // ZOTIJubParm: always set; Valuate with a list value copies that list's items.
  ZOTJub::Boolean IsSet() const override { return ZOTJub::True; }
  void Unset() override { RemoveAll(); }
  ZOTIJubInst_var Value() const override;
  void Valuate(const ZOTIJubInst_var& value) override;
  using ZOTJubParm::Valuate;
  void ValuateObject(const ZOTBaseUnknown_var& object) override;

  // ZOTIList
  int Size() const override { return static_cast<int>(items_.size()); }
  ZOTBaseUnknown_var Item(int position) const override;
  HRESULT GetItem(int position, ZOTBaseUnknown_var& item) const override;
  int Locate(const ZOTBaseUnknown_var& object, int start) const override;
  HRESULT SetItem(int position, const ZOTBaseUnknown_var& item) override;
  HRESULT InsertItem(int position, const ZOTBaseUnknown_var& item) override;
  HRESULT RemovePosition(int position) override;
  HRESULT RemoveAll() override {
    items_.clear();
    return S_OK;
  }
  HRESULT MoveItem(int from, int to) override;
  ZOTUnicodeString ListType() const override { return ZOTUnicodeString(); }
  ZOTJub::Boolean Duplication() const override { return ZOTJub::True; }

protected:
  ~ZOTJubParmList() override = default;

private:
  void CopyFrom(const ZOTIList_var& list);
  std::vector<ZOTBaseUnknown_var> items_;
};
