// passes_benchmark.cpp: nanoseconds per pass, fast against plain, and the heavy solve.
//
//   Pass/<method>/<N>           one unrolled pass alone, steady state
//   PassAvx/<N>                 the simple pass four rows wide (x86-64 with AVX)
//   Loop/<variant>/<method>/<N> whole pass loops on a slowly converging system:
//                               plain   = the pass loop in its plainest form,
//                                         the norm formed twice every pass
//                               fair    = the same with the bound formed once
//                               bare    = fast passes, no cycle check, no clock
//                               product = what itersolve runs (the CPU's best
//                                         pass set, cycle check, clock)
//   HeavySolve/<variant>        N = 10, q = 0.999999, eps = 1e-9, simple iteration
// After the table, the ratios: product against plain, fair and bare (the
// cost of the cycle check and the clock), and the AVX pass against SSE2.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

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
constexpr double kEps = 1e-9;

// ---- One pass --------------------------------------------------------------

// A slow system's pass matrix and start vector, for one pass of method.
template <int N>
void passSetup(int method, Matrix M, Vector B, Vector X) {
  Matrix A;
  slowSystem(N, kLoopNorm, A, B);
  passMatrix(A, N, method, M);
  for (int i = 0; i < N; i++) X[i] = B[i];
}

template <int Method, int N>
void Pass(benchmark::State& state) {
  Matrix M;
  Vector B, X;
  passSetup<N>(Method, M, B, X);
  for (auto _ : state) {
    double sum = Method == kSimpleIteration ? simplePass<N>(M, B, X) : seidelPass<N>(M, B, X);
    benchmark::DoNotOptimize(sum);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

#if defined(ITERSOLVE_HAS_AVX)
// Compiled for AVX, as the product's loop is, so that the pass is inlined.
template <int N>
__attribute__((target("avx"))) void PassAvx(benchmark::State& state) {
  if (!passSetRuns(PassSet::Avx)) {
    state.SkipWithError("no AVX on this CPU");
    return;
  }
  Matrix M;
  Vector B, X;
  passSetup<N>(kSimpleIteration, M, B, X);
  for (auto _ : state) {
    double sum = simplePassAvx<N>(M, B, X);
    benchmark::DoNotOptimize(sum);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
#endif

// ---- Pass loops ------------------------------------------------------------

enum Variant { kPlain, kFair, kBare, kProduct };

// The product's loop without the cycle check and the clock.
template <int Method, int N>
PassCount bareIterate(const Matrix A, const Vector B, double eps, Vector X) {
  Matrix M;
  passMatrix(A, N, Method, M);
  for (int i = 0; i < N; i++) X[i] = B[i];
  const double q = euclideanNorm(A, N, N);
  const double bound = ((1 - q) * eps) / q;
  PassCount passes = 0;
  for (;;) {
    passes++;
    const double sum = Method == kSimpleIteration ? simplePass<N>(M, B, X) : seidelPass<N>(M, B, X);
    if (!(bound <= std::sqrt(sum))) return passes;
  }
}

template <int Method, int N>
PassCount runVariant(Variant variant, const Matrix A, const Vector B, double eps, Vector X,
                     Progress* progress) {
  switch (variant) {
    case kPlain: return referenceIterate(A, B, N, eps, Method, X);
    case kFair: return referenceIterate(A, B, N, eps, Method, X, true);
    case kBare: return bareIterate<Method, N>(A, B, eps, X);
    default: return iterate(A, B, N, eps, euclideanNorm(A, N, N), Method, X, progress).passes;
  }
}

template <int Method, int N>
void loopBenchmark(benchmark::State& state, Variant variant, double q) {
  Matrix A;
  Vector B, X;
  slowSystem(N, q, A, B);
  Progress progress;
  progressStart(&progress, false, 0);  // ticks every 4096 passes, draws nothing
  PassCount passes = 0;
  for (auto _ : state) {
    passes += runVariant<Method, N>(variant, A, B, kEps, X, &progress);
    benchmark::DoNotOptimize(X);
  }
  state.SetItemsProcessed(passes);
}

template <int Variant, int Method, int N>
void Loop(benchmark::State& state) {
  loopBenchmark<Method, N>(state, static_cast<enum Variant>(Variant), kLoopNorm);
}

template <int Variant>
void HeavySolve(benchmark::State& state) {
  loopBenchmark<kSimpleIteration, 10>(state, static_cast<enum Variant>(Variant), 0.999999);
}

#define PASS_SIZES(method) \
  BENCHMARK(Pass<method, 2>); BENCHMARK(Pass<method, 5>); BENCHMARK(Pass<method, 10>)
PASS_SIZES(kSimpleIteration);
PASS_SIZES(kSeidelIteration);
#if defined(ITERSOLVE_HAS_AVX)
BENCHMARK(PassAvx<5>);
BENCHMARK(PassAvx<10>);
#endif

#define LOOP_SIZES(variant, method)                                          \
  BENCHMARK(Loop<variant, method, 2>); BENCHMARK(Loop<variant, method, 5>); \
  BENCHMARK(Loop<variant, method, 10>)
LOOP_SIZES(kPlain, kSimpleIteration);
LOOP_SIZES(kFair, kSimpleIteration);
LOOP_SIZES(kBare, kSimpleIteration);
LOOP_SIZES(kProduct, kSimpleIteration);
LOOP_SIZES(kPlain, kSeidelIteration);
LOOP_SIZES(kFair, kSeidelIteration);
LOOP_SIZES(kBare, kSeidelIteration);
LOOP_SIZES(kProduct, kSeidelIteration);

BENCHMARK(HeavySolve<kPlain>)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(HeavySolve<kFair>)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(HeavySolve<kProduct>)->Iterations(1)->Unit(benchmark::kMillisecond);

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
    std::printf("\n%-8s %3s %9s %9s %9s %10s %9s %9s %9s\n", "method", "N", "plain ns", "fair ns",
                "bare ns", "product ns", "/plain", "/fair", "/bare");
    const char* methods[] = {"kSimpleIteration", "kSeidelIteration"};
    for (const char* method : methods)
      for (int N : {2, 5, 10}) {
        auto ns = [&](const char* variant) {
          return find(std::string("Loop<") + variant + ", " + method + ", " + std::to_string(N) + ">");
        };
        const double plain = ns("kPlain"), fair = ns("kFair"), bare = ns("kBare"),
                     product = ns("kProduct");
        std::printf("%-8s %3d %9.2f %9.2f %9.2f %10.2f %9.3f %9.3f %9.3f\n",
                    method[2] == 'i' ? "simple" : "seidel", N, plain, fair, bare, product,
                    product / plain, product / fair, product / bare);
      }
    std::printf("\nsimple pass alone: %3s %9s %9s %9s\n", "N", "SSE2 ns", "AVX ns", "AVX/SSE2");
    for (int N : {5, 10}) {
      const double sse2 = find("Pass<kSimpleIteration, " + std::to_string(N) + ">");
      const double avx = find("PassAvx<" + std::to_string(N) + ">");
      std::printf("                   %3d %9.2f %9.2f %9.3f\n", N, sse2, avx, avx / sse2);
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
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
