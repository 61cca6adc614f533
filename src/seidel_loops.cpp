// seidel_loops.cpp: the Seidel pass loop, compiled for each size.
#include <cmath>
#include <utility>

#include "layouts.h"
#include "plain_loop.h"
#include "seidel_pass.h"

namespace {

// The loop for one size, so that the pass is unrolled in place. The pass is
// judged on its sum against the stopping rule's threshold, so no square
// root is taken but on the passes that are reported.
template <int N>
[[gnu::noinline]] bool seidelLoop(const Matrix A, const Vector B, const StoppingRule& rule, LoopState* state,
                                  PassCount until) {
  return plainLoop<N>(A, B, rule, state, until, [](const Matrix a, const Vector b, Vector x) {
    return seidelPass<N>(a, b, x);  // S = sum_i (X_{k-1}[i] - X_k[i])^2
  });
}

template <std::size_t... Sizes>
PassLoop pick(int N, std::index_sequence<Sizes...>) {
  constexpr PassLoop loops[] = {&seidelLoop<static_cast<int>(Sizes)>...};
  return loops[N];
}

}  // namespace

PassLoop seidelLoopFor(int N) { return pick(N, std::make_index_sequence<kCapacity + 1>()); }
