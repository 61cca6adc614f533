// rounding.cpp: counting the decimals of a precision, and rounding half up to them.
#include "rounding.h"

#include <cmath>

// The test comes before each multiplication; a NaN never equals 1.0.
int decimalCount(double eps) {
  double e = eps;
  for (int d = 0; d <= kMaxDecimals; d++) {
    if (e == 1.0) return d;
    e = e * 10;
  }
  return -1;
}

// A tie goes toward plus infinity: 2.5 -> 3, -2.5 -> -2. 1.005 at 0.01 gives
// 1, since 100 * 1.005 is 100.49999999999999 in double.
double roundToPrecision(double x, double eps) {
  const int d = decimalCount(eps);
  if (d < 0) return x;
  int m = 1;
  for (int k = 0; k < d; k++) m *= 10;
  const double scaled = m * x;
  // Past about 1.8e299 (at 10^9) the scaled value overflows; every double
  // that large is a whole number, so it is its own rounding.
  if (!std::isfinite(scaled)) return x;
  return std::floor(scaled + 0.5) / m;
}
