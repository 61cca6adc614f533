// compat_bit_cast.h: the bits of a double, with a stand-in for std::bit_cast where the library lacks it.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

// The bits of a double (libc++ before 14, emscripten's, has no std::bit_cast).
inline std::uint64_t bitsOf(double value) {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<std::uint64_t>(value);
#else
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
#endif
}
