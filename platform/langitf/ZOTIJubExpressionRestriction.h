// ZOTIJubExpressionRestriction: what a host refuses in the expressions its users write.
//
// The host implements it; the engine's restriction checker (ZOTJubParser.h) asks which checks
// are wanted, then asks about every statement keyword, every call and every variable type of
// a parsed expression. Of the answers of the three tests only 1 (refused) is interpreted.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTIJubSignature.h"
#include "ZOTIType.h"
#include "ZOTUnicodeString.h"

class ZOTIJubExpressionRestriction : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubExpressionRestriction);
  // The restriction's text in the refusals' messages.
  virtual ZOTUnicodeString GetName() = 0;
  // Sets the checks wanted (each given as 1; a restriction clears what it does not want): the
  // types of non-atomic variables, the types of atomic variables, the statement keywords, the
  // signatures of calls, and a fifth that only tells that some check is wanted.
  virtual void FillChecks(unsigned char& nonAtomicTypes, unsigned char& atomicTypes, unsigned char& keywords,
                          unsigned char& signatures, unsigned char& other) = 0;
  // keyword: "if" or "for".
  virtual int TestKeyword(const ZOTUnicodeString& keyword) = 0;
  // A call of signature (a function, method or operator, by its notation).
  virtual int TestSignature(const ZOTIJubSignature_var& signature) = 0;
  // A variable of type; atomic: 1 when the type is a kind of AtomType.
  virtual int TestType(const ZOTIJubType_var& type, int atomic) = 0;
};
ZOT_DEFINE_IID(ZOTIJubExpressionRestriction, 0x5a4f5445, 0x0004, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x50)
using ZOTIJubExpressionRestriction_var = ZOTVar<ZOTIJubExpressionRestriction>;
