#include "app/Startup.h"

#include <QApplication>
#include <QIcon>

#include "res/Pictures.h"
#include "runtime/NumberText.h"
#include "toolkit/Widgets.h"

namespace quiz {

void SetUpApplication() {
  QApplication::setApplicationName(QStringLiteral("Tamsor Quiz"));
  // The desktop entry's name: under Wayland the application id, by which a
  // taskbar finds the menu entry and its icon, whatever the program is called.
  QGuiApplication::setDesktopFileName(QStringLiteral("tamsor-quiz"));
  QApplication::setWindowIcon(QIcon(Picture(pictures::kIcon)));
  SetUpToolkit();
}

TProgram::TProgram(const std::string& quiz_path)
    : form1_(quiz_path, [this] { form2_.ShowModal(); }),
      form2_(form1_.Data(), form1_.Progress(), UserDecimalSeparator()) {
  // The result window belongs to the question window: a window manager keeps
  // it above, and a taskbar shows the two as one program.
  form2_.setParent(&form1_, form2_.windowFlags());
  form1_.show();
}

}  // namespace quiz
