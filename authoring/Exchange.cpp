// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/Exchange.h"

#include <vector>

#include "authoring/QuizText.h"
#include "runtime/Failure.h"
#include "runtime/NumberText.h"
#include "runtime/TextFile.h"

namespace quiz {
namespace {

// A one-line UTF-8 text as a quiz title, or the reason it cannot be one.
std::string TitleBytes(const std::string& utf8, const std::string& what) {
  const char stops[] = {'\r', '\n', kEndOfData};
  if (utf8.find_first_of(stops, 0, sizeof stops) != std::string::npos) {
    throw Failure(what + " не може да има край на ред или Ctrl-Z");
  }
  const Conversion conversion = ConvertToQuizFile(utf8);
  if (!conversion.errors.empty()) {
    throw Failure(what + ": " + conversion.errors.front().message);
  }
  return conversion.bytes;
}

// The input's name without its folder and its last extension.
std::string NameOfInput(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

const char* FormatName(ExchangeFormat format) {
  return format == ExchangeFormat::kAiken ? "Aiken" : "GIFT";
}

std::string ImportedQuizFile(const ExchangeFile& file, const ImportSettings& settings,
                             const std::string& input_path, const ActionNames& names) {
  QuizSettings quiz;
  if (settings.title) {
    quiz.title = TitleBytes(*settings.title, "заглавието от " + names.title);
  } else if (file.title) {
    quiz.title = *file.title;
  } else {
    quiz.title = TitleBytes(NameOfInput(input_path),
                            "името на файла като заглавие (дайте друго с " + names.title + ")");
  }
  quiz.tw = settings.tw.value_or(file.tw.value_or(50));
  quiz.tri = settings.tri.value_or(file.tri.value_or(90));
  if (quiz.tw >= quiz.tri) {
    throw Failure("tw (" + DecimalText(quiz.tw) + ") трябва да е по-малко от tri (" +
                  DecimalText(quiz.tri) + "), иначе оценка не се изчислява");
  }
  std::vector<std::int32_t> points;
  for (const ExchangeQuestion& question : file.questions) {
    points.push_back(settings.points.value_or(question.points.value_or(1)));
  }
  return MakeQuizFile(file.questions, points, quiz);
}

}  // namespace quiz
