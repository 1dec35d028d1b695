// The controls and window frame of the program's windows, on Qt Widgets.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <string>

class QWidget;

namespace quiz {

// Sets up, once for the application, what the controls here rely on: the
// fonts that stand in for "MS Sans Serif" and the accessibility factory that
// announces a fixed dialog frame as a window. Call it after the QApplication
// is made and before any window is.
void SetUpToolkit();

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

// A picture for the screen's pixel density: on a high-density screen its
// "@2x" twin (name.png beside name@2x.png), when there is one.
QPixmap Picture(const QString& path);

// The same, with the colour of its lower-left pixel drawn as transparent.
QPixmap TransparentPicture(const QString& path);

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

// Text as it reads once the "&" markers are taken out.
QString StripMnemonics(const QString& text);

}  // namespace quiz
