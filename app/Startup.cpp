// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"

#include <QApplication>
#include <QByteArray>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <utility>

#include "res/Pictures.h"
#include "runtime/NumberText.h"
#include "toolkit/SetUp.h"
#include "toolkit/Widgets.h"

namespace quiz {
namespace {

struct THeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};

// A message handler has no place but these for its state.
QtMessageHandler g_qt_output = nullptr;
std::vector<THeldMessage> g_held;

void HoldBack(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // The only fatal message while the application is made: no platform
    // plugin could open a display.
    std::fputs("tamsor-quiz: no graphical display is available\n", stderr);
    std::fflush(stderr);
    std::_Exit(1);
  }
  g_held.push_back({type, context.category, text});
}

}  // namespace

TDisplayCheck::TDisplayCheck() { g_qt_output = qInstallMessageHandler(HoldBack); }

void TDisplayCheck::Passed() {
  if (passed_) return;
  passed_ = true;
  qInstallMessageHandler(g_qt_output);
  for (const THeldMessage& message : g_held) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    qt_message_output(message.type, context, message.text);
  }
  g_held.clear();
}

void SetUpApplication() {
  QApplication::setApplicationName(QStringLiteral("Tamsor Quiz"));
  // The desktop entry's name: under Wayland the application id, by which a
  // taskbar finds the menu entry and its icon, whatever the program is called.
  QGuiApplication::setDesktopFileName(QStringLiteral("tamsor-quiz"));
  QApplication::setWindowIcon(QIcon(Picture(pictures::kIcon)));
  SetUpToolkit();
}

TProgram::TProgram(const std::string& quiz_path, TClock clock)
    : form1_(quiz_path, [this] { form2_.ShowModal(); }),
      form2_(form1_.Data(), form1_.Progress(), UserDecimalSeparator(), std::move(clock)) {
  // The result window belongs to the question window: a window manager keeps
  // it above, and a taskbar shows the two as one program.
  form2_.setParent(&form1_, form2_.windowFlags());
  form1_.show();
}

}  // namespace quiz
