// Small host interfaces that parameters, contexts and errors name.
//
//   ZOTIJubNaming       something with a name: the evaluated source of an error
//   ZOTIJubRelation     a relation (formula, rule, ...) that computes parameters from others
//   ZOTIJubObject       a host object that parameters belong to
//   ZOTIParmPublisher   the root that parameter names are made relative to
// The host defines more operations on them; these are the ones this platform relies on.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTIType.h"
#include "ZOTJub.h"
#include "ZOTListVal.h"
#include "ZOTUnicodeString.h"

class ZOTIJubNaming : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubNaming);
  virtual ZOTUnicodeString Name() const = 0;
  // The kind of the named source (a term type such as RelationExpFctType for a formula); null
  // when the naming does not tell. Located error messages choose their wording by it.
  virtual ZOTIJubType_var Type() const { return nullptr; }
};
ZOT_DEFINE_IID(ZOTIJubNaming, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x10)
using ZOTIJubNaming_var = ZOTVar<ZOTIJubNaming>;

class ZOTIJubRelation : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubRelation);
  virtual ZOTUnicodeString Name() const = 0;
  // The parameters the relation reads and those it writes, in order; none by default.
  virtual ZOTListValZOTBaseUnknown_var InputParameters() const { return {}; }
  virtual ZOTListValZOTBaseUnknown_var OutputParameters() const { return {}; }
  // The relation's kind (RelationExpFctType for a formula); null when it does not tell.
  virtual ZOTIJubType_var RelationType() const { return nullptr; }
};
ZOT_DEFINE_IID(ZOTIJubRelation, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x11)
using ZOTIJubRelation_var = ZOTVar<ZOTIJubRelation>;

class ZOTIJubObject : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubObject);
  virtual ZOTUnicodeString Name() const = 0;
};
ZOT_DEFINE_IID(ZOTIJubObject, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x12)
using ZOTIJubObject_var = ZOTVar<ZOTIJubObject>;

class ZOTIParmPublisher : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIParmPublisher);
  // The name of a parameter relative to this root ("Part1\Length.1" seen from Part1 is "Length.1").
  virtual ZOTUnicodeString RelativeName(const ZOTUnicodeString& fullName) const = 0;
};
ZOT_DEFINE_IID(ZOTIParmPublisher, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x13)
using ZOTIParmPublisher_var = ZOTVar<ZOTIParmPublisher>;
