// interrupt.h: a request to stop during the passes (SIGINT, SIGTERM, SIGHUP; Ctrl+C and Ctrl+Break on Windows) ends them with a report.
#pragma once

// How long after the request its copies still count as that request: GNU
// timeout sends SIGTERM to the program and then to its process group, and an
// impatient user presses Ctrl-C twice. A signal that comes later (a second
// Ctrl-C on a report that is stuck) ends the program at once.
inline constexpr int kRequestGraceMilliseconds = 500;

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
