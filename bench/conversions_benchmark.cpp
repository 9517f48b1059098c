// The conversions against the standard library's on the same inputs. Goals:
// text_to_number within 2x of std::from_chars, number_to_text within 3x of
// std::to_chars at 17 significant digits. The ratios print at the end.
#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "text/conversions.h"
#include "timing_reporter.h"

namespace {

constexpr std::size_t kCount = 4096;  // a power of two, for cheap cycling

// Set 0: magnitudes a wire calculation meets (1e-8 to 1e16, either sign).
// Set 1: any finite double.
const std::vector<double>& doubles(std::int64_t set) {
  static const auto sets = [] {
    std::mt19937_64 random(42);
    std::vector<std::vector<double>> s(2);
    std::uniform_real_distribution<double> exponent(-8, 16);
    while (s[0].size() < kCount) {
      const double x = std::pow(10.0, exponent(random));
      s[0].push_back(random() & 1 ? -x : x);
    }
    while (s[1].size() < kCount) {
      const double x = std::bit_cast<double>(random());
      if (std::isfinite(x)) s[1].push_back(x);
    }
    return s;
  }();
  return sets[static_cast<std::size_t>(set)];
}

// The shortest text of each double: what a user types is shorter still.
const std::vector<std::string>& texts(std::int64_t set) {
  static const auto sets = [] {
    std::vector<std::vector<std::string>> s(2);
    for (std::int64_t i = 0; i < 2; ++i)
      for (const double x : doubles(i)) {
        char buffer[64];
        s[static_cast<std::size_t>(i)].emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
      }
    return s;
  }();
  return sets[static_cast<std::size_t>(set)];
}

void text_to_number(benchmark::State& state) {
  const auto& in = texts(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(form::text_to_number(in[i++ % kCount]));
  state.SetItemsProcessed(state.iterations());
}

void from_chars(benchmark::State& state) {
  const auto& in = texts(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& s = in[i++ % kCount];
    double x = 0;
    std::from_chars(s.data(), s.data() + s.size(), x);
    benchmark::DoNotOptimize(x);
  }
  state.SetItemsProcessed(state.iterations());
}

void number_to_text(benchmark::State& state) {
  const auto& in = doubles(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(form::number_to_text(in[i++ % kCount]));
  state.SetItemsProcessed(state.iterations());
}

void to_chars_17_digits(benchmark::State& state) {
  const auto& in = doubles(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, in[i++ % kCount], std::chars_format::general, 17).ptr;
    // A text of its own, as number_to_text hands out.
    benchmark::DoNotOptimize(std::string(buffer, end));
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(text_to_number)->Arg(0)->Arg(1);
BENCHMARK(from_chars)->Arg(0)->Arg(1);
BENCHMARK(number_to_text)->Arg(0)->Arg(1);
BENCHMARK(to_chars_17_digits)->Arg(0)->Arg(1);

class RatioReporter : public bench::TimingReporter {
 public:

  void print_ratios() const {
    std::printf("\n");
    for (const char* set : {"/0", "/1"}) {
      ratio("text_to_number", "from_chars", set, 2);
      ratio("number_to_text", "to_chars_17_digits", set, 3);
    }
  }

 private:
  void ratio(const std::string& ours, const std::string& theirs, const std::string& set, double goal) const {
    const std::optional<double> a = seconds(ours + set), b = seconds(theirs + set);
    if (!a || !b || *b <= 0) return;
    const double r = *a / *b;
    std::printf("%-18s %-3s %.2fx %-18s (goal <= %.0fx)%s\n", ours.c_str(), set.c_str(), r, theirs.c_str(), goal,
                r <= goal ? "" : "  MISSED");
  }
};

}  // namespace

int main(int argc, char** argv) { return bench::run_with_ratios<RatioReporter>(argc, argv); }
