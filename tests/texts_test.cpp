// texts_test.cpp: the look-alike letters of the texts are the intended ones.
#include "itersolve.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "\xD0\x90" is the Cyrillic А (U+0410), "\xD0\x92" the Cyrillic В (U+0412).
struct TextCase {
  const char* text;
  const char* expected;
};

const TextCase kTextCases[] = {
    {kTextFillMatrix, "Заполните матрицу \xD0\x90: "},
    {kTextYourMatrix, "Ваша матрица \xD0\x90: "},
    {kTextElementOpen, "A["},
    {kTextFreeTermOpen, "\xD0\x92["},
    {kTextVariable, "X"},
    {kTextFirstNorm, "Первая норма матрицы A: "},
    {kTextSecondNorm, "Вторая норма матрицы A: "},
    {kTextThirdNorm, "Третья норма матрицы A: "},
    {kTextMethodMenu, "1. Метод Гаусса\n2. Метод Зейделя"},
};

TEST(Texts, LookAlikeLettersAreTheIntendedOnes) {
  for (const TextCase& c : kTextCases) EXPECT_EQ(std::string(c.text), c.expected);
  // The Latin letters above are plain ASCII bytes.
  EXPECT_EQ(std::string(kTextFirstNorm).substr(std::string(kTextFirstNorm).size() - 3), "A: ");
}

}  // namespace
