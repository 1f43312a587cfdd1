// ZOTJubParmAttr: the value parameter of an attribute term. It has no value of its own: it is
// bound to an object, the attribute's signature and the evaluation context, and reading it runs
// the signature's evaluation function with access 0 (read), writing it with access 1 (write).
//
// Reads go through a reused scratch parameter (a fresh one for a read inside a read, and always
// for list attributes) and answer a copy of the value, which becomes the cached value until
// SetObject clears it; a write leaves the cache as it is. A busy byte left set by an error of the
// evaluation function sends later accesses to fresh parameters.
//
// The context is valid only during the evaluation that bound the parameter: when the context
// ends it unbinds every attribute parameter still bound to it (UnbindContext), and the attribute
// term unbinds between evaluations (Clear). Unset writes nothing when the environment defines
// JUB_NO_PROPAG_UNSET_ATTR.
#pragma once

#include "ZOTJubParm.h"
#include "ZOTIJubSignature.h"

class ZOTJubEvalContext;

class ZOTJubParmAttr : public ZOTJubParm {
  ZOT_DECLARE_CLASS(ZOTJubParmAttr);

  explicit ZOTJubParmAttr(const ZOTIJubType_var& type);
  ZOTJubParmAttr(const ZOTJubParmAttr& other);
  ZOTJubParmAttr& operator=(const ZOTJubParmAttr& other);

  // Stores the object and clears the cached value.
  void SetObject(const ZOTIJubParm_var& object);
  // Binds the signature and the context (null for both unbinds).
  void SetSignature(const ZOTIJubSignature_var& signature, const ZOTJubEvalContext* context);
  bool IsBound() const { return context_ && signature_; }
  const ZOTJubEvalContext* BoundContext() const { return context_; }
  // Unbinds every attribute parameter bound to context (the context calls it as it ends).
  static void UnbindContext(const ZOTJubEvalContext* context);

  // ZOTIJubParm
  using ZOTJubParm::Valuate;
  ZOTJub::Boolean IsSet() const override;
  ZOTIJubInst_var Value() const override;
  void Unset() override;
  void Valuate(const ZOTIJubInst_var& value) override;
  void Valuate(ZOTJub::Boolean value) override;
  void Valuate(const ZOTUnicodeString& text) override;
  void Valuate(int value) override;
  void Valuate(double value) override;
  void ValuateObject(const ZOTBaseUnknown_var& object) override;
  ZOTUnicodeString Content() const override;
  void ValuateStored(double value) override { Valuate(value); }

  // ZOTIParmVariable: identification Attribute (6), volatile.
  HRESULT IdentifyParameter(ParameterIdentification& identification) const override;
  ZOTIJubType_var VariableType() const override { return Type(); }
  ZOTJub::Boolean IsVolatile() const override { return ZOTJub::True; }

protected:
  ~ZOTJubParmAttr() override;

private:
  ZOTIJubInst_var Get();
  void Set(const ZOTIJubInst_var& value);
  ZOTIJubParm_var NewScratch() const;

  const ZOTJubEvalContext* context_ = nullptr;   // not owned
  ZOTIJubSignature_var signature_;
  ZOTIJubParm_var object_;
  ZOTIJubParm_var writeScratch_;
  ZOTIJubParm_var readScratch_;
  unsigned char writeBusy_ = 0;
  unsigned char readBusy_ = 0;
  unsigned setFlag_ = 1;
};
using ZOTJubParmAttr_var = ZOTVar<ZOTJubParmAttr>;
