#include "toolkit/Widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QGuiApplication>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace quiz {

namespace {

// Screen readers announce a window by its role; a plain widget would be a
// mere "filler". Dialogs already say what they are.
QAccessibleInterface* WindowRole(const QString& /*class_name*/, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget != nullptr && widget->isWindow() && widget->property("fixedDialog").toBool() &&
      qobject_cast<QDialog*>(widget) == nullptr) {
    return new QAccessibleWidget(widget, QAccessible::Window);
  }
  return nullptr;
}

}  // namespace

void SetUpToolkit() {
  // Where "MS Sans Serif" is missing, a condensed sans serif keeps the texts
  // close to the widths the windows are laid out for; DejaVu Sans, the
  // common default, runs about 10% wider.
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                             {QStringLiteral("DejaVu Sans Condensed"),
                              QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  QAccessible::installFactory(WindowRole);
}

QFont ProgramFont(int pixel_size, QFont::Weight weight) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(pixel_size);
  font.setWeight(weight);
  return font;
}

void MakeFixedDialog(QWidget* window, int client_width, int client_height) {
  window->setProperty("fixedDialog", true);
  window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint);
  window->setFixedSize(client_width, client_height);
}

void CentreOnScreen(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

void SetCaption(QWidget* window, const std::string& caption) {
  window->setWindowTitle(
      QString::fromStdString(caption).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

QPixmap Picture(const QString& path) {
  if (qApp->devicePixelRatio() > 1.0) {
    QString twice = path;
    twice.insert(twice.lastIndexOf(u'.'), QStringLiteral("@2x"));
    QPixmap picture(twice);
    if (!picture.isNull()) {
      picture.setDevicePixelRatio(2.0);
      return picture;
    }
  }
  return QPixmap(path);
}

QPixmap TransparentPicture(const QString& path) {
  const QPixmap picture = Picture(path);
  if (picture.isNull()) return picture;
  // One pass over the pixels; a mask would cost a second picture and more.
  QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  const QRgb key = image.pixel(0, image.height() - 1);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (line[x] == key) line[x] = 0;
    }
  }
  QPixmap transparent = QPixmap::fromImage(std::move(image));
  transparent.setDevicePixelRatio(picture.devicePixelRatio());
  return transparent;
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

SpeedButton::SpeedButton(const QString& object_name, const QString& text, const QString& picture,
                         const QString& disabled_picture, QWidget* parent)
    : QToolButton(parent) {
  setObjectName(object_name);
  setText(text);
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  QIcon glyph;
  glyph.addPixmap(TransparentPicture(picture), QIcon::Normal);
  glyph.addPixmap(TransparentPicture(disabled_picture), QIcon::Disabled);
  setIcon(glyph);
  setIconSize(QSize(16, 16));
}

}  // namespace quiz
