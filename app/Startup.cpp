#include "app/Startup.h"

#include <QApplication>
#include <QIcon>

#include "runtime/NumberText.h"
#include "toolkit/Widgets.h"

namespace quiz {

void SetUpApplication() {
  QApplication::setApplicationName(QStringLiteral("Tamsor Quiz"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/icon.png")));
  SetUpToolkit();
}

TProgram::TProgram(const std::string& quiz_path)
    : form1_(quiz_path, [this] { form2_.ShowModal(); }),
      form2_(form1_.Data(), form1_.Progress(), UserDecimalSeparator()) {
  form1_.show();
}

}  // namespace quiz
