// ZOTParmDictionary: the predefined types, the look-up of types and units, the parameter factory
// and the creation of function signatures; ZOTJubTypeConstant, the handle-like constants that
// name the predefined types.
//
// Predefined types (name > supertype):
//   ObjectType (root of every value type)
//     AtomType > ObjectType: Literal > AtomType: Boolean, String, Date, Enum, Magnitude,
//       Real > Literal: Integer, Dimension > Real: Length, Angle, TIME, Mass, Area, Volume
//     Feature > ObjectType: List, Type, Matrix, Vector, BaseConcept
//     UndefinedType, UndeterminedType, DictionnaryType > ObjectType
//   Void (a root of its own)
//   TermType (root of the term types of ZOTJubContext, see ZOTJubContext.h)
// Date values are seconds; TIME values are durations in seconds.
//
// Every type lives in the type dictionary (ZOTGlobalFunctions::GetTypeDictionary); the
// predefined ones are made when the dictionary is first used and again after ResetForTests.
#pragma once

#include "ZOTIJubParmFactory.h"
#include "ZOTISetupDataGlobalFunctions.h"
#include "ZOTJubBuiltinFunction.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubTypeGeneration.h"

#include <atomic>
#include <vector>

enum ZOTJubPredefinedType : int {
  ZOTJubPredefObject, ZOTJubPredefAtom, ZOTJubPredefLiteral, ZOTJubPredefBoolean, ZOTJubPredefString,
  ZOTJubPredefDate, ZOTJubPredefEnum, ZOTJubPredefMagnitude, ZOTJubPredefReal, ZOTJubPredefInteger,
  ZOTJubPredefDimension, ZOTJubPredefLength, ZOTJubPredefAngle, ZOTJubPredefTime, ZOTJubPredefMass,
  ZOTJubPredefArea, ZOTJubPredefVolume, ZOTJubPredefFeature, ZOTJubPredefList, ZOTJubPredefType,
  ZOTJubPredefMatrix, ZOTJubPredefVector, ZOTJubPredefBaseConcept, ZOTJubPredefUndefined,
  ZOTJubPredefUndetermined, ZOTJubPredefDictionnary, ZOTJubPredefVoid,
  // term types
  ZOTJubPredefTerm, ZOTJubPredefFormalVar, ZOTJubPredefConstant, ZOTJubPredefExpr, ZOTJubPredefFunctionnalExpr,
  ZOTJubPredefClause, ZOTJubPredefPredicate, ZOTJubPredefInstruction, ZOTJubPredefBlock, ZOTJubPredefIfThenD,
  ZOTJubPredefComposedInstr, ZOTJubPredefCompound, ZOTJubPredefConstraint, ZOTJubPredefOptConstraintExp,
  ZOTJubPredefSetOfEquation, ZOTJubPredefJubAction, ZOTJubPredefProgram, ZOTJubPredefValuation,
  ZOTJubPredefRelationExpFct, ZOTJubPredefRelationExpPg, ZOTJubPredefRelationExpCtr, ZOTJubPredefSignature,
  ZOTJubPredefFunction, ZOTJubPredefMethod, ZOTJubPredefOperator,
  ZOTJubPredefCount
};

// A predefined type named by a constant. It has no state of its own: each use answers the type
// of the current dictionary, so the constants stay valid across a test reset. It converts to
// the type handles (ZOTIJubType_var, ZOTIType_var, ZOTIJubMagnitude_var) and compares with type pointers and handles;
// get() gives the plain pointer.
// The type of each predefined slot is kept process-wide with the generation of the dictionary
// it was found in (a parse asks for some ninety): get() answers it inline while that generation
// is the current one, and asks the dictionary again once another was made or the current went.
class ZOTJubTypeConstant {
public:
  constexpr explicit ZOTJubTypeConstant(ZOTJubPredefinedType id) : id_(id) {}
  ZOTIJubType* get() const {   // never null
    const Found& found = found_[id_];
    if (found.generation.load(std::memory_order_acquire) == ZOTJubTypeGenerationSlot())
      if (ZOTIJubType* type = found.type.load(std::memory_order_relaxed)) return type;
    return Find();
  }
  // A handle of any interface the type answers (ZOTIJubType, ZOTIType, ZOTIJubMagnitude, ...).
  template <class I>
  operator ZOTVar<I>() const {
    ZOTVar<I> handle;
    handle = ZOTIJubType_var(get());
    return handle;
  }
  ZOTIJubType* operator->() const { return get(); }
  ZOTJubPredefinedType Id() const { return id_; }
  friend bool operator==(const ZOTJubTypeConstant& c, const ZOTIJubType* type) { return c.get() == type; }
  friend bool operator==(const ZOTJubTypeConstant& a, const ZOTJubTypeConstant& b) { return a.id_ == b.id_; }
private:
  // Both start empty (an atomic is value-initialised): no type is kept before the first look-up.
  struct Found {
    std::atomic<ZOTIJubType*> type;
    std::atomic<unsigned> generation;
  };
  // Asks the current dictionary and keeps its answer.
  ZOTIJubType* Find() const;

  static inline Found found_[ZOTJubPredefCount];
  ZOTJubPredefinedType id_;
};

// Creates function signatures and arguments for ZOTParmDictionary: supplied by the engine's
// function factory, which installs it when it registers. Every result is a new signature or
// argument object (the engine's interfaces), held by the returned handle.
class ZOTJubFunctionProvider {
public:
  virtual ~ZOTJubFunctionProvider() = default;
  virtual ZOTBaseUnknown_var CreateFunction(const ZOTUnicodeString& name, const ZOTIJubType_var& resultType,
                                            BuiltinEvaluationFunction evaluate, BuiltinMagnitudeCheck check,
                                            int notation) = 0;
  virtual ZOTBaseUnknown_var CreateArg(const ZOTUnicodeString& name, const ZOTIJubType_var& type, int mode) = 0;
  virtual ZOTBaseUnknown_var CreateEvent(const ZOTUnicodeString& name) = 0;
};

class ZOTParmDictionary {
public:
  static const ZOTJubTypeConstant BooleanType, IntegerType, RealType, StringType, VoidType, FeatureType,
      ListType, EnumType, LengthType, AngleType, DimensionType, DateType, TimeType, MassType, AreaType,
      VolumeType, LiteralType, MagnitudeType, TypeType, MatrixType, VectorType, BaseConceptType;

  // The process-wide dictionary (never null).
  static ZOTParmDictionary* GetParmDictionary();
  static ZOTIJubType_var GetStringType() { return StringType; }
  static ZOTIJubType_var GetPredefinedType(ZOTJubPredefinedType id);

  // A type by name (exact case), or null.
  ZOTIJubType_var FindType(const ZOTUnicodeString& name) const;
  // The date type this dictionary hands out ("Date").
  ZOTIJubType_var GetDateType() const { return DateType; }
  // Every magnitude type, in creation order (Length, Angle, TIME, Mass, Area, Volume, then
  // those added later).
  std::vector<ZOTIJubMagnitude_var> ListMagnitudes() const;
  // A named unit by name, with its magnitude; null when there is none.
  ZOTIJubUnit_var FindUnit(const ZOTUnicodeString& name, ZOTIJubMagnitude_var* magnitude = nullptr) const;
  // Adds a type made elsewhere; a type of that name already there is kept and answered.
  ZOTIJubType_var AddType(const ZOTIJubType_var& type);

  // The volatile parameter factory.
  static ZOTIJubParmFactory_var GetVolatileFactory();

  // The setup-data services a host installed (the user and security context of the session);
  // null unless one is installed (null removes it).
  static ZOTISetupDataGlobalFunctions_var GetSetupDataGlobalFunctions();
  static void SetSetupDataGlobalFunctions(const ZOTISetupDataGlobalFunctions_var& services);

  // Function signatures through the installed provider: null without one (or when the result
  // type name is unknown). notation is the signature's notation mode (1 function, 2 method, ...).
  static void SetFunctionProvider(ZOTJubFunctionProvider* provider);
  static ZOTJubFunctionProvider* GetFunctionProvider();
  static ZOTBaseUnknown_var CreateFunction(const ZOTUnicodeString& name, const ZOTIJubType_var& resultType,
                                           BuiltinEvaluationFunction evaluate, BuiltinMagnitudeCheck check,
                                           int notation);
  static ZOTBaseUnknown_var CreateFunction(const ZOTUnicodeString& name, const ZOTUnicodeString& resultTypeName,
                                           BuiltinEvaluationFunction evaluate, BuiltinMagnitudeCheck check,
                                           int notation);
  static ZOTBaseUnknown_var CreateArg(const ZOTUnicodeString& name, const ZOTIJubType_var& type, int mode);
  static ZOTBaseUnknown_var CreateEvent(const ZOTUnicodeString& name);

  // Tests only: a fresh type dictionary with the predefined types; the provider is kept.
  static void ResetForTests();
};

// The platform's standard magnitude check of built-in functions: every unit fits; a result that
// carries a unit (ZOTIJubMKS) gets back the unit of its type. Always true.
ZOTJub::Boolean ZOTJubStandardCheckMagnitude(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                             const ZOTJubEvalContext* context);
