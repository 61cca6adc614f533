// interrupt_platform.h: what each platform's half of the interrupts gives the shared half.
#pragma once

// Gives the signals back the actions they had before interruptsCatch (or
// removes the handler) and forgets any request.
void platformRestoreInterrupts();

// Ends the program as the request's signal would have.
void platformEndBy(int signal);
