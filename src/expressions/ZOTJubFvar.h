// ZOTJubFvar: the named leaf of a term tree: an argument of a user function, a typed local
// variable, "ToReturn", the output variable of a composite term, or a literal constant.
//
// Value layers: one value parameter per layer, so that a recursive call of a user function
// gets fresh values at each level while the term tree stays shared. Layers form a stack whose
// top is the current layer; a constant has exactly one layer and ignores layer operations.
// A layer opened by NewLayer makes its parameter only when it is first used (read, written,
// shown): a layer bound at once to the caller's argument, or whose variable the call never
// reaches (the branch not taken), makes none.
//
// Kind (handed to the expression factory whenever the variable makes a value parameter): 0
// inside, 1 outside (an argument or "ToReturn"), 2 attribute. The variable is outside when any
// bit but bit 1 is set.
//
// Own argument: the variable's copy of its argument, with the mode seen from inside the body
// (a declared "in" argument gives "out": the variable only yields its value; "out" gives "in").
//
// Answers ZOTIJubFvar and ZOTIJubTermAnalysis through forwarding adapters, ZOTIJubTerm itself.
#pragma once

#include "ZOTIJubFvar.h"
#include "ZOTJubTerm.h"

#include <atomic>
#include <cstdint>
#include <vector>

class ZOTJubArg;

class ZOTJubFvar final : public ZOTJubTerm {
  ZOT_DECLARE_CLASS(ZOTJubFvar);

  // Stands for argument (null: the null-handle error).
  ZOTJubFvar(const ZOTIJubArg_var& argument, int kind, const ZOTUnicodeString& name);
  // Stands for argument, with an own argument of the type, name and declared mode given (what
  // argument held when the variable was first wanted; a term's output variable is made on demand).
  ZOTJubFvar(const ZOTIJubArg_var& argument, int kind, const ZOTUnicodeString& name, const ZOTIJubType_var& type,
             const ZOTUnicodeString& argumentName, ZOTIJubArg::Mode mode);
  // A literal constant holding value.
  ZOTJubFvar(const ZOTIJubInst_var& value, const ZOTUnicodeString& name, ZOTJub::Boolean flag);
  // A typed variable.
  ZOTJubFvar(const ZOTIJubType_var& type, const ZOTUnicodeString& name, ZOTJub::Boolean flag);

  // ---- Term operations ----
  ZOTUnicodeString Show() override;
  ZOTIJubArg_var ReturnedArg() override { return ownArg_; }
  ZOTIJubParm_var Result() override { return Made(); }
  ZOTIJubFvar_var OutVar() override { return SelfF(); }
  int Layers() override { return static_cast<int>(layers_.size()); }
  int CurrentLayer() override { return current_; }
  void NewLayer(int layer) override;
  void DeleteLayers() override;
  void RemoveLayer(int layer) override;
  void SelectLayer(int layer) override;
  // RemoveLayer(layer) then SelectLayer(caller), the value handle changed once: a recursive
  // call's variables leave its layer for the caller's, most often the one just below.
  void LeaveLayer(int layer, int caller);
  // NewLayer(layer), and LeaveLayer(layer, caller), of every variable of a call's list (each
  // listed once): one pass with each variable's work in line, the change counted once.
  static void OpenLayers(const std::vector<ZOTJubFvar*>& variables, int layer);
  static void LeaveLayers(const std::vector<ZOTJubFvar*>& variables, int layer, int caller);
  // One change of what the variables show, counted for a pass over several.
  static void CountPass() { CountChange(); }
  void Clear() override;
  ZOTUnicodeString Content() override;
  ZOTJubStream& Gen(ZOTJubStream& stream, const ZOTIParmPublisher_var& publisher) override;
  ZOTIJubArg::Mode CheckMode(const ZOTIJubFvar_var&, ZOTIJubArg::Mode) override { return ZOTIJubArg::Mode(0); }
  void AddVars(const ZOTIJubTerm_var& term) override;
  void Add(const ZOTIJubFvar_var&) override {}
  ZOTUnicodeString Identify() override;
  ZOTUnicodeString Name() override;
  void Rename(const ZOTUnicodeString& name) override;

  // ---- Own operations ----
  ZOTUnicodeString RelativeName(const ZOTIParmPublisher_var& publisher);
  bool NeedToBeOutOfExpression();
  bool PropagateNeedToBeOutOfExpression();
  bool CantBeOutOfExpression();

  ZOTIJubArg_var Argument() { return declaredArg_; }
  ZOTJub::Boolean IsConst() const { return ZOTJub::FromBool(flags_ & ConstFlag); }
  ZOTJub::Boolean IsOutside() const { return ZOTJub::FromBool((kind_ & ~2) != 0); }
  ZOTJub::Boolean IsSet() { return Made() ? value_->IsSet() : ZOTJub::False; }
  using ZOTJubTerm::SetResult;
  // Replaces the value handle only; the layer list is untouched.
  void SetResult(const ZOTIJubParm_var& value) {
    Made();
    Hold(value);
  }
  // The value handle of the current layer, without a reference of its own.
  const ZOTIJubParm_var& HeldResult() { return Made(); }
  // Counts the changes of every variable's value handle in the process: while the count stays,
  // every variable holds what it held. (Relaxed: a variable is used by one thread at a time.)
  static std::uint64_t HandleChanges() { return HandleChangesSlot().load(std::memory_order_relaxed); }
  void SetUnit(const ZOTIJubUnit_var& unit) { unit_ = unit; }
  ZOTIJubUnit_var Unit() { return unit_; }
  void Unset() { if (Made()) value_->Unset(); }
  void Valuate(const ZOTIJubInst_var& value) { if (Made()) value_->Valuate(value); }
  ZOTIJubInst_var Value() { return Made() ? value_->Value() : nullptr; }
  // Binds parameter (shared, not copied) to the current layer. A parameter of the wrong type
  // raises "BadTypeError"; a constant accepts only a constant parameter.
  void Assign(const ZOTIJubParm_var& parameter);

protected:
  ~ZOTJubFvar() override = default;
  ZOTIJubFvar_var SelfF();
  // The own argument (of type and name, with the mode seen from inside the body of an argument
  // declared with mode) and the first layer's value.
  void MakeOwnArg(const ZOTIJubType_var& type, const ZOTUnicodeString& name, ZOTIJubArg::Mode declared);

private:
  enum : int { ConstFlag = 1 };
  // Layers below this index may wait for their parameter; deeper ones make it at once.
  static constexpr int kLazyLayers = 64;
  // The value handle, the current layer's parameter made first when it waits for it.
  const ZOTIJubParm_var& Made() {
    // No layer waits at all in the usual case (a formula, a loop, any code outside a recursion).
    if (pending_ != 0 && (pending_ & CurrentBit()) != 0) MakeCurrent();
    return value_;
  }
  // NewLayer's and LeaveLayer's work but the count: whether what the variable shows changed
  // (a layer opened past the lazy ones counts itself).
  bool Open(int layer);
  bool Leave(int layer, int caller);
  void OpenEager(int index);
  static std::uint64_t Bit(int layer) { return layer >= 0 && layer < kLazyLayers ? std::uint64_t{1} << layer : 0; }
  std::uint64_t CurrentBit() const { return Bit(current_); }
  // Makes the parameter the current layer waits for, and holds it.
  void MakeCurrent();
  // The current layer, about to go, waits no more (counted: what the variable shows changes).
  void LeaveWaiting() {
    if (!(pending_ & CurrentBit())) return;
    pending_ &= ~CurrentBit();
    CountChange();
  }
  // The parameter of layer (the bound error past the layers), and its removal: the top layer
  // goes without moving the others (a recursion's layers go from the top).
  ZOTIJubParm_var& Slot(int layer) {
    if (layer < 0 || layer >= Layers()) ZOTRaiseBoundError(layer + 1, Layers());
    return layers_[static_cast<std::size_t>(layer)];
  }
  void RemoveSlot(int layer) {
    if (layer == Layers() - 1) layers_.pop_back();
    else layers_.erase(layers_.begin() + layer);
  }
  static std::atomic<std::uint64_t>& HandleChangesSlot() {
    static std::atomic<std::uint64_t> changes{0};
    return changes;
  }
  // The one way the value handle changes, counted.
  void Hold(const ZOTIJubParm_var& value) {
    value_ = value;
    CountChange();
  }
  // What a variable shows changed without its handle changing (a layer that waits opens or goes).
  static void CountChange() {
    std::atomic<std::uint64_t>& changes = HandleChangesSlot();
    changes.store(changes.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  }
  // A new value parameter for a layer: a parameter of a removed layer that nobody else held,
  // made as new, when the factory would make a plain parameter of this type; else the
  // factory's.
  ZOTIJubParm_var NewValue();
  // A spare made as new for type when the factory would make a plain parameter of it; null
  // otherwise (a spare that cannot be made as new is let go).
  ZOTIJubParm_var ReuseSpare(const ZOTIJubType_var& type);
  // Keeps the parameter of a removed layer for NewValue when nobody else holds it.
  void KeepForReuse(ZOTIJubParm_var&& parm);
  bool MakesPlainValue(const ZOTIJubType_var& type) const;
  // A new plain own argument (ownArg_ and ownArgImpl_).
  void SetOwnArg(const ZOTIJubType_var& type, const ZOTUnicodeString& name, ZOTIJubArg::Mode mode);
  // Name, or the corrected form that ValidPathname gives for it.
  ZOTUnicodeString ShownName();
  bool IsTopVariable(bool& named);
  bool ValueIsKindOf(const ZOTIJubType_var& type);

  // The layers' parameters, layer 0 first.
  std::vector<ZOTIJubParm_var> layers_;
  int current_ = 0;
  // Bit i: layer i waits for its parameter (its entry in layers_ is null until it is made).
  // While the current layer waits, the handle may still hold the parameter of the layer it was
  // opened from: hidden (every reading makes the layer's own first), and kept so that leaving a
  // layer never used changes nothing.
  std::uint64_t pending_ = 0;
  int kind_ = 0;
  ZOTIJubArg_var ownArg_;
  // The own argument's implementation when it is exactly one of ours (its type read in place
  // when a layer opens); null otherwise.
  ZOTJubArg* ownArgImpl_ = nullptr;
  ZOTIJubArg_var declaredArg_;
  ZOTIJubParm_var value_;
  ZOTIJubUnit_var unit_;
  int flags_ = 0;
  // Parameters of removed layers that nobody else held, their values let go: made as new for
  // the next layers (a recursion goes as deep again).
  std::vector<ZOTIJubParm_var> spare_;
  // The type for which the factory last made a plain parameter, and what its choice read
  // besides the type (the type dictionary's generation, the pointer types).
  const ZOTIJubType* plainType_ = nullptr;
  unsigned plainGeneration_ = 0;
  const ZOTIType* plainPointer_ = nullptr;
  const ZOTIType* plainValuePointer_ = nullptr;
};

// The formal variable behind a handle (null when it is not one).
ZOTJubFvar* ZOTJubFvarImpl(const ZOTBaseUnknown* object);
