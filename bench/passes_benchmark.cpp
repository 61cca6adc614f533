// passes_benchmark.cpp: nanoseconds per pass of the pass loops, against their limit and the plain loop.
//
//   Chain/<N>                one product and N dependent sums a pass: the
//                            loop-carried chain of a simple pass, its limit
//   Unrolled/<N>             simple iteration as a fully unrolled plain scalar
//                            loop, the stopping rule tested every pass
//   Simple/<layout>/<N>      the simple loop of each layout this CPU runs
//   Plain/<method>/<N>       the pass loop in its plainest form, the norm
//                            formed twice every pass
//   Product/<method>/<N>     what itersolve runs: the CPU's best pass set,
//                            cycle check, clock
//   HeavySolve/<variant>     N = 10, q = 0.999999, eps = 1e-9, simple iteration
// After the table, the ratios: the product's simple pass at N = 10 against
// the chain, and at every N against the unrolled loop and each layout.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "iteration.h"
#include "norms.h"
#include "passes.h"
#include "reference_pass.h"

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

constexpr double kLoopNorm = 0.999;
constexpr double kHeavyNorm = 0.999999;
constexpr double kEps = 1e-9;

const char* const kLayoutNames[] = {"singles", "pairs", "quads-avx", "quads-avx2"};
const SimpleLayout kLayouts[] = {SimpleLayout::Singles, SimpleLayout::Pairs, SimpleLayout::QuadsAvx,
                                 SimpleLayout::QuadsAvx2};

// ---- The limit -------------------------------------------------------------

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

template <int N>
void Chain(benchmark::State& state) {
  const double terms[10] = {1e-9, 2e-9, 3e-9, 4e-9, 5e-9, 6e-9, 7e-9, 8e-9, 9e-9, 1e-8};
  constexpr long kPasses = 10000;
  double x = 1;
  for (auto _ : state) x = chain<N>(x, 0.999999, terms, kPasses);
  benchmark::DoNotOptimize(x);
  state.SetItemsProcessed(state.iterations() * kPasses);
}

// ---- A fully unrolled plain scalar loop ------------------------------------

template <int N>
[[gnu::noinline]] PassCount unrolled(const Matrix A, const Vector B, double bound, Vector X) {
  double a[N > 0 ? N : 1][N > 0 ? N : 1], b[N > 0 ? N : 1], x[N > 0 ? N : 1];
  for (int i = 0; i < N; i++) {
    b[i] = x[i] = B[i];
    for (int j = 0; j < N; j++) a[i][j] = A[i][j];
  }
  PassCount passes = 0;
  for (;;) {
    passes++;
    double y[N > 0 ? N : 1], sum = 0;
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

template <int N>
void Unrolled(benchmark::State& state) {
  runs(state, N, kLoopNorm, [](const Matrix A, const Vector B, int, double q, Vector X) {
    return unrolled<N>(A, B, ((1 - q) * kEps) / q, X);
  });
}

void Simple(benchmark::State& state, int N, SimpleLayout layout, double q) {
  const PassLoop loop = simpleLoopFor(N, layout);
  runs(state, N, q, [loop](const Matrix A, const Vector B, int, double norm, Vector X) {
    return runLoop(loop, A, B, kEps, norm, X, nullptr).passes;
  });
}

void Plain(benchmark::State& state, int method, int N) {
  runs(state, N, kLoopNorm, [method](const Matrix A, const Vector B, int n, double, Vector X) {
    return referenceIterate(A, B, n, kEps, method, X);
  });
}

void Product(benchmark::State& state, int method, int N, double q) {
  Progress progress;
  progressStart(&progress, false, 0);  // ticks every 4096 passes, draws nothing
  runs(state, N, q, [method, &progress](const Matrix A, const Vector B, int n, double norm, Vector X) {
    return iterate(A, B, n, kEps, norm, method, X, &progress).passes;
  });
}

template <std::size_t... Sizes>
void registerSized(std::index_sequence<Sizes...>) {
  (benchmark::RegisterBenchmark(("Chain/" + std::to_string(Sizes + 1)).c_str(), Chain<Sizes + 1>), ...);
  (benchmark::RegisterBenchmark(("Unrolled/" + std::to_string(Sizes + 1)).c_str(), Unrolled<Sizes + 1>),
   ...);
}

void registerAll() {
  registerSized(std::make_index_sequence<kCapacity>());
  for (int N = 1; N <= kCapacity; N++) {
    for (int k = 0; k < 4; k++)
      if (layoutRuns(kLayouts[k]))
        benchmark::RegisterBenchmark(
            ("Simple/" + std::string(kLayoutNames[k]) + "/" + std::to_string(N)).c_str(),
            [N, k](benchmark::State& state) { Simple(state, N, kLayouts[k], kLoopNorm); });
    for (int method : {kSimpleIteration, kSeidelIteration}) {
      const std::string suffix = (method == kSimpleIteration ? "simple/" : "seidel/") + std::to_string(N);
      benchmark::RegisterBenchmark(("Plain/" + suffix).c_str(),
                                   [method, N](benchmark::State& state) { Plain(state, method, N); });
      benchmark::RegisterBenchmark(("Product/" + suffix).c_str(), [method, N](benchmark::State& state) {
        Product(state, method, N, kLoopNorm);
      });
    }
  }
  benchmark::RegisterBenchmark("HeavySolve/plain", [](benchmark::State& state) {
    runs(state, 10, kHeavyNorm, [](const Matrix A, const Vector B, int n, double, Vector X) {
      return referenceIterate(A, B, n, kEps, kSimpleIteration, X, true);
    });
  })->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("HeavySolve/product", [](benchmark::State& state) {
    Product(state, kSimpleIteration, 10, kHeavyNorm);
  })->Iterations(1)->Unit(benchmark::kMillisecond);
}

// ---- Ratios ----------------------------------------------------------------

// Keeps ns per pass of every run and prints the ratios once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      auto rate = run.counters.find("items_per_second");
      if (rate != run.counters.end() && rate->second.value > 0)
        nsPerPass_[run.benchmark_name()] = 1e9 / rate->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const double product10 = find("Product/simple/10"), chain10 = find("Chain/10");
    std::printf("\nsimple pass, N = 10: product %.2f ns, chain %.2f ns, product/chain %.3f\n", product10,
                chain10, product10 / chain10);
    std::printf("\nsimple, ns per pass\n%3s %8s %9s", "N", "chain", "unrolled");
    for (const char* name : kLayoutNames) std::printf(" %11s", name);
    std::printf(" %9s %16s\n", "product", "product/unrolled");
    for (int N = 1; N <= kCapacity; N++) {
      const std::string n = std::to_string(N);
      const double unrolled = find("Unrolled/" + n), product = find("Product/simple/" + n);
      std::printf("%3d %8.2f %9.2f", N, find("Chain/" + n), unrolled);
      for (const char* name : kLayoutNames) std::printf(" %11.2f", find("Simple/" + std::string(name) + "/" + n));
      std::printf(" %9.2f %16.3f\n", product, product / unrolled);
    }
    std::printf("\nseidel, ns per pass\n%3s %9s %9s %9s\n", "N", "plain", "product", "/plain");
    for (int N = 1; N <= kCapacity; N++) {
      const std::string n = std::to_string(N);
      const double plain = find("Plain/seidel/" + n), product = find("Product/seidel/" + n);
      std::printf("%3d %9.2f %9.2f %9.3f\n", N, plain, product, product / plain);
    }
  }

 private:
  double find(const std::string& name) const {
    auto found = nsPerPass_.find(name);
    return found == nsPerPass_.end() ? NAN : found->second;
  }

  std::map<std::string, double> nsPerPass_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  registerAll();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
