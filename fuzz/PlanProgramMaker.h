// Programs and formulas to run with the compiled plan and by the tree walk, put together from the
// answers of a source of choices: the fuzzer's bytes, or a seeded sequence in the tests.
//
// Every program ends, whatever the choices: loop counters only grow, from small starts towards
// small bounds that no statement assigns (or from just below the largest Integer until they wrap),
// recursion meets the nesting limit, and texts grow by short pieces only. Past the end of its
// choices a source answers 0, the first and simplest choice of each list, so that a short input
// still gives a small program. The single-line if-else is a statement's value only ("x = c ? a ; b"):
// it is not written inside an expression.
//
// Contents
//   choices .............. Choices, ByteChoices, SeededChoices
//   arguments ............ ArgumentValue, the program's parameters (kProgramParameters)
//   the library .......... kLibraryName, kLibraryFunctions, LibraryText: the functions programs may call
//   vocabularies ......... which names hold which kind, in programs and in formulas
//   PlanProgramMaker ..... Program(), Arguments(), Formula(kind)
#pragma once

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
// Reals, texts, a loop, a division, a ToReturn left unset on one path.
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

class PlanProgramMaker {
public:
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
    text += Statements(0, 0, 4);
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

  // A formula over FormulaVocabulary giving kind ('I', 'R', 'B' or 'S').
  std::string Formula(char kind) {
    vocabulary_ = &FormulaVocabulary();
    switch (kind) {
      case 'I': return Integer(0);
      case 'R': return Real(0);
      case 'B': return Condition(0);
      default: return Text(0);
    }
  }

private:
  static constexpr int kDeepest = 3;   // expression depth

  static std::string Joined(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& part : parts) out += part;
    return out;
  }
  unsigned Next(unsigned n) { return choices_.Next(n); }
  const char* Pick(std::initializer_list<const char*> items) {
    return items.begin()[Next(static_cast<unsigned>(items.size()))];
  }
  const char* Pick(const std::vector<const char*>& items) { return items[Next(static_cast<unsigned>(items.size()))]; }

  std::string IntegerConstant() { return Pick({"3", "0", "1", "-2", "7", "2147483647", "-5", "100"}); }
  std::string RealConstant() { return Pick({"0.5", "1.25", "0.1", "-2.5", "0.0", "1e300", "3.0", "1e-12"}); }

  // ---- expressions ----
  std::string Integer(int depth) {
    const unsigned choice = depth >= kDeepest ? Next(2) : Next(library_ ? 12 : 9);
    switch (choice) {
      case 0: return Pick(vocabulary_->integers);
      case 1: return IntegerConstant();
      case 2:
      case 3:
      case 4: return Joined({"(", Integer(depth + 1), Pick({" + ", " - ", " * "}), Integer(depth + 1), ")"});
      case 5: return Joined({"(-", Integer(depth + 1), ")"});
      case 6: return Joined({"(", Integer(depth + 1), " * ", Pick(vocabulary_->integers), ")"});
      case 7:
      case 8: return Pick(vocabulary_->integers);
      case 9: return Joined({"Lib::Count(", Integer(depth + 1), ")"});
      case 10: return Joined({"Lib::Fib(", Pick({"k", "5", "6", "0", "-3"}), ")"});
      default: return Joined({Pick({"Lib::Maybe(", "Lib::Sum("}), Integer(depth + 1), ")"});
    }
  }

  std::string Real(int depth) {
    const unsigned choice = depth >= kDeepest ? Next(3) : Next(library_ ? 11 : 8);
    switch (choice) {
      case 0: return Pick(vocabulary_->reals);
      case 1: return RealConstant();
      case 2: return Integer(depth + 1);
      case 3:
      case 4:
        return Joined({"(", Real(depth + 1), Pick({" + ", " - ", " * ", " / ", " ** "}),
                       Next(3) ? Real(depth + 1) : Integer(depth + 1), ")"});
      case 5:
        // The inverse trigonometric functions give Angles, which no plan takes: rarely.
        return Joined({Next(8) ? Pick({"sin(", "cos(", "tan(", "sqrt(", "log(", "ln(", "exp(", "abs(", "ceil(", "floor(",
                                       "round(", "sinh(", "cosh(", "tanh(", "asinh(", "acosh(", "atanh("})
                               : Pick({"asin(", "acos(", "atan("}),
                       Real(depth + 1), ")"});
      case 6: return Next(2) ? Joined({"(-", Real(depth + 1), ")"}) : Joined({"mod(", Real(depth + 1), ", ", Integer(depth + 1), ")"});   // a Real
      case 7: return Pick(vocabulary_->reals);
      case 8: return Joined({"Lib::Hyp(", Real(depth + 1), ", ", Real(depth + 1), ")"});
      case 9: return Joined({"Lib::Mean(", Real(depth + 1), ", ", Integer(depth + 1), ")"});
      default: return Joined({Pick({"Lib::Inv(", "Lib::Poly("}), Real(depth + 1), ")"});
    }
  }

  std::string Condition(int depth) {
    const unsigned choice = depth >= kDeepest ? Next(2) : Next(library_ ? 10 : 9);
    switch (choice) {
      case 0:
        return Joined({"(", Integer(depth + 1), Pick({" < ", " <= ", " > ", " >= ", " == ", " <> "}), Integer(depth + 1),
                       ")"});
      case 1: return Next(3) ? Pick(vocabulary_->booleans) : Pick({"true", "false"});
      case 2:
        return Joined({"(", Real(depth + 1), Pick({" < ", " <= ", " > ", " >= ", " == ", " <> "}), Real(depth + 1), ")"});
      case 3:
        return Joined({"(", Text(depth + 1), Pick({" == ", " <> ", " < ", " <= ", " > ", " >= "}), Text(depth + 1), ")"});
      case 4:
      case 5: return Joined({"(", Condition(depth + 1), Pick({" and ", " or "}), Condition(depth + 1), ")"});
      case 6: return Joined({"(not (", Condition(depth + 1), "))"});
      case 7: return Joined({"(", Condition(depth + 1), Pick({" == ", " <> "}), Condition(depth + 1), ")"});
      case 8: return Joined({"(", Integer(depth + 1), " == ", Real(depth + 1), ")"});
      default: return Joined({"Lib::IsEven(", Pick({"k", "3", "40", "a"}), ")"});
    }
  }

  std::string Text(int depth) {
    const unsigned choice = depth >= kDeepest ? Next(2) : Next(library_ ? 8 : 7);
    switch (choice) {
      case 0: return Pick(vocabulary_->texts);
      case 1: return Pick({"\"ab\"", "\"\"", "\"\xc3\xa9\"", "\"zz\"", "\"7\""});
      case 2: return Joined({"(", Text(depth + 1), " + ", Text(depth + 1), ")"});
      case 3: return Joined({"(", Text(depth + 1), " + ", Next(2) ? Integer(depth + 1) : Real(depth + 1), ")"});
      case 4: return Joined({"(", Next(2) ? Integer(depth + 1) : Real(depth + 1), " + ", Text(depth + 1), ")"});
      case 5: return Next(2) ? Joined({"(", Text(depth + 1), " + ", Condition(depth + 1), ")"})
                             : Joined({"(", Condition(depth + 1), " + ", Text(depth + 1), ")"});
      case 6: return Pick(vocabulary_->texts);
      default: return Joined({"Lib::Greet(", Text(depth + 1), ")"});
    }
  }

  // A short text to append: a texts' sum may grow in a loop, but only by such pieces.
  std::string Piece() {
    switch (Next(5)) {
      case 0: return Pick({"\"z\"", "\"\"", "\"\xc3\xa9\""});
      case 1: return Integer(2);
      case 2: return Real(2);
      case 3: return Condition(2);
      default: return "t";
    }
  }

  // ---- statements ----
  // depth: nesting of statements; loops: the loops around, each with its counter.
  std::string Statement(int depth, int loops) {
    const bool nests = depth < 3;
    switch (Next(nests ? (library_ ? 16 : 14) : 8)) {
      case 0: return Joined({Pick({"n", "a", "c", "m"}), " = ", Integer(0), "\n"});
      case 1: return Joined({Pick({"s", "x", "y", "v"}), " = ", Next(4) ? Real(0) : Integer(0), "\n"});
      case 2: {
        const std::string text = Next(4) ? "u" : "p";
        return Joined({text, " = ", text, " + ", Piece(), Next(3) ? "" : Joined({" + ", Piece()}), "\n"});
      }
      case 3: return Joined({"b = ", Condition(0), "\n"});
      case 4: {
        // The new text reads no text that a statement assigns: "u = u + u" or "u = u + p" and
        // "p = p + u" in a loop would double the texts at every pass.
        const Vocabulary* all = vocabulary_;
        vocabulary_ = &FixedTextsVocabulary();
        const std::string value = Next(3) ? Text(1) : Next(2) ? Integer(1) : Real(1);
        vocabulary_ = all;
        return Joined({Next(4) ? "u" : "p", " = ", value, "\n"});
      }
      case 5: {
        // Mostly a value of the target's kind: a text or a Boolean set into a number is refused.
        static const char* const targets[] = {"n", "s", "u", "b", "a"};
        static const char* const fitting[] = {"(a + 1)", "(x * 2)", "\"v\"", "true", "1"};
        const unsigned target = Next(5);
        const char* value = Next(6) ? fitting[target] : Pick({"1", "2.5", "\"v\"", "true", "(a + 1)", "(x * 2)"});
        return Joined({"set ", targets[target], " = ", value, "\n"});
      }
      case 6: return Joined({Pick({"n", "m"}), " = ", Condition(1), " ? ", Integer(1), " ; ", Integer(1), "\n"});
      case 7: return Joined({"s = ", Condition(1), " ? ", Real(1), " ; ", Integer(1), "\n"});
      case 8:
      case 9: return If(depth, loops);
      case 10:
      case 11: return loops < 3 ? Loop(depth, loops) : If(depth, loops);
      case 12: return BlockLocal(depth, loops);
      case 13:
        // break and continue compile (a break only under a loop condition of operators); exit
        // makes a program the plan refuses: more rarely.
        return Next(2) ? Pick({"u = u + \"q\"\n", "x = x + 1\n", "y = y * 0.5\n"}) : Pick({"break\n", "continue\n", "break\n", "continue\n", "exit\n"});
      case 14: return Call();
      default: return Pick({"Lib::Bump(a)\n", "Lib::Bump(m)\n", "Lib::Halve(s)\n", "Lib::Halve(x)\n", "Lib::Halve(v)\n"});
    }
  }

  // A procedure of the library with outputs.
  std::string Call() {
    if (Next(2))
      return Joined({"Lib::MinMax(", Integer(1), ", ", Integer(1), ", ", Pick({"n", "a"}), ", ", Pick({"m", "c"}), ")\n"});
    return Joined({"Lib::Twist(", Integer(1), ", ", Pick({"n", "m", "a"}), ")\n"});
  }

  std::string If(int depth, int loops) {
    std::string text = Joined({"if ", Condition(0), " {\n", Statements(depth + 1, loops, 2), "}"});
    for (unsigned more = Next(3); more > 0; --more)
      text += Joined({" else if ", Condition(0), " {\n", Statements(depth + 1, loops, 2), "}"});
    if (Next(2)) text += Joined({" else {\n", Statements(depth + 1, loops, 2), "}"});
    return text + "\n";
  }

  // A block's own local, used in the block; its name is new.
  std::string BlockLocal(int depth, int loops) {
    const std::string name = "z" + std::to_string(++locals_);
    // (The value of a "let" is a constant.)
    std::string declare = Next(2) ? Joined({"let ", name, " = ", IntegerConstant(), "\n", name, " = ", name,
                                            " * ", Integer(1), "\n", "n = n + ", name, "\n"})
                                  : Joined({"let ", name, " (Real)\n", name, " = ", name, " + ", Real(1), "\n", "s = ",
                                            name, "\n"});
    return Joined({"if ", Condition(1), " {\n", declare, Statements(depth + 1, loops, 2), "}\n"});
  }

  // A loop counting with the counter of its depth: from a small start to a small bound (or from
  // just below the largest Integer until it wraps), the body adding to it at most.
  std::string Loop(int depth, int loops) {
    const char* counter = loops == 0 ? "i" : loops == 1 ? "j" : "h";
    const std::string c = counter;
    const std::string start = Pick({"0", "1", "-2", "k", "3"});
    const std::string bound = loops == 2 ? Pick({"2", "1", "0"}) : Pick({"3", "4", "k", "0", "2"});
    std::string head;
    bool wraps = false;
    switch (Next(7)) {
      case 0: head = Joined({"for ", c, " = ", start, " while ", c, " < ", bound}); break;
      case 1: head = Joined({"for ", c, " = ", start, " while ", c, " <= ", bound}); break;
      case 2: head = Joined({"for ", c, " while ", c, " < ", bound}); break;
      case 3: head = Joined({"for ", c, " = ", start, " while ", c, " < ", bound, " and ", Condition(1)}); break;
      // (A condition after "while" may not start with a parenthesis.)
      case 4: head = Joined({"for ", c, " = ", start, " while ", c, " <= ", bound, " and (not (", Condition(1), "))"}); break;
      case 5: head = Joined({"for ", c, " = ", start, " while ", bound, " > ", c}); break;
      default:
        head = Joined({"for ", c, " = 2147483645 while ", c, " > 0"});
        wraps = true;
        break;
    }
    // A wrapped counter is far below any bound: a later loop on it without a start would not end.
    const std::string after = wraps ? Joined({c, " = 0\n"}) : "";
    std::string body = Statements(depth + 1, loops + 1, 2);
    // Leaving the loop or its pass on a condition, before or after the other statements.
    switch (Next(6)) {
      case 0: body = Joined({"if ", Condition(1), " {\nbreak\n}\n", body}); break;
      case 1: body = Joined({"if ", Condition(1), " {\ncontinue\n}\n", body}); break;
      case 2: body += Joined({"if ", Condition(1), " {\n", Next(2) ? "break" : "continue", "\n}\n"}); break;
      default: break;
    }
    if (!wraps)
      switch (Next(4)) {
        case 0: body += Joined({c, " = ", c, " + ", Pick({"1", "2"}), "\n"}); break;
        case 1: body += Joined({"if ", Condition(1), " {\n", c, " = ", c, " + 1\n}\n"}); break;
        case 2: body = Joined({c, " = ", c, "\n", body}); break;
        default: break;
      }
    return Joined({head, " {\n", body, "}\n", after});
  }

  std::string Statements(int depth, int loops, int most) {
    std::string text;
    for (unsigned n = 1 + Next(static_cast<unsigned>(most)); n > 0; --n) text += Statement(depth, loops);
    return text;
  }

  Choices& choices_;
  bool library_;
  const Vocabulary* vocabulary_ = &ProgramVocabulary();
  int locals_ = 0;
};

}  // namespace ZOTPlanFuzz
