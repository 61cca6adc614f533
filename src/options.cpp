// options.cpp: reading the command line with getopt_long, in GNU style, and its texts.
#include "options.h"

#include <getopt.h>

#include <cstring>

#include "output.h"

namespace {

// The help's names of itself: on Windows /? too, the way Windows programs
// are asked for theirs, in the same columns.
#if defined(_WIN32)
#define ITERSOLVE_HELP_NAMES "  -h, --help, /?    "
#else
#define ITERSOLVE_HELP_NAMES "  -h, --help        "
#endif

// --help and --version on standard output, the rest on standard error. Only
// Cyrillic and ASCII, which every terminal's set holds.
constexpr const char* kTextUsage =
    "Использование: itersolve [ПАРАМЕТР]... [ФАЙЛ]\n"
    "Решает систему линейных уравнений X = AX + B (не более 10 уравнений) методом\n"
    "простой итерации или методом Зейделя. Ответы на вопросы диалога (размер,\n"
    "точность, элементы A, свободные члены, номер метода) программа читает\n"
    "из ФАЙЛА, а если ФАЙЛ не указан или равен \"-\", - со стандартного ввода.\n"
    "\n"
    "      --ax-b        вводить систему в виде Ax = b: программа сама приводит её\n"
    "                    к виду X = AX + B, деля каждое уравнение на его\n"
    "                    диагональный элемент\n"
    "      --reorder     вместе с --ax-b: если на диагонали есть нуль или условие\n"
    "                    сходимости не выполнено, переставить уравнения так, чтобы\n"
    "                    матрица системы обладала диагональным преобладанием\n"
    "      --norm=НОРМА  норма, в которой проверяются условие сходимости и правило\n"
    "                    остановки: m - по строкам, l - по столбцам, k - евклидова\n"
    "                    (по умолчанию)\n"
    "      --start=0     начальное приближение X(0) = 0 (по умолчанию X(0) = B)\n"
    "      --details     после отчёта вывести априорную и апостериорную оценки,\n"
    "                    невязку, спектральный радиус матрицы перехода и первую\n"
    "                    итерацию с подставленными числами; после отказа - нормы,\n"
    "                    спектральный радиус и вывод о сходимости итераций\n"
    "  -t, --trace=ФАЙЛ  записывать историю итераций в ФАЙЛ в формате CSV:\n"
    "                    k,x1,...,xN,d,bound (\"-\" - в стандартный поток ошибок);\n"
    "                    если итерации не начались, ФАЙЛ остаётся прежним\n"
    ITERSOLVE_HELP_NAMES "показать эту справку и выйти\n"
    "      --version     показать версию и выйти\n"
    "\n"
    "Код завершения:\n"
    "  0   точность достигнута, условие сходимости не выполнено или систему Ax = b\n"
    "      нельзя привести к виду X = AX + B (нуль на диагонали, переполнение)\n"
    "  1   отчёта нет (ввод прерван или не читается, ошибка вывода) или историю\n"
    "      не удалось записать\n"
    "  2   точность не достигнута: итерации зациклились или переполнились\n"
    "  64  неверные параметры, или файл истории совпадает с файлом ответов или\n"
    "      вывода, или файл ответов - с файлом вывода\n"
    "  66  ФАЙЛ не открывается или не читается\n"
    "  73  файл истории не удаётся создать";
constexpr const char* kTextLicence = "Лицензия MIT <https://opensource.org/licenses/MIT>.";
constexpr const char* kTextUnknownOption = "неизвестный параметр: ";          // then the option
constexpr const char* kTextMissingArgument = "параметр требует значения: ";     // then the option
constexpr const char* kTextNoValueAllowed = "параметр не принимает значения: ";  // then the option
constexpr const char* kTextExtraArgument = "лишний аргумент: ";               // then the argument
constexpr const char* kTextSeeHelp = "Справка: itersolve --help";
constexpr const char* kTextUnknownNorm = "норма задаётся буквой m, l или k: ";           // then the option
constexpr const char* kTextUnknownStart = "начальное приближение задаётся значением 0 или B: ";  // then the option
constexpr const char* kTextReorderAlone = "параметр --reorder действует только вместе с --ax-b";

// A long option without a letter of its own has a value above every
// letter's, so that an unknown letter is never taken for it.
constexpr int kVersion = 256, kNorm = 257, kDetails = 258, kReorder = 259, kStart = 260;

const option kLongOptions[] = {
    {"trace", required_argument, nullptr, 't'},
    {"ax-b", no_argument, nullptr, 'a'},  // long only: 'a' is not in the short letters
    {"norm", required_argument, nullptr, kNorm},
    {"details", no_argument, nullptr, kDetails},
    {"reorder", no_argument, nullptr, kReorder},
    {"start", required_argument, nullptr, kStart},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// The norm a value of --norm names: the textbooks' letters, and the names
// the norms have elsewhere (inf for ||.||_inf, 1 for ||.||_1, fro).
bool normNamed(const char* value, Norm* norm) {
  const struct {
    const char* name;
    Norm norm;
  } kNames[] = {{"m", Norm::Rows},    {"inf", Norm::Rows},       {"l", Norm::Columns},
                {"1", Norm::Columns}, {"k", Norm::Frobenius}, {"fro", Norm::Frobenius}};
  for (const auto& name : kNames)
    if (std::strcmp(value, name.name) == 0) {
      *norm = name.norm;
      return true;
    }
  return false;
}

// True when value is a long option's own.
bool isLongOption(int value) {
  for (const option& o : kLongOptions)
    if (o.name != nullptr && o.val == value) return true;
  return false;
}

// "itersolve: <what><argument>", then the pointer to --help.
int usageError(const char* what, const char* argument) {
  writeMessage({.text = what, .subject = argument, .then = kTextSeeHelp});
  return kStatusUsage;
}

int showText(const char* first, const char* second) {
  writeText(first);
  newline();
  if (second) {
    writeText(second);
    newline();
  }
  return outputFailed() ? 1 : 0;
}

// "/?", the way Windows programs are asked for their help, anywhere before "--".
bool asksWindowsHelp(int argc, char** argv) {
#if defined(_WIN32)
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; i++)
    if (std::strcmp(argv[i], "/?") == 0) return true;
#else
  (void)argc;
  (void)argv;
#endif
  return false;
}

}  // namespace

int readOptions(int argc, char** argv, Options* options) {
  *options = Options();
  if (asksWindowsHelp(argc, argv)) return showText(kTextUsage, nullptr);
  opterr = 0;  // the messages are ours, in Russian
  // ':' first: a missing value comes back as ':', not as '?'.
  for (int c; (c = getopt_long(argc, argv, ":t:h", kLongOptions, nullptr)) != -1;) {
    // A long option, and a letter that ends its word, move optind past the
    // word; a letter inside a word like -qx does not.
    const char* given = argv[optind - 1];
    switch (c) {
      case 't': options->history = optarg; break;
      case 'a': options->axB = true; break;
      case kNorm:
        if (!normNamed(optarg, &options->solving.norm)) return usageError(kTextUnknownNorm, given);
        break;
      case kDetails: options->solving.details = true; break;
      case kReorder: options->reorder = true; break;
      case kStart:
        if (std::strcmp(optarg, "0") != 0 && std::strcmp(optarg, "B") != 0 && std::strcmp(optarg, "b") != 0)
          return usageError(kTextUnknownStart, given);
        options->solving.fromZero = std::strcmp(optarg, "0") == 0;
        break;
      case 'h': return showText(kTextUsage, nullptr);
      case kVersion: return showText("itersolve " ITERSOLVE_VERSION, kTextLicence);
      case ':':
        // BSD's getopt_long (MinGW's, macOS's) says ':' for a value given
        // to an option that takes none, too.
        if (std::strncmp(given, "--", 2) == 0 && std::strchr(given, '=') != nullptr)
          return usageError(kTextNoValueAllowed, given);
        return usageError(kTextMissingArgument, given);
      default: {
        // optopt is 0 for an unknown long option, the option's own value for
        // a long one given a value it does not take (--version=3), and
        // otherwise the unknown letter, named alone whatever word holds it.
        if (optopt == 0) return usageError(kTextUnknownOption, given);
        if (isLongOption(optopt)) return usageError(kTextNoValueAllowed, given);
        const char letter[] = {'-', static_cast<char>(optopt), '\0'};
        // A byte of a letter outside ASCII (-т typed for -t) is named with
        // its word, which is still optind's: more of the letter follows.
        const bool ascii = (optopt & 0x80) == 0;
        if (!ascii && optind < argc && std::strchr(argv[optind], static_cast<char>(optopt)) != nullptr)
          return usageError(kTextUnknownOption, argv[optind]);
        return usageError(kTextUnknownOption, letter);
      }
    }
  }
  if (optind < argc) options->input = argv[optind++];
  if (optind < argc) return usageError(kTextExtraArgument, argv[optind]);
  if (options->reorder && !options->axB) return usageError(kTextReorderAlone, nullptr);
  return kRunGoesOn;
}
