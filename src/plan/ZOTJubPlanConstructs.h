// The constructs of the language that the compiled plan takes, each with the places where the
// grammar lets it stand and a text of it. This table is the one list of what the compiler
// takes: the program and formula makers of the plan's fuzz target and of its differential tests
// write every construct of it in each of its places, and a test checks both that they do and
// that each example compiles. A construct the compiler learns goes into this table with it.
//
// (A formula of a Real type whose body is an Integer is not made: an Integer where a Real goes is
// no formula's body.)
//
// Kinds: 'I' an Integer value, 'R' a Real, 'B' a Boolean, 'S' a String; '.' a statement.
// Examples read the parameters of the fuzz target's programs (k, r, t, q inputs; n, s, u outputs;
// b, m, v, p in and out) and a local Integer i, and call the functions of its library ("Lib::").
#pragma once

#include <cstddef>

namespace ZOTJubPlan {

// Where a construct stands.
enum Place : unsigned {
  Operand = 1u << 0,     // under an operator, a comparison, "not", "and" or "or"
  Argument = 1u << 1,    // an argument of a call: a mathematical or a library function
  Value = 1u << 2,       // the value of an assignment ("=", "set")
  Body = 1u << 3,        // the whole body of a formula
  Condition = 1u << 4,   // the condition of an if, an else-if or a loop
  Block = 1u << 5,       // a statement of a program's body
  Branch = 1u << 6,      // a statement of a branch of an if
  Pass = 1u << 7,        // a statement of a loop's body
  PlaceCount = 8
};

inline constexpr unsigned kValuePlaces = Operand | Argument | Value | Body;
// The single-line if-else is an expression, not an operand: it goes where an expression goes.
inline constexpr unsigned kChoicePlaces = Argument | Value | Body;
// A formula includes no library: a call of one stands in programs only.
inline constexpr unsigned kCallPlaces = Operand | Argument | Value;
inline constexpr unsigned kStatementPlaces = Block | Branch | Pass;
// break and continue stand inside a loop only.
inline constexpr unsigned kLoopExitPlaces = Branch | Pass;

//  name, kind, places, example
#define ZOT_PLAN_CONSTRUCTS(X)                                                                           \
  /* Integers */                                                                                        \
  X(IntegerVariable, 'I', kValuePlaces, "k")                                                            \
  X(IntegerConstant, 'I', kValuePlaces, "7")                                                            \
  X(IntegerArithmetic, 'I', kValuePlaces, "(k + 2) * k - 1")                                            \
  X(IntegerNegation, 'I', kValuePlaces, "(-k)")                                                         \
  X(IntegerChoice, 'I', kChoicePlaces, "q ? k ; 2")                                                     \
  X(IntegerCall, 'I', kCallPlaces, "Lib::Count(3)")                                                     \
  /* Reals */                                                                                           \
  X(RealVariable, 'R', kValuePlaces, "r")                                                               \
  X(RealConstant, 'R', kValuePlaces, "0.5")                                                             \
  X(IntegerAsReal, 'R', kValuePlaces & ~Body, "k")                                                      \
  X(RealArithmetic, 'R', kValuePlaces, "r * 2 + r / 4 - r ** 2")                                        \
  X(RealNegation, 'R', kValuePlaces, "(-r)")                                                            \
  X(MathFunction, 'R', kValuePlaces, "sin(r) + sqrt(abs(r))")                                           \
  X(Remainder, 'R', kValuePlaces, "mod(r, 3)")                                                          \
  X(RealChoice, 'R', kChoicePlaces, "q ? r ; 1")                                                        \
  X(RealCall, 'R', kCallPlaces, "Lib::Hyp(r, 1.5)")                                                     \
  /* Booleans */                                                                                        \
  X(BooleanVariable, 'B', kValuePlaces | Condition, "q")                                                \
  X(BooleanConstant, 'B', kValuePlaces | Condition, "true")                                             \
  X(IntegerComparison, 'B', kValuePlaces | Condition, "k < 3")                                          \
  X(RealComparison, 'B', kValuePlaces | Condition, "r >= 0.5")                                          \
  X(MixedEquality, 'B', kValuePlaces | Condition, "k == r")                                             \
  X(BooleanEquality, 'B', kValuePlaces | Condition, "q <> true")                                        \
  X(TextComparison, 'B', kValuePlaces | Condition, "t < \"b\"")                                         \
  X(Conjunction, 'B', kValuePlaces | Condition, "q and k > 0 or r < 1")                                 \
  X(Negation, 'B', kValuePlaces | Condition, "not (q)")                                                 \
  X(BooleanChoice, 'B', kChoicePlaces, "q ? (k > 1) ; false")                                           \
  X(BooleanCall, 'B', kCallPlaces | Condition, "Lib::IsEven(k)")                                        \
  /* Strings */                                                                                         \
  X(TextVariable, 'S', kValuePlaces, "t")                                                               \
  X(TextConstant, 'S', kValuePlaces, "\"ab\"")                                                          \
  X(Concatenation, 'S', kValuePlaces, "t + \"x\"")                                                      \
  X(NumberConcatenation, 'S', kValuePlaces, "t + k + (r + t)")                                          \
  X(BooleanConcatenation, 'S', kValuePlaces, "t + q + (q + t)")                                         \
  X(TextChoice, 'S', kChoicePlaces, "q ? t ; \"x\"")                                                    \
  X(TextCall, 'S', kCallPlaces, "Lib::Greet(t)")                                                        \
  /* statements */                                                                                      \
  X(Assignment, '.', kStatementPlaces, "n = k")                                                         \
  X(SetAssignment, '.', kStatementPlaces, "set s = r")                                                  \
  X(ShownAssignment, '.', kStatementPlaces, "u = r")                                                    \
  X(Append, '.', kStatementPlaces, "u = u + t + k")                                                     \
  X(Declaration, '.', kStatementPlaces, "let z = 2\nz = z * k\nn = z")                                  \
  X(If, '.', kStatementPlaces, "if q {\nn = 1\n}")                                                      \
  X(IfElse, '.', kStatementPlaces, "if k > 1 {\nn = 1\n} else if q {\nn = 2\n} else {\nn = 3\n}")        \
  X(CountingLoop, '.', kStatementPlaces, "n = 0\nfor i while i < k {\nn = n + i\n}")                    \
  X(LoopWithInit, '.', kStatementPlaces, "n = 0\nfor i = 0 while i < 3 and q {\nn = n + 1\n}")          \
  X(CounterSetLoop, '.', kStatementPlaces, "for i = 0 while i < 6 {\ni = i + 2\nn = i\n}")                     \
  X(Break, '.', kLoopExitPlaces, "for i = 0 while i < 6 {\nif i > 2 {\nbreak\n}\nn = i\n}")                    \
  X(Continue, '.', kLoopExitPlaces, "n = 0\nfor i = 0 while i < 6 {\nif i > 2 {\ncontinue\n}\nn = n + 1\n}") \
  X(ProcedureCall, '.', kStatementPlaces, "Lib::MinMax(k, 3, n, m)")

enum class Construct : unsigned char {
#define ZOT_PLAN_CONSTRUCT_ENUM(name, kind, places, example) name,
  ZOT_PLAN_CONSTRUCTS(ZOT_PLAN_CONSTRUCT_ENUM)
#undef ZOT_PLAN_CONSTRUCT_ENUM
};

struct ConstructInfo {
  Construct id;
  const char* name;
  char kind;
  unsigned places;
  const char* example;
};

inline constexpr ConstructInfo kConstructs[] = {
#define ZOT_PLAN_CONSTRUCT_ROW(name, kind, places, example) {Construct::name, #name, kind, places, example},
    ZOT_PLAN_CONSTRUCTS(ZOT_PLAN_CONSTRUCT_ROW)
#undef ZOT_PLAN_CONSTRUCT_ROW
};
inline constexpr std::size_t kConstructCount = sizeof kConstructs / sizeof kConstructs[0];

inline constexpr const ConstructInfo& InfoOf(Construct id) { return kConstructs[static_cast<std::size_t>(id)]; }

}  // namespace ZOTJubPlan
