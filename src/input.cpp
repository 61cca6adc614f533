// input.cpp: why a word was refused, the method menu and the end of input; readItem, the prompt-and-read loop of every item, is in input.h.
#include "input.h"

#include <cstdio>

#include "format.h"

// ---- Why a word was refused ------------------------------------------------

namespace {

// The names of what numbers are not typed with: a space's as it stands in
// the word, a dash's after «вместо».
const struct {
  char32_t character;
  const char* name;
} kMisfitNames[] = {
    {0xA0, "неразрывный пробел (U+00A0)"},
    {0x202F, "узкий неразрывный пробел (U+202F)"},
    {0x2007, "цифровой пробел (U+2007)"},
    {0x2212, "знака минус (U+2212)"},
    {0x2010, "дефиса (U+2010)"},
    {0x2011, "неразрывного дефиса (U+2011)"},
    {0x2012, "цифрового тире (U+2012)"},
    {0x2013, "короткого тире (U+2013)"},
    {0x2014, "длинного тире (U+2014)"},
    {0x2015, "горизонтальной черты (U+2015)"},
    {0xFE63, "малого дефиса-минуса (U+FE63)"},
    {0xFF0D, "широкого дефиса-минуса (U+FF0D)"},
};

const char* nameOf(char32_t character) {
  for (const auto& misfit : kMisfitNames)
    if (misfit.character == character) return misfit.name;
  return "";
}

// "<open><name><close>", the message's text before the mended word.
void compose(char (&text)[256], const char* open, char32_t character, const char* close) {
  std::snprintf(text, sizeof text, "%s%s%s", open, nameOf(character), close);
}

template <typename T>
void sayWhy(const char* word, bool (*accept)(const char*, T*), const char* rule) {
  const Mended mended = mendedNumber(word);
  T taken{};
  if (mended.misfit != Misfit::None && accept(mended.word, &taken)) {
    char composed[256];
    const char* text = composed;
    if (mended.misfit == Misfit::NoBreakSpace) compose(composed, kTextInNumber, mended.character, kTextDigitsTogether);
    else if (mended.misfit == Misfit::Dash) compose(composed, kTextInsteadOf, mended.character, kTextTypeMinus);
    else text = kTextDecimalPoint;
    writeMessage({.text = text, .subject = mended.word});
    return;
  }
  if (*word == '\0') rule = kTextBrokenWord;  // what readWord makes of them
  writeMessage({.text = rule});
}

}  // namespace

void sayWhyRefused(const char* word, bool (*accept)(const char*, int*)) {
  const char* rule = accept == acceptSize ? kTextSizeRule : accept == acceptMethod ? kTextMethodRule : kTextIntegerRule;
  sayWhy(word, accept, rule);
}

void sayWhyRefused(const char* word, bool (*accept)(const char*, double*)) {
  const char* rule = accept == acceptPrecision ? kTextPrecisionRule
                     : hasDecimalForm(word)    ? kTextRealRange  // a real past the doubles
                                               : kTextRealRule;
  sayWhy(word, accept, rule);
}

void refuseMethodCode() {
  writeText(kTextWrongValue);
  newline();
  if (!outputFailed()) writeMessage({.text = kTextMethodRule});
}

// ---- Method menu and end of input ------------------------------------------

namespace {

void promptMethod(int, int) {
  writeHeading(kTextChooseMethod);
  writeHeading(kTextMethodMenu);
}

}  // namespace

bool readMethod(int* method) {
  if (!readItem(promptMethod, 0, 0, acceptMethod, method)) return false;
  newline();
  newline();
  return !outputFailed();
}

void noteWordsLeft() {
  char word[kWordCapacity], first[kWordCapacity];
  PassCount count = 0;
  while (readWord(word))
    if (count++ == 0) std::snprintf(first, sizeof first, "%s", word);
  if (count == 0 || inputFailed() || outputFailed()) return;
  NumberText number;
  formatInteger(count, number);
  char text[256];
  std::snprintf(text, sizeof text, "%s%s%s", kTextWordsLeft, number, kTextWordsLeftFirst);
  writeMessage({.text = text, .subject = first});
}

int reportInputEnded() {
  if (outputFailed() || inputFailed()) return 1;
  newline();
  writeMessage({.text = kTextInputEnded});
  return 1;
}
