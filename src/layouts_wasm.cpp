// layouts_wasm.cpp: the simple-iteration loops of WebAssembly's own: four rows to two 128-bit vectors, and pairs a column at a time.
#include <utility>

#include "platform_layouts.h"
#include "simple_loop.h"

namespace {

template <std::size_t... Sizes>
PassLoop pick(SimpleLayout layout, int N, std::index_sequence<Sizes...>) {
  constexpr PassLoop quads[] = {&portableLoop<static_cast<int>(Sizes), 4, Shape::Pipelined>...};
  constexpr PassLoop quadsInOrder[] = {&portableLoop<static_cast<int>(Sizes), 4, Shape::InOrder>...};
  constexpr PassLoop pairsByColumns[] = {&portableLoop<static_cast<int>(Sizes), 2, Shape::ByColumns>...};
  switch (layout) {
    case SimpleLayout::QuadsSimd128: return quads[N];
    case SimpleLayout::QuadsSimd128InOrder: return quadsInOrder[N];
    case SimpleLayout::PairsByColumns: return pairsByColumns[N];
    default: return nullptr;
  }
}

}  // namespace

PassLoop platformLoopFor(SimpleLayout layout, int N) {
  return pick(layout, N, std::make_index_sequence<kCapacity + 1>());
}

// Every engine that runs the program runs WebAssembly's vectors: the pairs
// need them too.
bool platformRuns(SimpleLayout layout) {
  return layout == SimpleLayout::QuadsSimd128 || layout == SimpleLayout::QuadsSimd128InOrder ||
         layout == SimpleLayout::PairsByColumns;
}
