// layout_trial.cpp: how often the layouts' trial keeps a slow layout, in one-second runs at N = 2, 9 and 10.
//
// layout_trial [RUNS [N...]]: each size's system (N = 2, 9 and 10 unless
// sizes from 2 to 10 are given) is run RUNS times (25 unless given) as the
// program runs it, its plan's clock noting the layout of the last stretch;
// then each layout forced alone, timed over three runs (the fastest
// counts). A run's
// kept layout is judged by its own forced time against the fastest layout's.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "iteration_plan.h"
#include "layout_names.h"
#include "norms.h"
#include "progress.h"

namespace {

// The layout of the last stretch the product's plan timed or looked at.
SimpleLayout lastRunning;

double notingClock(SimpleLayout running) {
  lastRunning = running;
  return progressClock();
}

// A = (q/N) * ones, converging as slowly as the condition allows.
void slowSystem(int N, double q, Matrix A, Vector B) {
  for (int i = 0; i < N; i++) {
    for (int j = 0; j < N; j++) A[i][j] = q / N;
    B[i] = 1 + i;
  }
}

// Seconds a run of plan takes, and its passes.
double timedRun(const Plan& plan, const Matrix A, const Vector B, int N, double bound, PassCount* passes) {
  Vector X;
  const double start = progressClock();
  *passes = iterateWith(plan, A, B, N, bound, kSimpleIteration, Norm::Frobenius, B, X, nullptr, nullptr).passes;
  return progressClock() - start;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 25;
  // q for about a second of passes at each size on a CPU of some 3 GHz.
  struct Size {
    int N;
    double q;
  };
  std::vector<Size> sizes;
  for (int k = 2; k < argc; k++) {
    const int N = std::atoi(argv[k]);
    if (N >= 2 && N <= kCapacity) sizes.push_back({N, N == 2 ? 1 - 5e-8 : 1 - 2e-7});
  }
  if (sizes.empty()) sizes = {{2, 1 - 5e-8}, {9, 1 - 2e-7}, {10, 1 - 2e-7}};
  for (const Size& size : sizes) {
    Matrix A;
    Vector B;
    slowSystem(size.N, size.q, A, B);
    const double q = euclideanNorm(A, size.N, size.N);
    const double bound = ((1 - q) * 1e-9) / q;
    double forced[kLayoutCount] = {};
    double best = INFINITY;
    PassCount passes = 0;
    for (int k = 0; k < kLayoutCount; k++) {
      if (!layoutRuns(kLayouts[k])) continue;
      forced[k] = INFINITY;
      for (int r = 0; r < 3; r++) {
        const double seconds = timedRun({kLayouts[k], kNever, 0, 1, nullptr}, A, B, size.N, bound, &passes);
        if (seconds < forced[k]) forced[k] = seconds;
      }
      if (forced[k] < best) best = forced[k];
      std::printf("N = %d, %-11s forced: %.3f s (%lld passes)\n", size.N, layoutName(kLayouts[k]), forced[k],
                  static_cast<long long>(passes));
    }
    Plan plan = productPlan(kSimpleIteration, size.N);
    plan.clock = notingClock;
    int kept[kLayoutCount] = {}, slow = 0;
    double worst = 1;
    for (int r = 0; r < runs; r++) {
      timedRun(plan, A, B, size.N, bound, &passes);
      int k = 0;
      while (kLayouts[k] != lastRunning) k++;
      kept[k]++;
      const double behind = forced[k] / best;
      if (behind > worst) worst = behind;
      if (behind >= 1.10) slow++;
    }
    std::printf("N = %d: %d runs kept", size.N, runs);
    for (int k = 0; k < kLayoutCount; k++)
      if (kept[k]) std::printf(" %s %d,", layoutName(kLayouts[k]), kept[k]);
    std::printf(" the slowest kept %.3f of the fastest forced; %d runs kept one 10%% slower or more\n", worst, slow);
  }
  return 0;
}
