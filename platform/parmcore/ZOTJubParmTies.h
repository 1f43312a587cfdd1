// Forwarding adapters of the parameter interfaces, for the parameter classes of a library that
// answer them through adapters: each operation goes to the class's operation of the same name.
//
//   TIEZOTIJubParm<T>  TIEZOTIParmVariable<T>  TIEZOTIJubMKS<T>  TIEZOTIParmAsStored<T>
//   TIEZOTIParmEvents<T>
#pragma once

#include "ZOTIJubParm.h"
#include "ZOTTie.h"

// Lets an object of class T be used through a parameter interface that T itself does not
// implement. Each adapter derives from ZOTTie for one interface and takes over its constructors,
// and each override makes one call to the operation of the same name on what Impl() returns.
// Results, HRESULTs and output arguments pass through unchanged. The adapters declare no fields,
// so what is read or set lives behind Impl(). The calls are bound by name at compile time, so T
// has to offer matching operations but needs no common base class.
template <class T>
class TIEZOTIJubParm : public ZOTTie<ZOTIJubParm, T> {
public:
  using ZOTTie<ZOTIJubParm, T>::ZOTTie;
  // As a value.
  ZOTJubValueKind Kind() const override { return this->Impl()->Kind(); }
  // The this-> is required here and below: Impl() comes from a base class that depends on T, and
  // an unqualified call would not be looked up there.
  int AsInteger() const override { return this->Impl()->AsInteger(); }
  double AsReal() const override { return this->Impl()->AsReal(); }
  ZOTUnicodeString AsString() const override { return this->Impl()->AsString(); }
  ZOTJub::Boolean AsBoolean() const override { return this->Impl()->AsBoolean(); }
  ZOTBaseUnknown_var AsObject() const override { return this->Impl()->AsObject(); }
  ZOTJub::Boolean IsReadOnly() const override { return this->Impl()->IsReadOnly(); }
  void SetReadOnly(ZOTJub::Boolean readOnly) override { this->Impl()->SetReadOnly(readOnly); }
  long long AsTime() const override { return this->Impl()->AsTime(); }
  // The adapter does not clear object first, so what it holds after a failure is up to T.
  HRESULT GetObject(ZOTBaseUnknown_var& object) const override { return this->Impl()->GetObject(object); }
  // A null other is passed on as it is, so T has to deal with it.
  ZOTJub::Boolean IsEqual(const ZOTIValue* other) const override { return this->Impl()->IsEqual(other); }
  // As a parameter.
  ZOTIJubType_var Type() const override { return this->Impl()->Type(); }
  ZOTUnicodeString Name() const override { return this->Impl()->Name(); }
  void SetName(const ZOTUnicodeString& name) override { this->Impl()->SetName(name); }
  ZOTUnicodeString RelativeName(const ZOTIParmPublisher_var& publisher) const override {
    return this->Impl()->RelativeName(publisher);
  }
  ZOTJub::Boolean IsSet() const override { return this->Impl()->IsSet(); }
  void Unset() override { this->Impl()->Unset(); }
  ZOTIJubInst_var Value() const override { return this->Impl()->Value(); }
  // Overload resolution runs a second time on T's own Valuate functions. A T with only
  // Valuate(double) would still compile, and Valuate(3) would reach it as 3.0, so a T that must
  // tell the kinds apart needs all the forms.
  void Valuate(const ZOTIJubInst_var& value) override { this->Impl()->Valuate(value); }
  void Valuate(ZOTJub::Boolean value) override { this->Impl()->Valuate(value); }
  void Valuate(const ZOTUnicodeString& text) override { this->Impl()->Valuate(text); }
  // Inside the body text is a named variable and so an lvalue; without std::move the call would
  // pick the const reference overload and lose the chance to take over the buffer.
  void Valuate(ZOTUnicodeString&& text) override { this->Impl()->Valuate(std::move(text)); }
  void Valuate(int value) override { this->Impl()->Valuate(value); }
  void Valuate(double value) override { this->Impl()->Valuate(value); }
  void ValuateObject(const ZOTBaseUnknown_var& object) override { this->Impl()->ValuateObject(object); }
  ZOTUnicodeString Content() const override { return this->Impl()->Content(); }
  ZOTUnicodeString Show() const override { return this->Impl()->Show(); }
  ZOTUnicodeString ShowReal(const ZOTIJubUnit_var& unit) const override { return this->Impl()->ShowReal(unit); }
  ZOTJub::Boolean IsConst() const override { return this->Impl()->IsConst(); }
  void SetConst(ZOTJub::Boolean isConst) override { this->Impl()->SetConst(isConst); }
  ZOTJub::Boolean IsHidden() const override { return this->Impl()->IsHidden(); }
  void SetHidden(ZOTJub::Boolean hidden) override { this->Impl()->SetHidden(hidden); }
  int UserAccess() const override { return this->Impl()->UserAccess(); }
  void SetUserAccess(int mode) override { this->Impl()->SetUserAccess(mode); }
  ZOTIJubRelation_var Relation() const override { return this->Impl()->Relation(); }
  ZOTUnicodeString InternalRole() const override { return this->Impl()->InternalRole(); }
  // Both limits are forwarded even when their flag is false, so T has to look at the flags before
  // it uses the numbers. Keep the order flag, limit, flag, limit: exchanging the two flags or the
  // two limits would still compile.
  void SetRange(ZOTJub::Boolean hasInferior, double inferior, ZOTJub::Boolean hasSuperior, double superior) override {
    this->Impl()->SetRange(hasInferior, inferior, hasSuperior, superior);
  }
  // T writes straight into the caller's four variables. Nothing is preset here, so a limit that T
  // leaves alone keeps the caller's old value.
  void GetRange(ZOTJub::Boolean& hasInferior, double& inferior, ZOTJub::Boolean& hasSuperior,
                double& superior) const override {
    this->Impl()->GetRange(hasInferior, inferior, hasSuperior, superior);
  }
  ZOTIParmManipulator_var CreateManipulator() override { return this->Impl()->CreateManipulator(); }
  void SetManipulator(const ZOTIParmManipulator_var& manipulator) override {
    this->Impl()->SetManipulator(manipulator);
  }
};

// Asks T for just three operations, apart from what ZOTTie needs, so a class can be adapted to
// this interface without offering those of TIEZOTIJubParm.
template <class T>
class TIEZOTIParmVariable : public ZOTTie<ZOTIParmVariable, T> {
public:
  using ZOTTie<ZOTIParmVariable, T>::ZOTTie;
  // The structure is the one nested in the interface, so T's operation must accept that very type.
  HRESULT IdentifyParameter(ZOTIParmVariable::ParameterIdentification& identification) const override {
    return this->Impl()->IdentifyParameter(identification);
  }
  ZOTIJubType_var VariableType() const override { return this->Impl()->VariableType(); }
  ZOTJub::Boolean IsVolatile() const override { return this->Impl()->IsVolatile(); }
};

template <class T>
class TIEZOTIJubMKS : public ZOTTie<ZOTIJubMKS, T> {
public:
  using ZOTTie<ZOTIJubMKS, T>::ZOTTie;
  ZOTJub::Boolean IsOutside() const override { return this->Impl()->IsOutside(); }
  ZOTIJubMKSUnit_var GetMKS() const override { return this->Impl()->GetMKS(); }
  // The HRESULT is handed back, so a unit that T refuses is reported to the caller and not dropped
  // here.
  HRESULT SetMKS(const ZOTIJubMKSUnit_var& unit) override { return this->Impl()->SetMKS(unit); }
};

template <class T>
class TIEZOTIParmAsStored : public ZOTTie<ZOTIParmAsStored, T> {
public:
  using ZOTTie<ZOTIParmAsStored, T>::ZOTTie;
  HRESULT GetStoredValue(double& value) const override { return this->Impl()->GetStoredValue(value); }
  // Unlike GetStoredValue, this has no status to return; the adapter itself cannot tell the caller
  // that T ignored the value.
  void ValuateStored(double value) override { this->Impl()->ValuateStored(value); }
};

template <class T>
class TIEZOTIParmEvents : public ZOTTie<ZOTIParmEvents, T> {
public:
  using ZOTTie<ZOTIParmEvents, T>::ZOTTie;
  // Asked of T on each call and not cached, so the adapter cannot hold an outdated count.
  int ChangeCount() const override { return this->Impl()->ChangeCount(); }
};
