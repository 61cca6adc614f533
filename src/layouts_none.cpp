// layouts_none.cpp: CPU families with no layouts beyond single rows and pairs (ARM64, 32-bit x86).
#include "platform_layouts.h"

PassLoop platformLoopFor(SimpleLayout, int) { return nullptr; }

bool platformRuns(SimpleLayout) { return false; }
