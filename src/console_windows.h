// console_windows.h: the standard handles as Windows has them, shared by the Windows halves.
#pragma once

#include <windows.h>

#include "output_platform.h"

HANDLE handleOf(Stream stream);

// A console, rather than a file, a pipe or the null device (_isatty is true
// for the null device too).
bool isConsole(Stream stream);
