// ZOTJubContext: the context base of the engine's dictionaries and registrars, with the
// term-type constants and the locale-independent number readers.
//
// Term types (name > supertype), all under the root "TermType":
//   FormalVarType > TermType; ConstantType > FormalVarType
//   ExprType > TermType: FunctionnalExprType, ClauseType, PredicateType, InstructionType,
//     ConstraintType, SetOfEquationType, JubActionType; BlockType, IfThenDType,
//     ComposedInstrType, CompoundType > InstructionType; OptConstraintExpType > ConstraintType
//   ProgramType > TermType
//   ValuationType > TermType: RelationExpFctType, RelationExpPgType, RelationExpCtrType
//   SignatureType > TermType: FunctionType, MethodType, OperatorType
// ObjectType, AtomType, UndefinedType, UndeterminedType and DictionnaryType are value types of
// ZOTParmDictionary.h; EnumType, ListType and DimensionType are the dictionary's Enum, List and
// Dimension.
#pragma once

#include "ZOTParmDictionary.h"

// The host's container of a dictionary; this platform has none to offer.
class ZOTIContainer : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIContainer);
  virtual ZOTUnicodeString Name() const = 0;
};
ZOT_DEFINE_IID(ZOTIContainer, 0x5a4f5445, 0x0003, 0x0000, 0, 0, 0, 0, 0, 0, 0, 0x60)
using ZOTIContainer_var = ZOTVar<ZOTIContainer>;

class ZOTJubContext {
public:
  ZOTJubContext() = default;
  ZOTJubContext(const ZOTJubContext&) = default;
  ZOTJubContext& operator=(const ZOTJubContext&) = default;
  virtual ~ZOTJubContext() = default;
  virtual void Init(const ZOTIContainer_var&) {}
  virtual ZOTIContainer_var Container() const { return nullptr; }
  // Fills what the context holds on first use; the base holds nothing.
  virtual void InitMethods() const {}

  static const ZOTJubTypeConstant TermType, FormalVarType, ConstantType, ExprType, FunctionnalExprType, ClauseType,
      PredicateType, InstructionType, BlockType, IfThenDType, ComposedInstrType, CompoundType, ConstraintType,
      OptConstraintExpType, SetOfEquationType, JubActionType, ProgramType, ValuationType, RelationExpFctType,
      RelationExpPgType, RelationExpCtrType, SignatureType, FunctionType, MethodType, OperatorType, ObjectType,
      AtomType, UndefinedType, UndeterminedType, DictionnaryType, EnumType, ListType, DimensionType;

  // Numbers from texts, whatever the locale. AtoI reads a leading decimal integer (blanks and a
  // sign allowed before it; 0 when there is none; saturated to the 32-bit range). AtoR reads a
  // leading real, ok telling whether there was one. Convert reads the whole text (leading and
  // trailing blanks allowed) and refuses anything else, infinities and NaN included.
  static int AtoI(const ZOTUnicodeString& text);
  static double AtoR(const ZOTUnicodeString& text, ZOTJub::Boolean* ok = nullptr);
  static bool Convert(const char* text, double& value);
};
