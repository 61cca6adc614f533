// interrupt.h: a request to stop during the passes (SIGINT, SIGTERM, SIGHUP; Ctrl+C and Ctrl+Break on Windows; Ctrl-C or «Прервать» in the page) ends them with a report.
#pragma once

// Who calls what, in the one order that keeps both the report and the
// request (solver.cpp's passesThenReport makes it):
//   1. interruptsCatch: before the first pass; from here a request only
//      sets a flag;
//   2. interruptSignal: by the driver of the passes (iteration.cpp) after
//      every stretch, where it gives the page its turn too;
//   3. interruptsRelease: once the passes are over;
//   4. the report;
//   5. interruptsFinish: ends the program by the request's signal, unless
//      the report could not be written.
// The halves: interrupt_posix.cpp (signal handlers), interrupt_windows.cpp
// (the console's control handler), interrupt_web.cpp (the page's keys, kept
// by page.js).

// How long after the request its copies still count as that request: GNU
// timeout sends SIGTERM to the program and then to its process group, and an
// impatient user presses Ctrl-C twice. A signal that comes later (a second
// Ctrl-C on a report that is stuck) ends the program at once.
inline constexpr int kRequestGraceMilliseconds = 500;

// True for a signal that comes this long after the request: one of its
// copies, which changes nothing. Safe in a signal handler.
bool isCopyOfRequest(long long millisecondsSinceRequest);

// From here until interruptsRelease, the first of the signals only sets a
// flag that the passes look at. A signal the program was started with
// ignored (nohup, a background job of a shell without job control) stays
// ignored.
void interruptsCatch();

// The signal that asked the passes to stop, or 0.
int interruptSignal();

// The passes are over. Without a request the signals get back the actions
// they had before interruptsCatch, so that a signal during the report ends
// the program at once; with one, the handlers stay until interruptsFinish,
// merging the request's copies. Returns the request's signal, or 0.
int interruptsRelease();

// Gives every signal back its action and forgets the request; then, when
// signal is not 0, ends the program as that signal would have (the report
// being out).
void interruptsFinish(int signal);
