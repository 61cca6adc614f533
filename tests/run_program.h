// run_program.h: running the real itersolve binary with given input and locale.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
  std::string output;  // standard output
  std::string error;   // standard error
  int status = -1;     // exit status; -1 when it did not exit normally
};

// A command is a program and its arguments, separated by spaces: the binary
// itself, or an emulator and then the binary. The program is found on PATH.

// Runs command with input as standard input, in the test's environment less
// its locale variables, plus settings ("NAME=value").
ProgramRun runProgram(const std::string& command, const std::string& input,
                      const std::vector<std::string>& settings);

// Starts binary on the given descriptors (a negative one is left closed),
// with the environment runProgram gives it; returns its process id.
int spawnProgram(const std::string& command, const std::vector<std::string>& settings, int in,
                 int out, int err);

// Starts binary in a session of its own whose controlling terminal is the
// pseudo-terminal at terminal, on all three standard descriptors, as a shell
// starts it: Ctrl-C typed there reaches it as SIGINT.
int spawnOnTerminal(const std::string& command, const std::vector<std::string>& settings,
                    const std::string& terminal);

// Waits for the process; its exit status, or -1 when it did not exit
// normally, in which case signal (if given) gets the signal that ended it.
int waitProgram(int pid, int* signal = nullptr);

// A temporary file holding content, positioned at its start.
int memoryFile(const char* name, const std::string& content);
// Everything in fd from its start; closes it.
std::string readAll(int fd);

// Converts UTF-8 text to charset with iconv; throws when it cannot.
std::string fromUtf8(const std::string& text, const std::string& charset);

// ---- The build under test --------------------------------------------------

struct Target {
  std::string command;
  bool windows = false;  // a Windows exe: Windows-1251 and CRLF wherever its output is redirected
};

// This build's binary, or the build that ITERSOLVE_TARGET names as
// "STYLE|COMMAND" (STYLE "posix" or "windows").
Target programUnderTest(const std::string& binary);

// runProgram for the build under test. Under load Wine now and then fails to
// start a program at all, which then writes nothing anywhere (the program
// always writes a prompt first); such a start is tried again, twice at most.
ProgramRun runTarget(const Target& target, const std::string& input,
                     const std::vector<std::string>& settings);

// What target writes for a UTF-8 text that this build writes in charset.
std::string expectedText(const Target& target, const std::string& text, const std::string& charset);
