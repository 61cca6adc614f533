// simple_loops.cpp: the simple-iteration loops of one and two rows to a register, for each size.
#include <utility>

#include "quads.h"
#include "simple_loop.h"

namespace {

template <int N, int Width>
[[gnu::noinline, gnu::flatten]] bool portableLoop(const Matrix A, const Vector B, const StoppingRule& rule,
                                                  LoopState* state, PassCount until) {
  return simpleStretch<N, Width, Spreading::Portable>(A, B, rule, state, until);
}

template <std::size_t... Sizes>
PassLoop pick(SimpleLayout layout, int N, std::index_sequence<Sizes...>) {
  constexpr PassLoop singles[] = {&portableLoop<static_cast<int>(Sizes), 1>...};
  constexpr PassLoop pairs[] = {&portableLoop<static_cast<int>(Sizes), 2>...};
  return layout == SimpleLayout::Pairs ? pairs[N] : singles[N];
}

}  // namespace

bool layoutRuns(SimpleLayout layout) {
  return layout == SimpleLayout::Singles || layout == SimpleLayout::Pairs || quadsRun(layout);
}

PassLoop simpleLoopFor(SimpleLayout layout, int N) {
  if (layout == SimpleLayout::Singles || layout == SimpleLayout::Pairs)
    return pick(layout, N, std::make_index_sequence<kCapacity + 1>());
  return quadsLoopFor(layout, N);
}
