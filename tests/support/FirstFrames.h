// SPDX-License-Identifier: GPL-3.0-or-later
// The first frame each window shows, for the window test and the first-frames
// benchmark, which both prove that a window prepared when first shown is
// complete in its first frame. Header only: it needs Qt, which the rest of
// the test support does not.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <map>
#include <vector>

namespace quiz {

// What a window shows on screen now. On Qt's offscreen platform that is what
// the window painted into its backing store; on X, what the X server holds.
inline QImage Frame(QWidget* window) {
  return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(
      QImage::Format_RGB32);
}

// Takes the first frame of each watched window: it delivers the window's
// first expose itself, which paints and flushes the window, and grabs the
// window right after, before anything else can paint it.
class FirstFrames : public QObject {
 public:
  FirstFrames() { qApp->installEventFilter(this); }
  ~FirstFrames() override { qApp->removeEventFilter(this); }

  void Watch(QWidget* window) { watched_.push_back(window); }
  bool Has(QWidget* window) const { return first_.count(window) != 0; }
  const QImage& First(QWidget* window) const { return first_.at(window); }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* window = qobject_cast<QWindow*>(object);
    if (delivering_ || event->type() != QEvent::Expose || window == nullptr ||
        !window->isExposed()) {
      return false;
    }
    for (QWidget* widget : watched_) {
      if (widget->windowHandle() != window || Has(widget)) continue;
      delivering_ = true;
      QCoreApplication::sendEvent(window, event);
      delivering_ = false;
      first_[widget] = Frame(widget);
      return true;
    }
    return false;
  }

 private:
  std::vector<QWidget*> watched_;
  std::map<QWidget*, QImage> first_;
  bool delivering_ = false;
};

}  // namespace quiz
