// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QGuiApplication>
#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace quiz {

// Screen readers announce a window by its role; a plain widget would be a
// mere "filler". Dialogs already say what they are.
QAccessibleInterface* FixedDialogAccessibility(const QString& /*class_name*/, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget != nullptr && widget->isWindow() && widget->property("fixedDialog").toBool() &&
      qobject_cast<QDialog*>(widget) == nullptr) {
    return new QAccessibleWidget(widget, QAccessible::Window);
  }
  return nullptr;
}

namespace {

// The family ProgramFont names; SetUpProgramFont settles it.
QString& ProgramFamily() {
  static QString family = QStringLiteral("MS Sans Serif");
  return family;
}

}  // namespace

void SetUpProgramFont() {
  // Where "MS Sans Serif" is missing, a condensed sans serif keeps the texts
  // close to the widths the windows are laid out for; DejaVu Sans, the
  // common default, runs about 10% wider. The first of them the system has
  // is named directly: for a family it does not have, Qt asks fontconfig for
  // stand-ins of every script the texts use before it tries the
  // substitutions, which made start-up several milliseconds slower.
  const QStringList families = {QStringLiteral("MS Sans Serif"),
                                QStringLiteral("DejaVu Sans Condensed"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : families) {
    if (installed.contains(family, Qt::CaseInsensitive)) {
      ProgramFamily() = family;
      break;
    }
  }
  // Should none of them be listed, Qt's own search tries them in this order.
  QFont::insertSubstitutions(families.front(), families.mid(1));
}

QFont ProgramFont(int pixel_size, QFont::Weight weight) {
  QFont font(ProgramFamily());
  font.setPixelSize(pixel_size);
  font.setWeight(weight);
  return font;
}

void MakeFixedDialog(QWidget* window, int client_width, int client_height) {
  window->setProperty("fixedDialog", true);
  // A main window is a normal top-level window, the program's entry in the
  // taskbar: mapped as a dialog without a parent it would be transient for a
  // hidden leader window, which taskbars leave out. A dialog stays a dialog
  // and belongs to the window it is given as parent.
  const Qt::WindowType type = qobject_cast<QDialog*>(window) != nullptr ? Qt::Dialog : Qt::Window;
  window->setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint);
  window->setFixedSize(client_width, client_height);
}

namespace {

// The frame's size comes from the native window, which knows the window
// manager's latest word; the widget keeps an older copy.
void CentreFrame(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QWindow* handle = window->windowHandle();
  const QMargins margins = handle != nullptr ? handle->frameMargins() : QMargins();
  QRect frame = QRect(QPoint(), window->size()).marginsAdded(margins);
  frame.moveCenter(screen->availableGeometry().center());
  if (handle != nullptr && handle->isVisible()) {
    handle->setFramePosition(frame.topLeft());
  } else {
    window->move(frame.topLeft());
  }
}

// Under an X window manager a window's frame has no size until the manager
// has framed the window, after it is mapped: a window centred before that is
// centred by its client area and sits low by half its title bar. So whenever
// the window appears framed otherwise than it was centred for, its frame is
// centred again. (A window the user moved stays where it is: its frame does
// not change.)
class FrameCentring : public QObject {
 public:
  FrameCentring(QWidget* window, QMargins assumed)
      : QObject(window), window_(window), assumed_(assumed) {
    setObjectName(QStringLiteral("FrameCentring"));
    window->windowHandle()->installEventFilter(this);
  }

  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() != QEvent::Expose || !window_->windowHandle()->isExposed()) return false;
    const QMargins margins = window_->windowHandle()->frameMargins();
    // While the manager is still building the frame, the margins may come out
    // negative; they count once they make sense.
    const bool sensible =
        margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0;
    if (sensible && margins != assumed_) {
      assumed_ = margins;
      CentreFrame(window_);
    }
    return false;
  }

 private:
  QWidget* const window_;
  QMargins assumed_;
};

}  // namespace

void CentreOnScreen(QWidget* window) {
  CentreFrame(window);
  window->winId();  // the native window, whose exposure tells the frame's size
  // The last centring wins.
  delete window->findChild<QObject*>(QStringLiteral("FrameCentring"), Qt::FindDirectChildrenOnly);
  new FrameCentring(window, window->windowHandle()->frameMargins());
}

void SetCaption(QWidget* window, const std::string& caption) {
  window->setWindowTitle(
      QString::fromStdString(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

QPixmap Picture(const PicturePair& picture) {
  const bool twice = qApp->devicePixelRatio() > 1.0;
  const BuiltInPicture& chosen = twice ? picture.twice : picture.normal;
  // A QImage over writable memory that only it refers to takes its pixel
  // ratio without copying; the pixmap then shares the pixels.
  QImage image(chosen.pixels, chosen.width, chosen.height, 4 * qsizetype{chosen.width},
               chosen.format);
  image.setDevicePixelRatio(twice ? 2.0 : 1.0);
  return QPixmap::fromImage(std::move(image), Qt::NoOpaqueDetection);
}

void TakeFocus(QWidget* widget) {
  if (!widget->hasFocus()) {
    widget->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (!QAccessible::isActive()) return;
  // A screen reader reads a focused object again only when it is a different
  // object: Orca skips focus that lands where it already is, and a focus
  // event followed at once by another is dropped, so a detour through another
  // widget is not heard either. A new accessible object for the widget is a
  // different object to them. Qt 6.4 has no announcement, and its name- and
  // description-change events reach Orca 43 without the new text, so Orca
  // reads nothing on them.
  if (QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(widget)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(shown));
  }
  QAccessibleEvent focused(widget, QAccessible::Focus);
  QAccessible::updateAccessibility(&focused);
}

void KeyRepeats::Released(const QKeyEvent& release) {
  key_ = release.key();
  timestamp_ = release.timestamp();
}

bool KeyRepeats::IsRepeat(const QKeyEvent& press) const {
  return press.isAutoRepeat() ||
         (press.timestamp() != 0 && press.key() == key_ && press.timestamp() == timestamp_);
}

QString StripMnemonics(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    else if (text[i] == u'&') continue;
    shown += text[i];
  }
  return shown;
}

MnemonicLabel::MnemonicLabel(const QString& object_name, int flags, QWidget* parent)
    : QLabel(parent), flags_(flags | Qt::TextShowMnemonic) {
  setObjectName(object_name);
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::Alignment(QFlag(flags & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask))));
  setWordWrap((flags & Qt::TextWordWrap) != 0);
}

void MnemonicLabel::SetText(const std::string& text) {
  const QString value = QString::fromStdString(text);
  setText(value);
  setAccessibleName(StripMnemonics(value));
}

void MnemonicLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  painter.drawText(contentsRect(), flags_, text());
}

}  // namespace quiz
