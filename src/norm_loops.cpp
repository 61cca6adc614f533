// norm_loops.cpp: the pass loops of both methods that measure a pass's change in the m- or the l-norm (--norm).
#include <utility>

#include "layouts.h"
#include "norms.h"
#include "plain_loop.h"

namespace {

// A pass of method (1: every new value from the previous X; 2: Seidel's, in
// place) with each row summed as the Euclidean loops sum it, from B[i], then
// A[i][0]*X[0], A[i][1]*X[1], ...; returns d, its change in the norm Kind,
// the terms X_{k-1}[i] - X_k[i] taken from i = 0 up (norms.h's lengthTerm).
template <int N, int Method, Norm Kind>
[[gnu::always_inline]] inline double normPass(const Matrix A, const Vector B, Vector X) {
  double d = 0;
  if constexpr (Method == kSimpleIteration) {
    Vector Y;
#pragma GCC unroll 16
    for (int i = 0; i < N; i++) {
      Y[i] = B[i];
#pragma GCC unroll 16
      for (int j = 0; j < N; j++) Y[i] = A[i][j] * X[j] + Y[i];
      d = lengthTerm<Kind>(X[i] - Y[i], d);
    }
    for (int i = 0; i < N; i++) X[i] = Y[i];
  } else {
#pragma GCC unroll 16
    for (int i = 0; i < N; i++) {
      double value = B[i];
#pragma GCC unroll 16
      for (int j = 0; j < N; j++) value = A[i][j] * X[j] + value;
      d = lengthTerm<Kind>(X[i] - value, d);
      X[i] = value;
    }
  }
  return d;
}

// The loop of one size, method and norm. A pass goes on while bound <= d
// (rule is linearRule's: its S is d). One layout only: a course's norm is
// asked for to follow a textbook's rule, not for speed.
template <int N, int Method, Norm Kind>
[[gnu::noinline]] bool normLoop(const Matrix A, const Vector B, const StoppingRule& rule, LoopState* state,
                                PassCount until) {
  return plainLoop<N>(A, B, rule, state, until, [](const Matrix a, const Vector b, Vector x) {
    return normPass<N, Method, Kind>(a, b, x);  // d = |X_k - X_{k-1}| in the norm
  });
}

template <int Method, Norm Kind, std::size_t... Sizes>
PassLoop pick(int N, std::index_sequence<Sizes...>) {
  constexpr PassLoop loops[] = {&normLoop<static_cast<int>(Sizes), Method, Kind>...};
  return loops[N];
}

template <int Method>
PassLoop pickNorm(Norm norm, int N) {
  const auto sizes = std::make_index_sequence<kCapacity + 1>();
  return norm == Norm::Rows ? pick<Method, Norm::Rows>(N, sizes) : pick<Method, Norm::Columns>(N, sizes);
}

}  // namespace

PassLoop normLoopFor(int method, Norm norm, int N) {
  return method == kSimpleIteration ? pickNorm<kSimpleIteration>(norm, N) : pickNorm<kSeidelIteration>(norm, N);
}
