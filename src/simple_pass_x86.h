// simple_pass_x86.h: spreading X[j] to the lanes of four-row blocks with AVX or AVX2 (x86-64).
#pragma once

#include <immintrin.h>

#include "simple_pass.h"

template <>
[[gnu::target("avx2")]] inline void laneOfQuad<Spreading::Avx2>(const Quad& v, int lane, Quad* out) {
  switch (lane) {
    case 0: *out = _mm256_broadcastsd_pd(_mm256_castpd256_pd128(v)); break;  // X[0]: the chain
    case 1: *out = _mm256_permute4x64_pd(v, 0x55); break;
    case 2: *out = _mm256_permute4x64_pd(v, 0xAA); break;
    default: *out = _mm256_permute4x64_pd(v, 0xFF); break;
  }
}
template <>
[[gnu::target("avx2")]] inline void fromPair<Spreading::Avx2>(Pair v, Quad* out) {
  *out = _mm256_broadcastsd_pd(v);
}
template <>
[[gnu::target("avx2")]] inline void lowHalf<Spreading::Avx2>(const Quad& v, Pair* out) {
  *out = _mm256_castpd256_pd128(v);
}

// Without AVX2 no instruction crosses the register's halves for one lane:
// the lane is doubled within each half, then one half is copied to both.
template <>
[[gnu::target("avx")]] inline void laneOfQuad<Spreading::Avx>(const Quad& v, int lane, Quad* out) {
  const __m256d doubled = lane % 2 ? _mm256_permute_pd(v, 0xF) : _mm256_permute_pd(v, 0x0);
  *out = lane < 2 ? _mm256_permute2f128_pd(doubled, doubled, 0x00)
                  : _mm256_permute2f128_pd(doubled, doubled, 0x11);
}
template <>
[[gnu::target("avx")]] inline void fromPair<Spreading::Avx>(Pair v, Quad* out) {
  *out = _mm256_insertf128_pd(_mm256_castpd128_pd256(v), v, 1);
}
template <>
[[gnu::target("avx")]] inline void lowHalf<Spreading::Avx>(const Quad& v, Pair* out) {
  *out = _mm256_castpd256_pd128(v);
}

