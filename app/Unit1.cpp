// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Unit1.h"

#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <utility>

#include "res/Pictures.h"
#include "toolkit/Guard.h"
#include "toolkit/Buttons.h"
#include "toolkit/Widgets.h"

namespace quiz {
namespace {

constexpr QColor kWindowColour(0, 64, 128);
constexpr QColor kPanelColour(128, 128, 255);
constexpr QColor kQuestionColour(0, 128, 255);
constexpr QColor kAnswerColour(128, 255, 255);

// Gives a widget its own background colour and, when `text` is valid, the
// colour of its text.
void SetPalette(QWidget* widget, QColor background, QColor text = QColor()) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::Button, background);
  if (text.isValid()) {
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
  }
  widget->setPalette(palette);
}

// The same, with the background filled in under the widget.
void SetColours(QWidget* widget, QColor background, QColor text = QColor()) {
  SetPalette(widget, background, text);
  widget->setAutoFillBackground(true);
}

QRadioButton* MakeAnswer(const char* name, const char* text, QRect geometry, QWidget* parent) {
  auto* answer = new OptionButton(QString::fromUtf8(name), QString::fromUtf8(text), parent);
  answer->setGeometry(geometry);
  SetPalette(answer, kAnswerColour);  // an option button fills its background itself
  return answer;
}

// Puts an answer's text in its option button. An answer that shows nothing
// would leave a screen reader nothing to read, and Orca reads the question in
// its place: such an answer is named by its letter, e.g. "В: празен отговор".
void SetAnswer(QRadioButton* answer, const char* letter, const std::string& text) {
  const QString shown = QString::fromStdString(text);
  answer->setText(shown);
  answer->setAccessibleName(StripMnemonics(shown).trimmed().isEmpty()
                                ? QString::fromUtf8(letter) + QStringLiteral(": празен отговор")
                                : QString());
}

}  // namespace

TForm1::TForm1(const std::string& quiz_path, std::function<void()> quiz_ended)
    : quiz_ended_(std::move(quiz_ended)) {
  setObjectName(QStringLiteral("Form1"));
  MakeFixedDialog(this, 481, 313);
  setFont(ProgramFont(11));
  SetColours(this, kWindowColour);
  SetCaption(this, "ТАМСОР КРЕНДИВ");

  // Back to front: the picture lies beneath the controls it overlaps.
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(336, 208, 240, 180);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->setPixmap(Picture(pictures::kEarth));

  Panel1 = new MnemonicLabel(QStringLiteral("Panel1"), Qt::AlignCenter, this);
  Panel1->setGeometry(0, 0, 481, 49);
  SetColours(Panel1, kPanelColour);
  Panel1->SetText("PLEASE WAIT...");
  // A screen reader reads the window's caption when the window comes up, but
  // not its panel; the two differ before a quiz is loaded.
  setAccessibleDescription(Panel1->accessibleName());

  StaticText1 = new MnemonicLabel(QStringLiteral("StaticText1"),
                                  Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, this);
  StaticText1->setGeometry(92, 112, 297, 41);
  SetColours(StaticText1, kQuestionColour, Qt::white);
  StaticText1->SetText("QUESTION");

  RadioButton1 = MakeAnswer("RadioButton1", "A", QRect(92, 152, 297, 17), this);
  RadioButton2 = MakeAnswer("RadioButton2", "B", QRect(92, 168, 297, 25), this);
  RadioButton3 = MakeAnswer("RadioButton3", "C", QRect(92, 192, 297, 17), this);
  RadioButton4 = MakeAnswer("RadioButton4", "D", QRect(92, 209, 297, 18), this);
  DescribeAnswers();

  SpeedButton1 = new SpeedButton(QStringLiteral("SpeedButton1"),
                                 QStringLiteral("СЛЕДВАЩ ВЪПРОС"), pictures::kCheck,
                                 pictures::kCheckDisabled, this, Qt::white);
  SpeedButton1->setGeometry(148, 240, 185, 49);
  connect(SpeedButton1, &QToolButton::clicked, this,
          [this] { RunGuarded([this] { SpeedButton1Click(); }); });

  RunGuarded([&] { FormCreate(quiz_path); });
}

void TForm1::FormCreate(const std::string& quiz_path) {
  LoadQuizFile(
      data_,
      [this] {
        // Like a list entry, the title shows its first 4095 characters: a
        // caption of millions would break the connection to the X server.
        // Every character of the file is one character here.
        const std::string title = QString::fromStdString(*data_.Title)
                                      .left(static_cast<qsizetype>(kMaxEntryLength))
                                      .toStdString();
        SetCaption(this, title);
        Panel1->SetText(title);
        setAccessibleDescription(Panel1->accessibleName());
      },
      quiz_path);
  progress_.Index = 0;
  ShowQuestion(0);
}

void TForm1::ShowQuestion(std::int32_t k) {
  StaticText1->SetText(data_.Questions.At(k));
  DescribeAnswers();
  SetAnswer(RadioButton1, "А", data_.AnswersA.At(k));
  SetAnswer(RadioButton2, "Б", data_.AnswersB.At(k));
  SetAnswer(RadioButton3, "В", data_.AnswersC.At(k));
  SetAnswer(RadioButton4, "Г", data_.AnswersD.At(k));
}

void TForm1::DescribeAnswers() {
  // A screen reader reads the question after whichever answer is focused.
  for (QRadioButton* answer : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) {
    answer->setAccessibleDescription(StaticText1->accessibleName());
  }
}

std::optional<char> TForm1::CheckedLetter() const {
  if (RadioButton1->isChecked()) return 'A';
  if (RadioButton2->isChecked()) return 'B';
  if (RadioButton3->isChecked()) return 'C';
  if (RadioButton4->isChecked()) return 'D';
  return std::nullopt;
}

void TForm1::UncheckAll() {
  // Qt refuses to uncheck the checked button of an exclusive group.
  for (QRadioButton* answer : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) {
    answer->setAutoExclusive(false);
    answer->setChecked(false);
    answer->setAutoExclusive(true);
  }
}

void TForm1::SpeedButton1Click() {
  const TOutcome outcome = AnswerAndAdvance(data_, progress_, CheckedLetter());
  UncheckAll();
  if (outcome == TOutcome::NextQuestion) {
    ShowQuestion(progress_.Index);
    TakeFocus(RadioButton1);  // the new question's first answer, read out at once
    return;
  }
  if (quiz_ended_) quiz_ended_();
  close();
}

QRadioButton* TForm1::AnswerForKey(const QKeyEvent& event) const {
  QRadioButton* const answers[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
  const int key = event.key();
  if (key >= Qt::Key_1 && key <= Qt::Key_4) return answers[key - Qt::Key_1];
  if (key >= Qt::Key_A && key <= Qt::Key_D) return answers[key - Qt::Key_A];
  // With a Cyrillic layout the key code may be Latin or not; the text tells.
  static const QString kLetters[] = {QStringLiteral("aAаА"), QStringLiteral("bBбБ"),
                                     QStringLiteral("cCвВ"), QStringLiteral("dDгГ")};
  const QString text = event.text();
  if (text.size() == 1) {
    for (int i = 0; i < 4; ++i) {
      if (kLetters[i].contains(text)) return answers[i];
    }
  }
  return nullptr;
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  QWidget* const focused = focusWidget();
  HandleKey(event);
  // Once a key has moved the focus, the focused control shows a focus mark,
  // as Tab and the arrow keys already make Qt do.
  if (focusWidget() != focused) setAttribute(Qt::WA_KeyboardFocusChange);
}

void TForm1::HandleKey(QKeyEvent* event) {
  const bool alt = event->modifiers().testFlag(Qt::AltModifier);
  const int key = event->key();
  // Space comes here from the button when it has the focus (Tab), and
  // presses it as Enter does.
  if (!alt && (key == Qt::Key_Return || key == Qt::Key_Enter ||
               (key == Qt::Key_Space && focusWidget() == SpeedButton1))) {
    // Holding Enter down must not race through the quiz.
    if (!repeats_.IsRepeat(*event)) RunGuarded([this] { SpeedButton1Click(); });
    return;
  }
  if (QRadioButton* answer = alt ? nullptr : AnswerForKey(*event)) {
    answer->setChecked(true);
    TakeFocus(answer);  // a screen reader reads the focused answer: the chosen one
    return;
  }
  QWidget::keyPressEvent(event);
}

void TForm1::keyReleaseEvent(QKeyEvent* event) {
  repeats_.Released(*event);
  QWidget::keyReleaseEvent(event);
}

void TForm1::showEvent(QShowEvent* event) {
  if (!centred_) {
    centred_ = true;
    CentreOnScreen(this);
  }
  QWidget::showEvent(event);
}

}  // namespace quiz
