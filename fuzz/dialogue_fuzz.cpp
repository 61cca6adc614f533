// dialogue_fuzz.cpp: arbitrary bytes as standard input to the whole dialogue
// and solver, the plain one or --ax-b's, with the options the first byte
// chooses. A run must end without a sanitizer report, and what it writes
// must hold up: the dialogue's structure, finite numbers in a report whose
// precision was met, the refusals of A·x = b where its input calls for them
// (and the order of dominance they name or --reorder takes), the details'
// block where asked for, and the exit status its ending calls for.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <streambuf>
#include <string>

#include "dialogue.h"
#include "equations.h"
#include "streams.h"
#include "user_locale.h"
#include "input.h"
#include "norms.h"

namespace {

// ---- The options -------------------------------------------------------------

// The first byte's bits: 1 --ax-b, 2 --details, 4 --reorder (with --ax-b),
// 8 --norm=m, 16 --norm=l (both: k), 32 --start=0; golden_inputs.cpp
// writes the same from a transcript's arguments.
struct Flags {
  bool axB, reorder;
  Solving solving;
};

Flags flagsOf(uint8_t byte) {
  Flags flags = {(byte & 1) != 0, (byte & 1) != 0 && (byte & 4) != 0, {}};
  flags.solving.details = (byte & 2) != 0;
  const int norm = (byte >> 3) & 3;
  flags.solving.norm = norm == 1 ? Norm::Rows : norm == 2 ? Norm::Columns : Norm::Frobenius;
  flags.solving.fromZero = (byte & 32) != 0;
  return flags;
}

// ---- Replaying the items ---------------------------------------------------

struct Replay {
  int N = 0;            // the size the dialogue takes
  bool slow = false;    // q above 0.999: legitimate but long, not worth the time
  int zero = -1;        // --ax-b: the first row with a zero a_ii, refused
  int overflowed = -1;  // --ax-b: the first row with a quotient past the doubles, refused
  bool ordered = false;  // --ax-b: an order of dominance other than the one typed
  std::string order;     // that order as the program names it, "2, 1, 3"
};

// The items the dialogue would accept, read with its own reader and parsers;
// for --ax-b (axB) the coefficients a_ij, then the b_i, whose rows
// divided by a_ii make the form solved.
Replay replay(const uint8_t* data, size_t size, const Flags& flags) {
  const bool axB = flags.axB;
  Bytes bytes(reinterpret_cast<const char*>(data), size);
  std::streambuf* in = std::cin.rdbuf(&bytes);
  enum { kSize, kPrecision, kElements, kRightSides } item = kSize;
  Replay found;
  int taken = 0;
  double eps = 0;
  Matrix A, a;
  Vector B, b;
  int order[kCapacity];
  char word[kWordCapacity];
  for (bool start = true; readWord(word, start); start = false) {
    if (item == kSize && acceptSize(word, &found.N)) {
      item = kPrecision;
    } else if (item == kPrecision && acceptPrecision(word, &eps)) {
      if (found.N <= 0) break;  // no elements: q = 0
      item = kElements;
    } else if (item == kElements && acceptReal(word, &a[taken / found.N][taken % found.N]) &&
               ++taken == found.N * found.N) {
      if (!axB) {
        found.slow = matrixNorm(a, found.N, flags.solving.norm) > 0.999;
        break;
      }
      for (int i = found.N - 1; i >= 0; i--)  // upwards, so that the first row stays
        if (a[i][i] == 0) found.zero = i;
      found.ordered = dominantOrder(a, found.N, order) && !keepsOrder(order, found.N);
      for (int i = 0; found.ordered && i < found.N; i++)
        found.order += (i ? ", " : "") + std::to_string(order[i] + 1);
      if (found.zero >= 0 && !(flags.reorder && found.ordered)) break;
      item = kRightSides;
      taken = 0;
    } else if (item == kRightSides && acceptReal(word, &b[taken]) && ++taken == found.N) {
      // --reorder takes the order of dominance for a zero on the diagonal, or
      // for a form whose test fails.
      toIterationForm(a, b, found.N, nullptr, A, B);
      if (flags.reorder && found.ordered &&
          (found.zero >= 0 || !(matrixNorm(A, found.N, flags.solving.norm) < 1)))
        toIterationForm(a, b, found.N, order, A, B);
      for (int i = found.N - 1; i >= 0; i--)
        for (int j = 0; j <= found.N; j++)
          if (!std::isfinite(j < found.N ? A[i][j] : B[i])) found.overflowed = i;
      found.slow = found.overflowed < 0 && matrixNorm(A, found.N, flags.solving.norm) > 0.999;
      break;
    }
  }
  std::cin.rdbuf(in);
  return found;
}

// ---- Checking the output ---------------------------------------------------

struct Cursor {
  const std::string& text;
  size_t at;
};

bool take(Cursor* c, const std::string& part) {
  if (c->text.compare(c->at, part.size(), part) != 0) return false;
  c->at += part.size();
  return true;
}

bool atEnd(const Cursor* c) { return c->at == c->text.size(); }

// A number as the streams write it; false when none is next. finite gets
// whether it is one.
bool number(Cursor* c, bool* finite) {
  const size_t start = c->at;
  while (c->at < c->text.size() && std::strchr("0123456789+-.einfa", c->text[c->at])) c->at++;
  if (c->at == start) return false;
  *finite = std::isfinite(std::strtod(c->text.substr(start, c->at - start).c_str(), nullptr));
  return true;
}

enum class Item { Taken, Ended, Strayed };

// A prompt, again after each refused word; Ended when input ran out there.
Item item(Cursor* c, const std::string& prompt) {
  for (;;) {
    if (!take(c, prompt)) return Item::Strayed;
    if (c->text.compare(c->at, std::string::npos, "\n") == 0) return Item::Ended;
    if (!take(c, std::string(kTextWrongValue) + "\n")) return Item::Taken;
  }
}

std::string indexed(const char* open, int i, const char* join, int j) {
  std::string text = open + std::to_string(i);
  if (join) text += join + std::to_string(j);
  return text + kTextItemClose;
}

// "a[i][i]", the diagonal element a refusal of A·x = b names.
std::string diagonal(int i) {
  return kTextCoefficientOpen + std::to_string(i) + kTextIndexJoin + std::to_string(i) +
         kTextIndexClose;
}

// Rows of finite numbers as the echoes write them: each number followed by a
// gap, also the last of a row, and a line end after each row.
bool echoed(Cursor* c, int rows, int columns) {
  bool finite = true;
  for (int i = 0; i < rows; i++) {
    for (int j = 0; j < columns; j++)
      if (!number(c, &finite) || !finite || !take(c, kTextEchoGap)) return false;
    if (!take(c, "\n")) return false;
  }
  return true;
}

// An ending that answers the user: nothing more written, status 0.
const char* answered(const Cursor* c, const std::string& err, int status, const char* why) {
  return atEnd(c) && status == 0 && err.empty() ? nullptr : why;
}

// The texts in which the two dialogues ask for and echo the system.
struct Asking {
  const char *fillMatrix, *elementOpen, *yourMatrix, *fillColumn, *termOpen;
};

const Asking kPlain = {kTextFillMatrix, kTextElementOpen, kTextYourMatrix, kTextFillFreeTerms,
                       kTextFreeTermOpen};
const Asking kAxB = {kTextFillSystem, kTextCoefficientOpen, kTextYourSystem,
                           kTextFillRightSides, kTextRightSideOpen};

const std::string kMenu = std::string(kTextChooseMethod) + "\n\n" + kTextMethodMenu + "\n\n";

// Where the output strays from the dialogue (--ax-b's with axB), or
// why its ending and the exit status disagree; null when all holds.
// The details' block: its heading, named lines and an empty line, at the end.
bool detailed(Cursor* c) {
  if (!take(c, "Подробности в ")) return false;
  const size_t heading = c->text.find("\n\n", c->at);
  if (heading == std::string::npos) return false;
  c->at = heading + 2;
  while (!take(c, "\n")) {
    const size_t end = c->text.find('\n', c->at);
    if (end == std::string::npos || end == c->at) return false;
    c->at = end + 1;
  }
  return atEnd(c);
}

// The refusal text of the norm tested.
std::string refusalOf(Norm norm) {
  return norm == Norm::Rows      ? kTextNotConvergentRows
         : norm == Norm::Columns ? kTextNotConvergentColumns
                                 : kTextNotConvergent;
}

const char* strayed(const std::string& out, const std::string& err, int status,
                    const Replay& items, const Flags& flags) {
  const bool axB = flags.axB;
  const int N = items.N;
  const std::string pointer = std::string(kTextReorderPossible) + items.order + kTextReorderOption + "\n\n";
  const Asking& ask = axB ? kAxB : kPlain;
  Cursor c = {out, 0};
  const std::string ended = std::string(kTextProgramPrefix) + kTextInputEnded + "\n";
#define ITEM(prompt)                                                              \
  switch (item(&c, prompt)) {                                                     \
    case Item::Strayed: return "a prompt is missing";                            \
    case Item::Ended: return status == 1 && err == ended ? nullptr : "input end"; \
    case Item::Taken: break;                                                      \
  }
#define EXPECT(part, why) \
  if (!take(&c, part)) return why
  ITEM(kTextAskSize);
  ITEM(kTextAskPrecision);
  EXPECT(std::string(ask.fillMatrix) + "\n\n", "matrix heading");
  for (int i = 0; i < N; i++)
    for (int j = 0; j < N; j++) ITEM(indexed(ask.elementOpen, i, kTextIndexJoin, j));
  EXPECT(std::string("\n\n") + ask.yourMatrix + "\n\n", "echo heading");
  if (!echoed(&c, N, N)) return "echoed element";
  EXPECT("\n", "after the echo");
  // A zero a_ii is refused before the b_i are asked for, unless --reorder
  // has an order to take.
  if (axB && items.zero >= 0 && !(flags.reorder && items.ordered)) {
    if (flags.reorder) EXPECT(std::string(kTextNoDominantOrder) + "\n\n", "no order of dominance");
    EXPECT(kTextZeroDiagonal + std::to_string(items.zero + 1) + kTextZeroDiagonalAt +
               diagonal(items.zero) + kTextZeroDiagonalValue + "\n" + kTextReorderEquations +
               "\n\n",
           "zero-diagonal refusal");
    if (!flags.reorder && items.ordered) EXPECT(pointer, "the order of dominance named");
    return answered(&c, err, status, "after the zero-diagonal refusal");
  }
  EXPECT(std::string(ask.fillColumn) + "\n\n", "free-term heading");
  for (int i = 0; i < N; i++) ITEM(indexed(ask.termOpen, i + 1, nullptr, 0));
  EXPECT("\n\n", "after the free terms");
  if (flags.reorder) {  // the order taken, or why none is
    const bool said = take(&c, std::string(kTextReordered) + items.order + kTextReorderedWhy + "\n\n") ||
                      take(&c, std::string(kTextAlreadyDominant) + "\n\n") ||
                      take(&c, std::string(kTextNoDominantOrder) + "\n\n");
    if (items.zero >= 0 && !said) return "the order taken for a zero on the diagonal";
  }
  if (axB && items.overflowed >= 0) {
    EXPECT(kTextOverflowedRow + std::to_string(items.overflowed + 1) + kTextOverflowedBy +
               diagonal(items.overflowed) + kTextOverflowedEnd + "\n\n",
           "overflow refusal");
    return answered(&c, err, status, "after the overflow refusal");
  }
  if (axB) {  // the iteration form, A then B as a column
    EXPECT(std::string(kTextIterationForm) + "\n\n" + kTextFormMatrix + "\n\n", "form heading");
    if (!echoed(&c, N, N)) return "form's element";
    EXPECT(std::string("\n") + kTextFormFreeTerms + "\n\n", "form's free-term heading");
    if (!echoed(&c, N, 1)) return "form's free term";
    EXPECT("\n", "after the form");
  }
  ITEM(kMenu);
  EXPECT("\n\n", "after the method");
  if (take(&c, refusalOf(flags.solving.norm) + "\n\n")) {
    if (axB && !flags.reorder && items.ordered) EXPECT(pointer, "the order of dominance named");
    if (flags.solving.details && !detailed(&c)) return "the refusal's details";
    return answered(&c, err, status, "after the convergence failure");
  }
  while (take(&c, std::string(kTextWrongValue) + "\n")) {
    ITEM(kMenu);
    EXPECT("\n\n", "after the re-asked method");
  }
  const bool missed = take(&c, std::string(kTextCycled) + "\n") ||
                      take(&c, std::string(kTextOverflowed) + "\n");
  EXPECT(std::string(kTextSolution) + "\n\n", "report heading");
  bool finite = true, allFinite = true;
  for (int i = 0; i < N; i++) {
    EXPECT(kTextVariable + std::to_string(i) + kTextEquals, "variable");
    if (!number(&c, &finite)) return "variable's value";
    allFinite = allFinite && finite;
    EXPECT("\n", "variable's line end");
  }
  EXPECT(kTextIterations, "iteration count");
  if (!number(&c, &finite)) return "iteration count's value";
  EXPECT("\n\n", "after the count");
  for (const char* norm : {kTextFirstNorm, kTextSecondNorm, kTextThirdNorm}) {
    EXPECT(norm, "norm");
    if (!number(&c, &finite)) return "norm's value";
    allFinite = allFinite && finite;
    EXPECT("\n", "norm's line end");
  }
  EXPECT("\n\n", "report end");
#undef ITEM
#undef EXPECT
  if (flags.solving.details && !detailed(&c)) return "the report's details";
  if (!atEnd(&c)) return "output after the report";
  if (!missed && !allFinite) return "a met precision with numbers that are not finite";
  if (status != (missed ? 2 : 0) || !err.empty()) return "exit status of the report";
  return nullptr;
}

// Standard error less the line that says why each refused word was refused.
std::string withoutReasons(const std::string& error) {
  std::string kept;
  for (size_t at = 0; at < error.size();) {
    const size_t end = std::min(error.find('\n', at), error.size() - 1) + 1;
    bool reason = false;
    for (const char* text : {kTextDecimalPoint, kTextInNumber, kTextInsteadOf, kTextSizeRule, kTextPrecisionRule,
                             kTextRealRule, kTextRealRange, kTextIntegerRule, kTextMethodRule, kTextBrokenWord}) {
      const std::string line = std::string(kTextProgramPrefix) + text;
      reason = reason || error.compare(at, line.size(), line) == 0;
    }
    if (!reason) kept += error.substr(at, end - at);
    at = end;
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("LC_ALL", "C.UTF-8", 1);  // the texts arrive as they stand in the source
  useUserLocale();
  return 0;
}

// The first byte chooses the dialogue and the options (flagsOf); the rest is
// standard input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return -1;
  const Flags flags = flagsOf(data[0]);
  data++, size--;
  const Replay items = replay(data, size, flags);
  if (items.slow) return -1;  // not worth keeping in the corpus
  Capture out, err;
  Bytes input(reinterpret_cast<const char*>(data), size);
  History history = {};  // no sink: no history
  int status;
  {
    StandardStreams streams(&input, &out, &err);
    status = flags.axB ? runAxBDialogue(flags.solving, flags.reorder, &history) : runDialogue(flags.solving, &history);
  }
  if (const char* why = strayed(out.text, withoutReasons(err.text), status, items, flags)) {
    std::fprintf(stderr, "output strays at: %s (status %d)\n%s\n", why, status, out.text.c_str());
    std::abort();
  }
  return 0;
}
