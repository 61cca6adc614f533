// user_locale.h: the user's locale, set once at the start.
#pragma once

// Sets the C library's locale to the user's default, for the character set of
// the texts; where the whole locale cannot be set, its character type alone.
// The streams keep the classic locale, so numbers keep their full stop.
void useUserLocale();
