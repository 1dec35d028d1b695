// SPDX-License-Identifier: GPL-3.0-or-later
// The two kinds of button of the program's windows: the option button, which
// answers a click anywhere in its rectangle, and the flat speed button.
#pragma once

#include <QColor>
#include <QRadioButton>
#include <QString>
#include <QToolButton>

#include "toolkit/Widgets.h"

class QAccessibleInterface;

namespace quiz {

// An option button that takes a click anywhere inside its rectangle, not only
// on its circle and text, with the hand cursor over all of it. Option buttons
// stand in one column: Left and Right move between them as Up and Down do.
// Otherwise keys, focus, "&" shortcuts and what screen readers hear are those
// of a QRadioButton.
// It fills its rectangle with its palette's background itself: a widget Qt
// fills is opaque to Qt, which cuts it out of what lies beneath, and a
// picture whose visible part is no longer a rectangle is drawn in slices on
// helper threads, which the first frame of a window then waits for.
class OptionButton : public QRadioButton {
 public:
  OptionButton(const QString& object_name, const QString& text, QWidget* parent);

 protected:
  bool hitButton(const QPoint& position) const override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

// A flat button with a picture left of its caption, the pair centred in the
// button. It fills nothing: what lies beneath shows through, and under the
// mouse only a thin raised border shows (sunken while pressed). Its picture
// comes in two images, one for the enabled and one for the disabled state,
// their key colour transparent. It shows the hand cursor.
//
// A click leaves the keyboard focus where it is; only Tab brings it here, so
// that a keyboard or screen-reader user finds the button. Once a key has
// moved the focus in its window, the focused button shows a dotted focus
// mark; until then it looks as it does for the mouse alone. Space is left to
// the window, which treats it as its own Enter (a held or doubled key is the
// window's to judge). Its accessible press action clicks it once the action
// has returned, so that a click that opens a modal window does not keep the
// assistive program waiting.
class SpeedButton : public QToolButton {
 public:
  // `caption_colour` is the caption's colour when given; otherwise the
  // window's text colour.
  SpeedButton(const QString& object_name, const QString& caption, const PicturePair& picture,
              const PicturePair& disabled_picture, QWidget* parent,
              QColor caption_colour = QColor());

  // Whether the button's focus mark shows: it has the focus, and a key has
  // moved the focus in its window.
  bool ShowsFocusMark() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
};

// The accessibility factory for speed buttons (see QAccessible::installFactory);
// null for any other object.
QAccessibleInterface* SpeedButtonAccessibility(const QString& class_name, QObject* object);

}  // namespace quiz
