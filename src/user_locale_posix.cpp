// user_locale_posix.cpp: setting the user's locale, or its character type alone where the rest is missing.
#include <clocale>

#include "user_locale.h"

// The whole locale fails when any one category names a locale that is not
// installed (LC_TIME=de_DE.UTF-8 in a container, say); the character type,
// which decides how the texts are written, may still be there.
void useUserLocale() {
  if (std::setlocale(LC_ALL, "") == nullptr) std::setlocale(LC_CTYPE, "");
}
