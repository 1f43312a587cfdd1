// ZOTIJubSignature: one callable thing of the language (function, method, operator, comparison,
// assignment, cast, attribute accessor, control statement, user expression): name, prototype,
// returned argument, notation, information flags, edition contexts and evaluation function.
#pragma once

#include "ZOTIJubArg.h"
#include "ZOTIJubEvalFunction.h"
#include "ZOTListVal.h"

#include <cstdint>

class ZOTIJubTerm;
class ZOTJubStream;
class ZOTJubEvalContext;

// Information flags of a signature, OR-ed into an unsigned 32-bit set. A set "has" Internal,
// External, Invalid or Consuming when all bits of that mask are set, and SubExpr when any is.
inline constexpr std::uint32_t ZOTJubSigInfoInternal = 0x01;
inline constexpr std::uint32_t ZOTJubSigInfoExternal = 0x02;
inline constexpr std::uint32_t ZOTJubSigInfoInvalid = 0x04;
inline constexpr std::uint32_t ZOTJubSigInfoSubExpr = 0x08;
inline constexpr std::uint32_t ZOTJubSigInfoConsuming = 0x10;
// Whether a set has a mask: all of its bits, or for SubExpr any of them.
constexpr bool ZOTJubSigInfoHas(std::uint32_t set, std::uint32_t mask) {
  return mask == ZOTJubSigInfoSubExpr ? (set & mask) != 0 : (set & mask) == mask;
}

// The language-version switch consulted by the function-quality rule of signatures (0 at load).
inline int ZOTJubVersion8 = 0;

class ZOTIJubSignature : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubSignature);
  // How a call is written.
  enum Mode : int {
    FunctionMode = 1,    // f (a, b): functions, user expressions, proxies
    MethodMode = 2,      // argument 1 is the object
    OperatorMode = 3,    // operators, comparisons, assignments, casts
    StatementMode = 4,   // written by the signature's writer function
    AttributeMode = 5,   // argument 1 is the object, no parentheses
    EventMode = 6,       // event signature of a dictionary text
  };
  // Writes a call of the signature in the language's syntax.
  using ShowExprFct = ZOTJubStream& (*)(const ZOTVar<ZOTIJubSignature>& signature,
                                        const ZOTVar<ZOTIJubTerm>& term, ZOTJubStream& stream);
  // Checks a call term while it is parsed; the verdict goes into ok.
  using SubExprParseFct = HRESULT (*)(const ZOTVar<ZOTIJubTerm>& term, ZOTJub::Boolean& ok);

  virtual ZOTUnicodeString Name() = 0;
  virtual void Rename(const ZOTUnicodeString& name) = 0;
  virtual ZOTUnicodeString Show() = 0;
  virtual Mode Notation() = 0;
  virtual void SetNotation(Mode mode, ShowExprFct writer) = 0;
  virtual void SetNotation(Mode mode) = 0;
  virtual int PrototypeSize() = 0;
  // The prototype list itself (arguments in calling order), not a copy.
  virtual ZOTListValZOTBaseUnknown_var* Prototype() = 0;
  virtual ZOTIJubArg_var ReturnedArg() = 0;
  virtual void AddArgument(const ZOTIJubArg_var& argument) = 0;
  virtual void SetPrototype(const ZOTListValZOTBaseUnknown_var* prototype) = 0;
  virtual void SetReturnedArg(const ZOTIJubArg_var& argument) = 0;
  virtual ZOTJub::Boolean HasVariableArgNb() = 0;
  virtual void SetVariableArgNb(ZOTJub::Boolean variable) = 0;
  virtual void SetUserVisibility(ZOTJub::Boolean visible) = 0;
  virtual ZOTJub::Boolean IsUserVisible() = 0;
  virtual void SetInformation(std::uint32_t flags) = 0;
  virtual std::uint32_t GetInformation() = 0;
  virtual void SetAllowedEditionContext(std::uint16_t mask) = 0;
  virtual std::uint16_t GetAllowedEditionContext() = 0;
  virtual void SetFunctionQuality(std::uint16_t quality) = 0;
  virtual void SetRankOfOptionalArguments(int rank) = 0;
  virtual int RankOfOptionalArguments() = 0;
  virtual ZOTUnicodeString GetLibraryIfReusable() = 0;
  virtual void SetLibraryForReusable(const ZOTUnicodeString& library) = 0;
  virtual ZOTUnicodeString GetHTMLDescription() = 0;
  virtual ZOTUnicodeString GetPlainDescription() = 0;
  virtual ZOTIJubEvaluator_var Evaluator() = 0;
  virtual void Run(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                   const ZOTJubEvalContext* context) = 0;
  virtual ZOTIJubEvalFunction_var EvalFunction() = 0;
};
ZOT_DEFINE_IID(ZOTIJubSignature, 0x5a4f5445, 0x0004, 0x0000, 0, 0, 0, 0, 0, 0, 0, 5)
using ZOTIJubSignature_var = ZOTVar<ZOTIJubSignature>;
