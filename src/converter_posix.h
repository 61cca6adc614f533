// converter_posix.h: the iconv converter from the texts' UTF-8 to the terminal's character set (POSIX).
#pragma once

#include <iconv.h>

inline const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// The converter of the run, opened at the first text, after the locale has
// been set: to the locale's set; where the locale could not be set, to the
// set its name gives; else to Windows-1251. Only a set that holds every
// Cyrillic letter exactly and writes ASCII as ASCII is taken. kNoConverter
// when iconv knows none of them. It lives to the end of the process, as the
// locale does.
iconv_t textConverter();

