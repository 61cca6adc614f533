// layouts_x86.cpp: the simple-iteration loops of four rows to a register, with AVX or AVX2 (x86-64).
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

template <std::size_t... Sizes>
PassLoop pick(SimpleLayout layout, int N, std::index_sequence<Sizes...>) {
  constexpr PassLoop avx[] = {&avxLoop<static_cast<int>(Sizes)>...};
  constexpr PassLoop avx2[] = {&avx2Loop<static_cast<int>(Sizes)>...};
  return layout == SimpleLayout::QuadsAvx2 ? avx2[N] : avx[N];
}

}  // namespace

PassLoop platformLoopFor(SimpleLayout layout, int N) {
  return platformRuns(layout) ? pick(layout, N, std::make_index_sequence<kCapacity + 1>()) : nullptr;
}

// Also false where the operating system does not save the AVX registers.
bool platformRuns(SimpleLayout layout) {
  if (layout == SimpleLayout::QuadsAvx) return __builtin_cpu_supports("avx");
  if (layout == SimpleLayout::QuadsAvx2) return __builtin_cpu_supports("avx2");
  return false;
}
