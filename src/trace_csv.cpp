// trace_csv.cpp: the history's header and rows as CSV text, the same bytes for a file and for the page.
#include "trace_csv.h"

#include <cstring>

namespace {

void append(char* row, int* length, const char* text, int size) {
  std::memcpy(row + *length, text, static_cast<size_t>(size));
  *length += size;
}

// ",value" in the fewest digits that read back to it.
void appendReal(char* row, int* length, double value) {
  NumberText digits;
  const int size = formatShortest(value, digits);
  append(row, length, ",", 1);
  append(row, length, digits, size);
}

}  // namespace

int traceHeaderText(int N, TraceRowText& text) {
  int length = 0;
  append(text, &length, "k", 1);
  for (int i = 1; i <= N; i++) {
    NumberText digits;
    append(text, &length, ",x", 2);
    append(text, &length, digits, formatInteger(i, digits));
  }
  append(text, &length, ",d,bound\n", 9);
  return length;
}

int traceRowText(PassCount pass, const double* X, int N, double change, double bound, TraceRowText& text) {
  NumberText digits;
  int length = 0;
  append(text, &length, digits, formatInteger(pass, digits));
  for (int i = 0; i < N; i++) appendReal(text, &length, X[i]);
  appendReal(text, &length, change);
  appendReal(text, &length, bound);
  append(text, &length, "\n", 1);
  return length;
}
