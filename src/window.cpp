// window.cpp: whether the program has its console window to itself.
#include "window.h"

bool aloneOnConsole(unsigned long processesOnConsole, bool inputIsConsole, bool outputIsConsole) {
  return processesOnConsole == 1 && inputIsConsole && outputIsConsole;
}
