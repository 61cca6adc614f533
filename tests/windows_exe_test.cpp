// windows_exe_test.cpp: the Windows exe as a Windows user meets it, under
// Wine: on a console (Wine's, on a pseudo-terminal) its texts show as correct
// Cyrillic and Ctrl+C ends a long run with its report; alone on its console,
// as when started from Explorer, it waits for a key before the window closes,
// and from a shell it does not; in piped input Ctrl+Z ends the input.
#include <gtest/gtest.h>

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "pseudo_terminal.h"
#include "run_program.h"
#include "runner_paths.h"
#include "transcript.h"

namespace {

const std::vector<std::string> kSettings = localeSettings("LC_ALL=C.UTF-8");

// What a terminal shows for the bytes Wine's console writes: cursor-forward
// moves over blank cells, carriage returns and other controls leave no mark.
std::string render(const std::string& bytes) {
  std::string screen;
  for (size_t i = 0; i < bytes.size(); i++) {
    if (bytes[i] == '\r') continue;
    if (bytes[i] != '\x1b' || i + 1 >= bytes.size() || bytes[i + 1] != '[') {
      screen += bytes[i];
      continue;
    }
    size_t end = i + 2;
    while (end < bytes.size() && !(bytes[end] >= '@' && bytes[end] <= '~')) end++;
    if (end < bytes.size() && bytes[end] == 'C') {
      const std::string count = bytes.substr(i + 2, end - i - 2);
      screen.append(count.empty() ? 1 : std::stoi(count), ' ');
    }
    i = end;
  }
  return screen;
}

struct Console {
  int master = -1;
  std::unique_ptr<Child> child;  // killed and collected however the test ends
  std::string bytes;
};

// The exe as Wine starts it from a terminal: alone on its console, as when
// Explorer starts it; or from a shell, cmd, which shares the console.
Console startConsole(bool fromAShell = false) {
  Console console;
  const Terminal terminal = openTerminal(100, 50);
  if (terminal.master < 0) return console;
  console.master = terminal.master;
  std::string command = programUnderTest(ITERSOLVE_BINARY).command;
  if (fromAShell) {  // "wine cmd /c Z:\...\itersolve.exe": cmd takes only Windows paths
    const size_t exe = command.rfind(' ') + 1;
    std::string path = "Z:" + command.substr(exe);
    for (char& c : path)
      if (c == '/') c = '\\';
    command = command.substr(0, exe) + "cmd /c " + path;
  }
  console.child = std::make_unique<Child>(spawnOnTerminal(command, kSettings, terminal.name));
  close(terminal.slave);
  return console;
}

const std::string kPressAnyKey = "Нажмите любую клавишу, чтобы закрыть окно.";

// Reads what the console shows until text appears; false when the console
// closes first or a minute passes.
bool readUntil(Console* console, const std::string& text) {
  return readScreenUntil(console->master, &console->bytes,
                         [&](const std::string& bytes) { return render(bytes).find(text) != std::string::npos; });
}

// Keys go to Wine's console only once it has taken the terminal into raw
// mode, as it does when the program first reads; typed earlier, the
// terminal's own line editing would have them.
void type(Console* console, const std::string& keys) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  termios mode;
  while (tcgetattr(console->master, &mode) == 0 && (mode.c_lflag & ICANON) &&
         std::chrono::steady_clock::now() < deadline)
    usleep(10000);
  if (write(console->master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
    ADD_FAILURE() << "cannot type " << keys;
}

// Ends the session: reads until the console closes, a minute at most, then
// collects the program.
int finish(Console* console) {
  readToTheEnd(console->master, &console->bytes);
  close(console->master);
  return console->child->wait();
}

// A whole session typed at the console: the screen reads as the transcript.
TEST(WineConsole, ShowsTheDialogueInCyrillic) {
  Transcript transcript;
  std::string problem;
  ASSERT_TRUE(parseTranscript(readFile(ITERSOLVE_GOLDEN_DIR "/two_by_two_seidel.txt"), &transcript, &problem));
  Console console = startConsole();
  ASSERT_GE(console.master, 0);
  ASSERT_TRUE(readUntil(&console, "Введите размер квадратной матрицы:"));
  std::string keys = transcript.input;
  for (char& c : keys)
    if (c == '\n') c = '\r';  // Enter
  type(&console, keys);
  // Alone on its console, it waits for a key after the report.
  ASSERT_TRUE(readUntil(&console, "Третья норма матрицы A: 0.469042\n\n\n" + kPressAnyKey + "\n"))
      << render(console.bytes);
  type(&console, "x");
  EXPECT_EQ(finish(&console), 0);

  // As a terminal shows it: each typed line after its prompt.
  const std::string screen = render(console.bytes);
  for (const char* line : {"Введите размер квадратной матрицы: 2\n", "Заполните матрицу А: \n",
                           "A[1][1] = 0.2\n", "Ваша матрица А: \n", "0.1 0.4 \n", "В[2] = 1\n",
                           "1. Метод Гаусса\n2. Метод Зейделя\n", "X0 = 1.764\nX1 = 1.47\n",
                           "Число итераций: 5\n", "Третья норма матрицы A: 0.469042\n"})
    EXPECT_NE(screen.find(line), std::string::npos) << line << " not on the screen:\n" << screen;
}

// Ctrl+C during the passes, pressed twice as an impatient user does: the
// progress line goes, the report comes, whole, and the program ends with the
// status of a console program ended by Ctrl+C.
TEST(WineConsole, CtrlCEndsAlongRunWithItsReport) {
  Console console = startConsole();
  ASSERT_GE(console.master, 0);
  ASSERT_TRUE(readUntil(&console, "Введите размер квадратной матрицы:"));
  type(&console, "1\r0.1\r0.999999999999\r1\r1\r");
  ASSERT_TRUE(readUntil(&console, "Итерации: "));
  type(&console, "\x03\x03");
  ASSERT_TRUE(readUntil(&console, "Третья норма матрицы A: 1\n\n\n" + kPressAnyKey + "\n"));
  type(&console, "x");
  EXPECT_EQ(finish(&console), 0xC000013A & 0xFF);  // STATUS_CONTROL_C_EXIT, as Wine reports it
  const std::string screen = render(console.bytes);
  EXPECT_NE(screen.find("Точность не достигнута: счёт прерван.\nРешение системы:\n\nX0 = "), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("\nЧисло итераций: "), std::string::npos) << screen;
}

// Started from a shell, which shares the console, it ends at once.
TEST(WineConsole, FromAShellEndsAtOnce) {
  Console console = startConsole(true);
  ASSERT_GE(console.master, 0);
  ASSERT_TRUE(readUntil(&console, "Введите размер квадратной матрицы:"));
  type(&console, "1\r1\r2\r1\r1\r");
  EXPECT_EQ(finish(&console), 0);
  const std::string screen = render(console.bytes);
  EXPECT_NE(screen.find("Условие сходимости по евклидовой метрике не выполняется!\n\n"), std::string::npos)
      << screen;
  EXPECT_EQ(screen.find(kPressAnyKey), std::string::npos) << screen;
}

// Ctrl+Z ends text input on Windows, in a pipe as at a console.
TEST(WindowsInput, ControlZEndsInput) {
  const Target target = programUnderTest(ITERSOLVE_BINARY);
  const ProgramRun run = runTarget(target, "1 0.1\x1a 0.5 1 1\r\n", {"LC_ALL=C"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.error, expectedText(target, "Ввод данных прерван.\n", "CP1251"));
  const std::string end = expectedText(target, "A[0][0] = \n", "CP1251");
  ASSERT_GE(run.output.size(), end.size());
  EXPECT_EQ(run.output.substr(run.output.size() - end.size()), end);
}

}  // namespace
