// charset.h: the character set a locale's name gives, for when the locale itself cannot be set.
#pragma once

// The longest character-set name kept.
inline constexpr int kCharsetCapacity = 64;

// The character set that the environment's locale names give for the
// character type: the first set of LC_ALL, LC_CTYPE and LANG (null or empty
// when unset), "language_TERRITORY.SET@modifier". "UTF-8" for ".UTF-8" and
// ".utf8" in any case, else SET as written; false where no set is named, for
// the C and POSIX locales, and for a name too long to keep.
bool charsetOfLocaleName(const char* lcAll, const char* lcCtype, const char* lang,
                         char (&charset)[kCharsetCapacity]);
