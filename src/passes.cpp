// passes.cpp: which pass sets and layouts this CPU runs.
#include "passes.h"

bool passSetRuns(PassSet set) {
  switch (set) {
    case PassSet::Baseline: return true;
#if defined(__x86_64__)
    // Also false where the operating system does not save the AVX registers.
    case PassSet::Avx: return __builtin_cpu_supports("avx");
    case PassSet::Avx2: return __builtin_cpu_supports("avx2");
#endif
    default: return false;
  }
}

bool layoutRuns(SimpleLayout layout) {
  switch (layout) {
    case SimpleLayout::QuadsAvx: return passSetRuns(PassSet::Avx);
    case SimpleLayout::QuadsAvx2: return passSetRuns(PassSet::Avx2);
    default: return true;
  }
}

PassSet bestPassSet() {
  if (passSetRuns(PassSet::Avx2)) return PassSet::Avx2;
  return passSetRuns(PassSet::Avx) ? PassSet::Avx : PassSet::Baseline;
}
