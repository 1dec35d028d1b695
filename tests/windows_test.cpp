// SPDX-License-Identifier: GPL-3.0-or-later
// The two windows and the error box, driven as a user would, on Qt's
// offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QFontMetrics>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "app/Startup.h"
#include "tests/support/FirstFrames.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "res/Pictures.h"
#include "toolkit/Buttons.h"
#include "toolkit/Guard.h"
#include "toolkit/Widgets.h"

namespace quiz {
namespace {

const std::string kData = QUIZ_TEST_DATA;

// Answers every modal window that opens while it lives: error boxes are
// recorded and dismissed with OK, the result window is recorded and closed
// with its "Добре" button. What it saw is in `seen`, in order. `now_ms` is
// the test's clock, which the result window reads.
class ModalWatcher {
 public:
  explicit ModalWatcher(std::int64_t* now_ms) : now_ms_(now_ms) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }

  // How the result window is closed: with a click on "Добре", or a key
  // pressed a second after it appeared.
  std::optional<Qt::Key> result_key;

  // When set, given the result window instead of closing it; it must close
  // the window itself.
  std::function<void(QWidget* result)> at_result;

  std::vector<std::string> seen;
  std::vector<QMessageBox::Icon> icons;
  std::vector<QMessageBox::StandardButtons> buttons;

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      seen.push_back("box " + box->windowTitle().toStdString() + ": " + box->text().toStdString());
      icons.push_back(box->icon());
      buttons.push_back(box->standardButtons());
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    } else if (modal->objectName() == "Form2") {
      seen.push_back("result " + Text(modal, "Label3") + " " + Text(modal, "Label5"));
      if (at_result) {
        at_result(modal);
      } else if (result_key) {
        *now_ms_ += 1000;
        QTest::keyClick(modal, *result_key);
      } else {
        QTest::mouseClick(modal->findChild<QToolButton*>("SpeedButton1"), Qt::LeftButton);
      }
    }
  }

  static std::string Text(QWidget* window, const char* label) {
    return window->findChild<QLabel*>(label)->text().toStdString();
  }

  std::int64_t* const now_ms_;
  QTimer timer_;
};

std::string Text(QWidget* window, const char* name) {
  auto* widget = window->findChild<QWidget*>(name);
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdString();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text().toStdString();
  return "(no " + std::string(name) + ")";
}

std::vector<std::string> QuestionArea(QWidget* window) {
  return {Text(window, "StaticText1"), Text(window, "RadioButton1"), Text(window, "RadioButton2"),
          Text(window, "RadioButton3"), Text(window, "RadioButton4")};
}

QRadioButton* Answer(QWidget* window, int number) {
  return window->findChild<QRadioButton*>("RadioButton" + QString::number(number));
}

// Clicks an option button on its round indicator, as a user would.
void Choose(QWidget* window, int number) {
  QRadioButton* answer = Answer(window, number);
  QTest::mouseClick(answer, Qt::LeftButton, {}, QPoint(8, answer->height() / 2));
}

bool AnyChecked(QWidget* window) {
  for (int number = 1; number <= 4; ++number) {
    if (Answer(window, number)->isChecked()) return true;
  }
  return false;
}

void ClickNext(QWidget* window) {
  QTest::mouseClick(window->findChild<QToolButton*>("SpeedButton1"), Qt::LeftButton);
}

const std::vector<std::string> kDesignTimeQuestion = {"QUESTION", "A", "B", "C", "D"};

// The program's windows on a quiz from tests/data, built as the program
// builds them, with a watcher that answers every modal window.
class WindowTest : public ::testing::Test {
 protected:
  // Builds both windows on `file` (a path below tests/data), shows the
  // question window and waits until it is on screen. Windows and watcher of
  // an earlier call are gone first, so a table of cases may call it in turn.
  void Open(const std::string& file) {
    program_.reset();
    now_ms_ = 0;
    watcher_.emplace(&now_ms_);
    program_.emplace(kData + file, [this] { return now_ms_; });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form1()));
  }

  TForm1& Form1() { return program_->QuestionWindow(); }
  TForm2& Form2() { return program_->ResultWindow(); }
  ModalWatcher& Watcher() { return *watcher_; }

  // The time the result window reads, in milliseconds.
  std::int64_t now_ms_ = 0;

 private:
  std::optional<ModalWatcher> watcher_;
  std::optional<TProgram> program_;
};

using QuestionWindow = WindowTest;
using ResultWindow = WindowTest;
using Keyboard = WindowTest;
using HighDensity = WindowTest;
using Pictures = WindowTest;

TEST(ReportText, AppendsAFullStopAfterLettersAndDigitsOnly) {
  static const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"File not found", "File not found."},
      {"I/O error 5", "I/O error 5."},
      {"List index out of bounds (0)", "List index out of bounds (0)"},
      {"Already a sentence.", "Already a sentence."},
      {"", ""},
      {"Грешка", "Грешка."},
      {"ends in a comma,", "ends in a comma,"},
      {"ends in a slash/", "ends in a slash/."},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportText(c.message), c.shown) << c.message;
}

// What the error box showed of a message, looked at while it was up.
struct BoxLook {
  std::string text;          // as read, without the invisible line breaks
  int spare_width = 0;       // the box's width beyond its caption's, in bold
  bool text_inside = false;  // every line of the text is within the label
  bool on_screen = false;    // the whole box is within the screen
};

BoxLook LookAtErrorBox(const std::string& message) {
  BoxLook look;
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&look] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    look.text = label->text().remove(QChar(0x200B)).toStdString();
    QFont bold = QApplication::font();
    bold.setBold(true);
    look.spare_width = box->width() - QFontMetrics(bold).horizontalAdvance(box->windowTitle());
    const QRect area = label->contentsRect();
    const QRect needed = label->fontMetrics().boundingRect(
        QRect(0, 0, area.width(), 1 << 20), Qt::TextWordWrap, label->text());
    look.text_inside = needed.width() <= area.width() && needed.height() <= area.height();
    look.on_screen = box->screen()->availableGeometry().contains(box->geometry());
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  timer.start();
  ReportError(message);
  return look;
}

TEST(ErrorBox, ShowsItsWholeCaptionAndWrapsItsWholeText) {
  const std::string blank_free(2000, 'x');
  const std::string huge(10'000'000, 'y');
  const struct {
    const char* name;
    const std::string& message;
    std::string shown;
    bool fits_the_screen;  // Qt's offscreen screen is 800 x 600
  } cases[] = {
      {"short", "File not found", "File not found.", true},
      {"2000 characters without a blank", "'" + blank_free + "' is not a valid integer value",
       "'" + blank_free + "' is not a valid integer value.", true},
      // Cut, so that it cannot stall the box.
      {"10 MB", huge, std::string(kMaxShownLength - 1, 'y') + "…", false},
  };
  for (const auto& c : cases) {
    const BoxLook look = LookAtErrorBox(c.message);
    EXPECT_EQ(look.text, c.shown) << c.name;
    // Room for a title bar's icon and buttons beside the caption.
    EXPECT_GE(look.spare_width, 100) << c.name;
    EXPECT_TRUE(look.text_inside) << c.name;
    if (c.fits_the_screen) {
      EXPECT_TRUE(look.on_screen) << c.name;
    }
  }
}

TEST_F(QuestionWindow, ShowsTheFirst4095CharactersOfTheTitle) {
  Open("/long-title.tmz");
  TForm1& form = Form1();
  const std::string shown = QStringLiteral("Заглавие ").repeated(600).left(4095).toStdString();
  EXPECT_EQ(form.windowHandle()->title().toStdString(), shown);
  EXPECT_EQ(Text(&form, "Panel1"), shown);
}

TEST_F(QuestionWindow, WithoutAQuizFileReportsItAndOpensWithItsDesignTimeTexts) {
  Open("/missing.tmz");
  ModalWatcher& watcher = Watcher();
  TForm1& form = Form1();
  ASSERT_EQ(watcher.seen, std::vector<std::string>{"box Tamsor Quiz: File not found."});
  EXPECT_EQ(watcher.icons[0], QMessageBox::Critical);
  EXPECT_EQ(watcher.buttons[0], QMessageBox::Ok);
  EXPECT_EQ(form.windowHandle()->title().toStdString(), "ТАМСОР КРЕНДИВ");
  EXPECT_EQ(Text(&form, "Panel1"), "PLEASE WAIT...");
  EXPECT_EQ(QuestionArea(&form), kDesignTimeQuestion);
  EXPECT_EQ(Text(&form, "SpeedButton1"), "СЛЕДВАЩ ВЪПРОС");
  EXPECT_FALSE(AnyChecked(&form));
}

TEST_F(QuestionWindow, KeepsItsLayout) {
  Open("/three.tmz");
  TForm1& form = Form1();
  EXPECT_EQ(form.size(), QSize(481, 313));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  static const struct {
    const char* name;
    QRect geometry;
  } controls[] = {
      {"Panel1", {0, 0, 481, 49}},          {"StaticText1", {92, 112, 297, 41}},
      {"RadioButton1", {92, 152, 297, 17}}, {"RadioButton2", {92, 168, 297, 25}},
      {"RadioButton3", {92, 192, 297, 17}}, {"RadioButton4", {92, 209, 297, 18}},
      {"SpeedButton1", {148, 240, 185, 49}}, {"Image1", {336, 208, 240, 180}},
  };
  for (const auto& c : controls) {
    EXPECT_EQ(form.findChild<QWidget*>(c.name)->geometry(), c.geometry) << c.name;
  }
  auto* next = form.findChild<QToolButton*>("SpeedButton1");
  // Tab reaches it; a click leaves the focus where it is.
  EXPECT_EQ(next->focusPolicy(), Qt::TabFocus);
  EXPECT_TRUE(next->autoRaise());
  EXPECT_FALSE(next->icon().isNull());
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0, 64, 128));
}

TEST_F(QuestionWindow, ShowsTheTitleAndTheFirstQuestion) {
  Open("/three.tmz");
  ModalWatcher& watcher = Watcher();
  TForm1& form = Form1();
  EXPECT_TRUE(watcher.seen.empty());
  EXPECT_EQ(form.windowHandle()->title().toStdString(), "Три въпроса");
  EXPECT_EQ(Text(&form, "Panel1"), "Три въпроса");
  EXPECT_EQ(QuestionArea(&form),
            (std::vector<std::string>{"Колко е 2 + 2?", "3", "4", "5", "22"}));
  EXPECT_FALSE(AnyChecked(&form));
}

// A click where the window system puts it: at a point of the window, on
// whichever control lies there.
void ClickAt(QWidget* window, QPoint point) {
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
}

// The cursor the mouse shows at a point of the window.
Qt::CursorShape CursorAt(QWidget* window, QPoint point) {
  QWidget* under = window->childAt(point);
  return (under != nullptr ? under : window)->cursor().shape();
}

TEST_F(QuestionWindow, AClickAnywhereInAnAnswerRowChoosesIt) {
  // Points of each option button, from its own top-left corner. The short
  // answers "3", "4", "5", "22" end within the first 30 pixels; the long ones
  // run past the right edge. The bottom row of A and of B lies under the
  // answer after it, so the lowest point is one up.
  static const struct {
    const char* where;
    int x;  // a negative value counts from the right edge
    int y;  // the same, from the bottom edge
  } points[] = {
      {"left edge", 0, 8},         {"past the text", 150, 8},
      {"right edge", -1, 8},       {"top left corner", 0, 0},
      {"bottom right corner", -1, -2},
  };
  for (const char* file : {"/three.tmz", "/long-answers.tmz"}) {
    Open(file);
    TForm1& form = Form1();
    for (const auto& p : points) {
      // Each click checks a button that was not checked before it.
      for (int number = 1; number <= 4; ++number) {
        QRadioButton* answer = Answer(&form, number);
        const QPoint inside(p.x < 0 ? answer->width() + p.x : p.x,
                            p.y < 0 ? answer->height() + p.y : p.y);
        const QPoint point = answer->mapTo(&form, inside);
        ClickAt(&form, point);
        for (int other = 1; other <= 4; ++other) {
          EXPECT_EQ(Answer(&form, other)->isChecked(), other == number)
              << file << ": click at the " << p.where << " of answer " << number;
        }
        EXPECT_EQ(CursorAt(&form, point), Qt::PointingHandCursor)
            << file << ": " << p.where << " of answer " << number;
      }
    }
  }
}

TEST_F(QuestionWindow, AClickBesideTheAnswersChoosesNothing) {
  Open("/three.tmz");
  TForm1& form = Form1();
  static const struct {
    const char* where;
    QPoint point;
  } points[] = {
      {"left of answer A", {91, 160}},
      {"right of answer C", {389, 200}},
      {"below answer D", {200, 227}},
      {"on the question", {200, 130}},
  };
  for (const auto& p : points) {
    ClickAt(&form, p.point);
    EXPECT_FALSE(AnyChecked(&form)) << p.where;
    EXPECT_NE(CursorAt(&form, p.point), Qt::PointingHandCursor) << p.where;
  }
}

TEST_F(QuestionWindow, FailuresAfterTheTitleLeaveTheTitleShown) {
  static const struct {
    const char* file;
    const char* report;
    const char* title;
  } cases[] = {
      {"/empty-quiz.tmz", "box Tamsor Quiz: List index out of bounds (0)", "Празен тест"},
      {"/no-count.tmz", "box Tamsor Quiz: 'три' is not a valid integer value.", "Без брой"},
  };
  for (const auto& c : cases) {
    Open(c.file);
    ModalWatcher& watcher = Watcher();
    TForm1& form = Form1();
    EXPECT_EQ(watcher.seen, std::vector<std::string>{c.report}) << c.file;
    EXPECT_EQ(form.windowTitle().toStdString(), c.title) << c.file;
    EXPECT_EQ(Text(&form, "Panel1"), c.title) << c.file;
    EXPECT_EQ(QuestionArea(&form), kDesignTimeQuestion) << c.file;
  }
}

TEST_F(QuestionWindow, ShowsQuizTextsAsPlainTextWithTheAmpersandRule) {
  Open("/markup.tmz");
  TForm1& form = Form1();
  // The caption shows the title exactly, "[*]" and "&" included.
  EXPECT_EQ(form.windowHandle()->title().toStdString(), "<b>R&&D</b> [*] Тест");
  for (const char* name : {"Panel1", "StaticText1"}) {
    EXPECT_EQ(form.findChild<QLabel*>(name)->textFormat(), Qt::PlainText) << name;
  }
  // What a screen reader is told is what the user sees: no "&" markers.
  EXPECT_EQ(form.findChild<QLabel*>("Panel1")->accessibleName().toStdString(),
            "<b>R&D</b> [*] Тест");
  EXPECT_EQ(form.findChild<QLabel*>("StaticText1")->accessibleName().toStdString(),
            "<i>Курсив</i> въпрос");
  EXPECT_EQ(Text(&form, "RadioButton2"), "R&&D");
  EXPECT_EQ(StripMnemonics(QStringLiteral("a&&b&c")).toStdString(), "a&bc");

  static const struct {
    const char* name;
    QAccessible::Role role;
    const char* spoken;
  } controls[] = {
      {"Panel1", QAccessible::StaticText, "<b>R&D</b> [*] Тест"},
      {"StaticText1", QAccessible::StaticText, "<i>Курсив</i> въпрос"},
      {"RadioButton1", QAccessible::RadioButton, "Да"},
      {"RadioButton2", QAccessible::RadioButton, "R&D"},
      {"RadioButton4", QAccessible::RadioButton, "a&bc"},
      {"SpeedButton1", QAccessible::Button, "СЛЕДВАЩ ВЪПРОС"},
  };
  for (const auto& c : controls) {
    QAccessibleInterface* control =
        QAccessible::queryAccessibleInterface(form.findChild<QWidget*>(c.name));
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_EQ(control->role(), c.role) << c.name;
    EXPECT_EQ(control->text(QAccessible::Name).toStdString(), c.spoken) << c.name;
  }
}

// Every picture built into the program holds its PNG file's pixels, its twin
// those of the file's "@2x" twin; a keyed picture has the colour of its file's
// lower-left pixel transparent, and nothing else.
TEST(BuiltInPictures, HoldThePixelsOfTheirFiles) {
  static const struct {
    const PicturePair* picture;
    const char* file;  // in res/, without ".png"
    bool keyed;
  } cases[] = {
      {&pictures::kIcon, "icon", false},
      {&pictures::kEarth, "earth", true},
      {&pictures::kCheck, "check", true},
      {&pictures::kCheckDisabled, "check-disabled", true},
      {&pictures::kPaper, "paper", false},
  };
  for (const auto& c : cases) {
    for (const bool twice : {false, true}) {
      const std::string path =
          std::string(QUIZ_RES_DIR) + "/" + c.file + (twice ? "@2x" : "") + ".png";
      const BuiltInPicture& built = twice ? c.picture->twice : c.picture->normal;
      const QImage picture(built.pixels, built.width, built.height, 4 * qsizetype{built.width},
                           built.format);
      const QImage original(QString::fromStdString(path));
      ASSERT_FALSE(original.isNull()) << path;
      ASSERT_EQ(picture.size(), original.size()) << path;
      const QRgb key = original.pixel(0, original.height() - 1);
      int transparent = 0;
      int wrong = 0;
      std::string first_wrong;
      for (int y = 0; y < original.height(); ++y) {
        for (int x = 0; x < original.width(); ++x) {
          const bool is_key = c.keyed && original.pixel(x, y) == key;
          if (picture.pixel(x, y) != (is_key ? 0 : original.pixel(x, y)) && wrong++ == 0) {
            first_wrong = std::to_string(x) + "," + std::to_string(y);
          }
          transparent += is_key;
        }
      }
      EXPECT_EQ(wrong, 0) << path << ", the first at " << first_wrong;
      if (c.keyed) {
        EXPECT_GT(transparent, 0) << path;
        EXPECT_LT(transparent, picture.width() * picture.height()) << path;
      }
    }
  }
}

// The windows show the built-in pictures without copying their pixels: a
// copy would cost start-up a page fault for every 4 KiB of it.
TEST_F(Pictures, AreShownInPlace) {
  Open("/three.tmz");
  const bool twice = qApp->devicePixelRatio() > 1.0;
  const struct {
    QWidget* window;
    const PicturePair* picture;
  } cases[] = {{&Form1(), &pictures::kEarth}, {&Form2(), &pictures::kPaper}};
  for (const auto& c : cases) {
    const BuiltInPicture& built = twice ? c.picture->twice : c.picture->normal;
    const QPixmap shown = c.window->findChild<QLabel*>("Image1")->pixmap();
    EXPECT_EQ(shown.toImage().constBits(), built.pixels) << c.window->objectName().toStdString();
  }
}

TEST_F(QuestionWindow, AnsweredRightWrongRightEndsWithTheResultWindow) {
  Open("/three.tmz");
  ModalWatcher& watcher = Watcher();
  TForm1& form = Form1();
  TForm2& form2 = Form2();

  Choose(&form, 2);  // right: 5 points
  ClickNext(&form);
  EXPECT_FALSE(AnyChecked(&form));
  EXPECT_EQ(Text(&form, "StaticText1"), "Коя е столицата на България?");
  Choose(&form, 2);  // wrong
  ClickNext(&form);
  EXPECT_EQ(form.Progress().Score, 5);
  Choose(&form, 3);  // right: 20 points
  ClickNext(&form);

  EXPECT_EQ(watcher.seen, std::vector<std::string>{"result 25 Отличен(6)"});
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form2.isVisible());
}

TEST_F(QuestionWindow, WithoutAQuizFileOneClickGradesWithAFailure) {
  Open("/missing.tmz");
  ModalWatcher& watcher = Watcher();
  TForm1& form = Form1();
  ClickNext(&form);
  EXPECT_EQ(watcher.seen, (std::vector<std::string>{
                              "box Tamsor Quiz: File not found.",
                              "box Tamsor Quiz: 'tw' is not a valid integer value.",
                              "result 0 ??",
                          }));
  EXPECT_FALSE(form.isVisible());
}

TEST_F(QuestionWindow, BadPointsKeepTheQuestionAndItsChoice) {
  Open("/window-bad-points.tmz");
  ModalWatcher& watcher = Watcher();
  TForm1& form = Form1();
  Choose(&form, 2);  // right, but the points are "десет"
  ClickNext(&form);
  EXPECT_EQ(watcher.seen,
            std::vector<std::string>{"box Tamsor Quiz: 'десет' is not a valid integer value."});
  EXPECT_EQ(Text(&form, "StaticText1"), "Първи");
  EXPECT_TRUE(Answer(&form, 2)->isChecked());
  EXPECT_EQ(form.Progress().Index, 0);

  Choose(&form, 1);  // wrong: moves on
  ClickNext(&form);
  EXPECT_EQ(watcher.seen.size(), 1u);
  EXPECT_EQ(Text(&form, "StaticText1"), "Втори");
  EXPECT_FALSE(AnyChecked(&form));
  EXPECT_EQ(form.Progress().Score, 0);
}

TEST_F(QuestionWindow, ClosingItEndsTheProgramWithoutTheResultWindow) {
  Open("/three.tmz");
  ModalWatcher& watcher = Watcher();
  TForm1& form = Form1();
  TForm2& form2 = Form2();
  // Closing the window ends the event loop; the second timer only keeps a
  // broken build from hanging.
  QTimer::singleShot(0, &form, &QWidget::close);
  QTimer stuck;
  stuck.setSingleShot(true);
  QObject::connect(&stuck, &QTimer::timeout, [] { QApplication::exit(1); });
  stuck.start(10000);
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_TRUE(watcher.seen.empty());
  EXPECT_FALSE(form2.isVisible());
}

// A key press as the keyboard sends it: to the widget that has the focus.
void Press(QWidget* window, int key, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
  QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &release);
}

TEST_F(Keyboard, ChoosesAnswersByNumberOrLetterInEitherAlphabet) {
  static const struct {
    const char* name;
    int key;
    const char16_t* text;
    Qt::KeyboardModifiers modifiers;
    int checked;  // 0: none
  } cases[] = {
      {"1", Qt::Key_1, u"1", {}, 1},
      {"4", Qt::Key_4, u"4", {}, 4},
      {"Latin b", Qt::Key_B, u"b", {}, 2},
      {"Latin D with Shift", Qt::Key_D, u"D", Qt::ShiftModifier, 4},
      {"Cyrillic а", 0x0410, u"а", {}, 1},
      {"Cyrillic в", 0x0412, u"в", {}, 3},
      {"Cyrillic Г", 0x0413, u"Г", Qt::ShiftModifier, 4},
      {"Cyrillic б on a layout that reports Latin codes", Qt::Key_Comma, u"б", {}, 2},
      {"Alt+2 is left alone", Qt::Key_2, u"2", Qt::AltModifier, 0},
      {"5 is no answer", Qt::Key_5, u"5", {}, 0},
      {"e is no answer", Qt::Key_E, u"e", {}, 0},
  };
  for (const auto& c : cases) {
    Open("/three.tmz");
    TForm1& form = Form1();
    Press(&form, c.key, QString::fromUtf16(c.text), c.modifiers);
    for (int number = 1; number <= 4; ++number) {
      EXPECT_EQ(Answer(&form, number)->isChecked(), number == c.checked) << c.name;
    }
  }
}

TEST_F(Keyboard, EnterMovesOnAndClosesTheResultWindow) {
  for (Qt::Key close_key : {Qt::Key_Return, Qt::Key_Escape}) {
    Open("/three.tmz");
    ModalWatcher& watcher = Watcher();
    TForm1& form = Form1();
    TForm2& form2 = Form2();
    watcher.result_key = close_key;
    Press(&form, Qt::Key_2, "2");
    Press(&form, Qt::Key_Return, "\r");
    EXPECT_EQ(Text(&form, "StaticText1"), "Коя е столицата на България?");
    Press(&form, Qt::Key_Return, "\r", Qt::NoModifier);
    Press(&form, Qt::Key_C, "c");
    Press(&form, Qt::Key_Enter, "\r", Qt::KeypadModifier);  // the keypad's Enter
    EXPECT_EQ(watcher.seen, std::vector<std::string>{"result 25 Отличен(6)"});
    EXPECT_FALSE(form2.isVisible());
    EXPECT_FALSE(form.isVisible());
  }
}

// A key event as the window system sends it to the result window, `at_ms`
// after the window appeared (also its timestamp). A key held down repeats
// as presses marked as repeats, or, from some X servers, as a release and a
// press of the same moment, unmarked.
struct KeyAt {
  std::int64_t at_ms;
  QEvent::Type type;
  int key;
  bool marked_repeat;
};

TEST_F(Keyboard, ResultWindowIgnoresKeysHeldOrPressedRightAfterItAppears) {
  constexpr QEvent::Type kDown = QEvent::KeyPress;
  constexpr QEvent::Type kUp = QEvent::KeyRelease;
  static const struct {
    const char* name;
    std::vector<KeyAt> keys;  // after the press of Enter that ended the quiz
    bool closes;
  } cases[] = {
      {"Enter held down",
       {{660, kDown, Qt::Key_Return, true}, {700, kDown, Qt::Key_Return, true},
        {1200, kDown, Qt::Key_Return, true}, {1210, kUp, Qt::Key_Return, false}},
       false},
      {"Enter held down, repeats unmarked",
       {{660, kUp, Qt::Key_Return, false}, {660, kDown, Qt::Key_Return, false},
        {700, kUp, Qt::Key_Return, false}, {700, kDown, Qt::Key_Return, false},
        {1210, kUp, Qt::Key_Return, false}},
       false},
      {"Enter twice, 30 ms apart",
       {{10, kUp, Qt::Key_Return, false}, {30, kDown, Qt::Key_Return, false},
        {40, kUp, Qt::Key_Return, false}},
       false},
      {"Enter twice, 150 ms apart",
       {{10, kUp, Qt::Key_Return, false}, {150, kDown, Qt::Key_Return, false}},
       false},
      {"Enter twice, 400 ms apart",
       {{10, kUp, Qt::Key_Return, false}, {400, kDown, Qt::Key_Return, false}},
       false},
      {"Escape at once",
       {{10, kUp, Qt::Key_Return, false}, {100, kDown, Qt::Key_Escape, false}},
       false},
      {"Enter after half a second",
       {{10, kUp, Qt::Key_Return, false}, {500, kDown, Qt::Key_Return, false}},
       true},
      {"Escape after half a second",
       {{10, kUp, Qt::Key_Return, false}, {600, kDown, Qt::Key_Escape, false}},
       true},
      {"keypad Enter after half a second",
       {{10, kUp, Qt::Key_Return, false}, {600, kDown, Qt::Key_Enter, false}},
       true},
      {"Enter held down, then pressed again",
       {{660, kUp, Qt::Key_Return, false}, {660, kDown, Qt::Key_Return, false},
        {700, kDown, Qt::Key_Return, true}, {1210, kUp, Qt::Key_Return, false},
        {1300, kDown, Qt::Key_Return, false}},
       true},
  };
  for (const auto& c : cases) {
    Open("/three.tmz");
    ModalWatcher& watcher = Watcher();
    TForm1& form = Form1();
    std::optional<bool> closed;
    watcher.at_result = [&](QWidget* result) {
      for (const KeyAt& k : c.keys) {
        now_ms_ = k.at_ms;
        const QString text = k.key == Qt::Key_Escape ? QStringLiteral("\x1b") : QStringLiteral("\r");
        const Qt::KeyboardModifiers modifiers =
            k.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QKeyEvent event(k.type, k.key, modifiers, text, k.marked_repeat);
        event.setTimestamp(static_cast<quint64>(k.at_ms));
        QApplication::sendEvent(result, &event);
      }
      closed = !result->isVisible();
      if (!*closed) {
        QTest::mouseClick(result->findChild<QToolButton*>("SpeedButton1"), Qt::LeftButton);
      }
    };
    Press(&form, Qt::Key_Return, "\r");
    Press(&form, Qt::Key_Return, "\r");
    QKeyEvent last(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(&form, &last);  // the result window appears here
    ASSERT_TRUE(closed.has_value()) << c.name;
    EXPECT_EQ(*closed, c.closes) << c.name;
    EXPECT_FALSE(form.isVisible()) << c.name;
  }
}

TEST_F(Keyboard, EnterHeldDownMovesOnOnce) {
  Open("/three.tmz");
  TForm1& form = Form1();
  // The press, then its repeats: marked as such, or from some X servers a
  // release and a press of the same moment, unmarked; then the release.
  static const struct {
    QEvent::Type type;
    quint64 at_ms;
    bool marked_repeat;
  } held[] = {
      {QEvent::KeyPress, 100, false},   {QEvent::KeyRelease, 760, false},
      {QEvent::KeyPress, 760, false},   {QEvent::KeyPress, 800, true},
      {QEvent::KeyRelease, 840, false}, {QEvent::KeyPress, 840, false},
      {QEvent::KeyRelease, 900, false},
  };
  for (const auto& k : held) {
    QKeyEvent event(k.type, Qt::Key_Return, Qt::NoModifier, "\r", k.marked_repeat);
    event.setTimestamp(k.at_ms);
    QApplication::sendEvent(&form, &event);
    EXPECT_EQ(Text(&form, "StaticText1"), "Коя е столицата на България?") << k.at_ms;
  }
  Press(&form, Qt::Key_Return, "\r");  // a new press moves on again
  EXPECT_EQ(Text(&form, "StaticText1"), "Кой цвят е небето?");
}

TEST_F(Keyboard, EnterFailsLikeAClick) {
  Open("/window-bad-points.tmz");
  ModalWatcher& watcher = Watcher();
  TForm1& form = Form1();
  Press(&form, Qt::Key_B, "b");
  Press(&form, Qt::Key_Return, "\r");
  EXPECT_EQ(watcher.seen,
            std::vector<std::string>{"box Tamsor Quiz: 'десет' is not a valid integer value."});
  EXPECT_EQ(Text(&form, "StaticText1"), "Първи");
  EXPECT_TRUE(Answer(&form, 2)->isChecked());
}

// A key as a test script names it.
struct Key {
  int code;
  const char16_t* text;
  Qt::KeyboardModifiers modifiers;
};
constexpr Key kTab{Qt::Key_Tab, u"\t", {}};
constexpr Key kShiftTab{Qt::Key_Backtab, u"", Qt::ShiftModifier};
constexpr Key kUp{Qt::Key_Up, u"", {}};
constexpr Key kDown{Qt::Key_Down, u"", {}};
constexpr Key kLeft{Qt::Key_Left, u"", {}};
constexpr Key kRight{Qt::Key_Right, u"", {}};
constexpr Key kSpace{Qt::Key_Space, u" ", {}};
constexpr Key kOne{Qt::Key_1, u"1", {}};
constexpr Key kThree{Qt::Key_3, u"3", {}};
constexpr Key kFour{Qt::Key_4, u"4", {}};

void Press(QWidget* window, const Key& key) {
  Press(window, key.code, QString::fromUtf16(key.text), key.modifiers);
}

SpeedButton* Button(QWidget* window) {
  return dynamic_cast<SpeedButton*>(window->findChild<QToolButton*>("SpeedButton1"));
}

// Tab and Shift+Tab go between the answers, one stop at the focused answer,
// and the button, both ways round.
TEST_F(Keyboard, TabGoesBetweenTheAnswersAndTheButton) {
  static const struct {
    const char* name;
    std::vector<Key> keys;
    const char* focused;
  } cases[] = {
      {"Tab", {kTab}, "SpeedButton1"},
      {"Tab twice", {kTab, kTab}, "RadioButton1"},
      {"Shift+Tab", {kShiftTab}, "SpeedButton1"},
      {"Tab, Shift+Tab", {kTab, kShiftTab}, "RadioButton1"},
      {"3, Tab, Shift+Tab: back to the chosen answer", {kThree, kTab, kShiftTab}, "RadioButton3"},
      {"Down, Tab, Tab", {kDown, kTab, kTab}, "RadioButton2"},
  };
  for (const auto& c : cases) {
    Open("/three.tmz");
    TForm1& form = Form1();
    for (const Key& key : c.keys) Press(&form, key);
    ASSERT_NE(form.focusWidget(), nullptr) << c.name;
    EXPECT_EQ(form.focusWidget()->objectName().toStdString(), c.focused) << c.name;
    EXPECT_EQ(Text(&form, "StaticText1"), "Колко е 2 + 2?") << c.name;
  }
}

// Space on the button presses it, as Enter does; held down, it presses once.
// In the result window "Добре" has the focus, and Space closes it as Enter.
TEST_F(Keyboard, SpaceOnTheButtonMovesOnAndClosesTheResultWindow) {
  Open("/three.tmz");
  ModalWatcher& watcher = Watcher();
  TForm1& form = Form1();
  watcher.result_key = Qt::Key_Space;
  Press(&form, kTab);
  Press(&form, kSpace);
  EXPECT_EQ(Text(&form, "StaticText1"), "Коя е столицата на България?");
  EXPECT_EQ(form.focusWidget(), Answer(&form, 1));
  Press(&form, kTab);
  QKeyEvent held(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", /*autorep=*/true);
  QApplication::sendEvent(form.focusWidget(), &held);
  EXPECT_EQ(Text(&form, "StaticText1"), "Коя е столицата на България?");
  Press(&form, kSpace);
  EXPECT_EQ(Text(&form, "StaticText1"), "Кой цвят е небето?");
  EXPECT_TRUE(watcher.seen.empty());
  Press(&form, kTab);
  Press(&form, kSpace);
  EXPECT_EQ(watcher.seen, std::vector<std::string>{"result 0 Слаб(2)"});
  EXPECT_FALSE(Form2().isVisible());
  EXPECT_FALSE(form.isVisible());
}

// The answers stand in one column: Left and Right move as Up and Down, with
// the choice when the answer left is chosen, and no further than A or D.
TEST_F(Keyboard, LeftAndRightMoveBetweenTheAnswersAsUpAndDown) {
  static const struct {
    const char* name;
    std::vector<Key> keys;
    int focused;
    int checked;  // 0: none
  } cases[] = {
      {"Right from A", {kRight}, 2, 0},
      {"Right, Right, Left", {kRight, kRight, kLeft}, 2, 0},
      {"Left on A stays", {kLeft}, 1, 0},
      {"Right from a chosen A chooses B", {kOne, kRight}, 2, 2},
      {"Left from a chosen C chooses B", {kThree, kLeft}, 2, 2},
      {"Right on a chosen D stays", {kFour, kRight}, 4, 4},
  };
  for (const auto& c : cases) {
    for (const bool vertical : {false, true}) {
      const std::string name = std::string(c.name) + (vertical ? ", as Up and Down" : "");
      Open("/three.tmz");
      TForm1& form = Form1();
      for (const Key& key : c.keys) {
        const bool sideways = key.code == Qt::Key_Left || key.code == Qt::Key_Right;
        Press(&form, !vertical || !sideways ? key : key.code == Qt::Key_Left ? kUp : kDown);
      }
      EXPECT_EQ(form.focusWidget(), Answer(&form, c.focused)) << name;
      for (int number = 1; number <= 4; ++number) {
        EXPECT_EQ(Answer(&form, number)->isChecked(), number == c.checked) << name << " " << number;
      }
    }
  }
}

// Both windows look as they always have until a key moves the focus; then
// the focused control shows a focus mark. Tab in the result window, whose
// only stop is "Добре", marks it and tells screen readers again.
TEST_F(Keyboard, FocusMarksShowOnceAKeyHasMovedTheFocus) {
  Open("/three.tmz");
  TForm1& form = Form1();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  SpeedButton* next = Button(&form);
  const QImage unmarked = next->grab().toImage();
  const QImage answer = Answer(&form, 1)->grab().toImage();
  EXPECT_FALSE(form.testAttribute(Qt::WA_KeyboardFocusChange));
  Press(&form, kTab);
  EXPECT_TRUE(next->ShowsFocusMark());
  EXPECT_NE(next->grab().toImage(), unmarked);
  Press(&form, kShiftTab);
  EXPECT_FALSE(next->ShowsFocusMark());
  EXPECT_EQ(next->grab().toImage(), unmarked);
  EXPECT_NE(Answer(&form, 1)->grab().toImage(), answer);

  // A digit that moves the focus marks the answer it chose, too.
  Open("/three.tmz");
  Press(&Form1(), kThree);
  EXPECT_TRUE(Form1().testAttribute(Qt::WA_KeyboardFocusChange));

  Open("/three.tmz");
  std::vector<bool> marked;
  std::vector<bool> same_look;
  std::vector<bool> focused;
  Watcher().at_result = [&](QWidget* result) {
    SpeedButton* ok = Button(result);
    focused.push_back(QTest::qWaitFor([&] { return ok->hasFocus(); }));
    const QImage with_focus = ok->grab().toImage();
    ok->clearFocus();
    same_look.push_back(ok->grab().toImage() == with_focus);
    ok->setFocus();
    for (const Key& key : {kTab, kShiftTab}) {
      Press(result, key);
      focused.push_back(result->focusWidget() == ok);
      marked.push_back(ok->ShowsFocusMark() && ok->grab().toImage() != with_focus);
    }
    QTest::mouseClick(ok, Qt::LeftButton);
  };
  for (int i = 0; i < 3; ++i) Press(&Form1(), Qt::Key_Return, "\r");
  EXPECT_EQ(focused, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(same_look, std::vector<bool>{true});
  EXPECT_EQ(marked, (std::vector<bool>{true, true}));
}

// An answer that shows nothing is named by its letter for screen readers;
// the window shows it empty all the same.
TEST_F(Keyboard, EmptyAnswersAreNamedByTheirLetter) {
  Open("/keys.tmz");
  TForm1& form = Form1();
  Press(&form, Qt::Key_Return, "\r");
  ASSERT_EQ(Text(&form, "StaticText1"), "Вярно ли е, че Земята е кръгла?");
  static const struct {
    int number;
    const char* shown;
    const char* spoken;
  } answers[] = {
      {1, "Да", "Да"},
      {2, "Не", "Не"},
      {3, "", "В: празен отговор"},
      {4, "   ", "Г: празен отговор"},
  };
  for (const auto& a : answers) {
    EXPECT_EQ(Answer(&form, a.number)->text().toStdString(), a.shown) << a.number;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Answer(&form, a.number));
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), a.spoken) << a.number;
  }
}

// Screen readers get the panel's text with the window (where it differs from
// the caption) and the question with each answer, also before a quiz is
// loaded.
TEST_F(Keyboard, ThePanelDescribesTheWindowAndTheQuestionEachAnswer) {
  static const struct {
    const char* file;
    const char* panel;
    const char* question;
  } cases[] = {
      {"/missing/main.tmz", "PLEASE WAIT...", "QUESTION"},
      {"/no-count.tmz", "Без брой", "QUESTION"},
      {"/three.tmz", "Три въпроса", "Колко е 2 + 2?"},
  };
  for (const auto& c : cases) {
    Open(c.file);
    EXPECT_EQ(Form1().accessibleDescription().toStdString(), c.panel) << c.file;
    for (int number = 1; number <= 4; ++number) {
      EXPECT_EQ(Answer(&Form1(), number)->accessibleDescription().toStdString(), c.question)
          << c.file << " " << number;
    }
  }
}

// The button's press action, as voice control or a screen reader triggers
// it, returns before the click: on the last question the result window opens
// only after the action has returned.
TEST_F(Keyboard, TheButtonsPressActionReturnsBeforeTheClick) {
  Open("/three.tmz");
  ModalWatcher& watcher = Watcher();
  TForm1& form = Form1();
  QAccessibleInterface* next = QAccessible::queryAccessibleInterface(Button(&form));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->role(), QAccessible::Button);
  EXPECT_EQ(next->text(QAccessible::Name).toStdString(), "СЛЕДВАЩ ВЪПРОС");
  QAccessibleActionInterface* actions = next->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  for (const char* question : {"Коя е столицата на България?", "Кой цвят е небето?"}) {
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text(&form, "StaticText1") == question; }))
        << question;
  }
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(watcher.seen.empty());  // returned before the result window opened
  EXPECT_TRUE(QTest::qWaitFor([&] { return !watcher.seen.empty(); }));
  EXPECT_EQ(watcher.seen, std::vector<std::string>{"result 0 Слаб(2)"});
}

// A screen reader reads the focused answer: the chosen one, and answer A of
// each new question.
TEST_F(Keyboard, FocusFollowsTheChosenAnswerAndEachNewQuestionStartsAtA) {
  static const struct {
    const char* name;
    int key;
    const char16_t* text;
    int focused;
  } cases[] = {
      {"1, where the focus starts", Qt::Key_1, u"1", 1},
      {"3", Qt::Key_3, u"3", 3},
      {"Latin d", Qt::Key_D, u"d", 4},
      {"Cyrillic б", 0x0411, u"б", 2},
  };
  for (const auto& c : cases) {
    Open("/three.tmz");
    TForm1& form = Form1();
    Press(&form, c.key, QString::fromUtf16(c.text));
    EXPECT_EQ(form.focusWidget(), Answer(&form, c.focused)) << c.name;
    Press(&form, Qt::Key_Return, "\r");
    EXPECT_EQ(Text(&form, "StaticText1"), "Коя е столицата на България?") << c.name;
    EXPECT_EQ(form.focusWidget(), Answer(&form, 1)) << c.name;
  }
}

// Each answer is described by its question, and the result window by the
// points and the grade (labels too short for a screen reader to read out).
TEST_F(Keyboard, ScreenReadersGetTheQuestionWithEachAnswerAndTheResultWithItsWindow) {
  Open("/three.tmz");
  TForm1& form = Form1();
  for (const char* question : {"Колко е 2 + 2?", "Коя е столицата на България?"}) {
    for (int number = 1; number <= 4; ++number) {
      EXPECT_EQ(Answer(&form, number)->accessibleDescription().toStdString(), question)
          << "answer " << number;
    }
    Press(&form, Qt::Key_2, "2");
    Press(&form, Qt::Key_Return, "\r");
  }

  static const struct {
    const char* file;
    int questions;
    const char* description;
  } cases[] = {
      {"/three.tmz", 3, "ВАШИТЕ ТОЧКИ: 0 Оценка: Слаб(2)"},
      {"/failing.tmz", 2, "ВАШИТЕ ТОЧКИ: 0 Оценка: ??"},  // after the error box
  };
  for (const auto& c : cases) {
    Open(c.file);
    for (int i = 0; i < c.questions; ++i) Press(&Form1(), Qt::Key_Return, "\r");
    EXPECT_EQ(Form2().accessibleDescription().toStdString(), c.description) << c.file;
  }
}

// The first frame of each window is complete: what a window prepares when it
// is first shown (the result window's bold labels) is in it. A later frame is
// taken once the window has had 200 ms for anything it does late.
TEST(FirstFrames, AreTheFramesTheWindowsKeep) {
  FirstFrames frames;
  TProgram program(kData + "/three.tmz");
  TForm1& form1 = program.QuestionWindow();
  TForm2& form2 = program.ResultWindow();
  frames.Watch(&form1);
  frames.Watch(&form2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return frames.Has(&form1); }));
  QTest::qWait(200);
  EXPECT_TRUE(frames.First(&form1) == Frame(&form1)) << "Form1";

  // As at the end of the quiz: shown modally, looked at in its modal loop.
  QImage later;
  QTimer::singleShot(0, &form2, [&] {
    if (QTest::qWaitFor([&] { return frames.Has(&form2); })) {
      QTest::qWait(200);
      later = Frame(&form2);
    }
    form2.close();
  });
  form2.ShowModal();
  ASSERT_TRUE(frames.Has(&form2));
  EXPECT_TRUE(frames.First(&form2) == later) << "Form2";
}

// Run with QT_SCALE_FACTOR=2: the windows keep their layout at twice the
// size, and every picture comes from its twice-as-fine twin.
TEST_F(HighDensity, WindowsDoubleInSizeWithSharpPictures) {
  if (qApp->devicePixelRatio() != 2.0) GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
  Open("/three.tmz");
  TForm1& form = Form1();
  TForm2& form2 = Form2();
  EXPECT_EQ(form.grab().size(), QSize(962, 626));
  EXPECT_EQ(form.findChild<QWidget*>("RadioButton2")->geometry(), QRect(92, 168, 297, 25));
  static const struct {
    QWidget* window;
    const char* picture;
    QSize pixels;
  } cases[] = {
      {&form, "Image1", {480, 360}},
      {&form2, "Image1", {1280, 960}},
  };
  for (const auto& c : cases) {
    const QPixmap picture = c.window->findChild<QLabel*>(c.picture)->pixmap();
    EXPECT_EQ(picture.size(), c.pixels) << c.window->objectName().toStdString();
    EXPECT_EQ(picture.devicePixelRatio(), 2.0) << c.window->objectName().toStdString();
  }
  const QIcon glyph = form.findChild<QToolButton*>("SpeedButton1")->icon();
  EXPECT_EQ(glyph.pixmap(QSize(16, 16), 2.0).size(), QSize(32, 32));
}

TEST_F(ResultWindow, KeepsItsLayout) {
  Open("/three.tmz");
  TForm2& form2 = Form2();
  EXPECT_EQ(form2.size(), QSize(375, 207));
  EXPECT_EQ(form2.windowTitle().toStdString(), "РЕЗУЛТАТ:");
  static const struct {
    const char* name;
    QPoint position;
    const char* text;
  } controls[] = {
      {"Image1", {-8, -272}, ""},
      {"Label1", {96, 16}, "РЕЗУЛТАТ ОТ ТЕСТА:"},
      {"Label2", {96, 64}, "ВАШИТЕ ТОЧКИ:"},
      {"Label3", {240, 64}, "0"},
      {"Label4", {192, 168}, "Оценка:"},
      {"Label5", {264, 168}, "??"},
      {"SpeedButton1", {8, 176}, "Добре"},
  };
  for (const auto& c : controls) {
    EXPECT_EQ(form2.findChild<QWidget*>(c.name)->pos(), c.position) << c.name;
    EXPECT_EQ(Text(&form2, c.name), c.text) << c.name;
  }
  EXPECT_EQ(form2.findChild<QLabel*>("Label3")->size(), QSize(42, 20));
  EXPECT_EQ(form2.findChild<QWidget*>("Image1")->size(), QSize(640, 480));
  EXPECT_EQ(form2.findChild<QWidget*>("SpeedButton1")->size(), QSize(65, 25));
}

}  // namespace
}  // namespace quiz

int main(int argc, char* argv[]) {
#ifdef _WIN32
  // Windows, as it comes, hides focus marks until a key is used, as Linux
  // does here; Wine shows them from the start.
  ::SystemParametersInfoW(SPI_SETKEYBOARDCUES, 0, nullptr, 0);
#endif
  QApplication application(argc, argv);
  quiz::SetUpApplication();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
