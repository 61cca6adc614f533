// rounding.h: the decimals of a precision, and rounding a value to them.
#pragma once

// The most decimals a precision may have: 10^9 still fits the 32-bit scale.
inline constexpr int kMaxDecimals = 9;

// d such that eps * 10 * 10 ... (d times, each product rounded) is exactly 1.0,
// for d = 0..kMaxDecimals; -1 for every other eps (0, negatives, 0.005, 2, NaN).
int decimalCount(double eps);

// x rounded half up to the decimals of eps: floor(m*x + 0.5) / m, m = 10^d.
// Formed in double, so scaled values past 32 bits pass through; where m*x is
// not finite, x is already whole and comes back as it is, as do infinities
// and NaN. An eps that decimalCount refuses leaves x as it is.
double roundToPrecision(double x, double eps);
