// layout_names.h: the simple loop's layouts by name, for the tests' and the benchmark's reports.
#pragma once

#include "layouts.h"

inline const char* layoutName(SimpleLayout layout) {
  switch (layout) {
    case SimpleLayout::Singles: return "singles";
    case SimpleLayout::Pairs: return "pairs";
    case SimpleLayout::QuadsAvx: return "quads-avx";
    case SimpleLayout::QuadsAvx2: return "quads-avx2";
    case SimpleLayout::QuadsAvx512: return "quads-avx512";
    case SimpleLayout::QuadsSimd128: return "quads-simd128";
    case SimpleLayout::SinglesInOrder: return "singles-in-order";
    case SimpleLayout::PairsInOrder: return "pairs-in-order";
    case SimpleLayout::QuadsSimd128InOrder: return "quads-simd128-in-order";
    case SimpleLayout::PairsByColumns: return "pairs-by-columns";
  }
  return "?";
}
