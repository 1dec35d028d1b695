#include "app/Startup.h"

#include <QApplication>
#include <QIcon>

#include "toolkit/Guard.h"
#include "runtime/NumberText.h"

namespace quiz {
namespace {

bool SetUpApplication() {
  SetApplicationTitle("Tamsor Quiz");
  QApplication::setApplicationName(QStringLiteral("Tamsor Quiz"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/icon.png")));
  return true;
}

}  // namespace

TProgram::TProgram()
    : set_up_(SetUpApplication()), form2_(form1_, UserDecimalSeparator()) {
  form1_.SetResultWindow(&form2_);
  form1_.show();
}

}  // namespace quiz
