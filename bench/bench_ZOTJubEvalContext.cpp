// The evaluation hot path around every call: creating a context, pushing and popping the call
// stack, testing the jump flags.
#include "ZOTJubEvalContextSimple.h"

#include <benchmark/benchmark.h>

static void BM_ContextCreation(benchmark::State& state) {
  ZOTJubEvalContextSimple outer;   // nested contexts do not reseed the generator
  for (auto _ : state) {
    ZOTJubEvalContextSimple ctx;
    benchmark::DoNotOptimize(&ctx);
  }
}
BENCHMARK(BM_ContextCreation);

static void BM_CallStackPushPop(benchmark::State& state) {
  ZOTJubEvalContextSimple ctx;
  const ZOTUnicodeString name("Length");
  for (auto _ : state) {
    ctx.StartFunction(name, state.range(0) != 0, 3);
    benchmark::DoNotOptimize(ctx.ShouldJumpInstruction());
    ctx.EndFunction(state.range(0) != 0);
  }
}
BENCHMARK(BM_CallStackPushPop)->Arg(0)->Arg(1);
