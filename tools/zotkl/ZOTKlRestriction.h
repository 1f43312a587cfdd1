// The host's restriction (zotkl parse --restrict FILE): what the user of the host may not write.
//
// A restriction file has one directive a line; blank lines and lines starting with "#" are left
// out:
//   name R          the restriction's name, as the refusals name it (once)
//   keyword K       the statement keyword K, "if" or "for"
//   function F      calls of the function F
//   method M        calls of the method M
//   operator O      the operator O (also comparisons and assignments: "+", "==", "=")
//   type T          variables (arguments and locals) of the type T
// A check is asked for exactly when the file refuses something of its kind: keywords, calls
// (functions, methods, operators), types (both the atomic and the other ones).
#pragma once

#include "ZOTIJubExpressionRestriction.h"

#include <set>
#include <string>

struct ZOTKlRestrictionRules {
  std::string name;
  std::set<std::string> keywords, functions, methods, operators, types;
};

// Reads the directives of text into rules: false at the first bad line, with its number
// (1-based) and what is wrong with it.
bool ZOTKlReadRestriction(const std::string& text, ZOTKlRestrictionRules& rules, int& line, std::string& error);

class ZOTKlRestriction : public ZOTIJubExpressionRestriction {
public:
  explicit ZOTKlRestriction(ZOTKlRestrictionRules rules) : rules_(std::move(rules)) {}

  ZOTUnicodeString GetName() override { return ZOTUnicodeString(rules_.name); }
  void FillChecks(unsigned char& nonAtomicTypes, unsigned char& atomicTypes, unsigned char& keywords,
                  unsigned char& signatures, unsigned char& other) override;
  int TestKeyword(const ZOTUnicodeString& keyword) override;
  int TestSignature(const ZOTIJubSignature_var& signature) override;
  int TestType(const ZOTIJubType_var& type, int atomic) override;

protected:
  ~ZOTKlRestriction() override = default;

private:
  ZOTKlRestrictionRules rules_;
};
