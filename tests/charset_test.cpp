// charset_test.cpp: the character set read out of the environment's locale
// names, for when the locale itself is not installed.
#include "charset.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
  const char *lcAll, *lcCtype, *lang;
  const char* charset;  // null: none named, the Windows-1251 bytes
};

const NameCase kNames[] = {
    {nullptr, nullptr, "en_US.UTF-8", "UTF-8"},  // not installed in most containers
    {nullptr, nullptr, "ru_RU.utf8", "UTF-8"},
    {nullptr, nullptr, "de_DE.Utf-8@euro", "UTF-8"},
    {nullptr, "C.UTF-8", "xx_XX.ISO-8859-1", "UTF-8"},  // LC_CTYPE before LANG
    {"ru_RU.KOI8-R", "C.UTF-8", "en_US.UTF-8", "KOI8-R"},  // LC_ALL before both
    {"", "", "ru_RU.CP1251", "CP1251"},                   // empty counts as unset
    {nullptr, nullptr, "sr_RS.ISO-8859-5@latin", "ISO-8859-5"},
    {nullptr, nullptr, "C", nullptr},
    {nullptr, nullptr, "POSIX", nullptr},
    {"C", nullptr, "ru_RU.UTF-8", nullptr},  // LC_ALL=C wins: the C locale
    {nullptr, nullptr, "ru_RU", nullptr},     // no set named
    {nullptr, nullptr, "ru_RU.", nullptr},
    {nullptr, nullptr, "ru_RU.@euro", nullptr},
    {nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, "xx.AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", nullptr},
};

TEST(CharsetOfLocaleName, FirstNameSetTellsTheSet) {
  for (const NameCase& c : kNames) {
    char charset[kCharsetCapacity];
    const bool named = charsetOfLocaleName(c.lcAll, c.lcCtype, c.lang, charset);
    SCOPED_TRACE(testing::Message() << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-")
                                    << " " << (c.lang ? c.lang : "-"));
    ASSERT_EQ(named, c.charset != nullptr);
    if (named) {
      EXPECT_STREQ(charset, c.charset);
    }
  }
}

}  // namespace
