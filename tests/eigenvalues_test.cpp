// eigenvalues_test.cpp: the spectral radius of iteration matrices against their eigenvalues worked out by hand, complex pairs among them.
#include "eigenvalues.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct RadiusCase {
  const char* about;
  int N;
  Matrix M;
  bool seidel;  // of Seidel's iteration matrix (E - L)^-1 U rather than of M
  double radius;
};

// A 2 x 2 with a complex pair has |lambda|^2 = det; with real roots, rho is
// the larger |(tr +- sqrt(tr^2 - 4 det)) / 2|. Seidel's matrix of
// [[a, b], [c, d]] is [[a, b], [c a, c b + d]].
const RadiusCase kRadiusCases[] = {
    {"a complex pair, |lambda| = sqrt(1.98)", 2, {{0.7, -1.7}, {1.0, 0.4}}, false, std::sqrt(1.98)},
    {"its Seidel matrix [[0.7, -1.7], [0.7, -1.3]], a pair of sqrt(0.28)", 2, {{0.7, -1.7}, {1.0, 0.4}}, true,
     std::sqrt(0.28)},
    {"a complex pair, sqrt(0.58)", 2, {{-0.9, -1.7}, {1.4, 2.0}}, false, std::sqrt(0.58)},
    {"its Seidel matrix, real roots: (1.28 + sqrt(8.8384)) / 2", 2, {{-0.9, -1.7}, {1.4, 2.0}}, true,
     (1.28 + std::sqrt(8.8384)) / 2},
    {"0.45 (J - E): 0.9 and -0.45 twice", 3, {{0, 0.45, 0.45}, {0.45, 0, 0.45}, {0.45, 0.45, 0}}, false, 0.9},
    {"a rotation by 90 degrees scaled by 0.5", 2, {{0, -0.5}, {0.5, 0}}, false, 0.5},
    {"triangular: its diagonal", 3, {{0.2, 5, -7}, {0, -0.8, 3}, {0, 0, 0.5}}, false, 0.8},
    {"one unknown", 1, {{-3}}, false, 3},
    {"no unknowns", 0, {}, false, 0},
    {"Seidel on a lower triangle: U's diagonal", 2, {{0.5, 0}, {7, -0.25}}, true, 0.5},
};

TEST(SpectralRadius, LargestEigenvalueInSize) {
  for (const RadiusCase& c : kRadiusCases) {
    Matrix T;
    if (c.seidel) seidelMatrix(c.M, c.N, T);
    const double radius = spectralRadius(c.seidel ? T : c.M, c.N);
    EXPECT_NEAR(radius, c.radius, 1e-13 * (1 + c.radius)) << c.about;
  }
}

// The diagonal of 10 x 10: every size the dialogue takes.
TEST(SpectralRadius, TenByTenDiagonal) {
  Matrix M = {};
  for (int i = 0; i < kCapacity; i++) M[i][i] = (i % 2 ? -0.1 : 0.1) * (i + 1);
  EXPECT_NEAR(spectralRadius(M, kCapacity), 1.0, 1e-15);
}

// Not told where a number is past the range: an element, an eigenvalue, or
// only the size of a complex pair (1.7e308 (1 +- i), sqrt(2) 1.7e308 in size).
TEST(SpectralRadius, UnknownPastTheDoubles) {
  const struct {
    const char* about;
    int N;
    Matrix M;
  } kCases[] = {
      {"an element", 1, {{INFINITY}}},
      {"an eigenvalue, 2e308", 2, {{1e308, 1e308}, {1e308, 1e308}}},
      {"the size of a complex pair", 2, {{1.7e308, -1.7e308}, {1.7e308, 1.7e308}}},
  };
  for (const auto& c : kCases) EXPECT_TRUE(std::isnan(spectralRadius(c.M, c.N))) << c.about;
}

}  // namespace
