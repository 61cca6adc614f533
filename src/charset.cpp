// charset.cpp: reading the character set out of a locale's name.
#include "charset.h"

#include <cstring>

namespace {

bool isSet(const char* value) { return value != nullptr && value[0] != '\0'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when the length bytes at text spell word, whatever the case.
bool spells(const char* text, int length, const char* word) {
  if (length != static_cast<int>(std::strlen(word))) return false;
  for (int i = 0; i < length; i++)
    if (lower(text[i]) != word[i]) return false;
  return true;
}

}  // namespace

bool charsetOfLocaleName(const char* lcAll, const char* lcCtype, const char* lang,
                         char (&charset)[kCharsetCapacity]) {
  // The order in which the C library itself reads them for LC_CTYPE.
  const char* name = isSet(lcAll) ? lcAll : isSet(lcCtype) ? lcCtype : lang;
  if (!isSet(name) || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0) return false;
  const char* dot = std::strchr(name, '.');
  if (dot == nullptr) return false;
  const char* set = dot + 1;
  const char* at = std::strchr(set, '@');
  const int length = static_cast<int>(at ? at - set : std::strlen(set));
  if (length == 0 || length >= kCharsetCapacity) return false;
  if (spells(set, length, "utf-8") || spells(set, length, "utf8")) {
    std::strcpy(charset, "UTF-8");
    return true;
  }
  std::memcpy(charset, set, length);
  charset[length] = '\0';
  return true;
}
