// ZOTWibRegexInstance: the object of type "Regex" that the function Regex makes. It holds one
// compiled expression (ZOTOvuRegex) and the groups of its last Match or Search.
//
// It answers, through forwarding adapters, ZOTIAlias (its alias is always "Function"; SetAlias
// sets the logical name) and ZOTIInstance (its type is the dictionary's type "Regex"; every
// other operation is the instance base's).
#pragma once

#include "ZOTIJubParm.h"
#include "ZOTOvuRegex.h"
#include "ZOTWibInstanceAdapter.h"

class ZOTWibRegexInstance : public ZOTWibInstanceAdapter {
  ZOT_DECLARE_CLASS(ZOTWibRegexInstance);
  ZOTWibRegexInstance();

  ZOTOvuRegex& Expression() { return regex_; }

  // ZOTIAlias, through its adapter.
  ZOTUnicodeString GetAlias() { return ZOTUnicodeString("Function"); }
  void SetAlias(const ZOTUnicodeString& alias) { SetLogicalName(alias); }

  // The type "Regex" of the type dictionary (null when it does not know it).
  ZOTIType_var TypeInternal() override;

protected:
  ~ZOTWibRegexInstance() override = default;

private:
  ZOTOvuRegex regex_;
};

// The regular-expression object behind a Regex argument, or null: the parameter's value must hold
// an object whose implementation is a kind of ZOTWibRegexInstance. No reference is added.
ZOTWibRegexInstance* RegexInstanceFromArgument(const ZOTIJubParm_var& argument);
