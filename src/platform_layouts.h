// platform_layouts.h: the layouts of the CPU family beyond single rows and pairs, as simple_loops.cpp finds them.
#pragma once

#include "layouts.h"

// The loop of a layout of the family for N rows, and whether this CPU runs
// it: layouts_x86.cpp (fours with AVX or AVX2), layouts_wasm.cpp (fours in
// two 128-bit vectors, and pairs a column at a time),
// layouts_none.cpp elsewhere (none).
PassLoop platformLoopFor(SimpleLayout layout, int N);
bool platformRuns(SimpleLayout layout);
