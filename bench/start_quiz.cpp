// The program's start-up exactly as app/quiz.cpp does it, ending as soon as
// the question window is on screen. Reads main.tmz from the current folder.
#include <QApplication>
#include <QIcon>

#include "ExposeQuit.h"
#include "Guard.h"
#include "NumberText.h"
#include "Unit1.h"
#include "Unit2.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  quiz::bench::ExposeQuit quit_when_shown(&application);
  quiz::SetApplicationTitle("Tamsor Quiz");
  QApplication::setApplicationName(QStringLiteral("Tamsor Quiz"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/icon.png")));

  quiz::TForm1 form1;
  quiz::TForm2 form2(form1, quiz::UserDecimalSeparator());
  form1.SetResultWindow(&form2);

  form1.show();
  return QApplication::exec();
}
