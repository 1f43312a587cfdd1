// ZOTGoxAttributeAccess: the provider of the generic attributes of any instance, made by the
// name "ZOTGoxAttributeAccess" for each read and write (it keeps nothing).
//
//   "Name"             the instance's logical name (written: renamed, and "Name" advised)
//   "Children"         a list of its components that are objects of the language
//   "Owner"            its owner, null without one (never written: E_ACCESSDENIED)
//   "UserInfoComment"  its comment, null without user information (written: the comment)
//   "PrimaryType"      its primary type shown as an instance, null without one
//   "ModelerType"      the first delivered type of the primary type, shown the same way
// Any other name reads null and writes E_INVALIDARG; a null instance or value, null and E_FAIL.
#pragma once

#include "ZOTIAttributeAccess.h"
#include "ZOTMetaClass.h"
#include "ZOTWibAccessorsMgt.h"

class ZOTGoxAttributeAccess : public ZOTIAttributeAccess {
  ZOT_DECLARE_CLASS(ZOTGoxAttributeAccess);
  ZOTGoxAttributeAccess() = default;
  static ZOTBaseUnknown* CreateItself() { return new ZOTGoxAttributeAccess(); }

  ZOTIValue_var Read(const ZOTBaseUnknown_var& instance, const ZOTUnicodeString& name) override;
  HRESULT Write(const ZOTBaseUnknown_var& instance, const ZOTUnicodeString& name, const ZOTIValue_var& value) override;

protected:
  ~ZOTGoxAttributeAccess() override = default;
};

// ZOTGoxComputedAttribute: the provider of computed attributes, made by the name
// "ZOTGoxComputedAttribute". Its value is what the rule of the opening "ComputedAttribute" for
// the object leaves in the context's attribute "ComputedValue"; a value written to it is handed
// to the rule of the opening "ComputedAttributeWrite" as the context's "InputValue". Both rules
// find the attribute's name in the context's "AttributeName". A rule that reads the attribute
// it computes gets null while it runs (no endless computation).
class ZOTGoxComputedAttribute : public ZOTIAttributeComputed {
  ZOT_DECLARE_CLASS(ZOTGoxComputedAttribute);
  ZOTGoxComputedAttribute() = default;
  static ZOTBaseUnknown* CreateItself() { return new ZOTGoxComputedAttribute(); }

  // As an accessor of federations it serves nothing.
  bool Accepts(const ZOTBaseUnknown_var&) override { return false; }
  ZOTIValue_var GetValue(const ZOTBaseUnknown_var&, const ZOTUnicodeString&, const ZOTBaseUnknown_var&) override {
    return nullptr;
  }
  HRESULT SetValue(const ZOTBaseUnknown_var&, const ZOTUnicodeString&, const ZOTIValue_var&,
                   const ZOTBaseUnknown_var&) override {
    return E_NOTIMPL;
  }
  // A new parameter of type, or null (no object, type or services, or no rule that ran).
  ZOTIValue_var Compute(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name,
                        const ZOTIJubType_var& type) override;
  // The write rule's answer: E_FAIL without an object, type or value; E_INVALIDARG when the
  // rule cannot run or fails.
  HRESULT Write(const ZOTBaseUnknown_var& object, const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                const ZOTIValue_var& value) override;

protected:
  ~ZOTGoxComputedAttribute() override = default;
};

// The object-modeler rows of the two providers and their creation functions (once per process).
void ZOTJubRegisterAttributeAccessRows();
