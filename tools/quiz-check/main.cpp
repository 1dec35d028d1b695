// quiz-check: checks a quiz file the way the program reads it, and turns UTF-8
// texts into quiz files. Failures that stop the work are caught here, at the
// edge, and end the run with status 2.
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/QuizData.h"
#include "runtime/Failure.h"
#include "runtime/NumberText.h"
#include "tools/quiz-check/Check.h"
#include "tools/quiz-check/Convert.h"
#include "tools/quiz-check/Listing.h"

namespace quiz {
namespace {

constexpr int kNoProblem = 0;
constexpr int kProblems = 1;
constexpr int kCannotRun = 2;

// Shown at most: a text in the wrong encoding has errors on every line.
constexpr std::size_t kConversionErrorsShown = 30;

constexpr char kHelp[] = R"(Употреба:
  quiz-check [--separator ЗНАК] [ФАЙЛ]
  quiz-check [--separator ЗНАК] --convert ВХОД ИЗХОД [--force]
  quiz-check --help

Проверява файл с тест (по подразбиране main.tmz в текущата папка) така, както
го чете Tamsor Quiz, и отпечатва какво ще види ученикът: заглавието, броя на
въпросите, всеки въпрос с четирите отговора, верния отговор и точките, после
максимума, праговете и кои цели резултати дават всяка оценка от Слаб(2) до
Отличен(6) (изчислени от самата програма), и сбора от точките на въпросите.

След това, също на стандартния изход, идва "Проблеми: N" и всеки проблем на
отделен ред във вида ФАЙЛ:РЕД: съобщение. Проверяват се: ред 5 (брой
въпроси), краищата на редовете (нужни са CR LF), текст в UTF-8 вместо
Windows-1251, знак Ctrl-Z преди края, твърде малко редове, буква на верния
отговор различна от точно A, B, C или D, точки, max, tw и tri, които не са
числа, стойности, с които оценка не се изчислява, текст след края на теста и
редове по-дълги от 4095 байта.

  --separator ЗНАК  десетичен знак за max (по подразбиране този от
                    регионалните настройки: LC_ALL, LC_NUMERIC, LANG)
  --convert ВХОД ИЗХОД
                    превръща текст в UTF-8 (с или без BOM, с краища LF или
                    CR LF) във файл с тест в Windows-1251 с CR LF и го
                    проверява. Знак, който липсва в Windows-1251, се отказва
                    с ВХОД:РЕД:КОЛОНА; тогава нищо не се записва. ВХОД никога
                    не се презаписва. Записът минава през временен файл в
                    папката на ИЗХОД, така че при грешка не остава половин
                    файл.
  --force           заменя съществуващ ИЗХОД
  --help            този текст

Изходен код: 0 - няма проблеми; 1 - има проблеми; 2 - файлът не може да се
прочете или преобразува, или командата е грешна (причината е на стандартния
изход за грешки; при --convert тогава нищо не е записано).
)";

struct Command {
  bool help = false;
  bool convert = false;
  bool force = false;
  std::optional<char> separator;
  std::vector<std::string> files;
};

// Raises a failure for anything the usage text does not allow.
Command ParseCommandLine(int argc, char* argv[]) {
  Command command;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (options_end || argument.empty() || argument[0] != '-' || argument == "-") {
      command.files.emplace_back(argument);
    } else if (argument == "--") {
      options_end = true;
    } else if (argument == "--help" || argument == "-h") {
      command.help = true;
    } else if (argument == "--convert") {
      command.convert = true;
    } else if (argument == "--force") {
      command.force = true;
    } else if (argument == "--separator" || argument.substr(0, 12) == "--separator=") {
      std::string_view value;
      if (argument == "--separator") {
        if (++i == argc) throw Failure("след --separator трябва да има знак");
        value = argv[i];
      } else {
        value = argument.substr(12);
      }
      if (value.size() != 1) {
        throw Failure("десетичният знак трябва да е един знак, а не „" + std::string(value) + "“");
      }
      command.separator = value[0];
    } else {
      throw Failure("непозната настройка „" + std::string(argument) + "“");
    }
  }
  if (command.help) return command;
  if (command.convert && command.files.size() != 2) {
    throw Failure("--convert иска два файла: ВХОД и ИЗХОД");
  }
  if (!command.convert && command.force) throw Failure("--force е само за --convert");
  if (!command.convert && command.files.size() > 1) {
    throw Failure("може да се провери само един файл наведнъж");
  }
  return command;
}

// Runs `work` on the file at `path`; a failure it raises comes out with the
// file's name in front of its message.
template <typename Work>
auto OnFile(const std::string& path, Work work) -> decltype(work()) {
  try {
    return work();
  } catch (const Failure& failure) {
    throw Failure(path + ": " + failure.Message());
  }
}

// Checks a quiz file whose bytes are in `file`; `path` names it in the output.
int CheckFile(const std::string& path, const RawFile& file, char separator) {
  const LoadedQuiz loaded = LoadQuizBytes(file.Bytes());
  const std::vector<Problem> problems =
      FindProblems(file, loaded.data, loaded.count_failure, separator);
  PrintListing(std::cout, path, file, loaded.data, !loaded.count_failure, separator);
  PrintProblems(std::cout, path, problems);
  return problems.empty() ? kNoProblem : kProblems;
}

int Check(const std::string& path, char separator) {
  const RawFile file = OnFile(path, [&] { return ReadRawFile(path); });
  return CheckFile(path, file, separator);
}

int ConvertAndCheck(const std::string& in, const std::string& out, bool force, char separator) {
  const std::string text = OnFile(in, [&] { return ReadWholeFile(in); });
  if (SameFile(in, out)) {
    throw Failure(out + ": това е входният файл; той никога не се презаписва");
  }
  Conversion conversion = ConvertToQuizFile(text);
  if (!conversion.errors.empty()) {
    for (std::size_t i = 0; i < conversion.errors.size() && i < kConversionErrorsShown; ++i) {
      const ConversionError& error = conversion.errors[i];
      std::cerr << in << ':' << DecimalText(error.line) << ':' << DecimalText(error.column)
                << ": " << error.message << '\n';
    }
    if (conversion.errors.size() > kConversionErrorsShown) {
      std::cerr << in << ": и още "
                << DecimalText(static_cast<std::int64_t>(conversion.errors.size() -
                                                         kConversionErrorsShown))
                << " такива знака\n";
    }
    std::cerr << "quiz-check: " << in << " не е преобразуван; " << out << " не е записан\n";
    return kCannotRun;
  }
  const std::string warning =
      OnFile(out, [&] { return WriteFileSafely(out, conversion.bytes, force); });
  if (!warning.empty()) std::cerr << "quiz-check: " << out << ": " << warning << '\n';
  std::cout << "Преобразуван: " << in << " -> " << out << " (Windows-1251, CR LF)\n\n";
  // What was written is checked from memory: the same bytes as on the disk.
  return CheckFile(out, RawFile(std::move(conversion.bytes)), separator);
}

int Run(int argc, char* argv[]) {
  Command command;
  try {
    command = ParseCommandLine(argc, argv);
  } catch (const Failure& failure) {
    std::cerr << "quiz-check: " << failure.Message() << "\nВижте quiz-check --help\n";
    return kCannotRun;
  }
  if (command.help) {
    std::cout << kHelp;
    return kNoProblem;
  }
  const char separator = command.separator ? *command.separator : UserDecimalSeparator();
  if (command.convert) {
    return ConvertAndCheck(command.files[0], command.files[1], command.force, separator);
  }
  return Check(command.files.empty() ? kQuizFileName : command.files[0], separator);
}

}  // namespace
}  // namespace quiz

int main(int argc, char* argv[]) {
  try {
    return quiz::Run(argc, argv);
  } catch (const quiz::Failure& failure) {
    std::cout.flush();
    std::cerr << "quiz-check: " << failure.Message() << '\n';
  } catch (const std::exception& error) {
    std::cout.flush();
    std::cerr << "quiz-check: " << error.what() << '\n';
  }
  return quiz::kCannotRun;
}
