// passes.cpp: the pass matrix, and which pass sets this CPU runs.
#include "passes.h"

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
