// norms_test.cpp: the three matrix norms on known matrices, and their transpose relation.
#include "norms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

struct NormCase {
  const char* about;
  int N;
  double A[3][3];
  double rowSum, columnSum, euclidean;  // exact doubles
};

const NormCase kCases[] = {
    {"zero matrix", 2, {{0, 0}, {0, 0}}, 0, 0, 0},
    {"no rows", 0, {{5}}, 0, 0, 0},
    {"negative count", -1, {{5}}, 0, 0, 0},
    {"2x2: 0.1+0.5 sums up to 0.6000000000000001, squares to 0.22000000000000006",
     2, {{0.1, 0.4}, {0.1, 0.2}}, 0.5, 0.6000000000000001, 0.46904157598234303},
    {"absolute values", 1, {{-3}}, 3, 3, 3},
    {"rows and columns differ", 3, {{1, -2, 0}, {0, 0, 4}, {0, 0, -4}}, 4, 8, std::sqrt(37.0)},
};

void load(const double (&small)[3][3], Matrix A) {
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) A[i][j] = small[i][j];
}

TEST(Norms, KnownMatrices) {
  for (const NormCase& c : kCases) {
    SCOPED_TRACE(c.about);
    Matrix A = {};
    load(c.A, A);
    EXPECT_EQ(rowSumNorm(A, c.N, c.N), c.rowSum);
    EXPECT_EQ(columnSumNorm(A, c.N, c.N), c.columnSum);
    EXPECT_EQ(euclideanNorm(A, c.N, c.N), c.euclidean);
  }
}

TEST(Norms, NanSumNeverBecomesTheMaximum) {
  Matrix A = {{std::numeric_limits<double>::quiet_NaN(), 0}, {0.25, 0.5}};
  EXPECT_EQ(rowSumNorm(A, 2, 2), 0.75);
  EXPECT_EQ(columnSumNorm(A, 2, 2), 0.5);
  EXPECT_TRUE(std::isnan(euclideanNorm(A, 2, 2)));
}

// Row sums of A are the column sums of its transpose, summed in the same order.
TEST(Norms, RowSumOfTransposeIsColumnSum) {
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> element(-1, 1);
  for (int N = 1; N <= kCapacity; N++) {
    Matrix A, T;
    for (int i = 0; i < N; i++)
      for (int j = 0; j < N; j++) T[j][i] = A[i][j] = element(random);
    EXPECT_EQ(rowSumNorm(A, N, N), columnSumNorm(T, N, N)) << "N = " << N;
    EXPECT_EQ(columnSumNorm(A, N, N), rowSumNorm(T, N, N)) << "N = " << N;
  }
}

}  // namespace
