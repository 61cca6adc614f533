// same_bytes_test.cpp: systems whose iteration counts and digits tell apart
// builds that round differently give another build (ITERSOLVE_TARGET) the
// very bytes of this one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "run_program.h"
#include "runner_paths.h"

namespace {

// A = q/(|u||v|) * u v^T with v close to u: nearly rank one and nearly
// symmetric, so the spectral radius is close to ||A||_F = q and the passes run
// long enough for one differently rounded product to change the count or a
// digit (a build with FMA differs on most of these; random systems hide it).
std::string nearRankOneSystem(std::mt19937_64& random, int N, double q, int method) {
  std::uniform_real_distribution<double> component(0.2, 1), tilt(-0.05, 0.05), term(-10, 10);
  double u[10], v[10], uu = 0, vv = 0;
  for (int i = 0; i < N; i++) {
    u[i] = component(random);
    v[i] = u[i] + tilt(random);
    uu += u[i] * u[i];
    vv += v[i] * v[i];
  }
  const double scale = q / std::sqrt(uu * vv);
  std::string input = std::to_string(N) + "\n1e-9\n";
  char word[32];
  for (int i = 0; i < N; i++)
    for (int j = 0; j < N; j++) {
      std::snprintf(word, sizeof word, "%.17g ", scale * u[i] * v[j]);
      input += word;
    }
  input += "\n";
  for (int i = 0; i < N; i++) {
    std::snprintf(word, sizeof word, "%.17g ", term(random));
    input += word;
  }
  return input + "\n" + std::to_string(method) + "\n";
}

// 300 systems in 12 parts that run side by side; each part draws the whole
// sequence up to its end, so the systems are the same however it is split.
constexpr int kSystems = 300;
constexpr int kParts = 12;

class SameBytes : public testing::TestWithParam<int> {};

TEST_P(SameBytes, NearRankOneSystems) {
  const Target target = programUnderTest(ITERSOLVE_BINARY);
  if (target.command == ITERSOLVE_BINARY) GTEST_SKIP() << "no other build named in ITERSOLVE_TARGET";
  const std::vector<std::string> settings = localeSettings("LC_ALL=C.UTF-8");
  std::mt19937_64 random(20261223);
  std::uniform_real_distribution<double> norm(0.99, 0.999);
  const int first = GetParam() * kSystems / kParts, end = (GetParam() + 1) * kSystems / kParts;
  for (int k = 0; k < end; k++) {
    const int N = 2 + k % 9;
    const std::string input = nearRankOneSystem(random, N, norm(random), 1 + k / 9 % 2);
    if (k < first) continue;
    const ProgramRun here = runProgram(ITERSOLVE_BINARY, input, settings);
    const ProgramRun there = runTarget(target, input, settings);
    ASSERT_EQ(here.status, 0) << input;
    ASSERT_EQ(there.output, expectedText(target, here.output, "UTF-8")) << "system " << k << ":\n" << input;
    ASSERT_EQ(there.status, here.status) << input;
  }
}

INSTANTIATE_TEST_SUITE_P(Parts, SameBytes, testing::Range(0, kParts));

}  // namespace
