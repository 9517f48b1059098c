// Any eight bytes as a double. The text is never empty, the specials read as
// written, and a finite value's text reads back as the double nearest to its
// exact value rounded half away from zero to 17 significant digits and that to
// 13, in plain form exactly for decimal exponents -4 to 12.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "text/conversions.h"

namespace {

[[noreturn]] void finding(double x, const std::string& text, const char* what) {
  std::fprintf(stderr, "%a (bits %016llx) shows as \"%s\": %s\n", x,
               static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)), text.c_str(), what);
  std::abort();
}

void round_half_away(std::string& digits, std::size_t count, int& exponent) {
  const bool up = digits[count] >= '5';
  digits.resize(count);
  if (!up) return;
  std::size_t i = count;
  while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
  if (i > 0) {
    ++digits[i - 1];
  } else {
    digits.insert(digits.begin(), '1');
    digits.pop_back();
    ++exponent;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size != sizeof(double)) return -1;
  double x = 0;
  std::memcpy(&x, data, sizeof x);
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const std::string text = form::number_to_text(x);
  if (text.empty()) finding(x, text, "empty");

  if (std::isnan(x)) {
    const char* expected = bits == 0xFFF8'0000'0000'0000 ? "-1.#IND" : std::signbit(x) ? "-1.#QNAN" : "1.#QNAN";
    if (text != expected) finding(x, text, "wrong not-a-number text");
    return 0;
  }
  if (std::isinf(x)) {
    if (text != (x > 0 ? "1.#INF" : "-1.#INF")) finding(x, text, "wrong infinity text");
    return 0;
  }
  if (x == 0) {
    if (text != "0") finding(x, text, "zero not shown as 0");
    return 0;
  }

  // glibc's printf writes the exact expansion given enough digits (at most 767).
  char exact[800];
  std::snprintf(exact, sizeof exact, "%.780e", std::fabs(x));
  const char* const e = std::strchr(exact, 'e');
  std::string digits = std::string(1, exact[0]) + std::string(static_cast<const char*>(exact) + 2, e);
  int exponent = std::atoi(e + 1);
  round_half_away(digits, 17, exponent);
  round_half_away(digits, 13, exponent);
  const std::string decimal = (std::signbit(x) ? "-0." : "0.") + digits + "e" + std::to_string(exponent + 1);
  const double expected = std::strtod(decimal.c_str(), nullptr);

  if (std::bit_cast<std::uint64_t>(form::text_to_number(text)) != std::bit_cast<std::uint64_t>(expected))
    finding(x, text, ("does not read back as " + decimal).c_str());
  const bool exponent_form = text.find('e') != std::string::npos;
  if (exponent_form != (exponent < -4 || exponent > 12)) finding(x, text, "wrong notation");
  if (text.size() > 20) finding(x, text, "too long");
  return 0;
}
