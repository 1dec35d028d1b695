// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Buttons.h"

#include <QIcon>
#include <QPainter>

#include "toolkit/Widgets.h"

namespace quiz {
namespace {

constexpr int kPictureSize = 16;
constexpr int kSpacing = 4;  // between the picture and the caption
constexpr QColor kHighlight(255, 255, 255);
constexpr QColor kShadow(128, 128, 128);

}  // namespace

OptionButton::OptionButton(const QString& object_name, const QString& text, QWidget* parent)
    : QRadioButton(text, parent) {
  setObjectName(object_name);
  setCursor(Qt::PointingHandCursor);
}

bool OptionButton::hitButton(const QPoint& position) const { return rect().contains(position); }

SpeedButton::SpeedButton(const QString& object_name, const QString& caption,
                         const PicturePair& picture, const PicturePair& disabled_picture,
                         QWidget* parent,
                         QColor caption_colour)
    : QToolButton(parent) {
  setObjectName(object_name);
  setText(caption);
  setAutoRaise(true);  // repaints as the mouse comes and goes
  setFocusPolicy(Qt::NoFocus);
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
}

}  // namespace quiz
