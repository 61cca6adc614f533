// streams.h: the standard streams in memory, for running the whole dialogue in the test's own process.
#pragma once

#include <cerrno>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

// Serves bytes as standard input.
struct Bytes : std::streambuf {
  Bytes(const char* data, size_t size) {
    char* begin = const_cast<char*>(data);
    setg(begin, begin, begin + size);
  }
  // How many bytes have been read.
  size_t read() const { return static_cast<size_t>(gptr() - eback()); }
};

// Keeps every byte written. With failAt = k, the k-th write (a put, a
// string of bytes or a flush) and every later one fail with errorNumber, as a
// full disk fails them. With input, readAt holds how much of it had been
// read at each write.
struct Capture : std::streambuf {
  std::string text;
  int failAt = 0;  // 0: never
  int errorNumber = ENOSPC;
  int writes = 0;
  const Bytes* input = nullptr;
  std::vector<size_t> readAt;

  bool fails() {
    writes++;
    if (input) readAt.push_back(input->read());
    if (failAt == 0 || writes < failAt) return false;
    errno = errorNumber;
    return true;
  }
  int_type overflow(int_type c) override {
    if (fails()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) text.push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (fails()) return 0;
    text.append(s, n);
    return n;
  }
  int sync() override { return fails() ? -1 : 0; }
};

// Standard input, output and error replaced while it lives; their states
// are cleared again, as a failed write leaves std::cout bad.
class StandardStreams {
 public:
  StandardStreams(std::streambuf* in, std::streambuf* out, std::streambuf* err)
      : in_(std::cin.rdbuf(in)), out_(std::cout.rdbuf(out)), err_(std::cerr.rdbuf(err)) {}
  ~StandardStreams() {
    std::cin.rdbuf(in_);
    std::cout.rdbuf(out_);
    std::cerr.rdbuf(err_);
    std::cin.clear();
    std::cout.clear();
    std::cerr.clear();
  }
  StandardStreams(const StandardStreams&) = delete;
  StandardStreams& operator=(const StandardStreams&) = delete;

 private:
  std::streambuf *in_, *out_, *err_;
};
