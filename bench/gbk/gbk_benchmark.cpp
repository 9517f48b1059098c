// The GBK conversions on an input filled to the standard control's limit with
// each kind of text. Goal: to_text costs at most 2x on any kind what it costs
// on CJK, so no text a user can paste makes a calculation slow. The way back,
// to_qstring, is shown beside it. The ratios print at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "full_inputs.h"
#include "gbk.h"
#include "timing_reporter.h"

namespace {

void to_text(benchmark::State& state) {
  const QString input = bench::full_input(bench::fills[static_cast<std::size_t>(state.range(0))]);
  for (auto _ : state) benchmark::DoNotOptimize(form::to_text(input));
  state.SetItemsProcessed(state.iterations() * input.size());
}

// GBK of CJK; bytes that are no GBK at all; lead bytes each before an ASCII
// digit, so each one is cut off.
std::string gbk_input(std::int64_t kind) {
  if (kind == 0) return form::to_text(bench::full_input(bench::Fill::cjk));
  if (kind == 1) return std::string(bench::full_length, '\xff');
  std::string text;
  while (text.size() < bench::full_length) text += "\xb8" "1";
  return text;
}

void to_qstring(benchmark::State& state) {
  const std::string input = gbk_input(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(form::to_qstring(input));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

BENCHMARK(to_text)->DenseRange(0, static_cast<int>(bench::fills.size()) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(to_qstring)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

class RatioReporter : public bench::TimingReporter {
 public:
  void print_ratios() const {
    std::printf("\n");
    const std::optional<double> cjk = seconds("to_text/1");
    if (!cjk || *cjk <= 0) return;
    for (std::size_t i = 0; i < bench::fills.size(); ++i) {
      const std::optional<double> run = seconds("to_text/" + std::to_string(i));
      if (!run) continue;
      const double r = *run / *cjk;
      std::printf("to_text, 32767 units of %-18s %9.1f us  %.2fx the CJK case (goal <= 2x)%s\n",
                  bench::fill_name(bench::fills[i]), *run * 1e6, r, r <= 2 ? "" : "  MISSED");
    }
    const char* const back[] = {"the CJK input's GBK", "32767 bytes that are not GBK", "lead bytes cut off by digits"};
    for (int i = 0; i < 3; ++i) {
      const std::optional<double> run = seconds("to_qstring/" + std::to_string(i));
      if (!run) continue;
      std::printf("to_qstring, %-30s %9.1f us  %.2fx to_text on CJK (for comparison)\n", back[i], *run * 1e6,
                  *run / *cjk);
    }
  }
};

}  // namespace

int main(int argc, char** argv) { return bench::run_with_ratios<RatioReporter>(argc, argv); }
