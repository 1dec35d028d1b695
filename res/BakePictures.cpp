// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the program's PNG pictures into C++ source when the program is built,
// so that showing a picture costs no decoding at run time: each picture's
// pixels are decoded here, the key colour of a picture drawn over others is
// made transparent here, and the program wraps the pixels as they are.
//
//   quiz-bake-pictures OUT.cpp OUT.h INCLUDE (opaque|keyed NAME FILE.png)...
//
// OUT.h declares quiz::pictures::kNAME, a PicturePair (toolkit/Widgets.h),
// for each picture; OUT.cpp, which includes OUT.h as INCLUDE, holds the
// pixels. res/CMakeLists.txt runs it on the pictures make-pictures.py draws. FILE@2x.png beside FILE.png is the twice-as-fine twin and must be
// there. A keyed picture has the colour of its lower-left pixel (in each of
// the two files) drawn as transparent. Pixels are 32-bit words in the byte
// order of the machine that builds, which is the one that runs the program:
// opaque pictures as QImage::Format_RGB32, keyed ones as
// QImage::Format_ARGB32_Premultiplied, rows without padding.
//
// Exits with 1 and a message on standard error when a file cannot be read or
// written.
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Baked {
  int width;
  int height;
  bool keyed;
  std::string pixels;  // the image's bytes, row after row
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "quiz-bake-pictures: %s\n", message.c_str());
  std::exit(1);
}

Baked Bake(const std::string& path, bool keyed) {
  QImage image(QString::fromStdString(path));
  if (image.isNull()) Fail("cannot read " + path);
  if (keyed) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        if (line[x] == key) line[x] = 0;
      }
    }
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  } else {
    image = image.convertToFormat(QImage::Format_RGB32);
  }
  Baked baked{image.width(), image.height(), keyed, {}};
  const auto row_bytes = static_cast<std::size_t>(4 * image.width());
  for (int y = 0; y < image.height(); ++y) {
    baked.pixels.append(reinterpret_cast<const char*>(image.constScanLine(y)), row_bytes);
  }
  return baked;
}

// The bytes as a C++ string literal, in lines of 64 bytes: printable ASCII
// as it is, everything else as a three-digit octal escape.
void WriteLiteral(std::ostream& out, const std::string& bytes) {
  static const char kOctal[] = "01234567";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 64 == 0) out << (i == 0 ? "    \"" : "\"\n    \"");
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\' && byte != '?') {
      out << static_cast<char>(byte);
    } else {
      out << '\\' << kOctal[byte >> 6] << kOctal[(byte >> 3) & 7] << kOctal[byte & 7];
    }
  }
  out << "\"";
}

std::string Twin(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  return path.substr(0, dot) + "@2x" + path.substr(dot);
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  file.close();
  if (!file) Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 4 || (argc - 4) % 3 != 0) {
    Fail("usage: quiz-bake-pictures OUT.cpp OUT.h INCLUDE (opaque|keyed NAME FILE.png)...");
  }
  std::ostringstream header;
  std::ostringstream source;
  header << "// Made by quiz-bake-pictures from the program's PNG pictures; not to be edited.\n"
            "#pragma once\n\n#include \"toolkit/Widgets.h\"\n\nnamespace quiz::pictures {\n\n";
  source << "// Made by quiz-bake-pictures from the program's PNG pictures; not to be edited.\n"
            "#include \""
         << argv[3]
         << "\"\n\nnamespace quiz::pictures {\nnamespace {\n\n"
            "// Writable only so that a QImage can wrap them without copying them; nothing\n"
            "// ever draws on them.\n";
  std::ostringstream pairs;
  for (int i = 4; i < argc; i += 3) {
    const std::string kind = argv[i];
    if (kind != "opaque" && kind != "keyed") Fail("not opaque or keyed: " + kind);
    const std::string name = argv[i + 1];
    const std::string path = argv[i + 2];
    const Baked sizes[] = {Bake(path, kind == "keyed"), Bake(Twin(path), kind == "keyed")};
    header << "extern const PicturePair k" << name << ";  // " << path.substr(path.rfind('/') + 1)
           << "\n";
    pairs << "const PicturePair k" << name << " = {";
    for (int twice = 0; twice < 2; ++twice) {
      const Baked& baked = sizes[twice];
      const std::string array = "k" + name + (twice ? "Twice" : "Normal");
      source << "\nalignas(16) unsigned char " << array << "[] =\n";
      WriteLiteral(source, baked.pixels);
      source << ";\n";
      pairs << (twice ? ", " : "") << "{" << baked.width << ", " << baked.height << ", "
            << (baked.keyed ? "QImage::Format_ARGB32_Premultiplied" : "QImage::Format_RGB32")
            << ", " << array << "}";
    }
    pairs << "};\n";
  }
  header << "\n}  // namespace quiz::pictures\n";
  source << "\n}  // namespace\n\n" << pairs.str() << "\n}  // namespace quiz::pictures\n";
  WriteFile(argv[1], source.str());
  WriteFile(argv[2], header.str());
  return 0;
}
