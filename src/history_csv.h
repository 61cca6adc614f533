// history_csv.h: the history's CSV text, one place for every sink that writes it: the header, a row, and the numbers' forms.
#pragma once

#include "format.h"
#include "itersolve.h"

// A header or a row: k, N reals and two more, each at most kNumberCapacity,
// with the commas and the line end.
inline constexpr int kHistoryLineCapacity = (kCapacity + 3) * kNumberCapacity + 2;
using HistoryLine = char[kHistoryLineCapacity];

// A number of the history: the fewest digits that read back to the same
// double, with a full stop; and the forms CSV readers take where there are
// no digits: inf, -inf and nan (never -nan, whatever the sign of the NaN).
int formatHistoryNumber(double value, NumberText& text);

// "k,x1,...,xN,d,bound\n"; its length.
int formatHistoryHeader(int N, HistoryLine& line);

// "pass,X[0],...,X[N-1],change,bound\n"; its length.
int formatHistoryRow(PassCount pass, const double* X, int N, double change, double bound, HistoryLine& line);
