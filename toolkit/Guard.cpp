#include "toolkit/Guard.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <new>

#include "runtime/Failure.h"

namespace quiz {

std::string ReportText(const std::string& message) {
  // In UTF-8 a character above U+007F ends in a byte of 0x80 or more, so the
  // last byte decides as the last character's code would.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

namespace {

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

}  // namespace

void ReportError(const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                  QString::fromStdString(ReportText(message)), QMessageBox::Ok, WindowBeneath());
  box.setTextFormat(Qt::PlainText);
  box.setObjectName("ErrorBox");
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
