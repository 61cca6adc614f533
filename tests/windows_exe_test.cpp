// windows_exe_test.cpp: the Windows exe as a Windows user meets it, under
// Wine: on a console (Wine's, on a pseudo-terminal) its texts show as correct
// Cyrillic and Ctrl+C ends a long run with its report; alone on its console,
// as when started from Explorer, it waits for a key before the window closes,
// and from a shell it does not; in piped input Ctrl+Z ends the input; any
// name a user types opens and shows as typed, whatever the code page, and
// /? gives the help.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "folder.h"
#include "pseudo_terminal.h"
#include "run_program.h"
#include "runner_paths.h"
#include "transcript.h"

namespace {

const std::vector<std::string> kSettings = localeSettings("LC_ALL=C.UTF-8");

// The Windows path of name in folder, on Wine's drive Z:, the Unix root.
std::string windowsPath(const Folder& folder, const std::string& name) {
  std::string path = "Z:" + folder.at(name);
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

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
Console startConsole(bool fromAShell = false, const std::string& args = "",
                     const std::vector<std::string>& settings = kSettings) {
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
  if (!args.empty()) {
    command += ' ';
    command += args;
  }
  console.child = std::make_unique<Child>(spawnOnTerminal(command, settings, terminal.name));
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

// An answers file dropped onto the exe in Explorer: started alone on its
// console with FILE, it reads the file and then waits for a key on the
// console, as a start without FILE does.
TEST(WineConsole, DroppedFileWaitsForAKey) {
  Transcript transcript;
  std::string problem;
  ASSERT_TRUE(parseTranscript(readFile(ITERSOLVE_GOLDEN_DIR "/two_by_two_seidel.txt"), &transcript, &problem));
  Folder folder("wine");
  folder.file("dropped.txt", transcript.input);
  Console console = startConsole(false, windowsPath(folder, "dropped.txt"));
  ASSERT_GE(console.master, 0);
  ASSERT_TRUE(readUntil(&console, "Третья норма матрицы A: 0.469042\n\n\n" + kPressAnyKey + "\n"))
      << render(console.bytes);
  type(&console, "x");
  EXPECT_EQ(finish(&console), 0);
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
  EXPECT_EQ(run.error, expectedText(target, "itersolve: ввод данных прерван\n", "CP1251"));
  const std::string end = expectedText(target, "A[0][0] = \n", "CP1251");
  ASSERT_GE(run.output.size(), end.size());
  EXPECT_EQ(run.output.substr(run.output.size() - end.size()), end);
}

// ---- Names as typed ---------------------------------------------------------
// Wine takes its code page from the locale: ru_RU's is Windows-1251, which
// has no Ü, and en_US's Windows-1252, which has no Cyrillic.

struct WindowsLocale {
  const char* setting;
  const char* fileNotFound;  // Wine's words for ERROR_FILE_NOT_FOUND, in its language
};

const WindowsLocale kLocales[] = {
    {"LC_ALL=ru_RU.UTF-8", "Файл не найден."},
    {"LC_ALL=en_US.UTF-8", "File not found."},
};

const char* const kNames[] = {"ввод.txt", "Übung.txt"};

Transcript transcriptOf(const char* name) {
  Transcript transcript;
  std::string problem;
  std::string path = ITERSOLVE_GOLDEN_DIR "/";
  path += name;  // in steps: GCC 12 at -O2 warns, wrongly, of one expression
  EXPECT_TRUE(parseTranscript(readFile(path), &transcript, &problem));
  return transcript;
}

// Either name, in either code page, reads as the answers and takes the history.
TEST(WindowsNames, OpenAsTheAnswersAndAsTheHistory) {
  const Target target = programUnderTest(ITERSOLVE_BINARY);
  const Transcript seidel = transcriptOf("two_by_two_seidel.txt");
  const std::string history = readFile(ITERSOLVE_GOLDEN_DIR "/histories/two_by_two_seidel.csv");
  for (const WindowsLocale& locale : kLocales) {
    for (const char* name : kNames) {
      SCOPED_TRACE(std::string(locale.setting) + " " + name);
      Folder folder("wine");
      folder.file(name, seidel.input);
      Target answers = target;
      answers.command += ' ';
      answers.command += windowsPath(folder, name);  // in steps: GCC 12 warns, wrongly, of " " + a string
      const ProgramRun fromFile = runTarget(answers, "", localeSettings(locale.setting));
      EXPECT_EQ(fromFile.status, 0);
      EXPECT_EQ(fromFile.output, expectedText(target, seidel.output, "CP1251"));
      Target traced = target;
      traced.command += " -t ";
      traced.command += windowsPath(folder, std::string("h-") + name);
      const ProgramRun withHistory = runTarget(traced, seidel.input, localeSettings(locale.setting));
      EXPECT_EQ(withHistory.status, 0);
      EXPECT_EQ(readFile(folder.at(std::string("h-") + name)), history);
    }
  }
}

// An answers file Notepad saved as «Юникод» (UTF-16, little end first, with
// its byte-order mark) gives the report of the same file in UTF-8.
TEST(WindowsNames, Utf16AnswersReadAsText) {
  const Target target = programUnderTest(ITERSOLVE_BINARY);
  const Transcript seidel = transcriptOf("two_by_two_seidel.txt");
  Folder folder("wine");
  std::string notepad = "\xFF\xFE";
  for (char c : seidel.input) {
    if (c == '\n') notepad += std::string("\r\0", 2);  // Notepad's line ends
    notepad += std::string{c, '\0'};
  }
  folder.file("unicode.txt", notepad);
  Target answers = target;
  answers.command += ' ';
  answers.command += windowsPath(folder, "unicode.txt");
  const ProgramRun run = runTarget(answers, "", {"LC_ALL=C"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, expectedText(target, seidel.output, "CP1251"));
  EXPECT_EQ(run.error, "");
}

// On a console, where the texts go out as UTF-16, a missing file is named as
// typed, with the system's reason in the user's language; alone on its
// console, as when a file is dropped onto the exe, the window then waits
// for a key, so that the reason can be read.
TEST(WindowsNames, MissingOneNamedAsTyped) {
  for (const WindowsLocale& locale : kLocales) {
    SCOPED_TRACE(locale.setting);
    Folder folder("wine");
    const std::string missing = windowsPath(folder, "нет-Übung.txt");
    Console console = startConsole(false, missing, localeSettings(locale.setting));
    ASSERT_GE(console.master, 0);
    const std::string expected = "itersolve: не удаётся открыть " + missing + ": " + locale.fileNotFound + "\n";
    ASSERT_TRUE(readUntil(&console, expected + kPressAnyKey + "\n")) << render(console.bytes);
    type(&console, "x");
    EXPECT_EQ(finish(&console), 66);
  }
}

// Redirected, the texts are Windows-1251 bytes: a letter of a name that the
// code page lacks is shown as "?", never as a plausible other letter (the
// system's best fit would show Ü as U, and another file's name).
TEST(WindowsNames, OutsideTheCodePageShownWithASubstitute) {
  const Target target = programUnderTest(ITERSOLVE_BINARY);
  Folder folder("wine");
  Target missing = target;
  missing.command += ' ';
  missing.command += windowsPath(folder, "Ünïcødé-нет.txt");
  const ProgramRun run = runTarget(missing, "", localeSettings("LC_ALL=ru_RU.UTF-8"));
  EXPECT_EQ(run.status, 66);
  const std::string shown = windowsPath(folder, "?n?c?d?-нет.txt");
  EXPECT_EQ(run.error, expectedText(target, "itersolve: не удаётся открыть " + shown + ": Файл не найден.\n", "CP1251"));
}

// /?, the Windows way to ask for help, gives the help, as --help does, and
// the help says so, in its -h line: the usage's, with /? beside --help.
TEST(WindowsHelp, SlashQuestionMarkGivesTheHelp) {
  const Transcript help = transcriptOf("options_help.txt");
  std::string windowsHelp = help.output;
  const std::string line = "  -h, --help        ", windowsLine = "  -h, --help, /?    ";
  ASSERT_NE(windowsHelp.find(line), std::string::npos);
  windowsHelp.replace(windowsHelp.find(line), line.size(), windowsLine);
  for (const char* asked : {" /?", " --help"}) {
    SCOPED_TRACE(asked);
    Target target = programUnderTest(ITERSOLVE_BINARY);
    target.command += asked;
    const ProgramRun run = runTarget(target, "", {"LC_ALL=C"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, expectedText(target, windowsHelp, "CP1251"));
  }
}

// The history is never the answers' file, by any name, on standard input
// too, nor are the answers standard output's; a directory is no answers
// file, nor a history.
TEST(WindowsFiles, SameFileRefusedAndADirectoryNamed) {
  const Target target = programUnderTest(ITERSOLVE_BINARY);
  const Transcript seidel = transcriptOf("two_by_two_seidel.txt");
  Folder folder("wine");
  folder.file("s.txt", seidel.input);
  std::filesystem::create_symlink("s.txt", folder.at("link.txt"));
  std::filesystem::create_directory(folder.at("d"));
  struct Case {
    std::string args;
    bool answersOnInput;
    int status;
    std::string error;
    bool reportOntoAnswers = false;  // standard output appends to the answers (itersolve F >> F)
  };
  const std::string answers = windowsPath(folder, "s.txt"), link = windowsPath(folder, "link.txt"),
                    directory = windowsPath(folder, "d");
  const std::string same = "itersolve: файл истории совпадает с файлом ответов: ";
  const Case cases[] = {
      {"-t " + answers + " " + answers, false, 64, same + answers},
      {"-t " + link + " " + answers, false, 64, same + link},
      {"-t " + answers, true, 64, same + answers},
      // A folder is said as a folder, not as access denied: Windows has words
      // for ERROR_DIRECTORY_NOT_SUPPORTED, Wine none, and the C runtime's come.
      {directory, false, 66, "itersolve: не удаётся открыть " + directory + ": Is a directory"},
      {"-t " + directory, false, 73, "itersolve: не удаётся записать " + directory + ": Is a directory"},
      {answers, false, 64, "itersolve: файл ответов совпадает со стандартным выводом: " + answers, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const int in = c.answersOnInput ? open(folder.at("s.txt").c_str(), O_RDONLY) : temporaryFile("stdin", "");
    const int out = c.reportOntoAnswers ? open(folder.at("s.txt").c_str(), O_WRONLY | O_APPEND)
                                        : temporaryFile("stdout", "");
    const int err = temporaryFile("stderr", "");
    Child child(spawnProgram(target.command + " " + c.args, {"LC_ALL=C"}, in, out, err));
    close(in);
    EXPECT_EQ(child.wait(), c.status);
    if (c.reportOntoAnswers) close(out);
    else EXPECT_EQ(readAll(out), "");
    EXPECT_EQ(readAll(err), expectedText(target, c.error + "\n", "CP1251"));
    EXPECT_EQ(readFile(folder.at("s.txt")), seidel.input);
  }
}

}  // namespace
