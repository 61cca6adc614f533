// equations_test.cpp: A·x = b's iteration form at the edges of the doubles, and the order of its equations in which the diagonal dominates.
#include "equations.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// ---- The iteration form at its edges ----------------------------------------

constexpr double kMax = DBL_MAX, kTiny = 4.9406564584124654e-324;  // the largest double, the least subnormal

struct FormCase {
  const char* about;
  int N;
  Matrix a;
  Vector b;
  int overflowed;  // the row refused, or -1
  int zero;        // the first zero on the diagonal, or -1
};

const FormCase kFormCases[] = {
    {"b_i / a_ii past the range", 2, {{2, 1}, {1, 1e-300}}, {1, 1e10}, 1, -1},
    {"a_ij / a_ii right of the diagonal past the range", 2, {{1e-300, 1e10}, {1, 2}}, {1, 1}, 0, -1},
    {"a_ij / a_ii left of the diagonal past the range", 2, {{2, 1}, {1e10, 1e-300}}, {1, 0}, 1, -1},
    {"right of the diagonal, negative: -inf", 3, {{1, 0, 0}, {0, -1e-300, -1e10}, {0, 0, 1}}, {1, 1, 1}, 1, -1},
    {"a large quotient within the range", 3, {{1, 0, 0}, {0, 1, 0}, {0, 0.5, 1e-300}}, {0, 0, 0}, -1, -1},
    {"the last row's first column past the range", 3, {{1, 0, 0}, {0, 1, 0}, {1e10, 0, -1e-300}}, {0, 0, 0}, 2, -1},
    {"two rows past the range: the first is named", 3, {{1, 0, 0}, {0, 1e-300, 1e10}, {0, 1e10, 1e-300}}, {1, 1, 1}, 1, -1},
    {"the largest double over 1 and -1 is no overflow", 2, {{1, kMax}, {-kMax, -1}}, {kMax, -kMax}, -1, -1},
    {"the largest double over a half is", 2, {{1, 0}, {kMax, 0.5}}, {0, 0}, 1, -1},
    {"1 over the least subnormal is", 1, {{kTiny}}, {1}, 0, -1},
    {"a quotient below the least subnormal is 0, no overflow", 2, {{1e300, 1e-30}, {0, 1}}, {1e-30, 0}, -1, -1},
    {"a zero on the diagonal, of either sign", 3, {{1, 0, 0}, {0, -0.0, 0}, {0, 0, 0}}, {1, 1, 1}, -1, 1},
    {"the least subnormal on the diagonal is no zero", 1, {{kTiny}}, {0}, -1, -1},
};

// Each quotient is one IEEE division, rounded once: A[i][j] = -a_ij / a_ii
// (of either sign of zero), A[i][i] = 0, B[i] = b_i / a_ii, bit for bit;
// an infinity anywhere in a row, on either side of the diagonal or in B,
// refuses that row, the first such.
TEST(IterationForm, OneDivisionEachAndTheFirstRowPastTheRange) {
  for (const FormCase& c : kFormCases) {
    SCOPED_TRACE(c.about);
    EXPECT_EQ(zeroDiagonalRow(c.a, c.N), c.zero);
    if (c.zero >= 0) continue;
    Matrix A;
    Vector B;
    toIterationForm(c.a, c.b, c.N, nullptr, A, B);
    for (int i = 0; i < c.N; i++) {
      for (int j = 0; j < c.N; j++) {
        const double expected = i == j ? 0.0 : -c.a[i][j] / c.a[i][i];
        EXPECT_EQ(std::signbit(A[i][j]), std::signbit(expected)) << i << " " << j;
        if (!std::isnan(expected)) {
          EXPECT_EQ(A[i][j], expected) << i << " " << j;
        }
      }
      EXPECT_EQ(std::signbit(B[i]), std::signbit(c.b[i] / c.a[i][i])) << i;
      EXPECT_EQ(B[i], c.b[i] / c.a[i][i]) << i;
    }
    EXPECT_EQ(overflowedRow(A, B, c.N), c.overflowed);
  }
}

// The signs of zero quotients, which the form keeps for the passes (the
// echo shows them as 0): -0 from a zero over a positive diagonal, and from
// -0 over a negative one.
TEST(IterationForm, ZeroQuotientsKeepTheirSign) {
  const Matrix a = {{-4, 0, -0.0}, {0, 5, -0.0}, {0, 0, 1}};
  const Vector b = {0, -0.0, 0};
  Matrix A;
  Vector B;
  toIterationForm(a, b, 3, nullptr, A, B);
  EXPECT_FALSE(std::signbit(A[0][1]));  // -0 / -4
  EXPECT_TRUE(std::signbit(A[0][2]));   // 0 / -4
  EXPECT_TRUE(std::signbit(A[1][0]));   // -0 / 5
  EXPECT_FALSE(std::signbit(A[1][2]));  // 0 / 5
  EXPECT_TRUE(std::signbit(B[0]));      // 0 / -4
  EXPECT_TRUE(std::signbit(B[1]));      // -0 / 5
  EXPECT_FALSE(std::signbit(B[2]));     // 0 / 1
  for (int i = 0; i < 3; i++) EXPECT_FALSE(std::signbit(A[i][i])) << i;
}

// ---- The order of the equations ---------------------------------------------

struct OrderCase {
  const char* about;
  int N;
  Matrix a;
  std::vector<int> order;  // empty: none
};

const OrderCase kOrderCases[] = {
    {"already dominant", 2, {{4, 1}, {1, 3}}, {0, 1}},
    {"a zero on the diagonal, dominant swapped", 2, {{0, 3}, {4, 1}}, {1, 0}},
    {"three in a cycle", 3, {{1, 0.2, 5}, {4, 1, 0.5}, {0.1, 3, 0.1}}, {1, 2, 0}},
    {"ties are not dominance: |a| must exceed the rest", 2, {{1, 1}, {1, 1}}, {}},
    {"two rows dominating one column", 2, {{4, 1}, {5, 1}}, {}},
    {"a row dominating none", 3, {{4, 1, 1}, {1, 1, 1}, {1, 1, 4}}, {}},
    {"the largest on the diagonal is not enough", 3, {{3, 2, 2}, {2, 3, 2}, {2, 2, 3}}, {}},
    {"a negative diagonal dominates by its size", 2, {{1, -3}, {-5, 2}}, {1, 0}},
    {"one equation", 1, {{-2}}, {0}},
    {"a lone zero", 1, {{0}}, {}},
};

TEST(DominantOrder, TheOneOrderWhereEachDiagonalExceedsTheRestOfItsRow) {
  for (const OrderCase& c : kOrderCases) {
    int order[kCapacity];
    const bool found = dominantOrder(c.a, c.N, order);
    EXPECT_EQ(found, !c.order.empty()) << c.about;
    if (!found) continue;
    EXPECT_EQ(std::vector<int>(order, order + c.N), c.order) << c.about;
    bool kept = true;
    for (int i = 0; i < c.N; i++) kept = kept && c.order[i] == i;
    EXPECT_EQ(keepsOrder(order, c.N), kept) << c.about;
  }
}

// The equations in another order give the form of the system typed so:
// rows and right-hand sides together, bit for bit.
TEST(IterationForm, EquationsInTheOrderGivenAsIfTypedSo) {
  const Matrix a = {{1, 0.2, 5}, {4, 1, 0.5}, {0.1, 3, 0.1}};
  const Vector b = {1, 2, 3};
  const int order[kCapacity] = {1, 2, 0};
  const Matrix expected = {{4, 1, 0.5}, {0.1, 3, 0.1}, {1, 0.2, 5}};
  const Vector expectedB = {2, 3, 1};
  Matrix A, typedSo;
  Vector B, typedSoB;
  toIterationForm(a, b, 3, order, A, B);
  toIterationForm(expected, expectedB, 3, nullptr, typedSo, typedSoB);
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) EXPECT_EQ(A[i][j], typedSo[i][j]) << i << " " << j;
    EXPECT_EQ(B[i], typedSoB[i]) << i;
  }
  EXPECT_EQ(B[0], 0.5);  // b_2 / a_21 = 2 / 4: the second equation first
}

}  // namespace
