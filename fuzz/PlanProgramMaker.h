// Programs and formulas to run with the compiled plan and by the tree walk, put together from the
// answers of a source of choices: the fuzzer's bytes, or a seeded sequence in the tests.
//
// Every program ends, whatever the choices: loop counters only grow, from small starts towards
// small bounds that no statement assigns (or from just below the largest Integer until they wrap),
// recursion meets the nesting limit, and texts grow by short pieces only. Past the end of its
// choices a source answers 0, the first and simplest choice of each list, so that a short input
// still gives a small program. What the maker writes is the plan's table of constructs
// (ZOTJubPlanConstructs.h), each in every place the table gives it: the single-line if-else, for
// one, as a formula's body, an assignment's value and a call's argument.
//
// Contents
//   choices .............. Choices, ByteChoices, SeededChoices
//   arguments ............ ArgumentValue, the program's parameters (kProgramParameters)
//   the library .......... kLibraryName, kLibraryFunctions, LibraryText: the functions programs may call
//   vocabularies ......... which names hold which kind, in programs and in formulas
//   PlanProgramMaker ..... Program(), Arguments(), Formula(kind), Written(construct)
#pragma once

#include "ZOTJubPlanConstructs.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace ZOTPlanFuzz {

// ---- choices ---------------------------------------------------------------------------------------

class Choices {
public:
  virtual ~Choices() = default;
  // A number below n (0 when n < 2).
  virtual unsigned Next(unsigned n) = 0;
};

// One byte an answer; 0 once the bytes are used up.
class ByteChoices : public Choices {
public:
  ByteChoices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  unsigned Next(unsigned n) override {
    if (n < 2 || at_ >= size_) return 0;
    return data_[at_++] % n;
  }
  // The bytes not used yet.
  const std::uint8_t* Rest() const { return data_ + at_; }
  std::size_t RestSize() const { return size_ - at_; }

private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A linear congruential sequence from a seed.
class SeededChoices : public Choices {
public:
  explicit SeededChoices(unsigned seed) : state_(seed) {}
  unsigned Next(unsigned n) override {
    state_ = state_ * 1103515245u + 12345u;
    return n < 2 ? 0 : (state_ >> 16) % n;
  }

private:
  unsigned state_;
};

// ---- arguments -------------------------------------------------------------------------------------

// An argument as the caller hands it over: kind 'I' Integer, 'R' Real, 'S' String, 'B' Boolean.
struct ArgumentValue {
  char kind = 'I';
  bool set = false;
  int integer = 0;   // also the Boolean's truth
  double real = 0;
  std::string text;
};

// The parameters of every generated program; Arguments() gives values in this order. k is small
// (a loop bound), r any Real, t a text, q a Boolean; n, s, u are outputs, b, m, v and p in-out.
inline const char* const kProgramParameters =
    "(k : #In #Integer, r : #In #Real, t : #In #String, q : #In #Boolean, n : #Out #Integer, s : #Out #Real, "
    "u : #Out #String, b : #InOut #Boolean, m : #InOut #Integer, v : #InOut #Real, p : #InOut #String) : #Void";
inline const char kProgramArgumentKinds[] = "IRSBIRSBIRS";
inline const bool kProgramArgumentIsInput[] = {true, true, true, true, false, false, false, true, true, true, true};

// ---- the library -----------------------------------------------------------------------------------

// A folder library the programs include: recursion (to the nesting limit and beyond), outputs,
// Reals, texts, a Boolean argument, a loop, a division, a ToReturn left unset on one path.
inline const char* const kLibraryName = "Lib";
struct LibraryFunction {
  const char* name;
  const char* text;
};
inline const LibraryFunction kLibraryFunctions[] = {
    {"Count", "Count(n : #In #Integer) : #Integer {\n  if n == 0 { ToReturn = 0 } else { ToReturn = 1 + ::Count(n - 1) }\n}\n"},
    {"Fib", "Fib(n : #In #Integer) : #Integer {\n"
            "  if n < 2 {\n    ToReturn = n\n  } else {\n    ToReturn = ::Fib(n - 1) + ::Fib(n - 2)\n  }\n}\n"},
    {"IsEven", "IsEven(n : #In #Integer) : #Boolean {\n"
               "  if n == 0 {\n    ToReturn = true\n  } else {\n    ToReturn = ::IsOdd(n - 1)\n  }\n}\n"},
    {"IsOdd", "IsOdd(n : #In #Integer) : #Boolean {\n"
              "  if n == 0 {\n    ToReturn = false\n  } else {\n    ToReturn = ::IsEven(n - 1)\n  }\n}\n"},
    {"Hyp", "Hyp(a : #In #Real, b : #In #Real) : #Real {\n  ToReturn = sqrt(a * a + b * b)\n}\n"},
    {"Mean", "Mean(a : #In #Real, b : #In #Integer) : #Real {\n  ToReturn = (a + b) / 2\n}\n"},
    {"Inv", "Inv(x : #In #Real) : #Real {\n  ToReturn = 1 / x\n}\n"},
    {"Sum", "Sum(n : #In #Integer) : #Integer {\n"
            "  let i = 0\n  ToReturn = 0\n  for i = 1 while i <= n and i <= 20 {\n    ToReturn = ToReturn + i\n  }\n}\n"},
    {"Poly", "Poly(x : #In #Real) : #Real {\n  let w (Real)\n  w = x * x - 3 * x\n  ToReturn = w + 0.5\n}\n"},
    {"Maybe", "Maybe(n : #In #Integer) : #Integer {\n  if n > 0 {\n    ToReturn = n\n  }\n}\n"},
    {"Greet", "Greet(name : #In #String) : #String {\n  ToReturn = \"Hi \" + name\n}\n"},
    {"Either", "Either(c : #In #Boolean, a : #In #Integer, b : #In #Integer) : #Integer {\n"
               "  if c {\n    ToReturn = a\n  } else {\n    ToReturn = b\n  }\n}\n"},
    {"MinMax", "MinMax(a : #In #Integer, b : #In #Integer, low : #Out #Integer, high : #Out #Integer) : #Void {\n"
               "  if a < b {\n    low = a\n    high = b\n  } else {\n    low = b\n    high = a\n  }\n}\n"},
    {"Bump", "Bump(k : #InOut #Integer) : #Void {\n  k = k + 1\n}\n"},
    {"Halve", "Halve(x : #InOut #Real) : #Void {\n  x = x / 2\n}\n"},
    {"Twist", "Twist(a : #In #Integer, b : #Out #Integer) : #Void {\n  b = a + 1\n  b = a + b\n}\n"},
};

// The library's text for a program: the functions the program calls and those they call (reading
// fewer functions is much of a run's time). A library without functions gets Count.
inline std::string LibraryText(const std::string& program) {
  const std::size_t n = std::size(kLibraryFunctions);
  std::vector<bool> used(n, false);
  for (std::size_t i = 0; i < n; ++i)
    used[i] = program.find(std::string("Lib::") + kLibraryFunctions[i].name + "(") != std::string::npos;
  for (bool more = true; more;) {
    more = false;
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j)
        if (used[i] && !used[j] &&
            std::string(kLibraryFunctions[i].text).find(std::string("::") + kLibraryFunctions[j].name + "(") !=
                std::string::npos)
          used[j] = more = true;
  }
  std::string text;
  for (std::size_t i = 0; i < n; ++i)
    if (used[i]) text += kLibraryFunctions[i].text;
  return text.empty() ? kLibraryFunctions[0].text : text;
}

// ---- vocabularies ----------------------------------------------------------------------------------

// The names an expression may read, by kind, and the constants it may write.
struct Vocabulary {
  std::vector<const char*> integers, reals, booleans, texts;
};

inline const Vocabulary& ProgramVocabulary() {
  static const Vocabulary v{{"a", "c", "n", "m", "k", "i", "j", "h"},
                            {"s", "x", "y", "r", "v"},
                            {"b", "q"},
                            {"u", "t", "p"}};
  return v;
}

// The same with the input t as the only text.
inline const Vocabulary& FixedTextsVocabulary() {
  static const Vocabulary v{ProgramVocabulary().integers, ProgramVocabulary().reals, ProgramVocabulary().booleans, {"t"}};
  return v;
}

// The host parameters of the formula fuzzing (the fuzz target makes them with these names).
inline const Vocabulary& FormulaVocabulary() {
  static const Vocabulary v{{"i", "j", "k", "imax", "imin"},
                            {"a", "b", "c", "z", "big", "tiny", "u"},
                            {"p", "f"},
                            {"sw", "se"}};
  return v;
}

// ---- the maker ---------------------------------------------------------------------------------------

// Writes the constructs of the plan's table (ZOTJubPlanConstructs.h): each expression and each
// statement is one construct of the table, chosen among those of its kind that may stand where it
// goes, and the maker notes every construct it wrote with its place. A few texts the plan refuses
// (exit, the Angles of the inverse trigonometric functions) are written too, rarely, so that the
// walk's side of a program is compared as well.
class PlanProgramMaker {
public:
  using Construct = ZOTJubPlan::Construct;

  // library: the programs include kLibraryName and call its functions.
  PlanProgramMaker(Choices& choices, bool library) : choices_(choices), library_(library) {}

  std::string Program() {
    vocabulary_ = &ProgramVocabulary();
    std::string text = library_ ? "include \"Lib\"\n" : "";
    text += Joined({"let i = 0\nlet j = 0\nlet h = 0\nlet a = ", IntegerConstant(), "\nlet c = ", IntegerConstant(),
                    "\nlet x (Real)\nlet y = ", RealConstant(), "\n"});
    // Outputs left unassigned at first are read before they are written somewhere.
    if (Next(8)) text += "n = 0\n";
    if (Next(8)) text += "s = 0.5\n";
    if (Next(8)) text += "u = \"\"\n";
    if (Next(16) == 0) text += "let w (String)\nu = u + w\nw = \"x\"\n";
    text += Statements(0, 0, 4, ZOTJubPlan::Block);
    return text;
  }

  // Values for kProgramParameters.
  std::vector<ArgumentValue> Arguments() {
    std::vector<ArgumentValue> values;
    for (const char* kind = kProgramArgumentKinds; *kind; ++kind) {
      ArgumentValue v;
      v.kind = *kind;
      const std::size_t at = values.size();
      // Inputs are almost always set, outputs often unset, in-out arguments mostly set (the
      // first answer, which a source gives once it is used up, sets inputs).
      v.set = at < 4 ? Next(12) != 11 : at < 7 ? Next(2) == 1 : Next(4) != 3;
      static const double reals[] = {0.5,  -2.25, 0.0, 3.0, 1e300, -0.0, 1e-9, 2.0, -1.0,
                                     std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
      static const int integers[] = {0, 1, 2, 3, 5, -1, -2, 6, 2147483647, -2147483647 - 1};
      static const char* const texts[] = {"", "abc", "\xc3\xa9", "zz", "7", "ab"};
      switch (v.kind) {
        case 'I':
          // k bounds loops: it stays small.
          v.integer = at == 0 ? static_cast<int>(Next(9)) - 2 : integers[Next(std::size(integers))];
          break;
        case 'R': v.real = reals[Next(std::size(reals))]; break;
        case 'S': v.text = texts[Next(std::size(texts))]; break;
        default: v.integer = static_cast<int>(Next(2)); break;
      }
      values.push_back(v);
    }
    return values;
  }

  // A formula over FormulaVocabulary giving kind ('I', 'R', 'B' or 'S'): the whole body.
  std::string Formula(char kind) {
    vocabulary_ = &FormulaVocabulary();
    return Of(kind, 0, ZOTJubPlan::Body);
  }

  // The places where the maker wrote each construct so far (a mask of ZOTJubPlan::Place).
  unsigned Written(Construct id) const { return written_[static_cast<std::size_t>(id)]; }

private:
  static constexpr int kDeepest = 3;   // expression depth

  static std::string Joined(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& part : parts) out += part;
    return out;
  }
  unsigned Next(unsigned n) { return choices_.Next(n); }
  unsigned Below(std::size_t n) { return choices_.Next(static_cast<unsigned>(n)); }
  const char* Pick(std::initializer_list<const char*> items) { return items.begin()[Below(items.size())]; }
  const char* Pick(const std::vector<const char*>& items) { return items[Below(items.size())]; }

  std::string IntegerConstant() { return Pick({"3", "0", "1", "-2", "7", "2147483647", "-5", "100"}); }
  std::string RealConstant() { return Pick({"0.5", "1.25", "0.1", "-2.5", "0.0", "1e300", "3.0", "1e-12"}); }

  // ---- choosing a construct ----
  static bool IsLeaf(Construct id) {
    switch (id) {
      case Construct::IntegerVariable: case Construct::IntegerConstant: case Construct::RealVariable:
      case Construct::RealConstant: case Construct::IntegerAsReal: case Construct::BooleanVariable:
      case Construct::BooleanConstant: case Construct::IntegerComparison: case Construct::TextVariable:
      case Construct::TextConstant:
        return true;
      default:
        return false;
    }
  }
  static bool IsCall(Construct id) {
    switch (id) {
      case Construct::IntegerCall: case Construct::RealCall: case Construct::BooleanCall: case Construct::TextCall:
      case Construct::ProcedureCall:
        return true;
      default:
        return false;
    }
  }
  static bool Nests(Construct id) {
    switch (id) {
      case Construct::If: case Construct::IfElse: case Construct::CountingLoop: case Construct::LoopWithInit:
      case Construct::CounterSetLoop:
        return true;
      default:
        return false;
    }
  }
  static bool IsLoop(Construct id) {
    return id == Construct::CountingLoop || id == Construct::LoopWithInit || id == Construct::CounterSetLoop;
  }

  // One construct of kind that may stand in place, noted as written there. Deep expressions (or
  // one in three) are leaves; calls need the library; statements: nesting ones only where
  // statements may nest, loops up to three deep, break and continue inside a loop. The first
  // answer, which a source gives once it is used up, is the table's first fitting construct.
  Construct Choose(char kind, unsigned place, int depth, int loops = 0) {
    const bool leaf = kind != '.' && (depth >= kDeepest || Next(3u) == 0);
    Construct fitting[ZOTJubPlan::kConstructCount];
    std::size_t count = 0;
    for (const ZOTJubPlan::ConstructInfo& info : ZOTJubPlan::kConstructs) {
      if (info.kind != kind || !(info.places & place) || (IsCall(info.id) && !library_)) continue;
      if (kind != '.' && leaf && !IsLeaf(info.id)) continue;
      if (kind == '.' && Nests(info.id) && depth >= 3) continue;
      if (IsLoop(info.id) && loops >= 3) continue;
      if ((info.id == Construct::Break || info.id == Construct::Continue) && loops == 0) continue;
      fitting[count++] = info.id;
    }
    const Construct id = fitting[Below(count)];
    written_[static_cast<std::size_t>(id)] |= place;
    return id;
  }

  // ---- expressions ----
  std::string Of(char kind, int depth, unsigned place) {
    switch (kind) {
      case 'I': return Integer(depth, place);
      case 'R': return Real(depth, place);
      case 'B': return Condition(depth, place);
      default: return Text(depth, place);
    }
  }

  // condition ? a ; b, the values a and b written by value.
  std::string Choice(int depth, const std::string& a, const std::string& b) {
    return Joined({Condition(depth + 1, ZOTJubPlan::Condition), " ? ", a, " ; ", b});
  }

  std::string Integer(int depth, unsigned place) {
    using namespace ZOTJubPlan;
    switch (Choose('I', place, depth)) {
      case Construct::IntegerConstant: return IntegerConstant();
      case Construct::IntegerArithmetic:
        if (Next(4u) == 0) return Joined({"(", Integer(depth + 1, Operand), " * ", Pick(vocabulary_->integers), ")"});
        return Joined({"(", Integer(depth + 1, Operand), Pick({" + ", " - ", " * "}), Integer(depth + 1, Operand), ")"});
      case Construct::IntegerNegation: return Joined({"(-", Integer(depth + 1, Operand), ")"});
      case Construct::IntegerChoice: return Choice(depth, Integer(depth + 1, Operand), Integer(depth + 1, Operand));
      case Construct::IntegerCall:
        switch (Next(4u)) {
          case 0: return Joined({"Lib::Count(", Integer(depth + 1, Argument), ")"});
          case 1: return Joined({"Lib::Fib(", Pick({"k", "5", "6", "0", "-3"}), ")"});
          case 2:
            return Joined({"Lib::Either(", Condition(depth + 1, Argument), ", ", Integer(depth + 1, Argument), ", ",
                           Integer(depth + 1, Argument), ")"});
          default: return Joined({Pick({"Lib::Maybe(", "Lib::Sum("}), Integer(depth + 1, Argument), ")"});
        }
      default: return Pick(vocabulary_->integers);
    }
  }

  std::string Real(int depth, unsigned place) {
    using namespace ZOTJubPlan;
    switch (Choose('R', place, depth)) {
      case Construct::RealConstant: return RealConstant();
      case Construct::IntegerAsReal: return Integer(depth + 1, place);
      case Construct::RealArithmetic:
        return Joined({"(", Real(depth + 1, Operand), Pick({" + ", " - ", " * ", " / ", " ** "}),
                       Next(3u) ? Real(depth + 1, Operand) : Integer(depth + 1, Operand), ")"});
      case Construct::RealNegation: return Joined({"(-", Real(depth + 1, Operand), ")"});
      case Construct::MathFunction:
        // The inverse trigonometric functions give Angles, which no plan takes: rarely.
        return Joined({Next(8u) ? Pick({"sin(", "cos(", "tan(", "sqrt(", "log(", "ln(", "exp(", "abs(", "ceil(", "floor(",
                                        "round(", "sinh(", "cosh(", "tanh(", "asinh(", "acosh(", "atanh("})
                                : Pick({"asin(", "acos(", "atan("}),
                       Real(depth + 1, Argument), ")"});
      case Construct::Remainder:
        return Joined({"mod(", Real(depth + 1, Argument), ", ", Integer(depth + 1, Argument), ")"});
      case Construct::RealChoice:
        return Choice(depth, Real(depth + 1, Operand), Next(2u) ? Real(depth + 1, Operand) : Integer(depth + 1, Operand));
      case Construct::RealCall:
        switch (Next(3u)) {
          case 0: return Joined({"Lib::Hyp(", Real(depth + 1, Argument), ", ", Real(depth + 1, Argument), ")"});
          case 1: return Joined({"Lib::Mean(", Real(depth + 1, Argument), ", ", Integer(depth + 1, Argument), ")"});
          default: return Joined({Pick({"Lib::Inv(", "Lib::Poly("}), Real(depth + 1, Argument), ")"});
        }
      default: return Pick(vocabulary_->reals);
    }
  }

  std::string Condition(int depth, unsigned place) {
    using namespace ZOTJubPlan;
    switch (Choose('B', place, depth)) {
      case Construct::BooleanConstant: return Pick({"true", "false"});
      case Construct::IntegerComparison:
        return Joined({"(", Integer(depth + 1, Operand), Pick({" < ", " <= ", " > ", " >= ", " == ", " <> "}),
                       Integer(depth + 1, Operand), ")"});
      case Construct::RealComparison:
        return Joined({"(", Real(depth + 1, Operand), Pick({" < ", " <= ", " > ", " >= ", " == ", " <> "}),
                       Real(depth + 1, Operand), ")"});
      case Construct::MixedEquality:
        return Joined({"(", Integer(depth + 1, Operand), Pick({" == ", " <> "}), Real(depth + 1, Operand), ")"});
      case Construct::BooleanEquality:
        return Joined({"(", Condition(depth + 1, Operand), Pick({" == ", " <> "}), Condition(depth + 1, Operand), ")"});
      case Construct::TextComparison:
        return Joined({"(", Text(depth + 1, Operand), Pick({" == ", " <> ", " < ", " <= ", " > ", " >= "}),
                       Text(depth + 1, Operand), ")"});
      case Construct::Conjunction:
        return Joined({"(", Condition(depth + 1, Operand), Pick({" and ", " or "}), Condition(depth + 1, Operand), ")"});
      case Construct::Negation: return Joined({"(not (", Condition(depth + 1, Operand), "))"});
      case Construct::BooleanChoice:
        return Choice(depth, Condition(depth + 1, Operand), Condition(depth + 1, Operand));
      case Construct::BooleanCall: return Joined({"Lib::IsEven(", Pick({"k", "3", "40", "a"}), ")"});
      default: return Pick(vocabulary_->booleans);
    }
  }

  std::string Text(int depth, unsigned place) {
    using namespace ZOTJubPlan;
    switch (Choose('S', place, depth)) {
      case Construct::TextConstant: return Pick({"\"ab\"", "\"\"", "\"\xc3\xa9\"", "\"zz\"", "\"7\""});
      case Construct::Concatenation: return Joined({"(", Text(depth + 1, Operand), " + ", Text(depth + 1, Operand), ")"});
      case Construct::NumberConcatenation: {
        const std::string number = Next(2u) ? Integer(depth + 1, Operand) : Real(depth + 1, Operand);
        return Next(2u) ? Joined({"(", Text(depth + 1, Operand), " + ", number, ")"})
                        : Joined({"(", number, " + ", Text(depth + 1, Operand), ")"});
      }
      case Construct::BooleanConcatenation:
        return Next(2u) ? Joined({"(", Text(depth + 1, Operand), " + ", Condition(depth + 1, Operand), ")"})
                        : Joined({"(", Condition(depth + 1, Operand), " + ", Text(depth + 1, Operand), ")"});
      case Construct::TextChoice: return Choice(depth, Text(depth + 1, Operand), Text(depth + 1, Operand));
      case Construct::TextCall: return Joined({"Lib::Greet(", Text(depth + 1, Argument), ")"});
      default: return Pick(vocabulary_->texts);
    }
  }

  // A short text to append: a texts' sum may grow in a loop, but only by such pieces.
  std::string Piece() {
    using namespace ZOTJubPlan;
    switch (Next(5u)) {
      case 0: return Pick({"\"z\"", "\"\"", "\"\xc3\xa9\""});
      case 1: return Integer(2, Operand);
      case 2: return Real(2, Operand);
      case 3: return Condition(2, Operand);
      default: return "t";
    }
  }

  // A text's value that reads no text a statement assigns: "u = u + u" or "u = u + p" and
  // "p = p + u" in a loop would double the texts at every pass.
  std::string FixedText(char kind) {
    const Vocabulary* all = vocabulary_;
    vocabulary_ = &FixedTextsVocabulary();
    const std::string value = Of(kind, 1, ZOTJubPlan::Value);
    vocabulary_ = all;
    return value;
  }

  // ---- statements ----
  // depth: nesting of statements; loops: the loops around, each with its counter; place: Block,
  // Branch or Pass.
  std::string Statement(int depth, int loops, unsigned place) {
    using namespace ZOTJubPlan;
    const Construct id = Choose('.', place, depth, loops);
    switch (id) {
      case Construct::SetAssignment: {
        // Mostly a value of the target's kind: a text or a Boolean set into a number is refused.
        static const char* const targets[] = {"n", "s", "u", "b", "a"};
        static const char* const fitting[] = {"(a + 1)", "(x * 2)", "\"v\"", "true", "1"};
        const unsigned target = Next(5u);
        const char* value = Next(6u) ? fitting[target] : Pick({"1", "2.5", "\"v\"", "true", "(a + 1)", "(x * 2)"});
        return Joined({"set ", targets[target], " = ", value, "\n"});
      }
      case Construct::ShownAssignment:
        return Joined({Next(4u) ? "u" : "p", " = ", FixedText(Pick({"I", "R", "B"})[0]), "\n"});
      case Construct::Append: {
        if (Next(4u) == 0) return Pick({"u = u + \"q\"\n", "x = x + 1\n", "y = y * 0.5\n"});
        const std::string text = Next(4u) ? "u" : "p";
        return Joined({text, " = ", text, " + ", Piece(), Next(3u) ? "" : Joined({" + ", Piece()}), "\n"});
      }
      case Construct::Declaration: return Declaration(depth, loops);
      case Construct::If: return If(depth, loops, false);
      case Construct::IfElse: return If(depth, loops, true);
      case Construct::CountingLoop: return Loop(depth, loops, Construct::CountingLoop);
      case Construct::LoopWithInit: return Loop(depth, loops, Construct::LoopWithInit);
      case Construct::CounterSetLoop: return Loop(depth, loops, Construct::CounterSetLoop);
      case Construct::Break:
      case Construct::Continue:
        // exit makes a program the plan refuses: rarely.
        if (Next(6u) == 0) return "exit\n";
        return id == Construct::Break ? "break\n" : "continue\n";
      case Construct::ProcedureCall: return Call();
      default: return Assignment();
    }
  }

  // "=" into a target of each kind, the value of the target's kind (an Integer for a Real).
  std::string Assignment() {
    switch (Next(4u)) {
      case 0: return Joined({Pick({"n", "a", "c", "m"}), " = ", Integer(0, ZOTJubPlan::Value), "\n"});
      case 1:
        return Joined({Pick({"s", "x", "y", "v"}), " = ",
                       Next(4u) ? Real(0, ZOTJubPlan::Value) : Integer(0, ZOTJubPlan::Value), "\n"});
      case 2: return Joined({"b = ", Condition(0, ZOTJubPlan::Value), "\n"});
      default: return Joined({Next(4u) ? "u" : "p", " = ", FixedText('S'), "\n"});
    }
  }

  // A procedure of the library with outputs.
  std::string Call() {
    using namespace ZOTJubPlan;
    switch (Next(3u)) {
      case 0:
        return Joined({"Lib::MinMax(", Integer(1, Argument), ", ", Integer(1, Argument), ", ", Pick({"n", "a"}), ", ",
                       Pick({"m", "c"}), ")\n"});
      case 1: return Joined({"Lib::Twist(", Integer(1, Argument), ", ", Pick({"n", "m", "a"}), ")\n"});
      default: return Pick({"Lib::Bump(a)\n", "Lib::Bump(m)\n", "Lib::Halve(s)\n", "Lib::Halve(x)\n", "Lib::Halve(v)\n"});
    }
  }

  std::string If(int depth, int loops, bool otherwise) {
    std::string text = Joined({"if ", Condition(0, ZOTJubPlan::Condition), " {\n",
                               Statements(depth + 1, loops, 2, ZOTJubPlan::Branch), "}"});
    if (!otherwise) return text + "\n";
    const unsigned more = Next(3u);
    for (unsigned k = 0; k < more; ++k)
      text += Joined({" else if ", Condition(0, ZOTJubPlan::Condition), " {\n",
                      Statements(depth + 1, loops, 2, ZOTJubPlan::Branch), "}"});
    if (more == 0 || Next(2u)) text += Joined({" else {\n", Statements(depth + 1, loops, 2, ZOTJubPlan::Branch), "}"});
    return text + "\n";
  }

  // A block's own local, used in the block, in the block of the statement or in an if of its
  // own; its name is new. (The value of a "let" is a constant.)
  std::string Declaration(int depth, int loops) {
    using namespace ZOTJubPlan;
    const std::string name = "z" + std::to_string(++locals_);
    const std::string declare =
        Next(2u) ? Joined({"let ", name, " = ", IntegerConstant(), "\n", name, " = ", name, " * ", Integer(1, Operand), "\n",
                           "n = n + ", name, "\n"})
                 : Joined({"let ", name, " (Real)\n", name, " = ", name, " + ", Real(1, Operand), "\n", "s = ", name, "\n"});
    if (depth >= 3 || Next(2u)) return declare;
    return Joined({"if ", Condition(1, ZOTJubPlan::Condition), " {\n", declare,
                   Statements(depth + 1, loops, 2, Branch), "}\n"});
  }

  // A loop counting with the counter of its depth: from a small start to a small bound (or from
  // just below the largest Integer until it wraps), the body adding to it at most.
  std::string Loop(int depth, int loops, Construct form) {
    using namespace ZOTJubPlan;
    const char* counter = loops == 0 ? "i" : loops == 1 ? "j" : "h";
    const std::string c = counter;
    const std::string start = Pick({"0", "1", "-2", "k", "3"});
    const std::string bound = loops == 2 ? Pick({"2", "1", "0"}) : Pick({"3", "4", "k", "0", "2"});
    std::string head;
    bool wraps = false;
    if (form == Construct::CountingLoop) {
      head = Joined({"for ", c, " while ", c, Pick({" < ", " <= "}), bound});
    } else {
      // A counter the body sets does not wrap.
      switch (Next(form == Construct::CounterSetLoop ? 5u : 6u)) {
        case 0: head = Joined({"for ", c, " = ", start, " while ", c, " < ", bound}); break;
        case 1: head = Joined({"for ", c, " = ", start, " while ", c, " <= ", bound}); break;
        case 2: head = Joined({"for ", c, " = ", start, " while ", c, " < ", bound, " and ", Condition(1, Operand)}); break;
        // (A condition after "while" may not start with a parenthesis.)
        case 3:
          head = Joined({"for ", c, " = ", start, " while ", c, " <= ", bound, " and (not (", Condition(1, Operand), "))"});
          break;
        case 4: head = Joined({"for ", c, " = ", start, " while ", bound, " > ", c}); break;
        default:
          head = Joined({"for ", c, " = 2147483645 while ", c, " > 0"});
          wraps = true;
          break;
      }
    }
    // A wrapped counter is far below any bound: a later loop on it without a start would not end.
    const std::string after = wraps ? Joined({c, " = 0\n"}) : "";
    std::string body = Statements(depth + 1, loops + 1, 2, Pass);
    // Leaving the loop or its pass on a condition, before or after the other statements.
    const unsigned exits = Next(6u);
    const bool breaks = exits == 0 || (exits == 2 && Next(2u));
    if (exits < 3) {
      written_[static_cast<std::size_t>(breaks ? Construct::Break : Construct::Continue)] |= Branch;
      const std::string leave = Joined({"if ", Condition(1, ZOTJubPlan::Condition), " {\n", breaks ? "break" : "continue", "\n}\n"});
      body = exits < 2 ? leave + body : body + leave;
    }
    if (form == Construct::CounterSetLoop && !wraps)
      switch (Next(3u)) {
        case 0: body += Joined({c, " = ", c, " + ", Pick({"1", "2"}), "\n"}); break;
        case 1: body += Joined({"if ", Condition(1, ZOTJubPlan::Condition), " {\n", c, " = ", c, " + 1\n}\n"}); break;
        default: body = Joined({c, " = ", c, "\n", body}); break;
      }
    return Joined({head, " {\n", body, "}\n", after});
  }

  std::string Statements(int depth, int loops, int most, unsigned place) {
    std::string text;
    for (unsigned n = 1 + Next(static_cast<unsigned>(most)); n > 0; --n) text += Statement(depth, loops, place);
    return text;
  }

  Choices& choices_;
  bool library_;
  const Vocabulary* vocabulary_ = &ProgramVocabulary();
  int locals_ = 0;
  unsigned written_[ZOTJubPlan::kConstructCount] = {};
};

}  // namespace ZOTPlanFuzz
