// convergence.h: what tells whether and how fast a system's passes converge: the spectral radius's verdict, the a-priori count, the residual.
#pragma once

#include "itersolve.h"
#include "norms.h"

// ---- The verdict on a system ------------------------------------------------

// Whether method's passes converge, which the convergence test (a sufficient
// condition) cannot say when it fails: rho of the iteration matrix tells.
enum class Outcome {
  Diverges,            // rho >= 1
  ConvergesByNorm,     // rho < 1, and another norm's test holds (Verdict::holds)
  ConvergesUnbounded,  // rho < 1, but no norm's test holds: the error cannot be bounded so
  Unknown,             // rho cannot be computed
};

struct Verdict {
  int method;     // 1 or 2: the method judged
  double radius;  // rho of its iteration matrix, NaN where unknown
  Outcome outcome;
  Norm holds;     // the norm whose test holds, for ConvergesByNorm: m first, then l, then k
};

// rho of method's iteration matrix: A for simple iteration, (E - L)^-1 U for
// Seidel's (eigenvalues.h).
double iterationRadius(const Matrix A, int N, int method);

// The verdict for method (1 or 2) on A, whose test in norm tested failed.
Verdict judgeRefused(const Matrix A, int N, int method, Norm tested);

// ---- The a-priori estimate ---------------------------------------------------

// K, the least k >= 0 with q^k / (1 - q) * first < eps, where first =
// |X_1 - X_0| and 0 <= q < 1; q^k by repeated squaring in pairs of doubles
// and the comparison in doubles, in this order, so that K is the same on
// every machine. -1 when
// there is none (first NaN or infinite).
PassCount aPrioriCount(double q, double first, double eps);

// ---- A run's figures ----------------------------------------------------------

// A system typed as A·x = b (--ax-b), whose residual b - a x is shown.
struct TypedSystem {
  const double (*a)[kCapacity];
  const double* b;
};

// What a run that made its passes knows.
struct RunFacts {
  const double (*A)[kCapacity];  // the form X = AX + B solved
  const double* B;
  int N;
  double eps;
  int method;
  Norm norm;
  double q;              // ||A|| in norm
  const double* start;   // X_0
  const double* X;       // the last X, unrounded
  PassCount passes;      // passes made
  double change;         // d of the last pass, in norm
  const TypedSystem* typed;  // null for a system typed as X = AX + B
};

// ||r|| in run's norm, of r = b - a x on the system as typed where there is
// one (each row's sum_j a_ij x_j from j = 0 up, then subtracted from b_i),
// else of r = X - (AX + B), (AX + B)_i summed as a pass sums it.
double residualLength(const RunFacts& run);


// X_1 from X_0 = run.start by run's method, as the passes make it: row by
// row, from B[i] up; Seidel's in place.
void firstPass(const RunFacts& run, Vector X1);
