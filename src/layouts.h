// layouts.h: the pass loops of each method, size and layout, and which layouts this CPU runs.
#pragma once

#include "norms.h"
#include "pass_loop.h"

// How a simple pass lays out its rows in registers: one to a register, two,
// or four: in one register with AVX or AVX2 (x86-64; AVX2's also compiled
// with AVX-512VL, for its 32 vector registers), in two of WebAssembly's
// 128-bit vectors. And how its loop runs the passes
// (simple_loop.h): two at a time, pipelined, or one at a time, which keeps
// fewer vectors live (V8's registers on x86-64 do not hold the pipelined
// loop's at N >= 8; GCC's single rows at N = 3 are quicker so too); in
// WebAssembly also pairs one pass at a time and a column at a time, X read
// from memory (V8 keeps the order of a pass's sums as its code has them).
// Every layout gives the same bits. Only AVX, AVX2 and AVX-512 are
// enabled, never FMA, so each lane rounds its product and its sum apart.
enum class SimpleLayout {
  Singles,
  Pairs,
  QuadsAvx,
  QuadsAvx2,
  QuadsAvx512,
  QuadsSimd128,
  SinglesInOrder,
  PairsInOrder,
  QuadsSimd128InOrder,
  PairsByColumns,
};
inline constexpr SimpleLayout kLayouts[] = {
    SimpleLayout::Singles,        SimpleLayout::Pairs,          SimpleLayout::QuadsAvx,
    SimpleLayout::QuadsAvx2,      SimpleLayout::QuadsAvx512,    SimpleLayout::QuadsSimd128,
    SimpleLayout::SinglesInOrder, SimpleLayout::PairsInOrder,   SimpleLayout::QuadsSimd128InOrder,
    SimpleLayout::PairsByColumns};
inline constexpr int kLayoutCount = 10;

// True when this CPU (and its operating system) can run the layout.
bool layoutRuns(SimpleLayout layout);

// The simple-iteration loop of a layout the CPU runs, for N rows, 0 <= N <=
// kCapacity (0: none, every loop empty). simple_loops.cpp.
PassLoop simpleLoopFor(SimpleLayout layout, int N);

// The Seidel loop for N rows, 0 <= N <= kCapacity. seidel_loops.cpp.
PassLoop seidelLoopFor(int N);

// The loop of method (1 or 2) whose passes measure their change in norm, m
// or l (not Frobenius), for N rows, 0 <= N <= kCapacity. norm_loops.cpp.
PassLoop normLoopFor(int method, Norm norm, int N);
