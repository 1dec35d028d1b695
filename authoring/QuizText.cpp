// SPDX-License-Identifier: GPL-3.0-or-later
#include "authoring/QuizText.h"

#include <cstdio>

#include "authoring/Wording.h"
#include "runtime/Cp1251.h"
#include "runtime/TextFile.h"
#include "runtime/Utf16.h"
#include "runtime/Utf8.h"

namespace quiz {
namespace {

// Converts UTF-8 text to the Windows-1251 bytes of a quiz file and back, refusing rather than
// altering anything it can't carry over. One converter streams its output to a sink, and an
// overload collects those pieces into a string. The opposite direction decodes line by line,
// gathers refusals and notices, then runs its own result through the first converter and keeps the
// text only if the same bytes come out. Lines end in CR LF in the quiz file and in a bare LF in
// the text for editing.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string HexByte(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

std::string ControlName(unsigned char byte) {
  if (byte == static_cast<unsigned char>(kEndOfData)) return "Ctrl-Z (U+001A)";
  return CodePointText(byte);  // bytes below 0x80 and 0x98 are their own code
}

}  // namespace

// Pieces handed to the sink before the first error can't be taken back, so a caller must discard
// what it received when error_count is not zero. The errors list stops growing at
// kConversionErrorsKept, while error_count goes on counting.
Conversion ConvertToQuizFile(std::string_view utf8, const ByteSink& sink) {
  Conversion result;
  auto error = [&](std::int64_t line, std::int64_t column, std::string message) {
    if (result.errors.size() < kConversionErrorsKept) {
      result.errors.push_back({line, column, std::move(message)});
    }
    ++result.error_count;
  };
  if (const auto sign = FindUtf16Sign(utf8)) {
    error(1, 1, "текстът е в UTF-16 (" + Utf16SignText(*sign) +
                    "), а не в UTF-8: запишете го като UTF-8 и опитайте пак");
    return result;
  }
  std::size_t at = utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size()
                                                                            : 0;
  std::int64_t line = 1;
  std::int64_t column = 1;
  // The quiz file goes to the sink in pieces of about kPiece bytes, until
  // the first error; after that it is only checked.
  constexpr std::size_t kPiece = 64 * 1024;
  std::string piece;
  // A put adds at most two bytes to a piece still below kPiece, so it reaches kPiece + 1 at most
  // and never reallocates.
  piece.reserve(kPiece + 2);
  auto put = [&](std::string_view bytes) {
    if (result.error_count != 0) return;
    piece += bytes;
    if (piece.size() >= kPiece) {
      sink(piece);
      piece.clear();
    }
  };
  while (at < utf8.size()) {
    if (utf8[at] == '\r' || utf8[at] == '\n') {
      // CR LF, a lone CR and a lone LF each count as one line end and come out as CR LF.
      at += utf8.substr(at, 2) == "\r\n" ? 2 : 1;
      put("\r\n");
      ++line;
      column = 1;
      continue;
    }
    const auto character = ReadUtf8Character(utf8, at);
    if (!character) {
      error(line, column,
            "байтът " + HexByte(static_cast<unsigned char>(utf8[at])) +
                " не е част от правилен знак в UTF-8: текстът не е в UTF-8 (ако вече е в "
                "Windows-1251, преобразуване не е нужно)");
      // An invalid byte gives no length to step over, so checking stops here. A valid character
      // without a Windows-1251 code is stepped over, and later ones are reported too.
      break;
    }
    if (const auto byte = EncodeCp1251(character->code)) {
      const char encoded = static_cast<char>(*byte);
      put(std::string_view(&encoded, 1));
    } else {
      error(line, column,
            "знакът „" + Utf8Text(character->code) + "“ (" + CodePointText(character->code) +
                ") няма място в Windows-1251");
    }
    at += character->length;
    // Columns count code points, not bytes: in "Да€", the euro sign is at column 3 although it
    // starts at byte offset 4.
    ++column;
  }
  if (result.error_count == 0 && !piece.empty()) sink(piece);
  return result;
}

Conversion ConvertToQuizFile(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  Conversion result = ConvertToQuizFile(utf8, [&](std::string_view piece) { bytes += piece; });
  // On any error bytes stays empty, so a partial conversion is never returned.
  if (result.error_count == 0) result.bytes = std::move(bytes);
  return result;
}

TextForEditing QuizFileToText(std::string_view bytes) {
  TextForEditing result;
  // Lines as the program splits them; one notice and one refusal of a
  // kind a line are enough.
  std::int64_t line = 1;
  for (std::size_t start = 0; start < bytes.size(); ++line) {
    const LineSpan span = FindLineEnd(bytes, start);
    const std::string_view text = bytes.substr(start, span.end - start);
    bool refused = false;
    bool noticed = false;
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte == '\n') {
        if (refused) continue;
        refused = true;
        result.refusals.push_back(
            {line,
             "в реда има LF без CR пред него (програмата го чете като част от реда); "
             "обратното преобразуване би го направило край на ред с CR LF и файлът "
             "нямаше да е същият"});
      } else if (((byte < 0x20 && byte != '\t') || byte == 0x7F || byte == 0x98) && !noticed) {
        noticed = true;
        result.notices.push_back(
            {line, "в реда има управляващия знак " + ControlName(byte) +
                       "; текстът го пази, но не всеки редактор го показва или запазва"});
      }
    }
    result.text += DecodeCp1251(text);
    if (span.end < bytes.size()) {  // the line ends at a CR
      // A next line starting one byte after the CR means no LF followed it; CR LF moves two bytes
      // on.
      if (span.next == span.end + 1) {
        result.refusals.push_back(
            {line,
             "редът завършва само с CR, без LF след него; обратното преобразуване "
             "завършва всеки ред с CR LF и файлът нямаше да е същият"});
      }
      result.text += '\n';
    }
    start = span.next;
  }
  // Notices alone don't stop the conversion, and they are still returned when the text is cleared.
  if (!result.refusals.empty()) {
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
