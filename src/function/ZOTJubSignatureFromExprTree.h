// ZOTJubSignatureFromExprTree: the actual arguments of a call being resolved, as overload
// resolution sees them: the object term, the value term and the argument terms by 1-based rank,
// with the answers of the parse's Majordome on variables whose type is not known yet.
//
// Ranks: rank 1 is the object term when there is one, else the value term when there is one,
// else argument 1. Rank 2 is the value term when there is one; otherwise argument 1 when there
// is an object term, else argument 2. A rank i of 3 or more is argument i - 1 when there is an
// object term, else argument i. A rank that designates nothing ends the process.
//
// The list and the Majordome are the caller's (not owned). Every operation that consults the
// Majordome treats a null one as a broken invariant.
#pragma once

#include "ZOTIAttributesDescription.h"
#include "ZOTIJubFvar.h"
#include "ZOTIJubTerm.h"
#include "ZOTJub.h"

class ZOTJubMajordome;

class ZOTJubSignatureFromExprTree {
public:
  ZOTJubSignatureFromExprTree(const ZOTIJubTerm_var& object, const ZOTIJubTerm_var& value,
                              ZOTListValZOTIJubTerm_var* arguments, ZOTJubMajordome* majordome);
  ZOTJubSignatureFromExprTree(const ZOTJubSignatureFromExprTree&) = default;
  ZOTJubSignatureFromExprTree& operator=(const ZOTJubSignatureFromExprTree&) = default;
  virtual ~ZOTJubSignatureFromExprTree();

  // The term at rank as a formal variable; null when it is not one.
  ZOTIJubFvar_var GetFvar(int rank) const;
  // Whether the variable at rank can receive a value of type (its current type from the Majordome).
  ZOTJub::Boolean CanBeValuatedBy(int rank, const ZOTIJubType_var& type) const;
  // Whether the undetermined variable at rank may take type.
  ZOTJub::Boolean IsSupporting(int rank, const ZOTIJubType_var& type) const;
  // Tells the Majordome to fix the variable's type; its answer is dropped.
  void SetExpectedType(const ZOTIJubFvar_var& variable, const ZOTIJubType_var& type) const;
  // The attribute description of the variable at rank (the record is the caller's).
  ZOTIAttributesDescription_var FindAttributesDescription(int rank, const ZOTUnicodeString& attribute,
                                                          ZOTAttributeInfos*& infos, ZOTUnicodeString* text) const;
  // A type fitting the first two operands (mode 0 for assignments, 1 for comparisons): the
  // type a side stands for when the other fulfils it, else the first type when the names are
  // compatible; false and null when none fits.
  ZOTJub::Boolean CompatibleType(int mode, ZOTIJubType_var& type) const;

private:
  ZOTIJubTerm_var GetTerm(int rank) const;
  ZOTJubMajordome* Majordome() const;

  ZOTIJubTerm_var object_;
  ZOTIJubTerm_var value_;
  ZOTListValZOTIJubTerm_var* arguments_;
  ZOTJubMajordome* majordome_;
};
