// prompt.h: the prompt a read waits at, drawn again when the program goes on after a stop (Ctrl-Z, then fg).
#pragma once

#include <cstddef>

// The halves: prompt_posix.cpp (a handler of SIGCONT) and prompt_none.cpp
// (Windows and the page, where nothing stops the program at a prompt).
//
// Ctrl-Z at a prompt stops the program in its read, and the terminal then
// shows the shell's words and, after fg, a line of nothing: the prompt is
// drawn there again, where standard output is that terminal and the program
// its foreground job. What the user had typed on the line is gone with the
// stop, as the terminal discards it.

// A prompt is about to be written: what standard output writes from here
// until promptWaits(true) is the prompt.
void promptStarts();
// Bytes standard output writes, as they go out (the platform's output half).
void promptBytes(const char* bytes, std::size_t size);
// The read at the prompt begins (true), all of the prompt out, or is over.
void promptWaits(bool waiting);
