// prompt_none.cpp: on Windows and in the page nothing stops the program at a prompt, so nothing draws it again.
#include "prompt.h"

void promptStarts() {}
void promptBytes(const char*, std::size_t) {}
void promptWaits(bool) {}
