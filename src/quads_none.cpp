// quads_none.cpp: CPU families without the four-row layouts (ARM64, 32-bit x86, WebAssembly).
#include "quads.h"

PassLoop quadsLoopFor(SimpleLayout, int) { return nullptr; }

bool quadsRun(SimpleLayout) { return false; }
