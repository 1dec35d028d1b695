// SPDX-License-Identifier: GPL-3.0-or-later
// The controls and window frame of the program's windows, on Qt Widgets.
#pragma once

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <string>

class QAccessibleInterface;
class QKeyEvent;
class QWidget;

namespace quiz {

// Settles, once for the application, which installed font stands in for
// "MS Sans Serif" (see ProgramFont). Part of SetUpToolkit.
void SetUpProgramFont();

// The accessibility factory that announces a fixed dialog frame (see
// MakeFixedDialog) as a window; null for any other object.
QAccessibleInterface* FixedDialogAccessibility(const QString& class_name, QObject* object);

// The program's font: "MS Sans Serif" at a pixel size and weight, or the
// closest font the system has.
QFont ProgramFont(int pixel_size, QFont::Weight weight = QFont::Normal);

// Makes a top-level widget a fixed-size dialog frame (caption and close box,
// no minimise or maximise box) with the given client size.
void MakeFixedDialog(QWidget* window, int client_width, int client_height);

// Moves a top-level widget's frame to the centre of its screen, now and, if
// the window manager frames it differently from what was known before it was
// shown, once more when it first appears.
void CentreOnScreen(QWidget* window);

// Sets a window caption exactly as given: Qt would take "[*]" for its
// modified-marker.
void SetCaption(QWidget* window, const std::string& caption);

// A picture built into the program, ready to draw: its pixels were decoded
// from its PNG file, and the key colour of a picture drawn over others made
// transparent, when the program was built (res/BakePictures.cpp), so that
// showing it costs no decoding. 32-bit pixels as `format` has them, rows
// without padding.
struct BuiltInPicture {
  int width;
  int height;
  QImage::Format format;
  unsigned char* pixels;
};

// A picture, and its twice-as-fine twin for high-density screens.
struct PicturePair {
  BuiltInPicture normal;
  BuiltInPicture twice;
};

// The picture for the screen's pixel density, its pixels used in place.
QPixmap Picture(const PicturePair& picture);

// Plain text in which an "&" is hidden and underlines the next character,
// "&&" standing for one "&". Screen readers get the text as shown.
class MnemonicLabel : public QLabel {
 public:
  // `flags` as QPainter::drawText takes them: an alignment, with
  // Qt::TextWordWrap for a text that wraps at word breaks.
  MnemonicLabel(const QString& object_name, int flags, QWidget* parent);

  void SetText(const std::string& text);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int flags_;
};

// Gives `widget` the keyboard focus. If it has the focus already, screen
// readers are told anew that it is focused, so that they read it out again
// (they keep quiet about focus that does not move).
void TakeFocus(QWidget* widget);

// Tells the repeated presses of a held key from new ones. Qt marks repeats,
// but an X server may send one as a release and a press of the same moment,
// which Qt does not always mark (the first repeat, as seen under Xvfb). A
// window gives it each key release it gets and asks about each press.
class KeyRepeats {
 public:
  void Released(const QKeyEvent& release);
  bool IsRepeat(const QKeyEvent& press) const;

 private:
  int key_ = 0;
  quint64 timestamp_ = 0;  // the window system's time of the release
};

// Text as it reads once the "&" markers are taken out.
QString StripMnemonics(const QString& text);

}  // namespace quiz
