// output_platform.h: what each platform's half of the output gives the shared half.
#pragma once

#include <cstddef>
#include <iosfwd>

enum class Stream { Output, Error };

// The C++ stream behind each; in output.cpp, shared by both halves.
std::ostream& streamOf(Stream stream);

// UTF-8 text, converted for where the stream goes.
void platformText(Stream stream, const char* text);
// ASCII bytes (digits, signs, line ends) as they are; '\n' ends a line the
// platform's way.
void platformBytes(Stream stream, const char* bytes, std::size_t size);
