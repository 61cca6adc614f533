// layouts_x86.cpp: the simple-iteration loops of four rows to a register, with AVX, AVX2 or AVX-512VL (x86-64).
#include <utility>

#include "platform_layouts.h"
#include "simple_loop.h"
#include "simple_pass_x86.h"

namespace {

template <int N>
[[gnu::noinline, gnu::flatten, gnu::target("avx")]] bool avxLoop(const Matrix A, const Vector B,
                                                                const StoppingRule& rule, LoopState* state,
                                                                PassCount until) {
  return simpleStretch<N, 4, Spreading::Avx>(A, B, rule, state, until);
}

template <int N>
[[gnu::noinline, gnu::flatten, gnu::target("avx2")]] bool avx2Loop(const Matrix A, const Vector B,
                                                                  const StoppingRule& rule, LoopState* state,
                                                                  PassCount until) {
  return simpleStretch<N, 4, Spreading::Avx2>(A, B, rule, state, until);
}

// AVX2's loop with AVX-512VL's 32 vector registers: the same 256-bit
// operations (EVEX-encoded where a register above 15 takes part), with room
// for the three X, the spreads and the sums that AVX2's 16 registers do not
// hold at N = 9, where the four of X's first rows is spilled and reloaded on
// the chain from one pass to the next. GCC is told to keep to 256-bit
// vectors where it copies blocks of its own accord, as in AVX2's loop;
// Clang has no such word in a target attribute, and would drop the whole
// attribute for it.
#if defined(__clang__)
#define ITERSOLVE_AVX512_TARGET "avx2,avx512f,avx512vl"
#else
#define ITERSOLVE_AVX512_TARGET "avx2,avx512f,avx512vl,prefer-vector-width=256"
#endif
template <int N>
[[gnu::noinline, gnu::flatten, gnu::target(ITERSOLVE_AVX512_TARGET)]] bool avx512Loop(
    const Matrix A, const Vector B, const StoppingRule& rule, LoopState* state, PassCount until) {
  return simpleStretch<N, 4, Spreading::Avx2>(A, B, rule, state, until);
}

template <std::size_t... Sizes>
PassLoop pick(SimpleLayout layout, int N, std::index_sequence<Sizes...>) {
  constexpr PassLoop avx[] = {&avxLoop<static_cast<int>(Sizes)>...};
  constexpr PassLoop avx2[] = {&avx2Loop<static_cast<int>(Sizes)>...};
  constexpr PassLoop avx512[] = {&avx512Loop<static_cast<int>(Sizes)>...};
  switch (layout) {
    case SimpleLayout::QuadsAvx2: return avx2[N];
    case SimpleLayout::QuadsAvx512: return avx512[N];
    default: return avx[N];
  }
}

}  // namespace

PassLoop platformLoopFor(SimpleLayout layout, int N) {
  return platformRuns(layout) ? pick(layout, N, std::make_index_sequence<kCapacity + 1>()) : nullptr;
}

// Also false where the operating system does not save the AVX registers
// (for AVX-512 also the mask registers, the upper halves of zmm0-15 and
// zmm16-31): the compiler's check reads what it saves (XCR0) too.
bool platformRuns(SimpleLayout layout) {
  if (layout == SimpleLayout::QuadsAvx) return __builtin_cpu_supports("avx");
  if (layout == SimpleLayout::QuadsAvx2) return __builtin_cpu_supports("avx2");
  if (layout == SimpleLayout::QuadsAvx512)
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
  return false;
}
