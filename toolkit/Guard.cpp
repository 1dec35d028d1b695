// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Guard.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QString>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <new>

#include "runtime/Failure.h"

namespace quiz {
namespace {

// Longest run of characters without a line break that the box shows as it
// is; a longer one is given a break opportunity between every character.
constexpr qsizetype kLongestUnbroken = 30;

// Room in a title bar besides the caption: the window's icon, its buttons
// and the margins, as common window managers draw them.
constexpr int kTitleBarRoom = 140;

// Where the compositor leaves the frame to the program (Weston, for one), Qt
// draws its own title bar under Wayland: a 3-pixel border round the window,
// the icon in the first 35 pixels of the bar and three buttons in the last
// 77. The caption is drawn in the application's font at 14 pixels but
// centred on the whole bar by its width in the application's own size, so a
// caption drawn wider than it was measured reaches further right.
constexpr int kWaylandBorder = 3;
constexpr int kWaylandIconRoom = 35;
constexpr int kWaylandButtonsRoom = 77;
constexpr int kWaylandCaptionPixels = 14;
constexpr int kWaylandSpare = 8;  // beside the caption, against rounding

// The client width at which Qt's own Wayland title bar shows `caption` whole.
int WaylandCaptionWidth(const QString& caption) {
  const QFont placed_font = QGuiApplication::font();
  QFont drawn_font = placed_font;
  drawn_font.setPixelSize(kWaylandCaptionPixels);
  const int placed = QFontMetrics(placed_font).horizontalAdvance(caption);
  const int drawn = QFontMetrics(drawn_font).horizontalAdvance(caption);
  // Centred at (bar - placed) / 2, the caption must start after the icon and
  // end, `drawn` later, before the buttons.
  const int bar = std::max(placed + 2 * kWaylandIconRoom,
                           2 * drawn - placed + 2 * kWaylandButtonsRoom);
  return bar + 2 * kWaylandSpare - 2 * kWaylandBorder;
}

QString Shown(const std::string& report) {
  // UTF-8 takes at most four bytes a character: what lies beyond this is cut
  // anyway, so it is never decoded.
  const auto bytes = static_cast<qsizetype>(
      std::min(report.size(), static_cast<std::size_t>(4 * kMaxShownLength + 4)));
  QString text = QString::fromUtf8(report.data(), bytes);
  if (text.size() > kMaxShownLength) {
    qsizetype end = kMaxShownLength - 1;
    if (text[end - 1].isHighSurrogate()) --end;
    text.truncate(end);
    text += QChar(0x2026);  // …
  }

  // Qt wraps a label only where a line may break: a long run with no such
  // place (a line of the quiz file quoted whole) would run past the box's
  // edge. A zero-width space between its characters lets it wrap anywhere.
  QString wrappable;
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
  qsizetype start = 0;
  for (qsizetype end = breaks.toNextBoundary(); end != -1; end = breaks.toNextBoundary()) {
    const bool long_run = end - start > kLongestUnbroken;
    for (qsizetype i = start; i < end; ++i) {
      wrappable += text[i];
      if (long_run && i + 1 < end && !text[i].isHighSurrogate()) wrappable += QChar(0x200B);
    }
    start = end;
  }
  return wrappable;
}

// The window an error box belongs to: the modal window on top, else the
// active window, else any window of the program that is up; none while the
// first window is still being made.
QWidget* WindowBeneath() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) return window;
  }
  return nullptr;
}

// The error box: Qt's message box, sized so that a window manager's title
// bar has room for the whole caption and the box stays on the screen.
class ErrorBox : public QMessageBox {
 public:
  ErrorBox(const QString& caption, const QString& text, QWidget* parent)
      : QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent) {
    setTextFormat(Qt::PlainText);
    setObjectName(QStringLiteral("ErrorBox"));
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);  // Qt sizes and places the box here
    if (FitCaptionAndScreen() && !event->spontaneous()) {
      // Placed again for its new size, as Qt placed it: not a position the
      // program chose.
      adjustPosition(parentWidget());
      setAttribute(Qt::WA_Moved, false);
    }
  }

  bool event(QEvent* event) override {
    if (event->type() != QEvent::LayoutRequest) return QMessageBox::event(event);
    // Qt would size the box for its text again, as when it was shown; keep
    // the size fitted then, unless the text needs more.
    const bool handled = QDialog::event(event);
    FitCaptionAndScreen();
    return handled;
  }

 private:
  int HeightFor(int width) const {
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                         : layout()->totalMinimumSize().height();
  }

  // Returns whether the size changed.
  bool FitCaptionAndScreen() {
    // Qt measures the caption in a font of its own title bars, smaller than
    // most window managers' and without their buttons.
    QFont title_font = QApplication::font();
    title_font.setBold(true);
    int width = std::max(this->width(),
                         QFontMetrics(title_font).horizontalAdvance(windowTitle()) + kTitleBarRoom);
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
      width = std::max(width, WaylandCaptionWidth(windowTitle()));
    }
    int height = HeightFor(width);
    // A long text wraps into more lines than the screen is tall at Qt's
    // width: widen the box rather than let its button fall off the screen.
    if (const QScreen* screen = this->screen()) {
      const QRect room = screen->availableGeometry();
      const int widest = std::max(width, room.width() * 9 / 10);
      while (height > room.height() * 9 / 10 && width < widest) {
        width = std::min(widest, width + width / 4);
        height = HeightFor(width);
      }
    }
    if (width != this->width() || height != this->height()) {
      setFixedSize(width, height);
      // As Qt's own sizing does: the new size must not start it again.
      QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
      return true;
    }
    return false;
  }
};

}  // namespace

std::string ReportText(const std::string& message) {
  // In UTF-8 a character above U+007F ends in a byte of 0x80 or more, so the
  // last byte decides as the last character's code would.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

void ReportError(const std::string& message) {
  ErrorBox box(QApplication::applicationName(), Shown(ReportText(message)), WindowBeneath());
  box.exec();
}

void RunGuarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const Failure& failure) {
    ReportError(failure.Message());
  } catch (const std::bad_alloc&) {
    ReportError("Out of memory");
  } catch (const std::exception& error) {
    ReportError(error.what());
  }
}

}  // namespace quiz
