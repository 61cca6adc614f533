// main.cpp: the entry point of itersolve; command-line arguments are ignored.
#include "dialogue.h"

int main() { return runDialogue(); }
