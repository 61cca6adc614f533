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

// The formulas of the A·x = b dialogue are Latin throughout, as the report's
// norms are: each part below is found in its text, and is plain ASCII.
struct LatinCase {
  const char* text;
  const char* part;
};

const LatinCase kLatinCases[] = {
    {kTextFillSystem, " Ax = b: "},
    {kTextYourSystem, " Ax = b: "},
    {kTextCoefficientOpen, "a["},
    {kTextFillRightSides, " b: "},
    {kTextRightSideOpen, "b["},
    {kTextIterationForm, " X = AX + B "},
    {kTextFormMatrix, " A: "},
    {kTextFormFreeTerms, " B: "},
};

TEST(Texts, FormulasOfTheEquationsDialogueAreLatin) {
  for (const LatinCase& c : kLatinCases) {
    SCOPED_TRACE(c.text);
    for (const char* p = c.part; *p; p++) EXPECT_LT(static_cast<unsigned char>(*p), 0x80);
    EXPECT_NE(std::string(c.text).find(c.part), std::string::npos);
  }
}

}  // namespace
