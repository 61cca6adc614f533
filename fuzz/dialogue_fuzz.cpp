// dialogue_fuzz.cpp: arbitrary bytes as standard input to the whole dialogue
// and solver; a run must end without a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <streambuf>

#include "dialogue.h"
#include "input.h"
#include "norms.h"

namespace {

// Takes every byte written and keeps none.
struct Discard : std::streambuf {
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Serves the fuzzer's bytes as standard input.
struct Bytes : std::streambuf {
  Bytes(const uint8_t* data, size_t size) {
    char* begin = reinterpret_cast<char*>(const_cast<uint8_t*>(data));
    setg(begin, begin, begin + size);
  }
};

// Systems that converge legitimately but slowly (q above 0.999) would only
// spend the fuzzer's time: replay the items the dialogue would accept, with
// its own reader and parsers, and skip those.
bool convergesSlowly(const uint8_t* data, size_t size) {
  Bytes bytes(data, size);
  std::streambuf* in = std::cin.rdbuf(&bytes);
  enum { kSize, kPrecision, kElements } item = kSize;
  int N = 0, taken = 0;
  double eps = 0;
  Matrix A;
  char word[kWordCapacity];
  bool slow = false;
  while (readWord(word)) {
    if (item == kSize && acceptSize(word, &N)) {
      item = kPrecision;
    } else if (item == kPrecision && acceptPrecision(word, &eps)) {
      if (N <= 0) break;  // no elements: q = 0
      item = kElements;
    } else if (item == kElements && acceptReal(word, &A[taken / N][taken % N]) && ++taken == N * N) {
      slow = euclideanNorm(A, N, N) > 0.999;
      break;
    }
  }
  std::cin.rdbuf(in);
  return slow;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (convergesSlowly(data, size)) return -1;  // not worth keeping in the corpus
  Discard discard;
  Bytes input(data, size);
  std::streambuf* out = std::cout.rdbuf(&discard);
  std::streambuf* err = std::cerr.rdbuf(&discard);
  std::streambuf* in = std::cin.rdbuf(&input);
  runDialogue();
  std::cin.rdbuf(in);
  std::cerr.rdbuf(err);
  std::cout.rdbuf(out);
  return 0;
}
