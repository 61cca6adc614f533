// solver.h: the convergence test, the report, and rounding to the precision.
#pragma once

#include "itersolve.h"

// The most decimals a precision may have: 10^9 still fits the 32-bit scale.
inline constexpr int kMaxDecimals = 9;

// d such that eps * 10 * 10 ... (d times, each product rounded) is exactly 1.0,
// for d = 0..kMaxDecimals; -1 for every other eps (0, negatives, 0.005, 2, NaN).
int decimalCount(double eps);

// x rounded half up to the decimals of eps: floor(m*x + 0.5) / m, m = 10^d.
// Formed in double, so scaled values past 32 bits, infinities and NaN pass
// through; an eps that decimalCount refuses leaves x as it is.
double roundToPrecision(double x, double eps);

// Tests ||A||_F < 1, settles the method code (asking again while it is neither
// 1 nor 2), iterates from X = B and prints the report. Returns the program's
// exit status: 0, or that of reportInputEnded when input ends at the re-prompt.
int solveSystem(const Matrix A, const Vector B, int N, double eps, int method);
