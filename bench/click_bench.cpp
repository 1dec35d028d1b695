// SPDX-License-Identifier: GPL-3.0-or-later
// One click on "СЛЕДВАЩ ВЪПРОС" in a large quiz: AnswerAndAdvance and then
// ShowQuestion (and, in the "+paint" cases, the window painted again), at the
// first questions and at the last ones. The two must take the same time,
// however far into the quiz the learner is.
//   quiz-bench-click FILE [Google Benchmark flags]
// FILE is a generated quiz of many questions (scripts/bench.sh uses 100000).
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <string>

#include "core/QuizProgress.h"
#include "bench/RatioReporter.h"
#include "app/Startup.h"
#include "app/Unit1.h"

namespace {

// Each click answers one of kWindow questions in turn, from `first` on, and
// shows the next. Texts differ in length from question to question; over a
// window of this many the two ends of the quiz weigh the same on average.
constexpr std::int32_t kWindow = 1000;

void Click(benchmark::State& state, quiz::TForm1* form, std::int32_t first, bool paint) {
  std::int32_t offset = 0;
  for (auto _ : state) {
    quiz::TQuizProgress progress{first + offset, 0};
    offset = offset + 1 == kWindow ? 0 : offset + 1;
    const quiz::TOutcome outcome = quiz::AnswerAndAdvance(form->Data(), progress, 'A');
    form->ShowQuestion(progress.Index);
    if (paint) form->repaint();
    benchmark::DoNotOptimize(outcome);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: %s FILE [benchmark flags]\n", argv[0]);
    return 2;
  }
  const std::string path = argv[1];
  argv[1] = argv[0];
  --argc;
  ++argv;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  quiz::SetUpApplication();
  quiz::TForm1 form(path);
  form.show();
  QApplication::processEvents();

  const auto count = static_cast<std::int32_t>(form.Data().Questions.Count());
  if (count < 2 * kWindow) {
    std::fprintf(stderr, "%s: the quiz needs at least %d questions\n", path.c_str(), 2 * kWindow);
    return 1;
  }
  quiz::bench::RatioReporter reporter;
  const struct {
    const char* name;
    std::int32_t first;
    bool paint;
  } cases[] = {
      {"click/first", 0, false},
      {"click/last", count - 1 - kWindow, false},
      {"click+paint/first", 0, true},
      {"click+paint/last", count - 1 - kWindow, true},
  };
  for (const auto& c : cases) {
    auto* bench = benchmark::RegisterBenchmark(c.name, Click, &form, c.first, c.paint);
    quiz::bench::WithFastest(bench)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
  }
  reporter.AddRatio("click at the end against the start", "click/last", "click/first", 1.2);
  reporter.AddRatio("click and paint at the end against the start", "click+paint/last",
                    "click+paint/first", 1.2);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const int missed = reporter.PrintRatios();
  benchmark::Shutdown();
  return missed == 0 ? 0 : 1;  // a missed goal fails the run
}
