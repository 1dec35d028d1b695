// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Buttons.h"

#include <QAccessibleWidget>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>

#include "toolkit/Widgets.h"

namespace quiz {
namespace {

constexpr int kPictureSize = 16;
constexpr int kSpacing = 4;  // between the picture and the caption
constexpr QColor kHighlight(255, 255, 255);
constexpr QColor kShadow(128, 128, 128);
constexpr int kFocusMargin = 3;  // between the focus mark and the button's edges

}  // namespace

OptionButton::OptionButton(const QString& object_name, const QString& text, QWidget* parent)
    : QRadioButton(text, parent) {
  setObjectName(object_name);
  setCursor(Qt::PointingHandCursor);
}

bool OptionButton::hitButton(const QPoint& position) const { return rect().contains(position); }

void OptionButton::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key != Qt::Key_Left && key != Qt::Key_Right) {
    QRadioButton::keyPressEvent(event);
    return;
  }
  QKeyEvent vertical(event->type(), key == Qt::Key_Left ? Qt::Key_Up : Qt::Key_Down,
                     event->modifiers(), event->text(), event->isAutoRepeat(),
                     static_cast<quint16>(event->count()));
  QRadioButton::keyPressEvent(&vertical);
  event->setAccepted(vertical.isAccepted());
}

void OptionButton::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    painter.fillRect(rect(), palette().brush(backgroundRole()));
  }
  QRadioButton::paintEvent(event);
}

SpeedButton::SpeedButton(const QString& object_name, const QString& caption,
                         const PicturePair& picture, const PicturePair& disabled_picture,
                         QWidget* parent,
                         QColor caption_colour)
    : QToolButton(parent) {
  setObjectName(object_name);
  setText(caption);
  setAutoRaise(true);  // repaints as the mouse comes and goes
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
  if (caption_colour.isValid()) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::ButtonText, caption_colour);
    setPalette(palette);
  }
  QIcon glyph;
  glyph.addPixmap(Picture(picture), QIcon::Normal);
  glyph.addPixmap(Picture(disabled_picture), QIcon::Disabled);
  setIcon(glyph);
  setIconSize(QSize(kPictureSize, kPictureSize));
}

void SpeedButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const bool pressed = isDown();
  if (isEnabled() && (pressed || underMouse())) {
    // The border only: raised under the mouse, sunken while pressed.
    const QRect edge = rect().adjusted(0, 0, -1, -1);
    painter.setPen(pressed ? kShadow : kHighlight);
    painter.drawLine(edge.topLeft(), edge.topRight());
    painter.drawLine(edge.topLeft(), edge.bottomLeft());
    painter.setPen(pressed ? kHighlight : kShadow);
    painter.drawLine(edge.bottomLeft(), edge.bottomRight());
    painter.drawLine(edge.topRight(), edge.bottomRight());
  }
  // The picture and the caption as one group, centred; pressed, they sink by
  // a pixel.
  const QFontMetrics metrics = fontMetrics();
  const int caption_width = metrics.horizontalAdvance(text());
  const int group_width = kPictureSize + kSpacing + caption_width;
  const int shift = pressed ? 1 : 0;
  const int left = (width() - group_width) / 2 + shift;
  const int top = shift;
  const QPixmap picture = icon().pixmap(iconSize(), devicePixelRatioF(),
                                        isEnabled() ? QIcon::Normal : QIcon::Disabled);
  painter.drawPixmap(left, top + (height() - kPictureSize) / 2, picture);
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.drawText(QRect(left + kPictureSize + kSpacing, top, caption_width + kSpacing, height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
  if (ShowsFocusMark()) {
    // Dotted, in the caption's colour, inside the button's edges.
    painter.setPen(QPen(palette().color(QPalette::ButtonText), 0, Qt::DotLine));
    painter.drawRect(rect().adjusted(kFocusMargin, kFocusMargin, -kFocusMargin - 1,
                                     -kFocusMargin - 1));
  }
}

bool SpeedButton::ShowsFocusMark() const {
  return hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void SpeedButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space) {
    event->ignore();
    return;
  }
  QToolButton::keyPressEvent(event);
}

void SpeedButton::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space) {
    event->ignore();
    return;
  }
  QToolButton::keyReleaseEvent(event);
}

namespace {

// A speed button as assistive programs see it: a push button named by its
// caption. Qt's own interface for tool buttons clicks inside the action, and
// a click that shows a modal window would not return until that window
// closes: the caller (voice control, switch access, a screen reader) would
// wait for its answer all that time. Pressed here, the button goes down at
// once and is clicked from the event loop, as Qt presses its push buttons.
class SpeedButtonAccessible : public QAccessibleWidget {
 public:
  explicit SpeedButtonAccessible(SpeedButton* button)
      : QAccessibleWidget(button, QAccessible::Button) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      return StripMnemonics(Button()->text());
    }
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.pressed = Button()->isDown();
    return state;
  }

  QStringList actionNames() const override {
    QStringList names;
    if (widget()->isEnabled()) names << pressAction();
    return names + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (action != pressAction()) {
      QAccessibleWidget::doAction(action);
    } else if (widget()->isEnabled()) {
      Button()->animateClick();
    }
  }

 private:
  SpeedButton* Button() const { return static_cast<SpeedButton*>(widget()); }
};

}  // namespace

QAccessibleInterface* SpeedButtonAccessibility(const QString& /*class_name*/, QObject* object) {
  auto* button = dynamic_cast<SpeedButton*>(object);
  return button != nullptr ? new SpeedButtonAccessible(button) : nullptr;
}

}  // namespace quiz
