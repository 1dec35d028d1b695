// The program's entry: the application, its two windows and the event loop.
#include <QApplication>
#include <QIcon>

#include "Guard.h"
#include "NumberText.h"
#include "Unit1.h"
#include "Unit2.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  quiz::SetApplicationTitle("Tamsor Quiz");
  QApplication::setApplicationName(QStringLiteral("Tamsor Quiz"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/icon.png")));

  // The question window loads the quiz while it is created, before any other
  // window exists; the result window waits, hidden, for the end of the quiz.
  quiz::TForm1 form1;
  quiz::TForm2 form2(form1, quiz::UserDecimalSeparator());
  form1.SetResultWindow(&form2);

  form1.show();
  return QApplication::exec();
}
