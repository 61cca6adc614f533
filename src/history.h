// history.h: the history of a run's passes: which passes have a row, and the rows handed to the platform's sink.
#pragma once

#include "itersolve.h"

// The history of one run, open from the start of the program. Its rows are
// those rowDueAfter gives (every pass up to 10 000, then a hundred for each
// doubling of the count, below) and always the last pass:
//   k,x1,...,xN,d,bound
// k the pass from 1, then that pass's X, its d = |X_k - X_{k-1}| as the
// stopping rule took it, and the rule's bound; every number in the fewest
// digits that read back to the same double, with a full stop, or inf, -inf
// and nan (history_csv.cpp). A write that
// fails is said once on standard error, like a failed write of the report;
// no more rows are written, and the program's status is 1.
// ---- Which passes have a row ----------------------------------------------

// Rows fall due on every pass up to kEveryPassUpTo, then on every
// 100 * 2^j-th pass between kEveryPassUpTo * 2^j and twice that: a hundred
// rows for each doubling, so a run of a trillion passes writes about 12 700
// rows, and the last pass's row comes after them. Inline: the pass loops ask
// on every pass that has a row.
inline constexpr PassCount kEveryPassUpTo = 10000;
inline constexpr PassCount kRowsPerDoubling = 100;

// The first pass after pass whose row is due.
inline PassCount rowDueAfter(PassCount pass) {
  if (pass < kEveryPassUpTo) return pass + 1;
  PassCount segment = kEveryPassUpTo, stride = kEveryPassUpTo / kRowsPerDoubling;
  while (pass / 2 >= segment) {  // until pass is in [segment, 2 segment)
    segment *= 2;
    stride *= 2;
  }
  return (pass / stride + 1) * stride;
}

// A row a pass loop made, held for the driver to write between stretches.
struct HeldRow {
  PassCount pass;
  double change;  // d of that pass, in row order
  Vector X;
};

// ---- Writing it -------------------------------------------------------------

enum class Norm;  // norms.h
struct Verdict;   // details.h

// Where the rows go: the platform's own (history_file.h: a CSV file or
// standard error; history_page.h: the page's chart and table).
struct HistorySink;

// One run's history, open from the start of the program.
struct History {
  HistorySink* sink;  // null: no history
  bool failed;
  int N;
  PassCount written;  // the last pass whose row is out
  double bound;       // the run's
  const char* name;   // the file named, for the message
};

// What became of the history's file.
enum class HistoryOpening {
  Opened,
  CannotCreate,    // with the system's error
  CannotWrite,     // a file or a folder that is there, with the system's error
  SameAsAnswers,   // the file standard input reads
  SameAsReport,    // the file standard output writes
  WouldOverwrite,  // a descriptor that writes over bytes its file holds (3<>file)
};

// Opens the history at path ("-" is standard error) into sink, before
// anything is read or written. With no path the history goes where the
// platform keeps one: nowhere on a console, to the page's chart in the
// browser. A file that exists keeps its bytes until the first pass replaces
// them, and one that must not be written (the answers, the report) is left
// as it is.
HistoryOpening historyOpen(History* history, HistorySink* sink, const char* path);

// True when the history goes to standard error (the progress line stays off).
bool historyToError(const History* history);

// What the convergence test found of a system, before its passes or in their
// place. A sink may show it beside the history (the page offers to solve the
// system again by the other method, or explains a refusal); a file keeps the
// passes alone.
struct TestedSystem {
  const double (*A)[kCapacity];
  const double* B;
  int N;
  double eps;
  double rowSum, columnSum, euclidean;  // A's three norms
  Norm norm;                            // the norm tested
  int method;                           // the code typed; 1 or 2 once the passes are to run
  bool accepted;                        // the convergence condition holds in norm
  const Verdict* verdict;               // of a refused system: whether its passes would converge
};

// Hands the tested system to the sink.
void historyTested(History* history, const TestedSystem& system);

// Writes the header for a run of N >= 0 unknowns by method. True when rows are
// wanted; history may be null, which wants none.
bool historyBegin(History* history, int N, int method, double bound);

// Writes count held rows, in pass order.
void historyHeld(History* history, const HeldRow* rows, int count);

// Writes the last pass's row (its X and d), unless it is out, and flushes
// the history.
void historyEnd(History* history, PassCount pass, const Vector X, double change);

// True once a write of the history has failed.
bool historyFailed(const History* history);
