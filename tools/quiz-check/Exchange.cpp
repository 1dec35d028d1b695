// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quiz-check/Exchange.h"

#include <vector>

#include "core/QuizData.h"
#include "runtime/Failure.h"
#include "runtime/NumberText.h"
#include "runtime/Utf8.h"
#include "tools/quiz-check/Check.h"
#include "tools/quiz-check/Convert.h"
#include "tools/quiz-check/Moodle.h"
#include "tools/quiz-check/QuizText.h"

namespace quiz {
namespace {

// Shown at most of one kind: a file in the wrong format has one on every line.
constexpr std::size_t kShown = 30;

// Shared by refusals and notices, which differ only in the prefix `kind`. Of 45 problems it prints
// 30 and then a line saying there are 15 more.
void Print(std::ostream& messages, const std::string& in, const std::vector<Problem>& problems,
           const char* kind) {
  for (std::size_t i = 0; i < problems.size() && i < kShown; ++i) {
    messages << in << ':' << DecimalText(problems[i].line) << ": " << kind << problems[i].message
             << '\n';
  }
  if (problems.size() > kShown) {
    messages << in << ": и още " << DecimalText(static_cast<std::int64_t>(problems.size() - kShown))
             << '\n';
  }
}

void PrintRefusals(std::ostream& messages, const std::string& in,
                   const std::vector<Problem>& refusals) {
  Print(messages, in, refusals, "");
}

void PrintNotices(std::ostream& messages, const std::string& in,
                  const std::vector<Problem>& notices) {
  Print(messages, in, notices, "бележка: ");
}

// A one-line UTF-8 text as a quiz title, or the reason it cannot be one.
std::string TitleBytes(const std::string& utf8, const std::string& what) {
  // Checked before converting, because the conversion accepts line breaks and turns them into CR
  // LF, which would spread the title over several lines.
  if (utf8.find_first_of("\r\n\x1A") != std::string::npos) {
    throw Failure(what + " не може да има край на ред или Ctrl-Z");
  }
  const Conversion conversion = ConvertToQuizFile(utf8);
  if (!conversion.errors.empty()) {
    // Only the first error is told; the message carries no column, just the character and what the
    // title came from.
    throw Failure(what + ": " + conversion.errors.front().message);
  }
  return conversion.bytes;
}

// The input's name without its folder and its last extension.
std::string NameOfInput(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // "tests/biology.v2.txt" becomes "biology.v2". A dot in first place is not taken for an
  // extension, so ".quiz" keeps its whole name instead of becoming empty.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

const char* FormatName(ExchangeFormat format) {
  return format == ExchangeFormat::kAiken ? "Aiken" : "GIFT";
}

std::optional<std::string> QuizFileToTextCommand(const std::string& in, std::string_view bytes,
                                                 std::ostream& messages) {
  // Asked first, since UTF-8 bytes read as Windows-1251 would be decoded into the wrong letters
  // without an error.
  if (LooksLikeUtf8(bytes)) {
    messages << in
             << ": файлът вече е текст в UTF-8, а не в Windows-1251; отворете го "
                "направо в редактора\n";
    return std::nullopt;
  }
  TextForEditing text = QuizFileToText(bytes);
  // Notices go out before the refusals are looked at, so the user sees both even when no text is
  // returned.
  PrintNotices(messages, in, text.notices);
  if (!text.refusals.empty()) {
    PrintRefusals(messages, in, text.refusals);
    return std::nullopt;
  }
  // The text is a member of a local, which a plain return would copy; the move hands it over.
  return std::move(text.text);
}

std::optional<std::string> ImportCommand(ExchangeFormat format, const std::string& in,
                                         std::string_view raw, const ImportSettings& settings,
                                         std::ostream& messages) {
  // Characters outside Windows-1251 are refused as --convert refuses them,
  // with their line and column; the readers then see the file's lines in the
  // code page of the quiz, numbered as in the teacher's file.
  const Conversion conversion = ConvertToQuizFile(raw);
  // A single unconvertible character refuses the whole import, before a reader sees the file.
  // Unlike the readers' problems, these are printed with a column as well as a line.
  if (!conversion.errors.empty()) {
    for (std::size_t i = 0; i < conversion.errors.size() && i < kShown; ++i) {
      const ConversionError& error = conversion.errors[i];
      messages << in << ':' << DecimalText(error.line) << ':' << DecimalText(error.column) << ": "
               << error.message << '\n';
    }
    if (conversion.errors.size() > kShown) {
      messages << in << ": и още "
               << DecimalText(static_cast<std::int64_t>(conversion.errors.size() - kShown))
               << " такива знака\n";
    }
    return std::nullopt;
  }
  // The reader gets the converted bytes, so the title it finds is used below as it is; only the
  // title typed by the user and the one from the file name still go through TitleBytes.
  ExchangeFile file =
      format == ExchangeFormat::kAiken ? ReadAiken(conversion.bytes) : ReadGift(conversion.bytes);
  PrintNotices(messages, in, file.notices);
  if (!file.refusals.empty()) {
    PrintRefusals(messages, in, file.refusals);
    return std::nullopt;
  }

  QuizSettings quiz;
  // The title from the command line wins over the one in the file, and the input's name is the
  // last resort. That name can fail to convert too, and then the failure raised points to --title.
  if (settings.title) {
    quiz.title = TitleBytes(*settings.title, "заглавието от --title");
  } else if (file.title) {
    quiz.title = *file.title;
  } else {
    quiz.title =
        TitleBytes(NameOfInput(in), "името на файла като заглавие (дайте друго с --title)");
  }
  // Each limit is settled on its own: command line, then file, then the default. A file that gives
  // only tw 40, with nothing on the command line, ends up with 40 and 90.
  quiz.tw = settings.tw.value_or(file.tw.value_or(50));
  quiz.tri = settings.tri.value_or(file.tri.value_or(90));
  // Compared only after merging, because the two may come from different places: --tw 95 with the
  // default tri of 90 is refused here. Equal values are refused too.
  if (quiz.tw >= quiz.tri) {
    throw Failure("tw (" + DecimalText(quiz.tw) + ") трябва да е по-малко от tri (" +
                  DecimalText(quiz.tri) + "), иначе оценка не се изчислява");
  }
  std::vector<std::int32_t> points;
  for (const ExchangeQuestion& question : file.questions) {
    // Points from the command line override those of each question; otherwise a question keeps its
    // own, or gets 1. The list runs parallel to file.questions, one entry for each.
    points.push_back(settings.points.value_or(question.points.value_or(1)));
  }
  return MakeQuizFile(file.questions, points, quiz);
}

std::optional<std::string> ExportCommand(ExchangeFormat format, const std::string& in,
                                         std::string bytes, std::ostream& messages) {
  // The command owns its copy of the bytes and moves it into the RawFile, which is then used both
  // for loading the quiz and by the writers.
  const RawFile file(std::move(bytes));
  const LoadedQuiz loaded = LoadQuizBytes(file.Bytes());
  // Without a readable question count there is nothing to export, so this is reported on the
  // count's own line and ends the command before a writer runs.
  if (loaded.count_failure) {
    messages << in << ':' << DecimalText(kCountLine) << ": " << *loaded.count_failure << '\n';
    return std::nullopt;
  }
  ExportedFile exported = format == ExchangeFormat::kAiken ? WriteAiken(loaded.data, file)
                                                           : WriteGift(loaded.data, file);
  if (!exported.refusals.empty()) {
    PrintRefusals(messages, in, exported.refusals);
    return std::nullopt;
  }
  // What the format cannot hold is a warning and not a refusal: it is listed and the exported text
  // is still returned.
  if (!exported.lost.empty()) {
    messages << in << ": " << FormatName(format) << " няма място за:\n";
    for (const std::string& lost : exported.lost) messages << "  - " << lost << '\n';
  }
  return std::move(exported.text);
}

}  // namespace quiz
