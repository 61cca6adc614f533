// console_platform.h: what each platform's half of the console gives the shared half.
#pragma once

#include <cstddef>

enum class Stream { Output, Error };

// UTF-8 text, converted for where the stream goes.
void platformText(Stream stream, const char* text);
// ASCII bytes (digits, signs, line ends) as they are; '\n' ends a line the
// platform's way.
void platformBytes(Stream stream, const char* bytes, std::size_t size);
// Pushes what is pending to the system.
void platformFlush(Stream stream);
// False once a write to standard output has failed (the state is sticky).
bool platformOutputGood();
// The system's words for the failure just met, in the terminal's character set.
const char* platformFailureReason();
