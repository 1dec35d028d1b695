// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Unit2.h"

#include <QKeyEvent>
#include <QLabel>
#include <QStringList>
#include <chrono>
#include <utility>

#include "core/Grade.h"
#include "core/QuizData.h"
#include "core/QuizProgress.h"
#include "res/Pictures.h"
#include "toolkit/Guard.h"
#include "runtime/NumberText.h"
#include "toolkit/Buttons.h"
#include "toolkit/Widgets.h"

namespace quiz {
namespace {

// How long a key cannot close the window after it appears: longer than the
// gap of a quick double press.
constexpr std::int64_t kKeySettleMilliseconds = 500;

QLabel* MakeLabel(const char* name, const char* text, QPoint position, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setTextFormat(Qt::PlainText);
  label->setFont(ProgramFont(16, QFont::Bold));
  label->move(position);
  // Not sized here: sizing a label to its text loads its font, and the bold
  // one is needed nowhere else. Qt sizes a label that was never resized to
  // its text when it is first shown, before the window paints.
  return label;
}

}  // namespace

std::int64_t SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

TForm2::TForm2(const TQuizData& quiz, const TQuizProgress& progress, char decimal_separator,
               TClock clock)
    : quiz_(quiz),
      progress_(progress),
      decimal_separator_(decimal_separator),
      clock_(std::move(clock)) {
  setObjectName(QStringLiteral("Form2"));
  MakeFixedDialog(this, 375, 207);
  setFont(ProgramFont(11));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  setWindowTitle(QStringLiteral("РЕЗУЛТАТ:"));

  // Back to front: the paper lies beneath everything; labels are transparent.
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(-8, -272, 640, 480);
  Image1->setPixmap(Picture(pictures::kPaper));

  Label1 = MakeLabel("Label1", "РЕЗУЛТАТ ОТ ТЕСТА:", {96, 16}, this);
  Label2 = MakeLabel("Label2", "ВАШИТЕ ТОЧКИ:", {96, 64}, this);
  Label3 = MakeLabel("Label3", "0", {240, 64}, this);
  Label3->setFixedSize(42, 20);
  Label3->setAlignment(Qt::AlignRight | Qt::AlignTop);
  Label4 = MakeLabel("Label4", "Оценка:", {192, 168}, this);
  Label5 = MakeLabel("Label5", "??", {264, 168}, this);

  SpeedButton1 = new SpeedButton(QStringLiteral("SpeedButton1"), QStringLiteral("Добре"),
                                 pictures::kCheck, pictures::kCheckDisabled, this);
  SpeedButton1->setGeometry(8, 176, 65, 25);
  connect(SpeedButton1, &QToolButton::clicked, this,
          [this] { RunGuarded([this] { SpeedButton1Click(); }); });
}

void TForm2::ShowModal() {
  RunGuarded([this] { FormShow(); });
  // A screen reader reads a dialog's heading when it opens, but not labels of
  // one or two words: the points and the grade are read from its description.
  setAccessibleDescription(QStringList({Label2->text(), Label3->text(), Label4->text(),
                                        Label5->text()})
                               .join(u' '));
  CentreOnScreen(this);
  exec();
}

void TForm2::FormShow() {
  Label3->setText(QString::fromStdString(DecimalText(progress_.Score)));
  const std::string grade = ComputeGrade(Label3->text().toStdString(), quiz_.tw, quiz_.tri,
                                         quiz_.max, decimal_separator_);
  Label5->setText(QString::fromStdString(grade));
  Label5->adjustSize();
}

void TForm2::SpeedButton1Click() { close(); }

void TForm2::keyReleaseEvent(QKeyEvent* event) {
  repeats_.Released(*event);
  QDialog::keyReleaseEvent(event);
}

bool TForm2::focusNextPrevChild(bool next) {
  const bool moved = QDialog::focusNextPrevChild(next);
  // "Добре" is the only control Tab stops at, so Qt leaves the focus where
  // it is and a screen reader says nothing: Tab reads it out again, and
  // marks it.
  if (focusWidget() == SpeedButton1) {
    setAttribute(Qt::WA_KeyboardFocusChange);
    SpeedButton1->update();
    TakeFocus(SpeedButton1);
  }
  return moved;
}

void TForm2::showEvent(QShowEvent* event) {
  shown_at_ = clock_();
  QDialog::showEvent(event);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space:  // from "Добре", which has the focus
      // A repeat belongs to a key held down, maybe since before the window
      // appeared (Enter held on the last question); a press right after it
      // appeared is most likely the second half of a double press meant for
      // the question window.
      if (repeats_.IsRepeat(*event) || clock_() - shown_at_ < kKeySettleMilliseconds) return;
      RunGuarded([this] { SpeedButton1Click(); });
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

}  // namespace quiz
