// SPDX-License-Identifier: GPL-3.0-or-later
// Ends the application right after the first time one of its windows is put
// on screen, so that a start-up can be timed from the outside.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace quiz::bench {

class ExposeQuit : public QObject {
 public:
  explicit ExposeQuit(QCoreApplication* application) : QObject(application) {
    application->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && !quitting_) {
      auto* window = qobject_cast<QWindow*>(watched);
      if (window != nullptr && window->isExposed()) {
        quitting_ = true;
        // Queued: the window first paints what the expose asked for.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool quitting_ = false;
};

}  // namespace quiz::bench
