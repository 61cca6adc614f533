// dialogue_fuzz.cpp: arbitrary bytes as standard input to the whole dialogue
// and solver. A run must end without a sanitizer report, and what it writes
// must hold up: the dialogue's structure, finite numbers in a report whose
// precision was met, and the exit status its ending calls for.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

#include "dialogue.h"
#include "streams.h"
#include "user_locale.h"
#include "input.h"
#include "norms.h"

namespace {

// ---- Replaying the items ---------------------------------------------------

struct Replay {
  int N = 0;          // the size the dialogue takes
  bool slow = false;  // q above 0.999: legitimate but long, not worth the time
};

// The items the dialogue would accept, read with its own reader and parsers.
Replay replay(const uint8_t* data, size_t size) {
  Bytes bytes(reinterpret_cast<const char*>(data), size);
  std::streambuf* in = std::cin.rdbuf(&bytes);
  enum { kSize, kPrecision, kElements } item = kSize;
  Replay found;
  int taken = 0;
  double eps = 0;
  Matrix A;
  char word[kWordCapacity];
  for (bool start = true; readWord(word, start); start = false) {
    if (item == kSize && acceptSize(word, &found.N)) {
      item = kPrecision;
    } else if (item == kPrecision && acceptPrecision(word, &eps)) {
      if (found.N <= 0) break;  // no elements: q = 0
      item = kElements;
    } else if (item == kElements && acceptReal(word, &A[taken / found.N][taken % found.N]) &&
               ++taken == found.N * found.N) {
      found.slow = euclideanNorm(A, found.N, found.N) > 0.999;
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

const std::string kMenu = std::string(kTextChooseMethod) + "\n\n" + kTextMethodMenu + "\n\n";

// Where the output strays from the dialogue, or why its ending and the
// exit status disagree; null when all holds.
const char* strayed(const std::string& out, const std::string& err, int status, int N) {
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
  EXPECT(std::string(kTextFillMatrix) + "\n\n", "matrix heading");
  for (int i = 0; i < N; i++)
    for (int j = 0; j < N; j++) ITEM(indexed(kTextElementOpen, i, kTextIndexJoin, j));
  EXPECT(std::string("\n\n") + kTextYourMatrix + "\n\n", "echo heading");
  bool finite = true;
  for (int i = 0; i < N; i++) {
    for (int j = 0; j < N; j++) {
      if (!number(&c, &finite) || !finite) return "echoed element";
      EXPECT(kTextEchoGap, "echo gap");
    }
    EXPECT("\n", "echo row");
  }
  EXPECT(std::string("\n") + kTextFillFreeTerms + "\n\n", "free-term heading");
  for (int i = 0; i < N; i++) ITEM(indexed(kTextFreeTermOpen, i + 1, nullptr, 0));
  EXPECT("\n\n", "after the free terms");
  ITEM(kMenu);
  EXPECT("\n\n", "after the method");
  if (take(&c, std::string(kTextNotConvergent) + "\n\n"))
    return atEnd(&c) && status == 0 && err.empty() ? nullptr : "after the convergence failure";
  while (take(&c, std::string(kTextWrongValue) + "\n")) {
    ITEM(kMenu);
    EXPECT("\n\n", "after the re-asked method");
  }
  const bool missed = take(&c, std::string(kTextCycled) + "\n") ||
                      take(&c, std::string(kTextOverflowed) + "\n");
  EXPECT(std::string(kTextSolution) + "\n\n", "report heading");
  bool allFinite = true;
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
  if (!atEnd(&c)) return "output after the report";
  if (!missed && !allFinite) return "a met precision with numbers that are not finite";
  if (status != (missed ? 2 : 0) || !err.empty()) return "exit status of the report";
  return nullptr;
}

// Standard error less the hints that a refused word with a comma gets.
std::string withoutHints(const std::string& error) {
  const std::string hint = std::string(kTextProgramPrefix) + kTextDecimalPoint;
  std::string kept;
  for (size_t at = 0; at < error.size();) {
    const size_t end = std::min(error.find('\n', at), error.size() - 1) + 1;
    if (error.compare(at, hint.size(), hint) != 0) kept += error.substr(at, end - at);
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Replay items = replay(data, size);
  if (items.slow) return -1;  // not worth keeping in the corpus
  Capture out, err;
  Bytes input(reinterpret_cast<const char*>(data), size);
  Trace trace = {};
  int status;
  {
    StandardStreams streams(&input, &out, &err);
    status = runDialogue(&trace);
  }
  if (const char* why = strayed(out.text, withoutHints(err.text), status, items.N)) {
    std::fprintf(stderr, "output strays at: %s (status %d)\n%s\n", why, status, out.text.c_str());
    std::abort();
  }
  return 0;
}
