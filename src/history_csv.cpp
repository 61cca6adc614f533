// history_csv.cpp: the history's CSV text: the header, a row, and the numbers' forms.
#include "history_csv.h"

#include <cmath>
#include <cstring>

namespace {

void append(char* line, int* length, const char* text, int size) {
  std::memcpy(line + *length, text, static_cast<size_t>(size));
  *length += size;
}

// ",value" as the history writes its numbers.
void appendNumber(char* line, int* length, double value) {
  NumberText digits;
  const int size = formatHistoryNumber(value, digits);
  append(line, length, ",", 1);
  append(line, length, digits, size);
}

int copy(const char* form, NumberText& text) {
  const int length = static_cast<int>(std::strlen(form));
  std::memcpy(text, form, static_cast<size_t>(length) + 1);
  return length;
}

}  // namespace

// x86's NaN of an invalid operation (inf - inf) has its sign bit set, ARM's
// not: one form keeps the history's bytes the same on both.
int formatHistoryNumber(double value, NumberText& text) {
  if (std::isnan(value)) return copy("nan", text);
  if (std::isinf(value)) return copy(value < 0 ? "-inf" : "inf", text);
  return formatShortest(value, text);
}

int formatHistoryHeader(int N, HistoryLine& line) {
  int length = 0;
  append(line, &length, "k", 1);
  for (int i = 1; i <= N; i++) {
    NumberText digits;
    append(line, &length, ",x", 2);
    append(line, &length, digits, formatInteger(i, digits));
  }
  append(line, &length, ",d,bound\n", 9);
  return length;
}

int formatHistoryRow(PassCount pass, const double* X, int N, double change, double bound, HistoryLine& line) {
  NumberText digits;
  int length = 0;
  append(line, &length, digits, formatInteger(pass, digits));
  for (int i = 0; i < N; i++) appendNumber(line, &length, X[i]);
  appendNumber(line, &length, change);
  appendNumber(line, &length, bound);
  append(line, &length, "\n", 1);
  return length;
}
