// passes_benchmark.cpp: nanoseconds per pass of the pass loops, against their limit and the plain loop.
//
//   Chain/<N>                one product and N dependent sums a pass: the
//                            loop-carried chain of a simple pass, its limit
//   Unrolled/<N>             simple iteration as a fully unrolled plain scalar
//                            loop, the stopping rule tested every pass
//   SeidelChain/<N>          the dependent chain of a Seidel pass: each row's
//                            product of the row before's new value and the
//                            sums after it
//   SeidelUnrolled/<N>       Seidel iteration as a fully unrolled plain loop
//   Eigen/<N>                simple iteration as a C++ engineer writes it with
//                            Eigen's fixed-size matrices: X = A*X + B and the
//                            norm of the change each pass (Eigen orders its
//                            sums its own way: a measure, not the same bits)
//   Simple/<layout>/<N>      the simple loop of each layout this CPU runs
//   Narrow/<shape>/<N>       WebAssembly's fours (four rows in two 128-bit
//                            vectors), pipelined or one pass at a time, and
//                            its pairs a column at a time (X from memory),
//                            compiled for this CPU with the build's flags
//                            (SSE2 alone in the release build): with
//                            Simple/pairs, what 128-bit vectors allow here,
//                            the measure for the same loops under Node.js
//   Plain/<method>/<N>       the pass loop in its plainest form, the norm
//                            formed twice every pass
//   Product/<method>/<N>     what itersolve runs: its plan for the method and
//                            N, the cycle check, the stretches
//   Traced/<method>/<N>      the same with the history written (to /dev/null)
//   HeavySolve/<variant>     q = 0.999999, eps = 1e-9: N = 10 by simple
//                            iteration, N = 1 by Seidel iteration, whole runs
// After the table, the ratios, from the medians of the repetitions: the
// product's simple pass at N = 10 against the chain, and at every N against
// the unrolled loop, Eigen's and each layout; the Seidel product against its
// chain and unrolled loop.
#include <benchmark/benchmark.h>

#include <Eigen/Core>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "history_file.h"
#include "iteration_plan.h"
#include "layout_names.h"
#include "norms.h"
#include "reference_pass.h"
#include "seidel_pass.h"
#include "simple_loop.h"

namespace {

// ---- Systems ---------------------------------------------------------------

// A = (q/N) * ones: ||A||_F = q and also its spectral radius, so the passes
// converge as slowly as the condition allows.
void slowSystem(int N, double q, Matrix A, Vector B) {
  for (int i = 0; i < N; i++) {
    for (int j = 0; j < N; j++) A[i][j] = q / N;
    B[i] = 1 + i;
  }
}

// Runs of a few million passes, in which the start of a run and of each
// stretch weighs nothing, and the product's layouts are timed as a user's
// run times them.
constexpr double kLoopNorm = 0.99999;
constexpr double kHeavyNorm = 0.999999;
constexpr double kEps = 1e-9;
constexpr int kRepetitions = 5;

// ---- The limits ------------------------------------------------------------

// y = a*x, then N dependent sums: what each simple pass must wait for.
template <int N>
[[gnu::noinline]] double chain(double x, double a, const double* terms, long passes) {
  double c[N > 0 ? N : 1];
  for (int j = 0; j < N; j++) c[j] = terms[j];
  for (long k = 0; k < passes; k++) {
    double y = a * x;
#pragma GCC unroll 10
    for (int j = 0; j < N; j++) y = y + c[j];
    x = y;
  }
  return x;
}

// Row i's new value waits for row i-1's, whose term comes i-th in its sum
// (row 0's waits for the last row's of the pass before, whose term comes
// last): one product, then the sums from there to the row's end.
template <int N>
[[gnu::noinline]] double seidelChain(double x, double a, const double* terms, long passes) {
  double c[N > 0 ? N : 1];
  for (int j = 0; j < N; j++) c[j] = terms[j];
  for (long k = 0; k < passes; k++) {
#pragma GCC unroll 10
    for (int i = 0; i < N; i++) {
      double y = a * x;
      const int sums = i == 0 ? 1 : N - i + 1;
#pragma GCC unroll 10
      for (int j = 0; j < sums; j++) y = y + c[j];
      x = y;
    }
  }
  return x;
}

const double kTerms[10] = {1e-9, 2e-9, 3e-9, 4e-9, 5e-9, 6e-9, 7e-9, 8e-9, 9e-9, 1e-8};

// Passes of a chain, 10 000 at a time.
template <double (*Chain)(double, double, const double*, long)>
void Limit(benchmark::State& state) {
  constexpr long kPasses = 10000;
  double x = 1;
  for (auto _ : state) x = Chain(x, 0.999999, kTerms, kPasses);
  benchmark::DoNotOptimize(x);
  state.SetItemsProcessed(state.iterations() * kPasses);
}

// ---- Fully unrolled plain loops --------------------------------------------

template <int N>
[[gnu::noinline]] PassCount unrolled(const Matrix A, const Vector B, double bound, Vector X) {
  double a[N][N], b[N], x[N];
  for (int i = 0; i < N; i++) {
    b[i] = x[i] = B[i];
    for (int j = 0; j < N; j++) a[i][j] = A[i][j];
  }
  PassCount passes = 0;
  for (;;) {
    passes++;
    double y[N], sum = 0;
#pragma GCC unroll 16
    for (int i = 0; i < N; i++) {
      y[i] = b[i];
#pragma GCC unroll 16
      for (int j = 0; j < N; j++) y[i] = a[i][j] * x[j] + y[i];
    }
#pragma GCC unroll 16
    for (int i = 0; i < N; i++) {
      const double change = x[i] - y[i];
      sum = change * change + sum;
      x[i] = y[i];
    }
    if (!(bound <= std::sqrt(sum))) break;
  }
  for (int i = 0; i < N; i++) X[i] = x[i];
  return passes;
}

// The Seidel pass is a fully unrolled plain loop itself; here with the
// stopping rule as written, the square root of every pass's sum.
template <int N>
[[gnu::noinline]] PassCount seidelUnrolled(const Matrix A, const Vector B, double bound, Vector X) {
  Matrix a;
  Vector b, x;
  for (int i = 0; i < N; i++) {
    b[i] = x[i] = B[i];
    for (int j = 0; j < N; j++) a[i][j] = A[i][j];
  }
  PassCount passes = 0;
  do passes++;
  while (bound <= std::sqrt(seidelPass<N>(a, b, x)));
  for (int i = 0; i < N; i++) X[i] = x[i];
  return passes;
}

// ---- Eigen -----------------------------------------------------------------

template <int N>
[[gnu::noinline]] PassCount eigenLoop(const Matrix A, const Vector B, double bound, Vector X) {
  Eigen::Matrix<double, N, N> a;
  Eigen::Matrix<double, N, 1> b, x;
  for (int i = 0; i < N; i++) {
    b(i) = B[i];
    for (int j = 0; j < N; j++) a(i, j) = A[i][j];
  }
  x = b;
  PassCount passes = 0;
  for (;;) {
    passes++;
    const Eigen::Matrix<double, N, 1> y = a * x + b;
    const double d = (y - x).norm();
    x = y;
    if (!(bound <= d)) break;
  }
  for (int i = 0; i < N; i++) X[i] = x(i);
  return passes;
}

// ---- Runs ------------------------------------------------------------------

// Runs solve on a slow system of size N until the benchmark has its time;
// counts passes. solve returns the passes of one run.
template <typename Solve>
void runs(benchmark::State& state, int N, double q, Solve solve) {
  Matrix A;
  Vector B, X;
  slowSystem(N, q, A, B);
  const double norm = euclideanNorm(A, N, N);
  PassCount passes = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(A);
    passes += solve(A, B, N, norm, X);
    benchmark::DoNotOptimize(X);
  }
  state.SetItemsProcessed(passes);
}

double boundFor(double q) { return ((1 - q) * kEps) / q; }

template <int N>
void Unrolled(benchmark::State& state) {
  runs(state, N, kLoopNorm,
       [](const Matrix A, const Vector B, int, double q, Vector X) { return unrolled<N>(A, B, boundFor(q), X); });
}

template <int N>
void EigenPasses(benchmark::State& state) {
  runs(state, N, kLoopNorm,
       [](const Matrix A, const Vector B, int, double q, Vector X) { return eigenLoop<N>(A, B, boundFor(q), X); });
}

template <int N>
void SeidelUnrolled(benchmark::State& state) {
  runs(state, N, kLoopNorm, [](const Matrix A, const Vector B, int, double q, Vector X) {
    return seidelUnrolled<N>(A, B, boundFor(q), X);
  });
}

void Simple(benchmark::State& state, int N, SimpleLayout layout) {
  const Plan plan = {layout, kNever, 0, 1, nullptr};
  runs(state, N, kLoopNorm, [plan](const Matrix A, const Vector B, int n, double q, Vector X) {
    return iterateWith(plan, A, B, n, boundFor(q), kSimpleIteration, Norm::Frobenius, B, X, nullptr, nullptr).passes;
  });
}

// The passes of WebAssembly's fours under this build's flags, stretch after
// stretch, as the driver runs a loop (with nothing between the stretches).
template <int N, int Width, Shape S>
PassCount narrowRun(const Matrix A, const Vector B, double bound, Vector X) {
  const StoppingRule rule = stoppingRule(bound);
  const PassCount stretch = stretchOf(N);
  LoopState state;
  loopStart(&state, B, N, kNoPass);
  while (portableLoop<N, Width, S>(A, B, rule, &state, (state.passes / stretch + 1) * stretch)) state.held = 0;
  for (int i = 0; i < N; i++) X[i] = state.X[i];
  return state.passes;
}

template <int N, int Width, Shape S>
void Narrow(benchmark::State& state) {
  runs(state, N, kLoopNorm, [](const Matrix A, const Vector B, int, double q, Vector X) {
    return narrowRun<N, Width, S>(A, B, boundFor(q), X);
  });
}

void Plain(benchmark::State& state, int method, int N) {
  runs(state, N, kLoopNorm, [method](const Matrix A, const Vector B, int n, double, Vector X) {
    return referenceIterate(A, B, n, kEps, method, X);
  });
}

// What the program runs; its progress line ticks but draws nothing.
void Product(benchmark::State& state, int method, int N, double q, History* history) {
  Progress progress;
  progressStart(&progress, false, 0);
  runs(state, N, q, [method, &progress, history](const Matrix A, const Vector B, int n, double norm, Vector X) {
    return iterate(A, B, n, kEps, norm, method, Norm::Frobenius, B, X, &progress, history).passes;
  });
}

template <std::size_t... Sizes>
void registerSized(std::index_sequence<Sizes...>) {
  (benchmark::RegisterBenchmark(("Chain/" + std::to_string(Sizes + 1)).c_str(), Limit<chain<Sizes + 1>>), ...);
  (benchmark::RegisterBenchmark(("Unrolled/" + std::to_string(Sizes + 1)).c_str(), Unrolled<Sizes + 1>), ...);
  (benchmark::RegisterBenchmark(("Eigen/" + std::to_string(Sizes + 1)).c_str(), EigenPasses<Sizes + 1>), ...);
  (benchmark::RegisterBenchmark(("SeidelChain/" + std::to_string(Sizes + 1)).c_str(),
                                Limit<seidelChain<Sizes + 1>>),
   ...);
  (benchmark::RegisterBenchmark(("SeidelUnrolled/" + std::to_string(Sizes + 1)).c_str(),
                                SeidelUnrolled<Sizes + 1>),
   ...);
  (benchmark::RegisterBenchmark(("Narrow/quads/" + std::to_string(Sizes + 1)).c_str(),
                                Narrow<Sizes + 1, 4, Shape::Pipelined>),
   ...);
  (benchmark::RegisterBenchmark(("Narrow/quads-in-order/" + std::to_string(Sizes + 1)).c_str(),
                                Narrow<Sizes + 1, 4, Shape::InOrder>),
   ...);
  (benchmark::RegisterBenchmark(("Narrow/pairs-by-columns/" + std::to_string(Sizes + 1)).c_str(),
                                Narrow<Sizes + 1, 2, Shape::ByColumns>),
   ...);
}

void registerAll(History* nowhere) {
  registerSized(std::make_index_sequence<kCapacity>());
  for (int N = 1; N <= kCapacity; N++) {
    for (SimpleLayout layout : kLayouts)
      if (layoutRuns(layout))
        benchmark::RegisterBenchmark(("Simple/" + std::string(layoutName(layout)) + "/" + std::to_string(N)).c_str(),
                                     [N, layout](benchmark::State& state) { Simple(state, N, layout); });
    for (int method : {kSimpleIteration, kSeidelIteration}) {
      const std::string suffix = (method == kSimpleIteration ? "simple/" : "seidel/") + std::to_string(N);
      benchmark::RegisterBenchmark(("Plain/" + suffix).c_str(),
                                   [method, N](benchmark::State& state) { Plain(state, method, N); });
      benchmark::RegisterBenchmark(("Product/" + suffix).c_str(), [method, N](benchmark::State& state) {
        Product(state, method, N, kLoopNorm, nullptr);
      });
      if (N == 1 || N == kCapacity)
        benchmark::RegisterBenchmark(("Traced/" + suffix).c_str(), [method, N, nowhere](benchmark::State& state) {
          Product(state, method, N, kLoopNorm, nowhere);
        });
    }
  }
  benchmark::RegisterBenchmark("HeavySolve/simple-plain", [](benchmark::State& state) {
    runs(state, 10, kHeavyNorm, [](const Matrix A, const Vector B, int n, double, Vector X) {
      return referenceIterate(A, B, n, kEps, kSimpleIteration, X, true);
    });
  })->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("HeavySolve/simple-product", [](benchmark::State& state) {
    Product(state, kSimpleIteration, 10, kHeavyNorm, nullptr);
  })->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("HeavySolve/seidel-unrolled", [](benchmark::State& state) {
    runs(state, 1, kHeavyNorm, [](const Matrix A, const Vector B, int, double q, Vector X) {
      return seidelUnrolled<1>(A, B, boundFor(q), X);
    });
  })->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("HeavySolve/seidel-product", [](benchmark::State& state) {
    Product(state, kSeidelIteration, 1, kHeavyNorm, nullptr);
  })->Iterations(1)->Unit(benchmark::kMillisecond);
}

// ---- Ratios ----------------------------------------------------------------

// Keeps ns per pass of every benchmark, the median of its repetitions where
// it has them, and prints the ratios once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      auto rate = run.counters.find("items_per_second");
      if (rate == run.counters.end() || !(rate->second.value > 0)) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const std::string name = run.run_name.str();
      if (median || (run.run_type == Run::RT_Iteration && !nsPerPass_.count(name)))
        nsPerPass_[name] = 1e9 / rate->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const double product10 = find("Product/simple/10"), chain10 = find("Chain/10");
    std::printf("\nmedians of %d repetitions\n", kRepetitions);
    std::printf("simple pass, N = 10: product %.2f ns, chain %.2f ns, product/chain %.3f\n", product10, chain10,
                product10 / chain10);
    std::printf("\nsimple, ns per pass\n%3s %8s %9s %8s", "N", "chain", "unrolled", "eigen");
    for (SimpleLayout layout : kLayouts)
      if (layoutRuns(layout)) std::printf(" %*s", width(layout), layoutName(layout));
    std::printf(" %12s %21s %23s %9s %9s %16s %13s\n", "narrow-quads", "narrow-quads-in-order",
                "narrow-pairs-by-columns", "product", "traced", "product/unrolled", "product/eigen");
    for (int N = 1; N <= kCapacity; N++) {
      const std::string n = std::to_string(N);
      const double unrolled = find("Unrolled/" + n), eigen = find("Eigen/" + n), product = find("Product/simple/" + n);
      std::printf("%3d %8.2f %9.2f %8.2f", N, find("Chain/" + n), unrolled, eigen);
      for (SimpleLayout layout : kLayouts)
        if (layoutRuns(layout))
          std::printf(" %*.2f", width(layout), find("Simple/" + std::string(layoutName(layout)) + "/" + n));
      std::printf(" %12.2f %21.2f %23.2f %9.2f %9.2f %16.3f %13.3f\n", find("Narrow/quads/" + n),
                  find("Narrow/quads-in-order/" + n), find("Narrow/pairs-by-columns/" + n), product,
                  find("Traced/simple/" + n), product / unrolled, product / eigen);
    }
    std::printf("\nseidel, ns per pass\n%3s %8s %9s %9s %9s %9s %16s\n", "N", "chain", "unrolled", "plain", "product",
                "traced", "product/unrolled");
    for (int N = 1; N <= kCapacity; N++) {
      const std::string n = std::to_string(N);
      const double unrolled = find("SeidelUnrolled/" + n), product = find("Product/seidel/" + n);
      std::printf("%3d %8.2f %9.2f %9.2f %9.2f %9.2f %16.3f\n", N, find("SeidelChain/" + n), unrolled,
                  find("Plain/seidel/" + n), product, find("Traced/seidel/" + n), product / unrolled);
    }
  }

 private:
  static int width(SimpleLayout layout) {
    const int name = static_cast<int>(std::strlen(layoutName(layout)));
    return name > 8 ? name : 8;
  }

  double find(const std::string& name) const {
    auto found = nsPerPass_.find(name);
    return found == nsPerPass_.end() ? NAN : found->second;
  }

  std::map<std::string, double> nsPerPass_;
};

}  // namespace

int main(int argc, char** argv) {
  // Medians need repetitions; a command line may ask for others.
  std::vector<char*> arguments(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=" + std::to_string(kRepetitions);
  arguments.insert(arguments.begin() + 1, repetitions.data());
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  HistorySink sink;
  History nowhere;
  if (historyOpen(&nowhere, &sink, "/dev/null") != HistoryOpening::Opened) return 1;
  registerAll(&nowhere);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
