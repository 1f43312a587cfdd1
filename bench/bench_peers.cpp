// The engine side by side with muparser and Lua 5.4 on the same work, with a plain C++ loop as
// the floor. Benchmarks are named WORKLOAD/SIDE (scripts/bench-ratios prints the ratios):
//   parse_formula   parse and link a*b + sin(c)/2 - d**2 (muparser: SetExpr and a first Eval;
//                   Lua: load)
//   eval_formula    evaluate that linked formula with changing inputs
//   loop            for i = 1 while i <= 1000000 { s = s + i }, s a Real
//   concat          a text built by 10,000 concatenations in a loop
//   fib             fib(20) by a user function that calls itself twice (zotkl: a function of a
//                   library file, compiled before the timing)
//   loop_walk, concat_walk, fib_walk
//                   the same programs run by the tree walk alone (the compiled plan turned off);
//                   bench-ratios compares them with the peers of loop, concat and fib
//   list_filter     the items above 50000 of 100,000 Integers (zotkl: L->Filter("Integer",
//                   "x > 50000"); Lua: a loop over a table)
//   list_sort       the same 100,000 Integers sorted (zotkl: L->Sort("<", "Integer", "", "");
//                   Lua: a copy of the table and table.sort)
//                   The numbers are 1 to 100,000 in a fixed pseudo-random order, made before the
//                   timing; zotkl runs a program over them that is compiled before the timing too
// A peer that is not installed is left out (the build says so).
#include "ZOTIJubFunction.h"
#include "ZOTIJubParmFactory.h"
#include "ZOTJubDicoBaseMath.h"
#include "ZOTJubEvalContextSimple.h"
#include "ZOTJubExpressionVolatileFactory.h"
#include "ZOTJubLightFormulaFactory.h"
#include "ZOTJubMethodDictionary.h"
#include "ZOTJubPlan.h"
#include "ZOTParmDictionary.h"
#include "ZOTWibFolderFunctionsProvider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#ifdef ZOT_BENCH_HAVE_MUPARSER
#include <muParser.h>
#endif
#ifdef ZOT_BENCH_HAVE_LUA
#include <lua.hpp>
#endif

namespace {

constexpr const char* kFormula = "a*b + sin(c)/2 - d**2";
constexpr int kLoopEnd = 1000000;
constexpr int kConcatenations = 10000;
constexpr int kFib = 20;
constexpr int kListSize = 100000;

// 1 to kListSize in a fixed pseudo-random order (a linear congruential shuffle).
const std::vector<int>& ShuffledNumbers() {
  static const std::vector<int> numbers = [] {
    std::vector<int> n(kListSize);
    for (int i = 0; i < kListSize; ++i) n[static_cast<std::size_t>(i)] = i + 1;
    std::uint32_t state = 12345;
    for (std::size_t i = n.size() - 1; i > 0; --i) {
      state = state * 1103515245u + 12345u;
      std::swap(n[i], n[(state >> 8) % (i + 1)]);
    }
    return n;
  }();
  return numbers;
}

// ---- the engine ----------------------------------------------------------------------------------

void InitEngine() {
  static std::once_flag once;
  std::call_once(once, [] {
    ZOTJubRegisterTypeLibraries();
    ZOTJubExpressionVolatileFactory::Get()->Init();
    ZOTJubMethodDictionary::GetMethodDictionary()->Methods();
  });
}

ZOTIJubParmFactory_var Parms() { return ZOTParmDictionary::GetVolatileFactory(); }

// The four inputs of the formula as host parameters, and the formula over them.
struct Formula {
  ZOTIJubParm_var a = Parms()->CreateReal("a", 1.5), b = Parms()->CreateReal("b", 2.0),
                  c = Parms()->CreateReal("c", 0.5), d = Parms()->CreateReal("d", 3.0);
  ZOTListValZOTBaseUnknown_var candidates, used;
  ZOTIJubExpression_var expression;

  Formula() {
    for (const ZOTIJubParm_var& p : {a, b, c, d}) candidates.Append(ZOTBaseUnknown_var(p));
  }
  // Parses and links the formula; false when the engine refuses it.
  bool Make() {
    ZOTListValZOTBaseUnknown_var* in = &candidates;
    ZOTListValZOTBaseUnknown_var* out = &used;
    ZOTIType_var real;
    real = ZOTIJubType_var(ZOTParmDictionary::RealType);
    return ZOTJubLightFormulaFactory::CreateFormula(in, real, kFormula, expression, out) == S_OK && expression &&
           expression->CanBeEvaluated();
  }
};

void ParseFormulaZotkl(benchmark::State& state) {
  InitEngine();
  Formula f;
  for (auto _ : state) {
    if (!f.Make()) {
      state.SkipWithError("the formula does not parse");
      return;
    }
    benchmark::DoNotOptimize(f.expression.get());
  }
}

void EvalFormulaZotkl(benchmark::State& state) {
  InitEngine();
  Formula f;
  if (!f.Make()) {
    state.SkipWithError("the formula does not parse");
    return;
  }
  ZOTIJubFunction_var function;
  function = ZOTBaseUnknown_var(f.expression);
  ZOTIJubParm_var out = Parms()->CreateParm(ZOTParmDictionary::RealType, "out");
  ZOTJubEvalContextSimple context;
  double a = 0.0, sum = 0.0;
  for (auto _ : state) {
    f.a->Valuate(a += 0.25);
    function->Run(&f.used, out, &context);
    if (ZOTIJubInst_var value = out->Value()) sum += value->AsReal();
  }
  benchmark::DoNotOptimize(sum);
  if (!out->Value()) state.SkipWithError("the formula gave no value");
}

// A program of one output argument, run each iteration.
void ProgramZotkl(benchmark::State& state, const char* params, const char* body, const ZOTIJubType_var& type) {
  InitEngine();
  ZOTIJubExpression_var program = ZOTJubExpressionVolatileFactory::Get()->CreateProgram("Bench", "", params, body);
  if (!program || !program->CanBeEvaluated()) {
    state.SkipWithError("the program does not parse");
    return;
  }
  ZOTIJubFunction_var function;
  function = ZOTBaseUnknown_var(program);
  ZOTIJubParm_var out = Parms()->CreateParm(type, "s");
  ZOTListValZOTBaseUnknown_var arguments;
  arguments.Append(ZOTBaseUnknown_var(out));
  ZOTJubEvalContextSimple context;
  for (auto _ : state) function->Run(&arguments, nullptr, &context);
  if (!out->Value()) state.SkipWithError("the program gave no value");
}

void LoopZotkl(benchmark::State& state) {
  ProgramZotkl(state, "(s : #Out #Real) : #Void",
               "let i = 0\ns = 0.0\nfor i = 1 while i <= 1000000 {\ns = s + i\n}", ZOTParmDictionary::RealType);
}

void ConcatZotkl(benchmark::State& state) {
  ProgramZotkl(state, "(s : #Out #String) : #Void",
               "let i = 0\ns = \"\"\nfor i = 1 while i <= 10000 {\ns = s + \"x\"\n}", ZOTParmDictionary::StringType);
}

// The library file of the function in a folder of its own, installed while it lives.
struct FibLibrary {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zotkl_bench_fib_" + std::to_string(getpid()));
  FibLibrary() {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "BenchFib.zlib") << "Fib(n : #In #Integer) : #Integer {\n"
                                               "  if n < 2 {\n    ToReturn = n\n  } else {\n"
                                               "    ToReturn = ::Fib(n - 1) + ::Fib(n - 2)\n  }\n}\n";
    ZOTWibFolderLibraries::Install(folder);
  }
  ~FibLibrary() {
    ZOTWibFolderLibraries::Uninstall();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

void FibZotkl(benchmark::State& state) {
  InitEngine();
  FibLibrary library;
  ProgramZotkl(state, "(s : #Out #Integer) : #Void", "include \"BenchFib\"\ns = BenchFib::Fib(20)",
               ZOTParmDictionary::IntegerType);
}

// A program (L : #In List, r : #Out List) of one statement over the shuffled numbers.
void ListProgramZotkl(benchmark::State& state, const char* statement) {
  InitEngine();
  ZOTIJubExpression_var program =
      ZOTJubExpressionVolatileFactory::Get()->CreateProgram("Bench", "", "(L : #In List, r : #Out List) : #Void", statement);
  if (!program || !program->CanBeEvaluated()) {
    state.SkipWithError("the program does not parse");
    return;
  }
  ZOTIJubFunction_var function;
  function = ZOTBaseUnknown_var(program);
  ZOTIJubParm_var list = Parms()->CreateParm(ZOTParmDictionary::ListType, "L");
  ZOTIList_var items(list);
  for (int n : ShuffledNumbers()) items->SetItem(0, ZOTBaseUnknown_var(Parms()->CreateInteger("", n)));
  ZOTIJubParm_var out = Parms()->CreateParm(ZOTParmDictionary::ListType, "r");
  ZOTListValZOTBaseUnknown_var arguments;
  arguments.Append(ZOTBaseUnknown_var(list));
  arguments.Append(ZOTBaseUnknown_var(out));
  ZOTJubEvalContextSimple context;
  for (auto _ : state) function->Run(&arguments, nullptr, &context);
  if (ZOTIList_var(out)->Size() == 0) state.SkipWithError("the program gave no list");
}

void ListFilterZotkl(benchmark::State& state) { ListProgramZotkl(state, "r = L->Filter(\"Integer\", \"x > 50000\")"); }

void ListSortZotkl(benchmark::State& state) { ListProgramZotkl(state, "r = L->Sort(\"<\", \"Integer\", \"\", \"\")"); }

// The compiled plan turned off for the time of a benchmark: the tree walk does all the work.
struct WalkOnly {
  WalkOnly() { ZOTJubPlan::SetEnabled(false); }
  ~WalkOnly() { ZOTJubPlan::ResetEnabled(); }
};

void LoopWalkZotkl(benchmark::State& state) {
  WalkOnly walk;
  LoopZotkl(state);
}

void ConcatWalkZotkl(benchmark::State& state) {
  WalkOnly walk;
  ConcatZotkl(state);
}

void FibWalkZotkl(benchmark::State& state) {
  WalkOnly walk;
  FibZotkl(state);
}

// ---- the floor -----------------------------------------------------------------------------------

void EvalFormulaCpp(benchmark::State& state) {
  double a = 0.0, b = 2.0, c = 0.5, d = 3.0, sum = 0.0;
  for (auto _ : state) {
    a += 0.25;
    benchmark::DoNotOptimize(b);
    sum += a * b + std::sin(c) / 2 - d * d;
  }
  benchmark::DoNotOptimize(sum);
}

void LoopCpp(benchmark::State& state) {
  for (auto _ : state) {
    double s = 0.0;
    for (int i = 1; i <= kLoopEnd; ++i) {
      s = s + i;
      benchmark::DoNotOptimize(s);
    }
  }
}

int Fib(int n) { return n < 2 ? n : Fib(n - 1) + Fib(n - 2); }

void FibCpp(benchmark::State& state) {
  int n = kFib;
  for (auto _ : state) {
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(Fib(n));
  }
}

void ConcatCpp(benchmark::State& state) {
  for (auto _ : state) {
    std::string s;
    for (int i = 1; i <= kConcatenations; ++i) s = s + "x";
    benchmark::DoNotOptimize(s.data());
  }
}

// ---- muparser ------------------------------------------------------------------------------------

#ifdef ZOT_BENCH_HAVE_MUPARSER
constexpr const char* kMuFormula = "a*b + sin(c)/2 - d^2";

void ParseFormulaMuparser(benchmark::State& state) {
  double a = 1.5, b = 2.0, c = 0.5, d = 3.0;
  for (auto _ : state) {
    mu::Parser parser;
    parser.DefineVar("a", &a);
    parser.DefineVar("b", &b);
    parser.DefineVar("c", &c);
    parser.DefineVar("d", &d);
    parser.SetExpr(kMuFormula);
    benchmark::DoNotOptimize(parser.Eval());
  }
}

void EvalFormulaMuparser(benchmark::State& state) {
  double a = 0.0, b = 2.0, c = 0.5, d = 3.0, sum = 0.0;
  mu::Parser parser;
  parser.DefineVar("a", &a);
  parser.DefineVar("b", &b);
  parser.DefineVar("c", &c);
  parser.DefineVar("d", &d);
  parser.SetExpr(kMuFormula);
  parser.Eval();
  for (auto _ : state) {
    a += 0.25;
    sum += parser.Eval();
  }
  benchmark::DoNotOptimize(sum);
}
#endif

// ---- Lua -----------------------------------------------------------------------------------------

#ifdef ZOT_BENCH_HAVE_LUA
constexpr const char* kLuaFormula = "return a*b + math.sin(c)/2 - d^2";

struct Lua {
  lua_State* L = luaL_newstate();
  Lua() {
    luaL_openlibs(L);
    for (const char* name : {"a", "b", "c", "d"}) {
      lua_pushnumber(L, 1.0);
      lua_setglobal(L, name);
    }
  }
  ~Lua() { lua_close(L); }
  // Loads chunk and leaves it on the stack; false when it does not load.
  bool Load(const char* chunk) { return luaL_loadstring(L, chunk) == LUA_OK; }
  // Calls the function on top of the stack (kept there) and pops its one result.
  bool Call() {
    lua_pushvalue(L, -1);
    if (lua_pcall(L, 0, 1, 0) != LUA_OK) return false;
    lua_pop(L, 1);
    return true;
  }
};

void ParseFormulaLua(benchmark::State& state) {
  Lua lua;
  for (auto _ : state) {
    if (!lua.Load(kLuaFormula)) {
      state.SkipWithError("the formula does not load");
      return;
    }
    lua_pop(lua.L, 1);
  }
}

void EvalFormulaLua(benchmark::State& state) {
  Lua lua;
  if (!lua.Load(kLuaFormula)) {
    state.SkipWithError("the formula does not load");
    return;
  }
  double a = 0.0, sum = 0.0;
  for (auto _ : state) {
    lua_pushnumber(lua.L, a += 0.25);
    lua_setglobal(lua.L, "a");
    lua_pushvalue(lua.L, -1);
    lua_pcall(lua.L, 0, 1, 0);
    sum += lua_tonumber(lua.L, -1);
    lua_pop(lua.L, 1);
  }
  benchmark::DoNotOptimize(sum);
}

// Runs chunk over and over; setup (when given) prepares the state before the timing.
void ChunkLua(benchmark::State& state, const char* chunk, void (*setup)(Lua&) = nullptr) {
  Lua lua;
  if (setup) setup(lua);
  if (!lua.Load(chunk)) {
    state.SkipWithError("the chunk does not load");
    return;
  }
  for (auto _ : state) {
    if (!lua.Call()) {
      state.SkipWithError("the chunk failed");
      return;
    }
  }
}

void LoopLua(benchmark::State& state) {
  ChunkLua(state, "local s = 0.0 for i = 1, 1000000 do s = s + i end return s");
}

void ConcatLua(benchmark::State& state) {
  ChunkLua(state, "local s = '' for i = 1, 10000 do s = s .. 'x' end return s");
}

// The shuffled numbers as the global table t.
void ShuffledTableLua(Lua& lua) {
  lua_createtable(lua.L, kListSize, 0);
  int i = 1;
  for (int n : ShuffledNumbers()) {
    lua_pushinteger(lua.L, n);
    lua_rawseti(lua.L, -2, i++);
  }
  lua_setglobal(lua.L, "t");
}

void ListFilterLua(benchmark::State& state) {
  ChunkLua(state, "local r = {} for i = 1, #t do local x = t[i] if x > 50000 then r[#r + 1] = x end end return r",
           ShuffledTableLua);
}

void ListSortLua(benchmark::State& state) {
  ChunkLua(state, "local r = {} for i = 1, #t do r[i] = t[i] end table.sort(r) return r", ShuffledTableLua);
}

void FibLua(benchmark::State& state) {
  ChunkLua(state, "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end "
                  "return fib(20)");
}
#endif

}  // namespace

BENCHMARK(ParseFormulaZotkl)->Name("parse_formula/zotkl");
BENCHMARK(EvalFormulaZotkl)->Name("eval_formula/zotkl");
BENCHMARK(EvalFormulaCpp)->Name("eval_formula/cpp");
BENCHMARK(LoopZotkl)->Name("loop/zotkl")->Unit(benchmark::kMillisecond);
BENCHMARK(LoopCpp)->Name("loop/cpp")->Unit(benchmark::kMillisecond);
BENCHMARK(ConcatZotkl)->Name("concat/zotkl")->Unit(benchmark::kMillisecond);
BENCHMARK(ConcatCpp)->Name("concat/cpp")->Unit(benchmark::kMillisecond);
BENCHMARK(FibZotkl)->Name("fib/zotkl")->Unit(benchmark::kMillisecond);
BENCHMARK(FibCpp)->Name("fib/cpp")->Unit(benchmark::kMillisecond);
BENCHMARK(LoopWalkZotkl)->Name("loop_walk/zotkl")->Unit(benchmark::kMillisecond);
BENCHMARK(ConcatWalkZotkl)->Name("concat_walk/zotkl")->Unit(benchmark::kMillisecond);
BENCHMARK(FibWalkZotkl)->Name("fib_walk/zotkl")->Unit(benchmark::kMillisecond);
BENCHMARK(ListFilterZotkl)->Name("list_filter/zotkl")->Unit(benchmark::kMillisecond);
BENCHMARK(ListSortZotkl)->Name("list_sort/zotkl")->Unit(benchmark::kMillisecond);
#ifdef ZOT_BENCH_HAVE_MUPARSER
BENCHMARK(ParseFormulaMuparser)->Name("parse_formula/muparser");
BENCHMARK(EvalFormulaMuparser)->Name("eval_formula/muparser");
#endif
#ifdef ZOT_BENCH_HAVE_LUA
BENCHMARK(ParseFormulaLua)->Name("parse_formula/lua");
BENCHMARK(EvalFormulaLua)->Name("eval_formula/lua");
BENCHMARK(LoopLua)->Name("loop/lua")->Unit(benchmark::kMillisecond);
BENCHMARK(ConcatLua)->Name("concat/lua")->Unit(benchmark::kMillisecond);
BENCHMARK(FibLua)->Name("fib/lua")->Unit(benchmark::kMillisecond);
BENCHMARK(ListFilterLua)->Name("list_filter/lua")->Unit(benchmark::kMillisecond);
BENCHMARK(ListSortLua)->Name("list_sort/lua")->Unit(benchmark::kMillisecond);
#endif
