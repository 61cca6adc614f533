// passes.cpp: the pass matrix and the run-time choice of an unrolled pass.
#include "passes.h"

#include <utility>

void passMatrix(const Matrix A, int N, int method, Matrix M) {
  for (int i = 0; i < N; i++)
    for (int j = 0; j < N; j++) M[i][j] = method == kSimpleIteration ? A[j][i] : A[i][j];
}

namespace {

template <std::size_t... Sizes>
PassFunction pick(int method, int N, std::index_sequence<Sizes...>) {
  constexpr PassFunction simple[] = {&simplePass<static_cast<int>(Sizes)>...};
  constexpr PassFunction seidel[] = {&seidelPass<static_cast<int>(Sizes)>...};
  const int size = N < 0 ? 0 : N;  // no rows: every loop is empty, as for 0
  return method == kSimpleIteration ? simple[size] : seidel[size];
}

}  // namespace

PassFunction passFor(int method, int N) {
  return pick(method, N, std::make_index_sequence<kCapacity + 1>());
}
