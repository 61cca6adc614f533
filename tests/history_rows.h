// history_rows.h: the rows of a history (--trace) read back, for the tests of what it holds.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

// One row: "k,x1,...,xN,d,bound".
struct HistoryRow {
  long long pass;
  std::vector<double> X;
  double change, bound;
};

// The rows of a history's text; header, when given, gets its first line
// with the line end.
inline std::vector<HistoryRow> historyRows(const std::string& text, std::string* header = nullptr) {
  std::vector<HistoryRow> rows;
  size_t at = text.find('\n');
  if (header) *header = text.substr(0, at == std::string::npos ? text.size() : at + 1);
  while (at != std::string::npos && at + 1 < text.size()) {
    const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    at = text.find('\n', at + 1);
    char* end = nullptr;
    HistoryRow row = {std::strtoll(line.c_str(), &end, 10), {}, 0, 0};
    std::vector<double> fields;
    while (*end == ',') fields.push_back(std::strtod(end + 1, &end));
    if (fields.size() >= 2) {
      row.bound = fields.back();
      fields.pop_back();
      row.change = fields.back();
      fields.pop_back();
    }
    row.X = fields;
    rows.push_back(row);
  }
  return rows;
}
