// Text to number against a second reading done the plain way: the whole text
// folded first, the grammar matched by hand, the C library's strtod converting.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/conversions.h"

namespace {

// Turns each double-byte character into one ASCII byte, so the grammar in reference() only has to
// deal with single bytes. A full-width 1, 0xA3 0xB1, becomes 0xB1 - 0x80 = 0x31, the plain '1'.
std::string fold_all(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      continue;
    }
    // A lead byte with no trail byte after it is dropped, and the text ends there.
    if (i + 1 == text.size()) break;
    const auto trail = static_cast<unsigned char>(text[++i]);
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE)
      out.push_back(static_cast<char>(trail - 0x80));
    else if (lead == 0xA1 && trail == 0xA1)
      out.push_back(' ');
    else if (lead == 0xA1 && trail == 0xAB)
      out.push_back('~');
    else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF))
      out.push_back('*');
    else
      out.push_back('\x01');  // no part of any number
  }
  return out;
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// Copies only characters the grammar accepts into number, so strtod never gets to see hex, "inf"
// or "nan" spellings.
double reference(std::string_view text) {
  const std::string s = fold_all(text);
  std::size_t i = 0;
  while (i < s.size() && std::string_view(" \t\n\v\f\r").find(s[i]) != std::string_view::npos) ++i;
  std::string number;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) number.push_back(s[i++]);
  bool any_digit = false;
  for (; i < s.size() && digit(s[i]); ++i, any_digit = true) number.push_back(s[i]);
  if (i < s.size() && s[i] == '.') {
    number.push_back(s[i++]);
    for (; i < s.size() && digit(s[i]); ++i, any_digit = true) number.push_back(s[i]);
  }
  // A digit on either side of the point is enough: "5." and ".5" pass. A lone "-" or "." gives
  // positive zero, whereas "-0" reaches strtod and keeps its sign.
  if (!any_digit) return 0.0;
  if (i < s.size() && std::string_view("eEdD").find(s[i]) != std::string_view::npos) {
    // The exponent counts only once a digit is found, so "1e+" reads as 1. A 'd' marker is
    // rewritten as 'e', the one strtod knows.
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent.push_back(s[j++]);
    if (j < s.size() && digit(s[j])) {
      for (; j < s.size() && digit(s[j]); ++j) exponent.push_back(s[j]);
      number += exponent;
    }
  }
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double actual = form::text_to_number(text);
  const double expected = reference(text);
  // Comparing bits tells -0.0 from 0.0, which == would not.
  if (std::bit_cast<std::uint64_t>(actual) != std::bit_cast<std::uint64_t>(expected)) {
    std::fprintf(stderr, "text_to_number gave %.17g, the plain reading %.17g\n", actual, expected);
    std::abort();
  }
  return 0;
}
