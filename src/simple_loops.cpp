// simple_loops.cpp: the simple-iteration loops of one and two rows to a register, for each size.
#include <utility>

#include "platform_layouts.h"
#include "simple_loop.h"

namespace {

template <std::size_t... Sizes>
PassLoop pick(SimpleLayout layout, int N, std::index_sequence<Sizes...>) {
  constexpr PassLoop singles[] = {&portableLoop<static_cast<int>(Sizes), 1, Shape::Pipelined>...};
  constexpr PassLoop pairs[] = {&portableLoop<static_cast<int>(Sizes), 2, Shape::Pipelined>...};
  constexpr PassLoop singlesInOrder[] = {&portableLoop<static_cast<int>(Sizes), 1, Shape::InOrder>...};
  constexpr PassLoop pairsInOrder[] = {&portableLoop<static_cast<int>(Sizes), 2, Shape::InOrder>...};
  switch (layout) {
    case SimpleLayout::Pairs: return pairs[N];
    case SimpleLayout::SinglesInOrder: return singlesInOrder[N];
    case SimpleLayout::PairsInOrder: return pairsInOrder[N];
    default: return singles[N];
  }
}

// Single rows and pairs, each loop shape, run everywhere.
bool portable(SimpleLayout layout) {
  return layout == SimpleLayout::Singles || layout == SimpleLayout::Pairs || layout == SimpleLayout::SinglesInOrder ||
         layout == SimpleLayout::PairsInOrder;
}

}  // namespace

bool layoutRuns(SimpleLayout layout) { return portable(layout) || platformRuns(layout); }

PassLoop simpleLoopFor(SimpleLayout layout, int N) {
  if (portable(layout)) return pick(layout, N, std::make_index_sequence<kCapacity + 1>());
  return platformLoopFor(layout, N);
}
