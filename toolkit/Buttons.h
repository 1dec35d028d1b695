// SPDX-License-Identifier: GPL-3.0-or-later
// The two kinds of button of the program's windows: the option button, which
// answers a click anywhere in its rectangle, and the flat speed button.
#pragma once

#include <QColor>
#include <QRadioButton>
#include <QToolButton>

#include "toolkit/Widgets.h"

namespace quiz {

// An option button that takes a click anywhere inside its rectangle, not only
// on its circle and text, with the hand cursor over all of it. Keys, focus,
// "&" shortcuts and what screen readers hear are those of a QRadioButton.
class OptionButton : public QRadioButton {
 public:
  OptionButton(const QString& object_name, const QString& text, QWidget* parent);

 protected:
  bool hitButton(const QPoint& position) const override;
};

// A flat button with a picture left of its caption, the pair centred in the
// button. It fills nothing: what lies beneath shows through, and under the
// mouse only a thin raised border shows (sunken while pressed). Its picture
// comes in two images, one for the enabled and one for the disabled state,
// their key colour transparent. It takes no keyboard focus and shows
// the hand cursor.
class SpeedButton : public QToolButton {
 public:
  // `caption_colour` is the caption's colour when given; otherwise the
  // window's text colour.
  SpeedButton(const QString& object_name, const QString& caption, const PicturePair& picture,
              const PicturePair& disabled_picture, QWidget* parent,
              QColor caption_colour = QColor());

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quiz
