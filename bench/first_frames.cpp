// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the first frame a learner sees of each window is complete: starts
// up as the program does (quiz::SetUpApplication, quiz::TProgram; main.tmz
// from the current folder), takes the first frame of the question window as
// it reaches the screen, and the same window again once everything pending
// has been done; then shows the result window as the end of the quiz does and
// takes its first and a later frame the same way. A window whose look is
// prepared when it is first shown must still show it all in its first frame.
//   quiz-bench-frames [FOLDER]
// Prints one FRAMES line a window ("same" or "DIFFERENT") and exits with 1
// when a first frame differs from the later one. With FOLDER, writes the
// frames there as Form1-first.png, Form1-later.png, Form2-first.png and
// Form2-later.png. On Qt's offscreen platform a frame is what the window
// painted into its backing store; on X it is what the X server holds.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>

#include "app/Startup.h"
#include "tests/support/FirstFrames.h"

namespace {

// Compares the first frame with one taken later and reports; false when they
// differ.
bool Report(const quiz::FirstFrames& frames, QWidget* window, const QString& folder) {
  const std::string name = window->objectName().toStdString();
  if (!frames.Has(window)) {
    std::printf("FRAMES %s: never reached the screen\n", name.c_str());
    return false;
  }
  const QImage later = quiz::Frame(window);
  const bool same = frames.First(window) == later;
  std::printf("FRAMES %s %dx%d: first frame and a later one %s\n", name.c_str(), later.width(),
              later.height(), same ? "same" : "DIFFERENT");
  if (!folder.isEmpty()) {
    const QString base = folder + "/" + QString::fromStdString(name);
    frames.First(window).save(base + "-first.png");
    later.save(base + "-later.png");
  }
  return same;
}

// Runs `step` once the event loop has had `ms` milliseconds for what is
// pending (repaints, the window manager's answers).
template <typename Step>
void After(int ms, Step step) {
  QTimer::singleShot(ms, QCoreApplication::instance(), step);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  quiz::FirstFrames frames;
  quiz::SetUpApplication();
  quiz::TProgram program;
  quiz::TForm1& form1 = program.QuestionWindow();
  quiz::TForm2& form2 = program.ResultWindow();
  frames.Watch(&form1);
  frames.Watch(&form2);
  bool all_same = true;
  After(500, [&] {
    all_same = Report(frames, &form1, folder) && all_same;
    // As at the end of the quiz: shown modally, and taken in its modal loop.
    After(500, [&] {
      all_same = Report(frames, &form2, folder) && all_same;
      form2.close();
    });
    form2.ShowModal();
    application.quit();
  });
  QApplication::exec();
  return all_same ? 0 : 1;
}
