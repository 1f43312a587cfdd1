// The mathematics library's registration: the functions bound to the mathematics evaluator,
// the constants, and the rows bound to evaluation functions of the mathematical built-ins.
#include "ZOTJubDicoLibraryMath.h"

#include "ZOTFatalError.h"
#include "ZOTJubDicoLibraryNames.h"
#include "ZOTJubDicoLibraryRows.h"
#include "ZOTJubEvaluatorMath.h"
#include "ZOTJubMathFunctions.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubParm.h"
#include "ZOTJubRaiseExc.h"
#include "ZOTJubUsrFactory.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace {
using namespace ZOTJubDicoRows;
namespace mop = ZOTJubMathOp;

// A row of "ZOTPackageMethodMath". Bound to the mathematics evaluator (id >= 0): one unnamed
// argument per letter of args ('R' Real, 'S' String, 'I' Integer, 'B' Boolean). Bound to an
// evaluation function: args are the names of its Real arguments, comma-separated.
struct MathRow {
  const char* name;
  char result;   // 'R' Real, 'A' Angle, 'B' Boolean, 'I' Integer
  // Read in two ways: "RSI" on an evaluator row means three unnamed arguments, while "y,x" on a
  // function row means two arguments named y and x.
  const char* args;
  int id;
  // This field, not id, decides how a row is registered: when it is null the row goes to the
  // mathematics evaluator.
  BuiltinEvaluationFunction evaluate = nullptr;
  BuiltinMagnitudeCheck check = nullptr;
  std::uint16_t quality = 1;
  // This and the next field are read only for rows with an evaluation function; on evaluator rows
  // they have no effect.
  bool variableArguments = false;
  bool internal = false;
};

// A name may have several rows: "round" takes a Real alone, or a Real, a String and an Integer.
// Each name used here must also be in kMathematics, or a look-up by that name would miss the
// block.
const MathRow kMathRows[] = {
    {"int", 'I', "v", -1, IntMethod, nullptr, 1, false, true},
    {"cos", 'R', "R", mop::Cos},      {"tan", 'R', "R", mop::Tan},     {"sin", 'R', "R", mop::Sin},
    {"sqrt", 'R', "R", mop::Sqrt},    {"asin", 'A', "R", mop::Asin},   {"acos", 'A', "R", mop::Acos},
    {"atan", 'A', "R", mop::Atan},
    {"atan2", 'A', "y,x", -1, Atan2Method, CheckMagnitudeAtan2, 0},
    {"sinh", 'R', "R", mop::Sinh},    {"cosh", 'R', "R", mop::Cosh},   {"tanh", 'R', "R", mop::Tanh},
    {"asinh", 'R', "R", mop::Asinh},  {"acosh", 'R', "R", mop::Acosh}, {"atanh", 'R', "R", mop::Atanh},
    {"log", 'R', "R", mop::Log},      {"ln", 'R', "R", mop::Ln},       {"exp", 'R', "R", mop::Exp},
    {"abs", 'R', "R", mop::Abs},      {"not", 'B', "B", mop::Not},     {"ceil", 'R', "R", mop::Ceil},
    {"floor", 'R', "R", mop::Floor},  {"round", 'R', "R", mop::Round}, {"round", 'R', "RSI", mop::RoundInUnit},
    {"mod", 'R', "RI", mop::Mod},
    {"min", 'R', "arg1,arg2", -1, MinMethod, CheckMagnitudeMinMax, 1, true, true},
    {"max", 'R', "arg1,arg2", -1, MaxMethod, CheckMagnitudeMinMax, 1, true, true},
    {"LinearInterpolation", 'R', "arg1,arg2,arg3", -1, LinearInterpolationMethod, CheckMagnitudeInterpolation, 0,
     false, true},
    {"CubicInterpolation", 'R', "arg1,arg2,arg3", -1, CubicInterpolationMethod, nullptr, 0, false, true},
};

// Any letter without a case of its own gives Real, so a mistyped code is not reported but becomes
// a Real.
ZOTIJubType_var TypeOf(char code) {
  switch (code) {
    case 'A': return ZOTParmDictionary::AngleType;
    case 'B': return ZOTParmDictionary::BooleanType;
    case 'S': return ZOTParmDictionary::StringType;
    case 'I': return ZOTParmDictionary::IntegerType;
    default: return ZOTParmDictionary::RealType;
  }
}

ZOTIJubSignature_var MathFunction(const MathRow& row) {
  ZOTIJubSignature_var s = Shapes().CreateFunction(row.name, TypeOf(row.result));
  if (s.IsNull()) return s;
  // One argument per letter, in order: "RI" for "mod" adds a Real and then an Integer.
  for (const char* a = row.args; *a; ++a) s->AddArgument(Shapes().CreateArg(TypeOf(*a), ZOTIJubArg::In));
  SetMathEvaluator(s, row.id);
  s->SetFunctionQuality(row.quality);
  return s;
}

// A row bound to an evaluation function, its arguments all of argType.
void RegisterFunctionRow(Registrar& r, const char* name, const ZOTIJubType_var& result, const char* args,
                         const ZOTIJubType_var& argType, BuiltinEvaluationFunction evaluate,
                         BuiltinMagnitudeCheck check, const Flags& flags, bool internal) {
  std::vector<ArgumentSpec> arguments;
  std::string names(args);
  // Splits at the commas. For "y,x" the first pass takes "y" and moves start to 2, the second
  // finds no comma and takes "x" up to the end, and start becomes 4, which ends the loop. An empty
  // string gives no arguments at all.
  for (std::size_t start = 0; start < names.size();) {
    std::size_t end = names.find(',', start);
    if (end == std::string::npos) end = names.size();
    arguments.push_back({ZOTUnicodeString(names.substr(start, end - start)), argType, {}, {}});
    start = end + 1;
  }
  EnterFunctionRow(r, name, result, evaluate, check, ZOTIJubSignature::FunctionMode, arguments, flags, internal);
}

ZOTIJubParm_var RealConstant(const char* name, double value) {
  ZOTIJubParm_var parm = Shapes().CreateParm(name, ZOTJubUsrFactory::Current()->Bind(value), ZOTJub::True);
  if (!parm.IsNull()) parm->SetConst(ZOTJub::True);   // a constant whatever the factory's parameter says
  return parm;
}

// NULL: a ParmSpec parameter of type Undefined holding a null object.
ZOTIJubParm_var NullConstant() {
  ZOTVar<ZOTJubParmSpec> spec =
      ZOTMakeNew<ZOTJubParmSpec>(ZOTJubContext::UndefinedType, ZOTUnicodeString("NULL"), ZOTJub::False, ZOTJub::True);
  ZOTIJubParm_var parm(spec.get());
  // The constant is valuated just below, so a parameter that could not be made is raised as a
  // failed assertion first.
  if (parm.IsNull()) {
    ZOTJubRaiseExc::Locate(__FILE__, __LINE__);
    ZOTJubRaiseExc::RaiseAssertFailed();
  }
  // Binds an empty object handle, so NULL is a constant that has a value, and that value is a null
  // object.
  parm->Valuate(ZOTJubUsrFactory::Current()->Bind(ZOTBaseUnknown_var()));
  return parm;
}
void RegisterMathRows(Registrar& r) {
  r.SetPackage("ZOTPackageMethodMath");
  for (const MathRow& row : kMathRows) {
    // Evaluator rows are complete once their signature is made; the others need flags and named
    // arguments and take the longer way below.
    if (!row.evaluate) {
      r.Enter(MathFunction(row));
      continue;
    }
    Flags flags;
    flags.quality = row.quality;
    flags.variableArguments = row.variableArguments;
    // Arguments of these rows are Real whatever the result is: "int" takes a Real named v and
    // returns an Integer.
    RegisterFunctionRow(r, row.name, TypeOf(row.result), row.args, ZOTParmDictionary::RealType, row.evaluate,
                        row.check, flags, row.internal);
  }
}

void RegisterRandomRows(Registrar& r) {
  const ZOTIJubType_var typeReal = ZOTParmDictionary::RealType;
  r.SetPackage("ZOTPackageMethodConstants");
  // With no argument names the argument type is never used, so null will do.
  RegisterFunctionRow(r, "Rand", typeReal, "", nullptr, RandMethod, nullptr, Flags(), false);
  // The seed is an Integer and nothing is returned, unlike the two generators, which take nothing
  // and return a Real.
  RegisterFunctionRow(r, "SRand", ZOTParmDictionary::VoidType, "seed", ZOTParmDictionary::IntegerType, SRandMethod,
                      nullptr, Flags(), false);
  RegisterFunctionRow(r, "LRand", typeReal, "", nullptr, LRandMethod, nullptr, Flags(), false);
}
}  // namespace

void ZOTJubDicoLibraryMath::Add() const {
  // Tested before anything is registered, because the deferred blocks read these same static types
  // later without testing them.
  ZOTIJubType_var typeReal = ZOTParmDictionary::RealType, typeInteger = ZOTParmDictionary::IntegerType;
  if (typeReal.IsNull()) ZOTFatalError("typeReal!=NULL_var", __FILE__, __LINE__);
  if (typeInteger.IsNull()) ZOTFatalError("typeInteger!=NULL_var", __FILE__, __LINE__);
  ZOTJubMethodDictionary* methodDictionary = ZOTJubMethodDictionary::GetMethodDictionary();
  if (!methodDictionary) ZOTFatalError("methodDictionary", __FILE__, __LINE__);
  ZOTITypeDictionary_var dico = ZOTGlobalFunctions::GetTypeDictionary();
  if (dico.IsNull()) ZOTFatalError("dico!=NULL_var", __FILE__, __LINE__);

  // The packages and the constants at once; the rows of each package in a block of its own.
  auto r = std::make_shared<Registrar>(dico, methodDictionary);
  dico->DeclarePackage("ZOTPackageMethodMath", {});
  // The captured copy of the pointer keeps the registrar alive after Add returns, until the block
  // has no more use for it.
  methodDictionary->DeferRows(ZOTJubDicoNames::kMathematics, [r] { RegisterMathRows(*r); });
  dico->DeclarePackage("ZOTPackageMethodConstants", {});
  // Constants are entered at once, so their names appear in neither of the two name lists that the
  // deferred blocks use.
  methodDictionary->AddConstant(RealConstant("PI", std::numbers::pi));
  // The class constant, about 0.0000018 below the true e.
  methodDictionary->AddConstant(RealConstant("E", E));
  // The golden ratio: (2.236068 + 1) * 0.5 gives about 1.618034.
  methodDictionary->AddConstant(RealConstant("PHI", (std::sqrt(5.0) + 1.0) * 0.5));
  methodDictionary->AddConstant(NullConstant());
  // The random functions share the package of the constants, which their block sets again when it
  // runs.
  methodDictionary->DeferRows(ZOTJubDicoNames::kRandoms, [r] { RegisterRandomRows(*r); });
}
