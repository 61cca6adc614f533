// equations_test.cpp: the order of A·x = b's equations in which the diagonal dominates, and when there is none.
#include "equations.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct OrderCase {
  const char* about;
  int N;
  Matrix a;
  std::vector<int> order;  // empty: none
};

const OrderCase kOrderCases[] = {
    {"already dominant", 2, {{4, 1}, {1, 3}}, {0, 1}},
    {"a zero on the diagonal, dominant swapped", 2, {{0, 3}, {4, 1}}, {1, 0}},
    {"three in a cycle", 3, {{1, 0.2, 5}, {4, 1, 0.5}, {0.1, 3, 0.1}}, {1, 2, 0}},
    {"ties are not dominance: |a| must exceed the rest", 2, {{1, 1}, {1, 1}}, {}},
    {"two rows dominating one column", 2, {{4, 1}, {5, 1}}, {}},
    {"a row dominating none", 3, {{4, 1, 1}, {1, 1, 1}, {1, 1, 4}}, {}},
    {"the largest on the diagonal is not enough", 3, {{3, 2, 2}, {2, 3, 2}, {2, 2, 3}}, {}},
    {"a negative diagonal dominates by its size", 2, {{1, -3}, {-5, 2}}, {1, 0}},
    {"one equation", 1, {{-2}}, {0}},
    {"a lone zero", 1, {{0}}, {}},
};

TEST(DominantOrder, TheOneOrderWhereEachDiagonalExceedsTheRestOfItsRow) {
  for (const OrderCase& c : kOrderCases) {
    int order[kCapacity];
    const bool found = dominantOrder(c.a, c.N, order);
    EXPECT_EQ(found, !c.order.empty()) << c.about;
    if (!found) continue;
    EXPECT_EQ(std::vector<int>(order, order + c.N), c.order) << c.about;
    bool kept = true;
    for (int i = 0; i < c.N; i++) kept = kept && c.order[i] == i;
    EXPECT_EQ(keepsOrder(order, c.N), kept) << c.about;
  }
}

TEST(ReorderEquations, RowsAndRightHandSidesTogether) {
  Matrix a = {{1, 0.2, 5}, {4, 1, 0.5}, {0.1, 3, 0.1}};
  Vector b = {1, 2, 3};
  const int order[kCapacity] = {1, 2, 0};
  reorderEquations(a, b, 3, order);
  const Matrix expected = {{4, 1, 0.5}, {0.1, 3, 0.1}, {1, 0.2, 5}};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) EXPECT_EQ(a[i][j], expected[i][j]) << i << " " << j;
  EXPECT_EQ(b[0], 2);
  EXPECT_EQ(b[1], 3);
  EXPECT_EQ(b[2], 1);
}

}  // namespace
