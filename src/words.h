// words.h: the user's answers as whitespace-separated words, read byte by byte from standard input.
#pragma once

// Room for a word and its NUL: the longest kept is kWordCapacity - 1 = 1023
// bytes; a longer one is read whole and refused.
inline constexpr int kWordCapacity = 1024;

// Flushes standard output, then reads one whitespace-separated word into word.
// A word too long to keep, or holding a NUL byte, comes back empty, which no
// item accepts. At inputStart a UTF-8 byte-order mark that opens the input (as
// Notepad writes it) is skipped, and counts for nothing in the word. False at end of input with no word, at a
// read that fails (the word it cut is dropped), and once standard output has
// failed, so that the run stops.
bool readWord(char (&word)[kWordCapacity], bool inputStart = false);

// True when reading stopped at a read that failed, not at the end of input,
// and standard output had not failed.
bool inputFailed();
