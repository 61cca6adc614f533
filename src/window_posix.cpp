// window_posix.cpp: on POSIX systems and in the page no window closes with the program.
#include "window.h"

// A terminal outlives the program run in it; the page offers to start again.
void holdOwnWindow() {}
