// layouts.h: the pass loops of each method, size and layout, and which layouts this CPU runs.
#pragma once

#include "pass_loop.h"

// How a simple pass lays out its rows in registers: one to a register, two,
// or four (x86-64 only, with AVX or AVX2). Every layout gives the same bits.
// Only AVX and AVX2 are enabled, never FMA, so each lane rounds its product
// and its sum apart.
enum class SimpleLayout { Singles, Pairs, QuadsAvx, QuadsAvx2 };
inline constexpr SimpleLayout kLayouts[] = {SimpleLayout::Singles, SimpleLayout::Pairs, SimpleLayout::QuadsAvx,
                                            SimpleLayout::QuadsAvx2};
inline constexpr int kLayoutCount = 4;

// True when this CPU (and its operating system) can run the layout.
bool layoutRuns(SimpleLayout layout);

// The simple-iteration loop of a layout the CPU runs, for N rows, 0 <= N <=
// kCapacity (0: none, every loop empty). simple_loops.cpp.
PassLoop simpleLoopFor(SimpleLayout layout, int N);

// The Seidel loop for N rows, 0 <= N <= kCapacity. seidel_loops.cpp.
PassLoop seidelLoopFor(int N);
