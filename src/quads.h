// quads.h: the four-row layouts of the CPU family, as simple_loops.cpp finds them.
#pragma once

#include "layouts.h"

// The loop of a four-row layout for N rows, and whether this CPU runs it.
// quads_x86.cpp on x86-64; quads_none.cpp elsewhere has none.
PassLoop quadsLoopFor(SimpleLayout layout, int N);
bool quadsRun(SimpleLayout layout);
