// ZOTJubMethodFactory: signatures of fixed shapes.
//
//   operators     CreateOperator, CreatePredicateOperator, CreateComparator, CreateComparison
//   assignments   CreateAffectation ("=", "set", "let"), CreateCast
//   calls         CreateMethod, CreateAttribute, CreateFunction, CreateExpressionSignature,
//                 CreateExpressionSignatureProxy, CreateMatrixInit, CreateSubFunction
//   forwarding    CreateArg, CreateArgWithInfo, CreateParm
//
// Argument names are fixed: "rc" the returned argument (out), "a1" and "a2" the operands (in),
// except in the assignments, whose "a1" is out; a matrix initialisation returns
// "returnedMatrix". Where a shape has an evaluator (comparisons, assignments, cast, matrix
// initialisation, attribute accessors, sub-functions) the signature holds it as its evaluation
// function. Every operation answers null when the expression factory does.
//
// The factory holds no state; Instance() is the one object of the process.
#pragma once

#include "ZOTIJubArgWithInfo.h"
#include "ZOTIJubFunction.h"
#include "ZOTIJubSignature.h"
#include "ZOTIWibFunctionsProvider.h"
#include "ZOTJubContext.h"

class ZOTJubMethodFactory : public ZOTJubContext {
public:
  enum AffectationKind : int { Assignment = 0, Set = 1, Let = 2 };

  static ZOTJubMethodFactory& Instance();
  ~ZOTJubMethodFactory() override = default;
  ZOTJubMethodFactory(const ZOTJubMethodFactory&) = delete;
  ZOTJubMethodFactory& operator=(const ZOTJubMethodFactory&) = delete;

  // ---- Operators ----
  // A null first type makes a unary operator (its only argument is "a2").
  ZOTIJubSignature_var CreateOperator(const ZOTUnicodeString& name, const ZOTIJubType_var& result,
                                      const ZOTIJubType_var& type1, const ZOTIJubType_var& type2);
  ZOTIJubSignature_var CreatePredicateOperator(const ZOTUnicodeString& name);
  ZOTIJubSignature_var CreateComparator(const ZOTUnicodeString& name, const ZOTIJubType_var& type1,
                                        const ZOTIJubType_var& type2);
  // "==" when equal, else "<>".
  ZOTIJubSignature_var CreateComparison(const ZOTIJubType_var& type1, const ZOTIJubType_var& type2,
                                        ZOTJub::Boolean equal);

  // ---- Assignments and cast ----
  // Kind 0 "=", 1 "set", 2 "let"; any other kind "=" (with the evaluator of "let").
  ZOTIJubSignature_var CreateAffectation(const ZOTIJubType_var& type1, const ZOTIJubType_var& type2, int kind);
  ZOTIJubSignature_var CreateCast(const ZOTIJubType_var& type);

  // ---- Calls ----
  ZOTIJubSignature_var CreateMethod(const ZOTUnicodeString& name, const ZOTIJubType_var& returned,
                                    const ZOTIJubType_var& owner, int unused = 0);
  ZOTIJubSignature_var CreateAttribute(const ZOTUnicodeString& name, const ZOTIJubType_var& attribute,
                                       const ZOTIJubType_var& owner);
  ZOTIJubSignature_var CreateFunction(const ZOTUnicodeString& name, const ZOTIJubType_var& returned, int unused = 0);
  ZOTIJubSignature_var CreateExpressionSignature(const ZOTUnicodeString& name);
  ZOTIJubSignature_var CreateExpressionSignatureProxy(const ZOTUnicodeString& functionText,
                                                      const ZOTIWibFunctionsProvider_var& provider);
  // "matrixInit" returning "Vector" when rows or columns is 1, else "Matrix" (null when the type
  // dictionary has no such type), one "a1" Real per element of values.
  ZOTIJubSignature_var CreateMatrixInit(int rows, int columns, const ZOTListValZOTBaseUnknown_var& values);
  // A signature that calls function: its name, notation and plain copies of its arguments.
  ZOTIJubSignature_var CreateSubFunction(const ZOTIJubFunction_var& function);

  // ---- Arguments and parameters ----
  ZOTIJubArg_var CreateArg(const ZOTIJubType_var& type, ZOTIJubArg::Mode mode);
  ZOTIJubArg_var CreateArg(const ZOTUnicodeString& name, const ZOTIJubType_var& type, ZOTIJubArg::Mode mode);
  ZOTIJubArg_var CreateArgWithInfo(const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                                   const ZOTUnicodeString& info, const ZOTUnicodeString& completion,
                                   ZOTIJubArg::Mode mode);
  ZOTIJubArg_var CreateArgWithInfo(const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                                   const ZOTUnicodeString& info, const ZOTListValZOTUnicodeString& completion,
                                   ZOTIJubArg::Mode mode);
  ZOTIJubArg_var CreateArgWithInfo(const ZOTUnicodeString& name, const ZOTIJubType_var& type,
                                   const ZOTUnicodeString& info, ZOTIJubArg::Mode mode);
  // Null for a null value; a constant parameter when constant is true.
  ZOTIJubParm_var CreateParm(const ZOTUnicodeString& name, const ZOTIJubInst_var& value, ZOTJub::Boolean constant);
  ZOTIJubParm_var CreateParm(const ZOTIJubInst_var& value, ZOTJub::Boolean constant);
  ZOTIJubParm_var CreateParm(const ZOTUnicodeString& name, const ZOTIJubType_var& type);

private:
  ZOTJubMethodFactory() = default;
};
