// The calculation through the real window on the offscreen platform: what one
// tick of the 100 ms timer costs, and what a megabyte pasted into every input
// costs. Goals: a run under 20 µs; a paste and a run with every input at its
// limit well under a second; a run with every input at its limit in any one
// kind of text within 10 ms, a tenth of the tick. The ratios print after the table.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <string>

#include "calculator/calculate.h"
#include "calculator/program.h"
#include "full_inputs.h"
#include "form/floating_point.h"
#include "form/program.h"
#include "testing.h"
#include "timing_reporter.h"

namespace {

const char* const inputs[] = {"组合框1", "组合框2", "组合框3", "编辑框2", "编辑框4"};

QLineEdit* field(const char* name) {
  QWidget* widget = form::testing::widget(QString::fromUtf8(name));
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->lineEdit();
  return qobject_cast<QLineEdit*>(widget);
}

void set_text(const char* name, const QString& text) { field(name)->setText(text); }

void reset_inputs() {
  set_text("组合框1", QStringLiteral("2.8"));
  set_text("组合框2", QStringLiteral("1000"));
  set_text("组合框3", QStringLiteral("钢材=7.85"));
  set_text("编辑框2", QStringLiteral("1"));
  set_text("编辑框4", QStringLiteral("2.35"));
  calculator::calculate();
}

const QString& mebibyte_of_cjk() {
  static const QString text = QStringLiteral("钢").repeated(1 << 20);
  return text;
}

// The idle tick: the inputs as they were, so no box changes.
void calculate_unchanged(benchmark::State& state) {
  reset_inputs();
  for (auto _ : state) calculator::calculate();
}

// Typing in progress: every run rewrites the three result boxes.
void calculate_changing(benchmark::State& state) {
  reset_inputs();
  const QString diameters[] = {QStringLiteral("2.8"), QStringLiteral("3.0")};
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    set_text("组合框1", diameters[i++ & 1]);
    state.ResumeTiming();
    calculator::calculate();
  }
}

// The same run as the user starts it: the click, the binding, the handler.
void click_calculate(benchmark::State& state) {
  reset_inputs();
  auto* button = qobject_cast<QPushButton*>(form::testing::widget(QStringLiteral("按钮1")));
  for (auto _ : state) button->click();
}

// Every input holding what the control keeps of a 1 MiB paste: its value and
// CJK after it (0); digits (1) or full-width digits (2) only, which read as an
// infinity.
void calculate_inputs_full(benchmark::State& state) {
  reset_inputs();
  static const QString digits(1 << 20, QLatin1Char('9'));
  static const QString wide_digits = QStringLiteral("９").repeated(1 << 20);
  for (const char* name : inputs) {
    QLineEdit* box = field(name);
    const QString& paste =
        state.range(0) == 0 ? box->text() + mebibyte_of_cjk() : state.range(0) == 1 ? digits : wide_digits;
    box->selectAll();
    box->insert(paste);
  }
  for (auto _ : state) calculator::calculate();
  reset_inputs();
}

// Every input filled to its limit with one kind of text.
void calculate_inputs_of(benchmark::State& state) {
  reset_inputs();
  const QString input = bench::full_input(bench::fills[static_cast<std::size_t>(state.range(0))]);
  for (const char* name : inputs) set_text(name, input);
  for (auto _ : state) calculator::calculate();
  reset_inputs();
}

// The paste itself, into the diameter's field: replace all with 1 MiB.
void paste_mebibyte(benchmark::State& state) {
  reset_inputs();
  QLineEdit* box = field("组合框1");
  for (auto _ : state) {
    box->selectAll();
    box->insert(mebibyte_of_cjk());
  }
  reset_inputs();
}

BENCHMARK(calculate_unchanged);
BENCHMARK(calculate_changing);
BENCHMARK(click_calculate);
BENCHMARK(calculate_inputs_full)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(calculate_inputs_of)
    ->DenseRange(0, static_cast<int>(bench::fills.size()) - 1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(paste_mebibyte)->Unit(benchmark::kMicrosecond);

class RatioReporter : public bench::TimingReporter {
 public:
  void print_ratios() const {
    std::printf("\n");
    ratio("calculate_unchanged", "one calculation, inputs unchanged", 20e-6, "20 us");
    ratio("calculate_changing", "one calculation, results changing", 20e-6, "20 us");
    ratio("click_calculate", "one click of the button", 20e-6, "20 us");
    ratio("calculate_inputs_full/0", "one calculation, inputs full of CJK", 1, "1 s");
    ratio("calculate_inputs_full/1", "one calculation, inputs full of digits", 1, "1 s");
    ratio("calculate_inputs_full/2", "one calculation, full-width digits", 1, "1 s");
    for (std::size_t i = 0; i < bench::fills.size(); ++i)
      ratio("calculate_inputs_of/" + std::to_string(i),
            ("one calculation, inputs full of " + std::string(bench::fill_name(bench::fills[i]))).c_str(), 10e-3,
            "10 ms");
    ratio("paste_mebibyte", "a 1 MiB paste into an input", 1, "1 s");
  }

 private:
  void ratio(const std::string& name, const char* what, double goal, const char* goal_text) const {
    const std::optional<double> run = seconds(name);
    if (!run) return;
    const double r = *run / goal;
    std::printf("%-36s %10.2f us  %.4fx of the goal (goal < %s)%s\n", what, *run * 1e6, r, goal_text,
                r < 1 ? "" : "  MISSED");
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QApplication application(argc, argv);
  form::testing::attach(application, calculator::program);
  // What the start routine does up to the message loop; the loop never runs,
  // so no tick gets in between.
  form::initialise_runtime();
  form::reset_floating_point_environment();
  form::load_window();

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios();
  form::testing::detach();
  benchmark::Shutdown();
  return 0;
}
