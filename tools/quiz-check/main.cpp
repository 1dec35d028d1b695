// SPDX-License-Identifier: GPL-3.0-or-later
// quiz-check: checks a quiz file the way the program reads it, turns UTF-8
// texts into quiz files and quiz files into UTF-8 text, and carries quizzes
// to and from Moodle's Aiken and GIFT formats. Failures that stop the work
// are caught here, at the edge, and end the run with status 2.
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "authoring/Check.h"
#include "authoring/Exchange.h"
#include "authoring/Files.h"
#include "authoring/Moodle.h"
#include "authoring/QuizText.h"
#include "authoring/RawFile.h"
#include "authoring/SafeFileWriter.h"
#include "authoring/Wording.h"
#include "core/QuizData.h"
#include "runtime/Failure.h"
#include "runtime/NumberText.h"
#include "runtime/Utf8.h"
#include "tools/quiz-check/CommandNames.h"
#include "tools/quiz-check/Console.h"
#include "tools/quiz-check/Print.h"

namespace quiz {
namespace {

// Runs one command line from parsing to exit status: main hands the arguments to Run, which parses
// them into a Command and calls the one function that carries out the chosen action. Those
// functions read the whole input first, refuse what they cannot carry over, and write the output
// only after that. Refusals are printed where they are found and return a status, while failures
// travel as exceptions, gaining the file's name in OnFile and ending in Run or main. Checking,
// converting and importing end by checking a quiz file, so their status can also be 1; the other
// two actions return only 0 or 2.
constexpr int kNoProblem = 0;
constexpr int kProblems = 1;
constexpr int kCannotRun = 2;

// A raw string, so quotes, backslashes and column alignment reach the terminal as typed. Nothing
// ties this text to ParseCommandLine: an option added or changed there has to be changed here by
// hand.
constexpr char kHelp[] = R"(Употреба:
  quiz-check [--separator ЗНАК] [ФАЙЛ]
  quiz-check [--separator ЗНАК] --convert ВХОД ИЗХОД [--force]
  quiz-check --to-text ФАЙЛ ТЕКСТ [--force]
  quiz-check --from-aiken|--from-gift ВХОД ИЗХОД [--title ЗАГЛАВИЕ] [--points Т]
             [--tw П] [--tri П] [--force]
  quiz-check --to-aiken|--to-gift ФАЙЛ ИЗХОД [--force]
  quiz-check --help | --version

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
числа, стойности, с които оценка не се изчислява, текст след края на теста,
редове по-дълги от 4095 байта и файл в UTF-16. Показват се първите 100
проблема и броят на останалите.

  --separator ЗНАК  десетичен знак за max (по подразбиране този от
                    регионалните настройки: LC_ALL, LC_NUMERIC, LANG)
  --convert ВХОД ИЗХОД
                    превръща текст в UTF-8 (с или без BOM, с краища LF или
                    CR LF) във файл с тест в Windows-1251 с CR LF и го
                    проверява. Знак, който липсва в Windows-1251, се отказва
                    с ВХОД:РЕД:КОЛОНА; тогава нищо не се записва. ВХОД никога
                    не се презаписва. Записът минава през временен файл без
                    име в папката на ИЗХОД, така че при грешка или прекъсване
                    не остава половин файл.
  --to-text ФАЙЛ ТЕКСТ
                    обратното: превръща файл с тест в текст в UTF-8 с краища
                    LF за всеки редактор; --convert прави от него отново
                    същите байтове. Файл с ред, завършващ само с CR, или с LF
                    без CR пред него, не би се върнал същият и се отказва с
                    редовете; файл, който вече е в UTF-8, също.
  --from-aiken ВХОД ИЗХОД, --from-gift ВХОД ИЗХОД
                    внася въпросите от файл на Moodle във формат Aiken или
                    GIFT (в UTF-8) във файл с тест и го проверява, като
                    чете всеки въпрос както го чете Moodle. Приемат се само
                    въпроси с точно четири отговора, от които точно един
                    верен; всичко друго се отказва с ВХОД:РЕД: и причината и
                    нищо не се записва. Заглавия, обратна връзка, категории и
                    формати се изпускат с бележка, както и всичко, което
                    четенето променя (HTML, редове, празни отговори,
                    липсваща дума); вижте man quiz-check.
  --title ЗАГЛАВИЕ  заглавие на внесения тест (иначе името на ВХОД без
                    разширението)
  --points Т        точки за всеки внесен въпрос (иначе 1); max е сборът им
  --tw П, --tri П   праговете за Среден(3) и Отличен(6) в % (иначе 50 и 90)
  --to-aiken ФАЙЛ ИЗХОД, --to-gift ФАЙЛ ИЗХОД
                    изнася теста за Moodle (UTF-8, LF) и казва какво
                    форматът не може да пренесе. GIFT пази заглавието, tw,
                    tri и точките в бележки "// точки: 10", които
                    --from-gift чете обратно. Текст, който Moodle би прочел
                    другояче, се отказва с реда.
  --force           заменя съществуващ ИЗХОД, ако е обикновен файл, като
                    запазва собственика, групата и правата му; ако ИЗХОД е
                    символна връзка, тя остава, а се заменя файлът, към
                    който сочи. ВХОД никога не се презаписва, а при грешка
                    не остава половин файл
  --help            този текст
  --version         версията на quiz-check

Изходен код: 0 - няма проблеми (или изнесеното е записано); 1 - има проблеми;
2 - файлът не може да се прочете, преобразува, внесе или изнесе, или командата
е грешна (причината е на стандартния изход за грешки; тогава нищо не е
записано).
)";

// What a run does; all but kCheck read one file and write another.
enum class Action { kCheck, kConvert, kToText, kImport, kExport };

// Owns copies of all its strings, so it does not depend on argv once parsing is over.
struct Command {
  bool help = false;
  bool version = false;
  Action action = Action::kCheck;
  std::string action_option;  // as typed, for messages
  ExchangeFormat format = ExchangeFormat::kAiken;
  bool force = false;
  // Empty when the option was not given; Run then asks for the user's own separator.
  std::optional<char> separator;
  ImportSettings import;
  // Kept beside the settings because their values cannot show whether they were typed: an explicit
  // value equal to a default looks the same. ParseCommandLine needs to know in order to refuse
  // them outside an import.
  bool import_settings_given = false;
  // In the order typed. For every action but kCheck the first is the input and the second the
  // output, and ParseCommandLine makes sure there are exactly two.
  std::vector<std::string> files;
};

// The value of an option given as "--name VALUE" or "--name=VALUE"; `i` moves
// past a separate value. Nothing when `argument` is not that option.
std::optional<std::string_view> OptionValue(std::string_view name, int argc, char* argv[],
                                            int& i) {
  // A view into argv, as are the values returned from here, so they stay valid while argv does,
  // even after `i` has moved on.
  const std::string_view argument = argv[i];
  if (argument == name) {
    // The next word is taken whatever it looks like, so "--title --force" gives the title
    // "--force" and does not turn on replacing. Only the end of the arguments counts as a missing
    // value.
    if (++i == argc) throw Failure("след " + std::string(name) + " трябва да има стойност");
    return std::string_view(argv[i]);
  }
  // The "=" is part of the comparison, so a longer word that merely begins with the name does not
  // match. For "--points=5" the first 9 characters are "--points=" and the value is "5";
  // "--points5" falls through and ends as an unknown option. "--title=" matches with an empty
  // value.
  if (argument.substr(0, name.size() + 1) == std::string(name) + "=") {
    return argument.substr(name.size() + 1);
  }
  return std::nullopt;
}

// Refuses text that is not a whole number, naming the option in the message. It sets no limits of
// its own on the number's range.
std::int32_t WholeNumber(std::string_view option, std::string_view value) {
  const auto number = TryIntegerText(value);
  if (!number) {
    throw Failure(std::string(option) + " иска цяло число, а не „" + std::string(value) + "“");
  }
  return *number;
}

// The action an option names, and the format it carries to or from.
std::optional<std::pair<Action, ExchangeFormat>> ActionOf(std::string_view option) {
  // One row for each action option. Run passes the format on only for imports and exports, so the
  // format in the --convert and --to-text rows just fills the column.
  static const struct {
    std::string_view option;
    Action action;
    ExchangeFormat format;
  } kActions[] = {
      {"--convert", Action::kConvert, ExchangeFormat::kAiken},
      {"--to-text", Action::kToText, ExchangeFormat::kAiken},
      {"--from-aiken", Action::kImport, ExchangeFormat::kAiken},
      {"--from-gift", Action::kImport, ExchangeFormat::kGift},
      {"--to-aiken", Action::kExport, ExchangeFormat::kAiken},
      {"--to-gift", Action::kExport, ExchangeFormat::kGift},
  };
  for (const auto& known : kActions) {
    if (known.option == option) return std::make_pair(known.action, known.format);
  }
  return std::nullopt;
}

// Raises a failure for anything the usage text does not allow.
Command ParseCommandLine(int argc, char* argv[]) {
  Command command;
  // Set by "--", after which every word is a file name; this is how a file whose name begins with
  // "-" can be given.
  bool options_end = false;
  // Starts at 1 to skip the program's name. The body may move `i` one further when an option takes
  // its value from the next word.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // An empty word and a lone "-" count as file names too. The test for an empty word must come
    // before argument[0] is looked at.
    if (options_end || argument.empty() || argument[0] != '-' || argument == "-") {
      command.files.emplace_back(argument);
    } else if (argument == "--") {
      options_end = true;
    } else if (argument == "--help" || argument == "-h") {
      command.help = true;
    } else if (argument == "--version") {
      command.version = true;
    } else if (const auto action = ActionOf(argument)) {
      // Giving the same action twice is refused as well, since any earlier action leaves its name
      // here.
      if (!command.action_option.empty()) {
        throw Failure("може да се даде само едно от " + command.action_option + " и " +
                      std::string(argument));
      }
      std::tie(command.action, command.format) = *action;
      // Besides serving the messages, a non-empty name marks that an action has been chosen.
      command.action_option = argument;
    } else if (const auto title = OptionValue("--title", argc, argv, i)) {
      // From here on each OptionValue call either returns a value or leaves `i` alone, so the
      // tests can be tried one after another without losing a word.
      command.import.title = std::string(*title);
      command.import_settings_given = true;
    } else if (const auto points = OptionValue("--points", argc, argv, i)) {
      command.import.points = WholeNumber("--points", *points);
      command.import_settings_given = true;
    } else if (const auto tw = OptionValue("--tw", argc, argv, i)) {
      command.import.tw = WholeNumber("--tw", *tw);
      command.import_settings_given = true;
    } else if (const auto tri = OptionValue("--tri", argc, argv, i)) {
      command.import.tri = WholeNumber("--tri", *tri);
      command.import_settings_given = true;
    } else if (argument == "--force") {
      command.force = true;
    } else if (argument == "--separator" || argument.substr(0, 12) == "--separator=") {
      // Read apart from OptionValue so that a missing value gets a message that asks for a
      // character. The 12 is the length of "--separator=", so "--separator=," leaves ",".
      std::string_view value;
      if (argument == "--separator") {
        if (++i == argc) throw Failure("след --separator трябва да има знак");
        value = argv[i];
      } else {
        value = argument.substr(12);
      }
      // The size is in bytes, so a character that UTF-8 writes in two or more bytes is refused
      // along with an empty value and longer words.
      if (value.size() != 1) {
        throw Failure("десетичният знак трябва да е един знак, а не „" + std::string(value) + "“");
      }
      command.separator = value[0];
    } else {
      throw Failure("непозната настройка „" + std::string(argument) + "“");
    }
  }
  // Returns before the rules on file counts and combinations, so --help works beside an incomplete
  // command. The loop has already run to its end, though, so an unknown option still fails even
  // with --help.
  if (command.help || command.version) return command;
  // Run indexes files[0] and files[1] for these actions without looking at the size; this test is
  // what makes that valid.
  if (command.action != Action::kCheck && command.files.size() != 2) {
    throw Failure(command.action_option + " иска два файла: ВХОД и ИЗХОД");
  }
  if (command.action == Action::kCheck && command.force) {
    throw Failure("--force е само за командите, които записват файл");
  }
  if (command.action != Action::kImport && command.import_settings_given) {
    throw Failure("--title, --points, --tw и --tri са само за --from-aiken и --from-gift");
  }
  // No file at all is allowed here: Run then takes the default name.
  if (command.action == Action::kCheck && command.files.size() > 1) {
    throw Failure("може да се провери само един файл наведнъж");
  }
  return command;
}

// Runs `work` on the file at `path`; a failure it raises comes out with the
// file's name in front of its message.
template <typename Work>
auto OnFile(const std::string& path, Work work) -> decltype(work()) {
  // Only Failure is caught; running out of memory, for instance, passes through unchanged to main.
  // Calls should not be nested around work that already names its file, or the name would appear
  // twice in the message.
  try {
    return work();
  } catch (const Failure& failure) {
    throw Failure(path + ": " + failure.Message());
  }
}

ExistingFile ExistingOutput(bool force) {
  return force ? ExistingFile::kReplace : ExistingFile::kKeep;
}

// Raises the failure of an output that exists and was kept.
void RefuseExisting(const std::string& out, const SafeWrite& written) {
  // Has to run before the caller reports success, because a kept file comes back as an outcome and
  // not as an exception. The failure raised here carries the path itself, so callers leave it
  // outside OnFile.
  if (written.outcome == SafeWrite::Outcome::kExists) {
    throw Failure(out + ": файлът вече съществува; добавете --force, за да бъде заменен");
  }
}

// A warning comes with a write that went through, so it is printed without changing the exit
// status.
void WarnOf(const std::string& out, const SafeWrite& written) {
  if (!written.warning.empty()) PrintError(out + ": " + written.warning);
}

// Checks a quiz file whose bytes are in `file`; `path` names it in the output.
int CheckFile(const std::string& path, const RawFile& file, char separator) {
  // A question count that cannot be read does not stop a check: the failure is handed on to
  // FindProblems and the listing is told of it. Export, by contrast, refuses such a file.
  const LoadedQuiz loaded = LoadQuizBytes(file);
  const Problems problems =
      FindProblems(file, loaded.data, loaded.count_failure, separator, kCommandNames);
  PrintListing(path, file, loaded.data, !loaded.count_failure, separator);
  PrintProblems(path, problems);
  return problems.count == 0 ? kNoProblem : kProblems;
}

// Reads the file from disk, unlike CheckFile, which takes bytes already in memory. A file that
// cannot be read raises a failure and so ends with status 2, not 1.
int Check(const std::string& path, char separator) {
  const RawFile file = OnFile(path, [&] { return ReadRawFile(path); });
  return CheckFile(path, file, separator);
}

// Reads the input of a command that writes another file; refuses to write
// over the input.
std::string ReadInput(const std::string& in, const std::string& out) {
  // Reading comes first, so an input that cannot be read is reported under its own name before the
  // output is looked at.
  std::string bytes = OnFile(in, [&] { return ReadWholeFile(in); });
  // Tested before any caller starts writing, and without regard to --force, so that option cannot
  // be used to replace the input.
  if (SameFile(in, out)) {
    throw Failure(out + ": това е входният файл; той никога не се презаписва");
  }
  return bytes;
}

int ConvertAndCheck(const std::string& in, const std::string& out, bool force, char separator) {
  std::string text = ReadInput(in, out);
  // Converted straight into the new file, so that the quiz file is never
  // held in memory beside the text.
  Conversion conversion;
  // The callback fills `conversion` while the file is being written, and its result says whether
  // the new file may be kept. One character that cannot be converted makes it return false, and
  // the errors gathered so far are still there to print afterwards.
  const SafeWrite written = OnFile(out, [&] {
    return WriteFileSafely(
        out,
        [&](const ByteSink& sink) {
          conversion = ConvertToQuizFile(text, sink);
          return conversion.error_count == 0;
        },
        ExistingOutput(force));
  });
  // Swapping with an empty string gives the memory back at once, which clear() need not do. It
  // must stay after the write, because the callback reads `text`.
  std::string().swap(text);  // the check reads the new file; the text is done with
  RefuseExisting(out, written);
  // The output has not been made, so the errors are reported against the input, whose lines the
  // user can correct.
  if (written.outcome == SafeWrite::Outcome::kNothingProduced) {
    PrintConversionErrors(in, conversion);
    PrintNotWritten(in, out, "преобразуван");
    return kCannotRun;
  }
  WarnOf(out, written);
  PrintOut("Преобразуван: " + in + " -> " + out + " (Windows-1251, CR LF)\n\n");
  // Checks what is really on disk. Status 1 from here means that the file was written but has
  // problems, while 2 from the branch above means nothing was written.
  return Check(out, separator);
}

// Writes what a command made, as --convert writes.
void WriteOutput(const std::string& out, std::string_view bytes, bool force) {
  const SafeWrite written =
      OnFile(out, [&] { return WriteFileSafely(out, bytes, ExistingOutput(force)); });
  RefuseExisting(out, written);
  WarnOf(out, written);
}

int ToText(const std::string& in, const std::string& out, bool force) {
  const std::string bytes = ReadInput(in, out);
  // Decided before the conversion, which would otherwise take each byte of a UTF-8 letter for a
  // Windows-1251 character of its own.
  if (LooksLikeUtf8(bytes)) {
    PrintFileMessage(in, "файлът вече е текст в UTF-8, а не в Windows-1251; отворете го "
                         "направо в редактора");
    PrintNotWritten(in, out, "преобразуван");
    return kCannotRun;
  }
  const TextForEditing text = QuizFileToText(bytes);
  // Printed before the refusals are looked at, so the user sees the notices whether or not the
  // file is written.
  PrintNotices(in, text.notices);
  // A refused file has empty text, so this test must come before WriteOutput; otherwise an empty
  // file would be written.
  if (!text.refusals.empty()) {
    PrintRefusals(in, text.refusals);
    PrintNotWritten(in, out, "преобразуван");
    return kCannotRun;
  }
  WriteOutput(out, text.text, force);
  // The suggested command includes --force because the file it writes to is the one just read,
  // which already exists.
  PrintOut("Преобразуван: " + in + " -> " + out + " (UTF-8, LF); обратно с:\n" +
           "  quiz-check --convert " + out + ' ' + in + " --force\n");
  return kNoProblem;
}

int ImportAndCheck(ExchangeFormat format, const std::string& in, const std::string& out,
                   const ImportSettings& settings, bool force, char separator) {
  std::string bytes = ReadInput(in, out);
  // Characters outside Windows-1251 are refused as --convert refuses them,
  // with their line and column; the readers see the file's lines in the
  // code page of the quiz, numbered as in the teacher's file.
  ImportRead read = ReadForImport(format, bytes);
  // `read` is used to the end of the function, so it must own whatever it keeps from the file and
  // hold no views into `bytes`.
  std::string().swap(bytes);  // read; the check needs only the quiz file
  // Characters that cannot be converted are reported first and alone; notices and refusals about
  // the questions follow only when the whole text could be converted.
  if (read.conversion.error_count != 0) {
    PrintConversionErrors(in, read.conversion);
    PrintNotWritten(in, out, "внесен");
    return kCannotRun;
  }
  PrintNotices(in, read.file.notices, read.file.notice_count);
  if (read.file.refusal_count != 0) {
    PrintRefusals(in, read.file.refusals, read.file.refusal_count);
    PrintNotWritten(in, out, "внесен");
    return kCannotRun;
  }
  // Reached only when nothing was refused. The input's path goes along with the settings; the help
  // text promises a title taken from its name when --title is absent.
  std::string quiz = ImportedQuizFile(read, settings, in, kCommandNames);
  WriteOutput(out, quiz, force);
  PrintOut("Внесен: " + in + " (" + FormatName(format) + ") -> " + out +
           " (Windows-1251, CR LF)\n\n");
  // The bytes just written are checked from memory, without reading the file back. They are moved
  // into the RawFile, so this has to come after WriteOutput, which still needs them.
  return CheckFile(out, RawFile(std::move(quiz)), separator);
}

int Export(ExchangeFormat format, const std::string& in, const std::string& out, bool force) {
  const RawFile file(ReadInput(in, out));
  if (LooksLikeUtf8(file.Bytes())) {
    PrintFileMessage(in, "файлът е текст в UTF-8, а не файл с тест в Windows-1251; превърнете го "
                         "първо с quiz-check --convert");
    PrintNotWritten(in, out, "изнесен");
    return kCannotRun;
  }
  const LoadedQuiz loaded = LoadQuizBytes(file);
  // Without a readable count there is no telling which questions to export, so the failure becomes
  // a refusal on the count's own line.
  if (loaded.count_failure) {
    PrintRefusals(in, {{kCountLine, ShownText(*loaded.count_failure)}});
    PrintNotWritten(in, out, "изнесен");
    return kCannotRun;
  }
  const ExportedFile exported = format == ExchangeFormat::kAiken
                                    ? WriteAiken(loaded.data, file, kCommandNames)
                                    : WriteGift(loaded.data, file, kCommandNames);
  if (exported.refusal_count != 0) {
    PrintRefusals(in, exported.refusals, exported.refusal_count);
    PrintNotWritten(in, out, "изнесен");
    return kCannotRun;
  }
  // What the format cannot carry is only reported: the export goes on and still returns 0.
  // Refusals above are different, as they stop it before anything is written.
  if (!exported.lost.empty()) PrintLost(in, FormatName(format), exported.lost);
  WriteOutput(out, exported.text, force);
  PrintOut("Изнесен: " + in + " -> " + out + " (" + FormatName(format) +
           " за Moodle, UTF-8)\n");
  return kNoProblem;
}

int Run(int argc, char* argv[]) {
  Command command;
  // Only mistakes in the command line are caught here, because only they are helped by a pointer
  // to --help. Failures from the work itself go on to main.
  try {
    command = ParseCommandLine(argc, argv);
  } catch (const Failure& failure) {
    PrintError(failure.Message() + "\nВижте quiz-check --help");
    return kCannotRun;
  }
  // Looked at before --version, so help wins when both are given.
  if (command.help) {
    PrintOut(kHelp);
    return kNoProblem;
  }
  if (command.version) {
    PrintOut("quiz-check " QUIZ_VERSION "\n");
    return kNoProblem;
  }
  // The user's settings are consulted only when --separator was not given.
  const char separator = command.separator ? *command.separator : UserDecimalSeparator();
  switch (command.action) {
    case Action::kCheck:
      return Check(command.files.empty() ? kQuizFileName : command.files[0], separator);
    case Action::kConvert:
      return ConvertAndCheck(command.files[0], command.files[1], command.force, separator);
    case Action::kToText:
      return ToText(command.files[0], command.files[1], command.force);
    case Action::kImport:
      return ImportAndCheck(command.format, command.files[0], command.files[1], command.import,
                            command.force, separator);
    case Action::kExport:
      return Export(command.format, command.files[0], command.files[1], command.force);
  }
  // Every action returns inside the switch; this gives the function a defined result for a value
  // outside the enumeration.
  return kCannotRun;
}

}  // namespace
}  // namespace quiz

int main(int argc, char* argv[]) {
  try {
    // Comes first so that every message, including those printed by the handlers below, goes out
    // through a console that is already set up.
    quiz::SetUpConsole();
    std::vector<std::string> arguments = quiz::CommandArguments(argc, argv);
    std::vector<char*> words;
    // The pointers lead into the strings of `arguments`, which must not grow or change from here
    // on and must outlive Run. Run takes char* words like main's own, hence the second vector.
    for (std::string& argument : arguments) words.push_back(argument.data());
    // Keeps the rule of main that argv[argc] is null. The null is not counted, since the count
    // passed on is the size of `arguments`, which may differ from argc.
    words.push_back(nullptr);
    return quiz::Run(static_cast<int>(arguments.size()), words.data());
  } catch (const quiz::Failure& failure) {
    quiz::PrintError(failure.Message());
  } catch (const std::bad_alloc&) {
    quiz::PrintError("паметта не стига за тази работа: файлът е твърде голям");
  } catch (const std::exception& error) {
    quiz::PrintError(error.what());
  }
  // Reached only after one of the handlers has printed its message.
  return quiz::kCannotRun;
}
