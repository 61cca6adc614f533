// passes.cpp: the pass matrix and the run-time choice of an unrolled pass.
#include "passes.h"

#include <utility>

void passMatrix(const Matrix A, int N, int method, Matrix M) {
  for (int i = 0; i < N; i++)
    for (int j = 0; j < N; j++) M[i][j] = method == kSimpleIteration ? A[j][i] : A[i][j];
}

bool passSetRuns(PassSet set) {
  if (set == PassSet::Baseline) return true;
#if defined(ITERSOLVE_HAS_AVX)
  // Also false where the operating system does not save the AVX registers.
  return __builtin_cpu_supports("avx");
#else
  return false;
#endif
}

PassSet bestPassSet() { return passSetRuns(PassSet::Avx) ? PassSet::Avx : PassSet::Baseline; }

namespace {

#if defined(ITERSOLVE_HAS_AVX)
template <int N>
constexpr PassFunction simpleAvxFor() {
  if constexpr (N >= kAvxRows) return &simplePassAvx<N>;
  else return &simplePass<N>;
}
#endif

template <std::size_t... Sizes>
PassFunction pick(int method, int N, PassSet set, std::index_sequence<Sizes...>) {
  constexpr PassFunction simple[] = {&simplePass<static_cast<int>(Sizes)>...};
  constexpr PassFunction seidel[] = {&seidelPass<static_cast<int>(Sizes)>...};
  const int size = N < 0 ? 0 : N;  // no rows: every loop is empty, as for 0
#if defined(ITERSOLVE_HAS_AVX)
  constexpr PassFunction simpleAvx[] = {simpleAvxFor<static_cast<int>(Sizes)>()...};
  if (set == PassSet::Avx && method == kSimpleIteration) return simpleAvx[size];
#else
  (void)set;
#endif
  return method == kSimpleIteration ? simple[size] : seidel[size];
}

}  // namespace

PassFunction passFor(int method, int N, PassSet set) {
  return pick(method, N, set, std::make_index_sequence<kCapacity + 1>());
}
