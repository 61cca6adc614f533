// itersolve.h: the shared types, method codes and the texts the program shows (the command line's own are options.cpp's).
#pragma once

#include <cfloat>
#include <cstdint>

// Iteration counts and digits depend on every operation on doubles being
// rounded to double, with no excess precision kept between them (as the x87
// unit of 32-bit x86 keeps it unless told to use SSE2).
static_assert(FLT_EVAL_METHOD == 0, "doubles must be evaluated as doubles: build with -msse2 -mfpmath=sse");

// ---- Storage ---------------------------------------------------------------

// Capacity of every matrix and vector; the largest size the dialogue accepts.
inline constexpr int kCapacity = 10;

// Row-major 10x10 reals; only the leading N x N block is in use.
using Matrix = double[kCapacity][kCapacity];
// 10 reals; only the first N are in use.
using Vector = double[kCapacity];

// Passes can outrun 2^31 on slowly converging systems.
using PassCount = std::int64_t;

// ---- Method codes ----------------------------------------------------------

inline constexpr int kSimpleIteration = 1;
inline constexpr int kSeidelIteration = 2;

// ---- Texts -----------------------------------------------------------------
// UTF-8 here; the console boundary turns them into the terminal's character
// set. Mind the look-alikes: kTextFillMatrix and kTextYourMatrix end in the
// Cyrillic А (U+0410), kTextElementOpen is a Latin A, kTextFreeTermOpen is the
// Cyrillic В (U+0412), and the three norm texts end in a Latin A.

// Dialogue.
inline constexpr const char* kTextAskSize = "Введите размер квадратной матрицы: ";
inline constexpr const char* kTextAskPrecision = "Введите точность вычислений: ";
inline constexpr const char* kTextFillMatrix = "Заполните матрицу \u0410: ";
inline constexpr const char* kTextElementOpen = "A[";
inline constexpr const char* kTextIndexJoin = "][";
inline constexpr const char* kTextItemClose = "] = ";
inline constexpr const char* kTextYourMatrix = "Ваша матрица \u0410: ";
inline constexpr const char* kTextEchoGap = " ";
inline constexpr const char* kTextFillFreeTerms = "Заполните столбец свободных членов: ";
inline constexpr const char* kTextFreeTermOpen = "\u0412[";

// The dialogue of a system typed as Ax = b (--ax-b). Its formulas are in
// Latin letters, like the report's norms: the A, x and b of kTextFillSystem,
// kTextYourSystem and kTextFillRightSides, the a of kTextCoefficientOpen and
// the b of kTextRightSideOpen (a_ij and b_i, lower case), and the X, A and B
// of kTextIterationForm, kTextFormMatrix and kTextFormFreeTerms, whose A is
// the matrix the report's norms are of. Only Cyrillic and ASCII: no middle
// dot, which ISO-8859-5 lacks.
inline constexpr const char* kTextFillSystem = "Заполните матрицу системы Ax = b: ";
inline constexpr const char* kTextCoefficientOpen = "a[";
inline constexpr const char* kTextYourSystem = "Ваша матрица системы Ax = b: ";
inline constexpr const char* kTextIndexClose = "]";  // of a[i][i] named in a message
inline constexpr const char* kTextZeroDiagonal = "Нуль на диагонали в уравнении ";  // then i + 1
inline constexpr const char* kTextZeroDiagonalAt = ": ";  // then a[i][i]
inline constexpr const char* kTextZeroDiagonalValue = " = 0.";
inline constexpr const char* kTextReorderEquations =
    "Переставьте уравнения так, чтобы диагональ не содержала нулей.";
inline constexpr const char* kTextOverflowedRow = "Переполнение при делении уравнения ";  // then i + 1
inline constexpr const char* kTextOverflowedBy = " на диагональный элемент ";  // then a[i][i]
inline constexpr const char* kTextOverflowedEnd = ".";
// The order of the equations: --reorder's, and a refusal's pointer to it,
// the equations numbered from 1 as the right-hand sides' prompts number them.
// A line of up to 79 columns for any N, the order being at most 30.
inline constexpr const char* kTextReordered = "Уравнения переставлены в порядке ";  // then the order
inline constexpr const char* kTextReorderedWhy = ",\nчтобы матрица системы обладала диагональным преобладанием.";
inline constexpr const char* kTextNoDominantOrder =
    "Никакая перестановка уравнений не даёт диагонального преобладания.";
inline constexpr const char* kTextAlreadyDominant =
    "У матрицы системы уже есть диагональное преобладание: переставлять нечего.";
inline constexpr const char* kTextReorderPossible = "Переставив уравнения в порядке ";  // then the order
inline constexpr const char* kTextReorderOption =
    ", можно получить\nдиагональное преобладание: запустите программу с параметром --reorder.";
inline constexpr const char* kTextFillRightSides = "Заполните столбец свободных членов b: ";
inline constexpr const char* kTextRightSideOpen = "b[";
inline constexpr const char* kTextIterationForm =
    "Система приведена к виду X = AX + B делением на диагональные элементы.";
inline constexpr const char* kTextFormMatrix = "Матрица A: ";
inline constexpr const char* kTextFormFreeTerms = "Столбец свободных членов B: ";

// Method menu: shown by the dialogue and again by the solver's re-prompt.
inline constexpr const char* kTextChooseMethod = "Выберите метод решения системы:";
inline constexpr const char* kTextMethodMenu = "1. Метод Гаусса\n2. Метод Зейделя";

// Solver report.
inline constexpr const char* kTextNotConvergent =
    "Условие сходимости по евклидовой метрике не выполняется!";
// The same refusal in the norm --norm chose.
inline constexpr const char* kTextNotConvergentRows = "Условие сходимости по m-норме (по строкам) не выполняется!";
inline constexpr const char* kTextNotConvergentColumns =
    "Условие сходимости по l-норме (по столбцам) не выполняется!";
inline constexpr const char* kTextWrongValue = "Неверное значение!";
inline constexpr const char* kTextCycled = "Точность не достигнута: итерации зациклились.";
inline constexpr const char* kTextOverflowed =
    "Точность не достигнута: переполнение при вычислениях.";
inline constexpr const char* kTextInterrupted = "Точность не достигнута: счёт прерван.";
inline constexpr const char* kTextSolution = "Решение системы:";
inline constexpr const char* kTextVariable = "X";
inline constexpr const char* kTextEquals = " = ";
inline constexpr const char* kTextIterations = "Число итераций: ";
inline constexpr const char* kTextFirstNorm = "Первая норма матрицы A: ";
inline constexpr const char* kTextSecondNorm = "Вторая норма матрицы A: ";
inline constexpr const char* kTextThirdNorm = "Третья норма матрицы A: ";

// A console window of the program's own (Windows, started from Explorer).
inline constexpr const char* kTextPressAnyKey = "Нажмите любую клавишу, чтобы закрыть окно.";

// Standard error: each message follows kTextProgramPrefix, as GNU programs
// write theirs, and a name or the system's reason may follow it.
inline constexpr const char* kTextProgramPrefix = "itersolve: ";
inline constexpr const char* kTextInputEnded = "ввод данных прерван";
inline constexpr const char* kTextInputFailed = "ошибка чтения ввода";           // then the reason
inline constexpr const char* kTextOutputFailed = "ошибка вывода";                // then the reason
inline constexpr const char* kTextHistoryFailed = "ошибка записи истории: ";       // then the file and the reason
// Why a word was refused, after «Неверное значение!»: the word mended where
// it held what numbers are not typed with (then the mended word), or else
// the item's rule.
inline constexpr const char* kTextDecimalPoint = "дробная часть отделяется точкой: ";  // then the word with it
inline constexpr const char* kTextInNumber = "в числе ";  // then a no-break space's name
inline constexpr const char* kTextDigitsTogether = "; цифры набираются подряд: ";  // then the word without it
inline constexpr const char* kTextInsteadOf = "вместо ";  // then a dash's name, in the genitive
inline constexpr const char* kTextTypeMinus = " наберите \"-\": ";  // then the word with "-"
inline constexpr const char* kTextSizeRule = "размер матрицы - целое число от 1 до 10";
inline constexpr const char* kTextPrecisionRule =
    "точность - одно из чисел 1, 0.1, 0.01, 0.001, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9";
inline constexpr const char* kTextRealRule = "нужно десятичное число с точкой, например -1.5, 2 или 3e-4";
inline constexpr const char* kTextRealRange = "число вне диапазона: по модулю от 4.9e-324 до 1.8e308, или 0";
inline constexpr const char* kTextIntegerRule = "нужно целое число";
inline constexpr const char* kTextMethodRule = "номер метода - 1 или 2";
inline constexpr const char* kTextBrokenWord = "в слове нулевой байт, или оно длиннее 1023 байт";
inline constexpr const char* kTextWordsLeft = "после последнего ответа осталось слов: ";  // then their count
inline constexpr const char* kTextWordsLeftFirst = ", первое: ";  // then the first of them
inline constexpr const char* kTextCannotOpen = "не удаётся открыть ";     // then the file and the reason
inline constexpr const char* kTextCannotRead = "не удаётся прочитать ";   // then the file and the reason
inline constexpr const char* kTextCannotCreate = "не удаётся создать ";   // then the file and the reason
inline constexpr const char* kTextCannotWrite = "не удаётся записать ";   // then the file and the reason
inline constexpr const char* kTextWaitingForReader = "ожидание, пока канал истории откроют для чтения: ";  // then the file
inline constexpr const char* kTextWouldOverwrite = "история затёрла бы содержимое файла: ";  // then the file
inline constexpr const char* kTextSameAsAnswers = "файл истории совпадает с файлом ответов: ";  // then the file
inline constexpr const char* kTextSameAsReport = "файл истории совпадает со стандартным выводом: ";  // then the file
inline constexpr const char* kTextAnswersSameAsReport = "файл ответов совпадает со стандартным выводом: ";  // then the file
inline constexpr const char* kTextInputSameAsReport = "стандартный ввод совпадает со стандартным выводом";

// The progress line, on a terminal's standard error: its fields; "Short" and
// "Shortest" are the forms a narrow line takes.
inline constexpr const char* kTextProgressPasses = "Итерации: ";
inline constexpr const char* kTextProgressChange = ", изменение ";
inline constexpr const char* kTextProgressChangeShort = ", изм. ";
inline constexpr const char* kTextProgressBound = ", нужно меньше ";
inline constexpr const char* kTextProgressBoundShort = ", нужно < ";
inline constexpr const char* kTextProgressLeft = ", осталось ";
inline constexpr const char* kTextProgressLeftShort = ", ";
inline constexpr const char* kTextProgressNotFalling = ", изменение не убывает";
inline constexpr const char* kTextProgressNotFallingShort = ", не убывает";
inline constexpr const char* kTextProgressEnding = ", осталось немного";
inline constexpr const char* kTextProgressEndingShort = ", немного";
inline constexpr const char* kTextProgressAtLimit = ", изменение у предела точности";
inline constexpr const char* kTextProgressAtLimitShort = ", у предела точности";
inline constexpr const char* kTextProgressAtLimitShortest = ", у предела";
inline constexpr const char* kTextAbout = "≈ ";  // "~" where the terminal has no ≈
inline constexpr const char* kTextSeconds = " с";
inline constexpr const char* kTextMinutes = " мин";
inline constexpr const char* kTextHours = " ч";
inline constexpr const char* kTextDays = " сут";
inline constexpr const char* kTextCentury = "больше 100 лет";
inline constexpr const char* kTextCenturyShort = "> 100 лет";
