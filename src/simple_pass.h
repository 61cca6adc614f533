// simple_pass.h: a simple-iteration pass on rows laid out side by side in registers.
#pragma once

#include <cmath>
#include <cstring>
#include <type_traits>

#include "itersolve.h"

// Row i of Y = A*X + B is summed as the passes' rounding demands: start from
// B[i], add A[i][0]*X[0], then A[i][1]*X[1], ... Rows are independent, so
// several ride side by side in one register, each lane with its own product
// and its own sum: the same bits as one row at a time. What costs is the
// chain from X[0] of one pass to X[0] of the next (a broadcast, a product
// and N sums), so X stays in registers and X[j] is spread to every lane from
// there. The pass leaves its rows in the same layout for the next.

// GCC's and Clang's vector extension: on every target, with no instruction
// set of its own; the x86-64 broadcasts use AVX or AVX2 (simple_pass_x86.h).
typedef double Pair __attribute__((vector_size(16)));
typedef double Quad __attribute__((vector_size(32)));

// How a layout spreads X[j] to the lanes of the four-row blocks: AVX2 moves a
// lane from register to register in one step, AVX in two; Portable has none.
enum class Spreading { Portable, Avx, Avx2 };

// ---- Layout ----------------------------------------------------------------

// N rows in blocks of Width at most: rows 0..4Q-1 in fours, then pairs, then
// single rows, in row order.
template <int N, int Width>
struct Layout {
  static constexpr int Q = Width >= 4 ? N / 4 : 0;
  static constexpr int P = Width >= 2 ? (N - 4 * Q) / 2 : 0;
  static constexpr int S = N - 4 * Q - 2 * P;
};

// Count blocks of T; none at all for a count of 0, so a layout without fours
// or pairs carries nothing for them.
template <typename T, int Count>
struct Blocks {
  T block[Count];
  T& operator[](int k) { return block[k]; }
  const T& operator[](int k) const { return block[k]; }
};
template <typename T>
struct Blocks<T, 0> {};

// A vector of N values (X, B, a column of A) in the layout.
template <int N, int Width>
struct Rows {
  using L = Layout<N, Width>;
  [[no_unique_address]] Blocks<Quad, L::Q> q;
  [[no_unique_address]] Blocks<Pair, L::P> p;
  [[no_unique_address]] Blocks<double, L::S> s;
};

// The columns of A, each split as the rows are: column[j] holds A[i][j].
template <int N, int Width>
struct Columns {
  Rows<N, Width> column[N > 0 ? N : 1];
};

template <int N, int Width>
[[gnu::always_inline]] inline double element(const Rows<N, Width>& x, int i) {
  using L = Layout<N, Width>;
  if constexpr (L::Q > 0)
    if (i < 4 * L::Q) return x.q[i / 4][i % 4];
  i -= 4 * L::Q;
  if constexpr (L::P > 0)
    if (i < 2 * L::P) return x.p[i / 2][i % 2];
  if constexpr (L::S > 0) return x.s[i - 2 * L::P];
  return 0;
}

// values[0..N) into the layout, and back.
template <int N, int Width>
[[gnu::always_inline]] inline void toRows(const double* values, Rows<N, Width>* x) {
  using L = Layout<N, Width>;
  if constexpr (L::Q > 0)
    for (int k = 0; k < L::Q; k++) std::memcpy(&x->q[k], values + 4 * k, sizeof(Quad));
  if constexpr (L::P > 0)
    for (int k = 0; k < L::P; k++) std::memcpy(&x->p[k], values + 4 * L::Q + 2 * k, sizeof(Pair));
  if constexpr (L::S > 0)
    for (int k = 0; k < L::S; k++) x->s[k] = values[4 * L::Q + 2 * L::P + k];
}

template <int N, int Width>
[[gnu::always_inline]] inline void fromRows(const Rows<N, Width>& x, double* values) {
  using L = Layout<N, Width>;
  if constexpr (L::Q > 0)
    for (int k = 0; k < L::Q; k++) std::memcpy(values + 4 * k, &x.q[k], sizeof(Quad));
  if constexpr (L::P > 0)
    for (int k = 0; k < L::P; k++) std::memcpy(values + 4 * L::Q + 2 * k, &x.p[k], sizeof(Pair));
  if constexpr (L::S > 0)
    for (int k = 0; k < L::S; k++) values[4 * L::Q + 2 * L::P + k] = x.s[k];
}

// A's columns in the layout.
template <int N, int Width>
inline void toColumns(const Matrix A, Columns<N, Width>* columns) {
  for (int j = 0; j < N; j++) {
    double column[kCapacity];
    for (int i = 0; i < N; i++) column[i] = A[i][j];
    toRows<N, Width>(column, &columns->column[j]);
  }
}

// ---- Spreading X[j] to the lanes --------------------------------------------

// X[j] in every lane of each block kind the layout has (a Quad outside AVX
// code would change how it is passed, so a layout without fours has none).
struct None {};
template <int N, int Width>
struct Spread {
  using L = Layout<N, Width>;
  [[no_unique_address]] std::conditional_t<(L::Q > 0), Quad, None> q;
  [[no_unique_address]] std::conditional_t<(L::P > 0), Pair, None> p;
  double s;
};

// Quads cross into these helpers by address: a Quad passed by value from code
// compiled without AVX would change how it is passed. The generic code above
// and below is always inlined into a loop compiled for the instruction set,
// and these, which need it, then inline there too (simple_pass_x86.h has
// the AVX and AVX2 ones).
template <Spreading How>
void laneOfQuad(const Quad& v, int lane, Quad* out);
template <Spreading How>
void fromPair(Pair v, Quad* out);
template <Spreading How>
void lowHalf(const Quad& v, Pair* out);

// Without an instruction set of its own (WebAssembly's 128-bit vectors) a
// Quad is two halves: a lane is spread within its half, and that one
// spread serves both halves.
template <>
[[gnu::always_inline]] inline void laneOfQuad<Spreading::Portable>(const Quad& v, int lane, Quad* out) {
  switch (lane) {
    case 0: *out = __builtin_shufflevector(v, v, 0, 0, 0, 0); break;
    case 1: *out = __builtin_shufflevector(v, v, 1, 1, 1, 1); break;
    case 2: *out = __builtin_shufflevector(v, v, 2, 2, 2, 2); break;
    default: *out = __builtin_shufflevector(v, v, 3, 3, 3, 3); break;
  }
}
template <>
[[gnu::always_inline]] inline void fromPair<Spreading::Portable>(Pair v, Quad* out) {
  *out = __builtin_shufflevector(v, v, 0, 1, 0, 1);
}
template <>
[[gnu::always_inline]] inline void lowHalf<Spreading::Portable>(const Quad& v, Pair* out) {
  *out = __builtin_shufflevector(v, v, 0, 1);
}

// X[j], j known at compile time once the pass is unrolled, in every lane.
// Only the kinds the layout has are formed.
template <int N, int Width, Spreading How>
[[gnu::always_inline]] inline Spread<N, Width> spread(const Rows<N, Width>& x, int j) {
  using L = Layout<N, Width>;
  Spread<N, Width> e = {};
  if constexpr (L::Q > 0) {
    if (j < 4 * L::Q) {
      laneOfQuad<How>(x.q[j / 4], j % 4, &e.q);
      if constexpr (L::P > 0) lowHalf<How>(e.q, &e.p);
      if constexpr (L::S > 0) e.s = e.q[0];
      return e;
    }
  }
  j -= 4 * L::Q;
  if constexpr (L::P > 0) {
    if (j < 2 * L::P) {
      const Pair v = x.p[j / 2];
      e.p = j % 2 ? __builtin_shufflevector(v, v, 1, 1) : __builtin_shufflevector(v, v, 0, 0);
      if constexpr (L::Q > 0) fromPair<How>(e.p, &e.q);
      if constexpr (L::S > 0) e.s = e.p[0];
      return e;
    }
  }
  if constexpr (L::S > 0) {
    e.s = x.s[j - 2 * L::P];
    if constexpr (L::P > 0) e.p = Pair{e.s, e.s};
    if constexpr (L::Q > 0) e.q = Quad{e.s, e.s, e.s, e.s};
  }
  return e;
}

// ---- The pass --------------------------------------------------------------

// Y = A*X + B, every row in its own order; A, B and Y in the layout.
template <int N, int Width, Spreading How>
[[gnu::always_inline]] inline void simplePass(const Columns<N, Width>& A, const Rows<N, Width>& B, const Rows<N, Width>& X,
                       Rows<N, Width>* Y) {
  using L = Layout<N, Width>;
  *Y = B;
#pragma GCC unroll 10
  for (int j = 0; j < N; j++) {
    const Spread<N, Width> e = spread<N, Width, How>(X, j);
    const Rows<N, Width>& a = A.column[j];
    if constexpr (L::Q > 0)
#pragma GCC unroll 2
      for (int k = 0; k < L::Q; k++) Y->q[k] = a.q[k] * e.q + Y->q[k];
    if constexpr (L::P > 0)
#pragma GCC unroll 5
      for (int k = 0; k < L::P; k++) Y->p[k] = a.p[k] * e.p + Y->p[k];
    if constexpr (L::S > 0)
#pragma GCC unroll 10
      for (int k = 0; k < L::S; k++) Y->s[k] = a.s[k] * e.s + Y->s[k];
  }
}

// The same Y, a column at a time in a loop the compiler keeps, with X[j] read
// from memory (x, X in row order) and spread as it is loaded. For V8: it
// keeps a pass's sums in the order its code has them, and the unrolled pass
// has each block's whole sum before the next block's (five chains of ten at
// N = 10, too many waiting sums for the CPU's queues), where this loop has a
// column of every block at a time. The loop's counting and X's store and
// load back cost less than that.
template <int N, int Width>
[[gnu::always_inline]] inline void simplePassByColumns(const Columns<N, Width>& A, const Rows<N, Width>& B,
                                                       const double* x, Rows<N, Width>* Y) {
  using L = Layout<N, Width>;
  *Y = B;
  const Rows<N, Width>* a = A.column;
  const double* const end = x + N;
#pragma GCC unroll 1
  for (; x != end; x++, a++) {
    const double v = *x;
    if constexpr (L::Q > 0)
      for (int k = 0; k < L::Q; k++) Y->q[k] = a->q[k] * Quad{v, v, v, v} + Y->q[k];
    if constexpr (L::P > 0)
      for (int k = 0; k < L::P; k++) Y->p[k] = a->p[k] * Pair{v, v} + Y->p[k];
    if constexpr (L::S > 0)
      for (int k = 0; k < L::S; k++) Y->s[k] = a->s[k] * v + Y->s[k];
  }
}

// ---- The change ------------------------------------------------------------

// T[i] = (X[i] - Y[i])^2, and their sum in whatever order is quickest.
template <int N, int Width>
[[gnu::always_inline]] inline double changeTerms(const Rows<N, Width>& X, const Rows<N, Width>& Y, Rows<N, Width>* T) {
  using L = Layout<N, Width>;
  Pair two = {0, 0};
  double sum = 0;
  if constexpr (L::Q > 0) {
    for (int k = 0; k < L::Q; k++) {
      const Quad c = X.q[k] - Y.q[k];
      T->q[k] = c * c;
    }
    Quad four = T->q[0];
    for (int k = 1; k < L::Q; k++) four = four + T->q[k];
    two = __builtin_shufflevector(four, four, 0, 1) + __builtin_shufflevector(four, four, 2, 3);
  }
  if constexpr (L::P > 0) {
    for (int k = 0; k < L::P; k++) {
      const Pair c = X.p[k] - Y.p[k];
      T->p[k] = c * c;
      two = two + T->p[k];
    }
  }
  if constexpr (L::Q > 0 || L::P > 0) sum = two[0] + two[1];
  if constexpr (L::S > 0) {
    for (int k = 0; k < L::S; k++) {
      const double c = X.s[k] - Y.s[k];
      T->s[k] = c * c;
      sum = T->s[k] + sum;
    }
  }
  return sum;
}

// ---- The quick test --------------------------------------------------------

// Most passes are decided without the in-order sum. The stopping rule goes
// on while bound <= d = sqrt(S), S the change sum in row order. Every term
// t_i = c_i * c_i is >= 0 and the same double in any order, so a sum S' of
// them in another order (changeTerms's) lies close to S: of N <= 10 terms,
// each meets at most kMaxAdditions = 9 of the additions, each rounding by a
// factor in [1-u, 1+u] (u = 2^-53; a sum in the subnormals is exact), so with
// T the exact sum,
//   T (1-u)^9 <= S, S' <= T (1+u)^9,  hence  S >= S' (1-u)^9/(1+u)^9 >= S' (1-18u).
// sqrt is correctly rounded and monotone and bound is a double, so
// S >= bound^2 (exactly) gives bound <= fl(sqrt(S)). With
// h = fl(fl(bound*bound) * (1 + m)) and bound^2 normal,
// h >= bound^2 (1-u)^2 (1 + m), so S' > h gives
//   S > bound^2 (1-u)^2 (1-18u) (1 + m),
// which is above bound^2 once (1 + m) > 1 / ((1-u)^2 (1-18u)), about
// 1 + 20u: the margin needed is m > 20u, about 2^-48.7. The one chosen,
// m = 2^-40 = 8192u, has about 9 bits to spare. So a pass whose S' exceeds h
// goes on, as the in-order sum would decide.
// S' NaN (a NaN term) compares false and leaves the pass to S, NaN too;
// S' = +inf means a term is +inf, and S with it, or T is within 9u of the
// largest double, far above h. The range [2^-500, 2^500] for the bound only
// keeps bound^2 normal, as the proof needs; outside it h is +inf and the
// in-order sum decides every pass, which is exact, only slower.
inline constexpr int kMaxAdditions = kCapacity - 1;
inline constexpr double kQuickMargin = 0x1p-40;
static_assert(kMaxAdditions == 9, "the proof's 18u and 20u count 9 additions per term");
static_assert(kQuickMargin > 20 * 0x1p-53, "the margin must exceed the 20u the proof needs");

inline double quickThreshold(double bound) {
  if (!(bound >= 0x1p-500 && bound <= 0x1p500)) return INFINITY;
  return (bound * bound) * (1 + kQuickMargin);
}

// The sum of T in row order, sum = T[i] + sum, as the stopping rule takes it.
template <int N, int Width>
[[gnu::always_inline]] inline double changeSum(const Rows<N, Width>& T) {
  double sum = 0;
  for (int i = 0; i < N; i++) sum = element<N, Width>(T, i) + sum;
  return sum;
}
