// user_locale_windows.cpp: the user's locale on Windows, where the texts do not depend on it.
#include <clocale>

#include "user_locale.h"

// The console takes UTF-16, and redirected output is always Windows-1251.
void useUserLocale() { std::setlocale(LC_ALL, ""); }
