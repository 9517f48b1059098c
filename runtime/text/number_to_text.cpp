#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "text/conversions.h"

namespace form {
namespace {

constexpr int kShownDigits = 13;
constexpr std::uint64_t kIndefinite = 0xFFF8'0000'0000'0000;  // what an invalid operation yields

}  // namespace

Text number_to_text(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  if (std::isnan(value)) return bits == kIndefinite ? "-1.#IND" : negative ? "-1.#QNAN" : "1.#QNAN";
  if (std::isinf(value)) return negative ? "-1.#INF" : "1.#INF";
  if (value == 0) return "0";

  // 17 significant digits of the exact value, correctly rounded. Where that
  // rounding meets a tie it ties to even rather than away from zero, but the two
  // differ only by one unit in the 17th digit without a carry, which the rounding
  // to 13 digits below, led by the 14th digit alone, cannot see.
  char scientific[32];
  const char* const scientific_end =
      std::to_chars(scientific, scientific + sizeof scientific, std::fabs(value),
                    std::chars_format::scientific, 16).ptr;
  char digits[17];
  digits[0] = scientific[0];
  for (int i = 1; i < 17; ++i) digits[i] = scientific[i + 1];
  int exponent = 0;
  const char* exponent_start = scientific + 19;  // past "d.dddddddddddddddde"
  if (*exponent_start == '+') ++exponent_start;
  std::from_chars(exponent_start, scientific_end, exponent);

  // Half away from zero, on the digit string.
  if (digits[kShownDigits] >= '5') {
    int i = kShownDigits - 1;
    for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits[0] = '1';
      ++exponent;
    }
  }
  int count = kShownDigits;
  while (count > 1 && digits[count - 1] == '0') --count;

  char text[32];
  char* out = text;
  if (negative) *out++ = '-';
  if (exponent >= -4 && exponent < kShownDigits) {
    if (exponent < 0) {
      *out++ = '0';
      *out++ = '.';
      for (int i = -1; i > exponent; --i) *out++ = '0';
      for (int i = 0; i < count; ++i) *out++ = digits[i];
    } else {
      for (int i = 0; i <= exponent; ++i) *out++ = i < count ? digits[i] : '0';
      if (count > exponent + 1) {
        *out++ = '.';
        for (int i = exponent + 1; i < count; ++i) *out++ = digits[i];
      }
    }
  } else {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = '.';
      for (int i = 1; i < count; ++i) *out++ = digits[i];
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    *out++ = static_cast<char>('0' + magnitude / 100);
    *out++ = static_cast<char>('0' + magnitude / 10 % 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
  }
  return Text(text, out);
}

}  // namespace form
