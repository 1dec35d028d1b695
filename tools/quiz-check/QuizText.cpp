// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/quiz-check/QuizText.h"

#include "runtime/Cp1251.h"
#include "runtime/Utf8.h"
#include "tools/quiz-check/Convert.h"

namespace quiz {
namespace {

constexpr char kEndOfData = '\x1A';

std::string ControlName(unsigned char byte) {
  if (byte == static_cast<unsigned char>(kEndOfData)) return "Ctrl-Z (U+001A)";
  return CodePointText(byte);  // bytes below 0x80 and 0x98 are their own code
}

}  // namespace

// Walks the bytes once, turning CR LF into LF and decoding what lies between: "A", CR, LF, "B"
// becomes "A", LF, "B". Problems are collected along the way, so one run reports them for the
// whole file.
TextForEditing QuizFileToText(std::string_view bytes) {
  TextForEditing result;
  std::int64_t line = 1;
  std::int64_t noticed_line = 0;  // one notice and one refusal a line are enough
  std::int64_t refused_line = 0;
  std::size_t run_start = 0;  // bytes not yet decoded start here
  // Decodes the bytes from run_start up to but not including `end`; the caller then moves
  // run_start past the line end.
  auto flush = [&](std::size_t end) {
    result.text += DecodeCp1251(bytes.substr(run_start, end - run_start));
  };
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == '\r') {
      flush(at);
      if (at + 1 < bytes.size() && bytes[at + 1] == '\n') {
        // Steps onto the LF, so that the pair counts as one line end and the LF branch below does
        // not refuse it.
        ++at;
      } else {
        result.refusals.push_back(
            {line,
             "редът завършва само с CR, без LF след него; обратното преобразуване "
             "завършва всеки ред с CR LF и файлът нямаше да е същият"});
      }
      // A lone CR ends the line here too, although it is refused, which keeps the line numbers of
      // later problems right.
      result.text += '\n';
      run_start = at + 1;
      ++line;
    } else if (byte == '\n') {
      if (refused_line == line) continue;
      refused_line = line;
      result.refusals.push_back(
          {line,
           "в реда има LF без CR пред него (програмата го чете като част от реда); "
           "обратното преобразуване би го направило край на ред с CR LF и файлът "
           "нямаше да е същият"});
    } else if ((byte < 0x20 && byte != '\t') || byte == 0x7F || byte == 0x98) {
      // Only the first control character of a line is named. Tabs are not noticed at all.
      if (noticed_line != line) {
        noticed_line = line;
        result.notices.push_back(
            {line, "в реда има управляващия знак " + ControlName(byte) +
                       "; текстът го пази, но не всеки редактор го показва или запазва"});
      }
    }
  }
  flush(bytes.size());
  if (!result.refusals.empty()) {
    // A refused file returns no text, but its notices stay for the caller to print.
    result.text.clear();
    return result;
  }
  // The promise of this function, checked on every file: the way back gives
  // these bytes.
  const Conversion back = ConvertToQuizFile(result.text);
  if (!back.errors.empty() || back.bytes != bytes) {
    result.text.clear();
    result.refusals.push_back(
        {1, "текстът не би се превърнал обратно в същите байтове, затова не е записан"});
  }
  return result;
}

}  // namespace quiz
