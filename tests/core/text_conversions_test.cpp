// Text to number and number to text, under the locale the environment names:
// ctest runs this a second time under a decimal-comma locale.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "text/conversions.h"
#include "prerequisite.h"
#include "vector_file.h"

namespace {

using form::number_to_text;
using form::text_to_number;

constexpr double kInf = std::numeric_limits<double>::infinity();

// Comparing patterns instead of values tells -0.0 from 0.0, which == calls equal, and lets a NaN
// match itself.
std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }
double from_bits(std::uint64_t b) { return std::bit_cast<double>(b); }

// Gives the shortest decimal that identifies the double, then its bits, so two neighbours or two
// zeros can be told apart in a message. std::to_chars ignores the locale and writes no terminating
// zero, hence the end pointers.
std::string describe(double x) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
  char hex[24];
  const auto hex_end = std::to_chars(hex, hex + sizeof hex, bits(x), 16).ptr;
  return std::string(buffer, end) + " (bits " + std::string(hex, hex_end) + ")";
}

// The text as it would print, with bytes outside printable ASCII escaped.
std::string shown(std::string_view text) {
  // Keeps the mebibyte texts out of failure messages. The 40-byte piece is under the limit, so the
  // recursion goes one level deep.
  if (text.size() > 80) return "<" + std::to_string(text.size()) + " bytes: " +
                               shown(text.substr(0, 40)) + "...>";
  std::string out = "\"";
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F) {
      out.push_back(c);
    } else {
      out += "\\x" + vectors::to_hex(std::string_view(&c, 1));
    }
  }
  return out + "\"";
}

// Returns the verdict instead of recording it. EXPECT_TRUE then reports the caller's line and can
// append the row, and the random loop can count failures itself.
testing::AssertionResult reads_as(std::string_view text, double expected) {
  const double actual = text_to_number(text);
  if (bits(actual) == bits(expected)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "text " << shown(text) << ": expected "
                                     << describe(expected) << ", got " << describe(actual);
}

testing::AssertionResult shows_as(double value, std::string_view expected) {
  const std::string actual = number_to_text(value);
  if (actual == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << describe(value) << ": expected \"" << expected
                                     << "\", got \"" << actual << "\"";
}

// The full-width form of an ASCII text, as a GBK input method gives it.
std::string full_width(std::string_view ascii) {
  std::string out;
  for (const char c : ascii) {
    if (c == ' ') {
      out += "\xA1\xA1";
    } else {
      out.push_back('\xA3');
      // The second byte is the ASCII code plus 0x80: the digit 5 is 0x35, so its pair is A3 B5.
      // The blank does not follow this pattern and gets its own pair above.
      out.push_back(static_cast<char>(c + 0x80));
    }
  }
  return out;
}

// Yields the fewest digits that still read back to the same double, whatever the locale.
std::string shortest(double x) {
  char buffer[64];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
}

// Works for any case struct with a name member. GoogleTest needs these names to be unique within a
// suite and made of letters, digits and underscores.
template <typename Case>
std::string case_name(const testing::TestParamInfo<Case>& info) { return info.param.name; }

// --- Text to number -------------------------------------------------------

struct TextCase {
  const char* name;
  std::string text;
  // Compared bit for bit, so a row expecting -0.0 fails on 0.0.
  double expected;
};
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

// The plain TEST blocks below can carry the same suite name because the parameterized cases are
// registered as Cases/TextToNumber.
class TextToNumber : public testing::TestWithParam<TextCase> {};

TEST_P(TextToNumber, ReadsTheLeadingNumber) {
  EXPECT_TRUE(reads_as(GetParam().text, GetParam().expected));
}

// Reading stops at the first character that cannot continue the number, and what came before it
// counts: 1.#INF gives 1, and 1e+ gives 1 because an exponent without digits is dropped. A lead
// byte takes the next byte with it, so 81 35 is one character and not the digit 5. Literals are
// split after some escapes because a hex escape swallows every hex digit that follows: "\x815"
// would not be the two bytes meant.
INSTANTIATE_TEST_SUITE_P(Cases, TextToNumber, testing::Values(
    TextCase{"decimal", "7.85", 7.85},
    TextCase{"leading_blanks_skipped", "\t\n\v\f\r 3", 3},
    TextCase{"plus_sign", "+5", 5},
    TextCase{"minus_sign", "-5", -5},
    TextCase{"lone_plus", "+", 0},
    TextCase{"lone_minus", "-", 0},
    TextCase{"lone_point", ".", 0},
    TextCase{"sign_and_point", "-.", 0},
    TextCase{"digits_after_point_only", ".5", 0.5},
    TextCase{"digits_before_point_only", "5.", 5},
    TextCase{"exponent_e", "1e3", 1000},
    TextCase{"exponent_capital_e", "1E3", 1000},
    TextCase{"exponent_d", "1d3", 1000},
    TextCase{"exponent_capital_d_negative", "1D-2", 0.01},
    TextCase{"exponent_letter_without_digits", "1e", 1},
    TextCase{"exponent_letter_and_sign_without_digits", "1e+", 1},
    TextCase{"exponent_ends_at_first_non_digit", "1e+3x", 1000},
    TextCase{"blank_between_number_and_exponent", "1 e5", 1},
    TextCase{"unit_after_number_ignored", "7.85kg", 7.85},
    TextCase{"decimal_comma_ends_number", "1,5", 1},
    TextCase{"material_entry_read_whole", "\xB8\xD6\xB2\xC4=7.85", 0},  // 钢材=7.85
    TextCase{"no_hexadecimal", "0x10", 0},
    TextCase{"no_infinity", "inf", 0},
    TextCase{"no_not_a_number", "nan", 0},
    TextCase{"shown_infinity_reads_as_one", "1.#INF", 1},
    TextCase{"shown_negative_infinity_reads_as_minus_one", "-1.#INF", -1},
    TextCase{"shown_indefinite_reads_as_minus_one", "-1.#IND", -1},
    TextCase{"shown_quiet_nan_reads_as_one", "1.#QNAN", 1},
    TextCase{"too_large_is_infinity", "1e400", kInf},
    TextCase{"too_large_negative_is_minus_infinity", "-1e400", -kInf},
    TextCase{"too_small_is_zero", "1e-400", 0.0},
    TextCase{"too_small_negative_is_minus_zero", "-1e-400", -0.0},
    TextCase{"negative_zero", "-0", -0.0},
    TextCase{"largest_double", "1.7976931348623157e308", std::numeric_limits<double>::max()},
    TextCase{"just_past_largest_double", "1.7976931348623159e308", kInf},
    TextCase{"smallest_denormal", "4.9e-324", std::numeric_limits<double>::denorm_min()},
    TextCase{"just_below_half_the_smallest_denormal", "2.4703282292062327e-324", 0.0},
    TextCase{"just_above_half_the_smallest_denormal", "2.4703282292062328e-324",
             std::numeric_limits<double>::denorm_min()},
    TextCase{"halfway_ties_to_even", "9007199254740993", 9007199254740992.0},
    TextCase{"full_width_digits_and_point", "\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5", 12.5},  // １２．５
    TextCase{"full_width_sign_and_exponent", "\xA3\xAD\xA3\xB3\xA3\xE5\xA3\xB2", -300},  // －３ｅ２
    TextCase{"full_width_exponent_letter_among_ascii", "5\xA3\xE5" "2", 500},  // 5ｅ2
    TextCase{"ideographic_space_skipped", "\xA1\xA1\xA1\xA1" "8", 8},
    TextCase{"ideographic_space_ends_number", "1\xA1\xA1" "2", 1},
    TextCase{"lead_byte_takes_a_digit_into_its_pair", "\x81" "5", 0},
    TextCase{"pair_ends_number", "1\x81" "5", 1},
    TextCase{"last_lead_byte_dropped", "1\x80", 1},
    TextCase{"full_width_digit_then_lone_lead_byte", "\xA3\xB1\xA3", 1}),
    case_name<TextCase>);

TEST(TextToNumberVectors, EveryRow) {
  const auto rows = vectors::read("text_to_number.tsv");
  // A missing vector file is a skip on an ordinary run and a failure where prerequisites are
  // required.
  if (!rows) {
    if (prerequisite::required()) FAIL() << vectors::missing("text_to_number.tsv");
    GTEST_SKIP() << vectors::missing("text_to_number.tsv");
  }
  ASSERT_FALSE(rows->empty());
  for (const auto& row : *rows) {
    ASSERT_EQ(row.fields.size(), 2u) << row.where;
    // The text is stored in hex so that it can hold tabs and any other byte, and the number as its
    // bit pattern so that no decimal parser has a say in what is expected.
    EXPECT_TRUE(reads_as(vectors::from_hex(row.fields[0]),
                         from_bits(vectors::bits_from_hex(row.fields[1]))))
        << row.where;
  }
}

TEST(TextToNumber, DigitsBeyondAnyPrecisionStillDecideTheRounding) {
  // 2^53 + 1 lies halfway between two doubles; one far digit tips it.
  const std::string halfway = "9007199254740993." + std::string(5000, '0');
  // An exact tie goes to the neighbour with the even significand, here the lower one.
  EXPECT_TRUE(reads_as(halfway, 9007199254740992.0));
  EXPECT_TRUE(reads_as(halfway + "1", 9007199254740994.0));
  // The nines approach 9007199254740993 from below and never reach it, so the value stays short of
  // the halfway point and goes down.
  EXPECT_TRUE(reads_as("9007199254740992." + std::string(5000, '9'), 9007199254740992.0));
}

TEST(TextToNumber, LongTexts) {
  const std::size_t mebibyte = std::size_t{1} << 20;
  EXPECT_TRUE(reads_as(std::string(mebibyte, ' ') + "5", 5));
  EXPECT_TRUE(reads_as("2.5" + std::string(mebibyte, 'x'), 2.5));
  EXPECT_TRUE(reads_as("1" + std::string(mebibyte, '0'), kInf));
  // The value is -10^-1048577, far below the smallest denormal, but its sign must survive.
  EXPECT_TRUE(reads_as("-0." + std::string(mebibyte, '0') + "1", -0.0));
  // The 1 stands in decimal place 1048577, so the exponent brings it back to exactly 1. Clamping
  // the exponent before the zeros are counted would break this.
  EXPECT_TRUE(reads_as("0." + std::string(mebibyte, '0') + "1e1048577", 1));
  EXPECT_TRUE(reads_as("0." + std::string(mebibyte, '1'), 1.0 / 9));
  // Leading zeros must not use up any limit on the digits kept.
  EXPECT_TRUE(reads_as(std::string(mebibyte, '0') + "1e-1", 0.1));
  std::string full_width_ones;
  for (std::size_t i = 0; i < mebibyte / 2; ++i) full_width_ones += "\xA3\xB1";
  EXPECT_TRUE(reads_as(full_width_ones, kInf));
  // Two A3 bytes pair up as one full-width character that is not a digit, so no number starts.
  EXPECT_TRUE(reads_as(std::string(mebibyte, '\xA3'), 0));
}

TEST(TextToNumber, AbsurdExponents) {
  // Twenty nines do not fit in 64 bits, so the exponent has to saturate instead of wrapping round
  // to some ordinary value.
  EXPECT_TRUE(reads_as("1e99999999999999999999", kInf));
  EXPECT_TRUE(reads_as("-1e99999999999999999999", -kInf));
  EXPECT_TRUE(reads_as("1e-99999999999999999999", 0.0));
  // Zero stays zero however large the exponent.
  EXPECT_TRUE(reads_as("0e99999999999999999999", 0.0));
  EXPECT_TRUE(reads_as("1e" + std::string(1 << 20, '9'), kInf));
  // After 1000 zeros, 25 is worth 2.5 x 10^-1001, which the exponent cancels. Neither part fits a
  // double alone, so they must be combined before converting.
  EXPECT_TRUE(reads_as("0." + std::string(1000, '0') + "25e1001", 2.5));
  EXPECT_TRUE(reads_as("25" + std::string(1000, '0') + "e-1001", 2.5));
}

// Every finite double, written in any of the ways a user could, reads back as
// itself: correct rounding, the exponent letters and the folding together.
TEST(TextToNumber, ReadsBackEveryWayOfWritingADouble) {
  // A fixed seed repeats the same doubles on each run, so a failure can be reproduced.
  std::mt19937_64 random(20180526);
  int failures = 0;
  // The limit is looked at once per double, and each double has four spellings, so the count can
  // run slightly past ten.
  for (int i = 0; i < 200000 && failures < 10; ++i) {
    // Random bit patterns spread over all the exponents, whereas a uniform range of values would
    // crowd around its largest magnitudes.
    const double x = from_bits(random());
    if (!std::isfinite(x)) continue;
    char buffer[64];
    // Sixteen places after the point make 17 significant digits, enough to identify any double.
    const std::string seventeen(
        buffer, std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 16).ptr);
    std::string with_d = seventeen;
    with_d[with_d.find('e')] = 'D';
    // The blank put in front becomes the ideographic space, so skipping it is tested along with
    // the full-width digits.
    for (const std::string& text : {shortest(x), seventeen, with_d, full_width(" " + shortest(x))})
      if (!reads_as(text, x)) {
        // Reads the text a second time only to get the message.
        ADD_FAILURE() << reads_as(text, x).message();
        ++failures;
      }
  }
}

// --- Number to text -------------------------------------------------------

struct NumberCase {
  const char* name;
  double value;
  const char* expected;
};
void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.name; }

class NumberToText : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberToText, Shows) { EXPECT_TRUE(shows_as(GetParam().value, GetParam().expected)); }

// Values are rounded to 17 digits and then to 13, half away from zero. The first pass settles a
// double that lies a hair off 1.4344395891755, and the second carries it to 1.434439589176.
// Rounding comes before the choice of form: 9999999999999.5 has thirteen nines, which carry to
// 10^13 and so show as 1e+013. Of the NaNs, only the pattern FFF8 followed by zeros shows as
// -1.#IND; the others here show as 1.#QNAN with their own sign.
INSTANTIATE_TEST_SUITE_P(Cases, NumberToText, testing::Values(
    NumberCase{"zero", 0.0, "0"},
    NumberCase{"negative_zero", -0.0, "0"},
    NumberCase{"one", 1, "1"},
    NumberCase{"negative_value_leads_with_minus", -48.31204, "-48.31204"},
    NumberCase{"rounded_twice_through_17_digits", 1.4344395891755, "1.434439589176"},
    NumberCase{"one_third", 1.0 / 3, "0.3333333333333"},
    NumberCase{"two_thirds_half_away_from_zero", 2.0 / 3, "0.6666666666667"},
    NumberCase{"ten_to_the_twelfth_plain", 1e12, "1000000000000"},
    NumberCase{"ten_to_the_thirteenth", 1e13, "1e+013"},
    NumberCase{"rounding_carries_into_exponent_form", 9999999999999.5, "1e+013"},
    NumberCase{"ten_to_the_minus_fourth_plain", 0.0001, "0.0001"},
    NumberCase{"five_times_ten_to_the_minus_fifth", 0.00005, "5e-005"},
    NumberCase{"smallest_plain_digits", 0.0002158710253048, "0.0002158710253048"},
    NumberCase{"trailing_zeros_dropped_from_mantissa", 1.5e20, "1.5e+020"},
    NumberCase{"negative_exponent_form", -2.5e-7, "-2.5e-007"},
    NumberCase{"three_exponent_digits", 1e100, "1e+100"},
    NumberCase{"largest_double", std::numeric_limits<double>::max(), "1.797693134862e+308"},
    NumberCase{"smallest_denormal", std::numeric_limits<double>::denorm_min(), "4.940656458412e-324"},
    NumberCase{"infinity", kInf, "1.#INF"},
    NumberCase{"negative_infinity", -kInf, "-1.#INF"},
    NumberCase{"indefinite", from_bits(0xFFF8'0000'0000'0000), "-1.#IND"},
    NumberCase{"positive_nan_with_top_fraction_bit_only", from_bits(0x7FF8'0000'0000'0000), "1.#QNAN"},
    NumberCase{"negative_nan_with_payload", from_bits(0xFFF8'0000'0000'0001), "-1.#QNAN"},
    NumberCase{"signalling_nan", from_bits(0x7FF0'0000'0000'0001), "1.#QNAN"}),
    case_name<NumberCase>);

TEST(NumberToTextVectors, EveryRow) {
  const auto rows = vectors::read("number_to_text.tsv");
  if (!rows) {
    if (prerequisite::required()) FAIL() << vectors::missing("number_to_text.tsv");
    GTEST_SKIP() << vectors::missing("number_to_text.tsv");
  }
  ASSERT_FALSE(rows->empty());
  for (const auto& row : *rows) {
    ASSERT_EQ(row.fields.size(), 2u) << row.where;
    // The second field is the shown text itself, not hex, and must match to the character.
    EXPECT_TRUE(shows_as(from_bits(vectors::bits_from_hex(row.fields[0])), row.fields[1])) << row.where;
  }
}

// A positive decimal in one normal form, so that equal values have equal members: 1500 is 15 with
// exponent 3, and 0.0001 is 1 with exponent -4. The sign is left out and compared separately.
struct Decimal {
  std::string digits;  // no leading or trailing zeros
  int exponent;        // of the first digit
  bool operator==(const Decimal&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Decimal& d) {
  return out << d.digits << " x 10^" << d.exponent;
}

// Keeps count digits. With 99995 and a count of 4, the 5 rounds up, the four nines turn to zeros,
// and the result is 1000 with the exponent one higher. Trailing zeros may remain, and the caller
// strips them.
void round_half_away_from_zero(Decimal& d, std::size_t count) {
  if (d.digits.size() <= count) return;
  // The first dropped digit decides alone, since a half goes up whatever follows it.
  const bool up = d.digits[count] >= '5';
  d.digits.resize(count);
  if (!up) return;
  std::size_t i = count;
  while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
  // Every kept digit was a nine, so a 1 goes in front and a zero comes off the end to keep the
  // length.
  if (i == 0) {
    d.digits.insert(d.digits.begin(), '1');
    d.digits.pop_back();
    ++d.exponent;
  } else {
    ++d.digits[i - 1];
  }
}

// From the exact decimal expansion of the double (at most 767 significant
// digits), rounded the long way round.
Decimal expected_digits(double x) {
  // Room for a digit, the point, 780 places and an exponent of up to five characters, 787 in all.
  // As 780 exceeds the digits any double has, std::to_chars rounds nothing here.
  char buffer[800];
  const std::string_view exact(
      buffer, std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific, 780).ptr);
  const std::size_t e = exact.find('e');
  // Joins the digit before the point with those after it, leaving out the point at index 1.
  Decimal d{std::string(exact.substr(0, 1)) + std::string(exact.substr(2, e - 2)),
            std::atoi(std::string(exact.substr(e + 1)).c_str())};
  // The order matters. Take 1234567890123 followed by 49996: 17 digits give 1234567890123 5000,
  // and 13 then give 1234567890124, while going straight to 13 would leave 1234567890123.
  round_half_away_from_zero(d, 17);
  round_half_away_from_zero(d, 13);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Reads a shown text back into digits, checking its form on the way.
testing::AssertionResult shown_digits(const std::string& text, Decimal& out) {
  std::string_view rest = text;
  // Decimal holds no sign; the calling test compares it with std::signbit.
  if (!rest.empty() && rest.front() == '-') rest.remove_prefix(1);
  const std::size_t e = rest.find('e');
  // Without an e this takes the whole text, since e is then npos.
  const std::string_view mantissa = rest.substr(0, e);
  int exponent = 0;
  if (e != std::string_view::npos) {
    const std::string_view tail = rest.substr(e + 1);
    if (tail.size() != 4 || (tail[0] != '+' && tail[0] != '-'))
      return testing::AssertionFailure() << "exponent not sign and three digits";
    exponent = std::atoi(std::string(tail).c_str());
    if (mantissa.size() > 1 && mantissa[1] != '.')
      return testing::AssertionFailure() << "more than one digit before the point";
  }
  const std::size_t point = mantissa.find('.');
  // Applies only when there is a point, because the zeros of 1000000000000 are part of the number.
  if (point != std::string_view::npos && (mantissa.back() == '0' || mantissa.back() == '.'))
    return testing::AssertionFailure() << "trailing zero or bare point";
  std::string digits;
  for (const char c : mantissa)
    if (c != '.') digits.push_back(c);
  // In plain form the place of the point gives the exponent: 48.31204 has it at index 2, so 1, and
  // 1000 has none and four digits, so 3.
  if (e == std::string_view::npos) exponent = static_cast<int>(point == std::string_view::npos ? mantissa.size() : point) - 1;
  // Each leading zero lowers the exponent: 0.0001 starts as 00001 with exponent 0 and ends as 1
  // with exponent -4.
  while (digits.size() > 1 && digits.front() == '0') {
    digits.erase(digits.begin());
    --exponent;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const bool plain = exponent >= -4 && exponent <= 12;
  // Equal flags mean the wrong form: a plain-range number with an e, or one outside the range
  // without it.
  if (plain == (e != std::string_view::npos))
    return testing::AssertionFailure() << (plain ? "exponent form" : "plain form") << " at exponent " << exponent;
  // Counted after the zeros are stripped, so 0.0002158710253048 has 13 digits.
  if (digits.size() > 13) return testing::AssertionFailure() << "more than 13 digits";
  // Set only once every check has passed, so the caller must look at the result before the digits.
  out = {digits, exponent};
  return testing::AssertionSuccess();
}

// Gathers three groups: random bit patterns, dyadic fractions and neighbours of decimal ties. None
// of them is zero, which the sign check in the test below relies on.
std::vector<double> awkward_doubles() {
  std::mt19937_64 random(13);
  std::vector<double> values;
  for (int i = 0; i < 100000; ++i) {
    const double x = from_bits(random());
    if (std::isfinite(x) && x != 0) values.push_back(x);
  }
  // Dyadic values whose short exact expansions end in ties at every position.
  for (int n = -80; n <= 80; ++n)
    for (int k = 0; k < 200; ++k)
      values.push_back(std::ldexp(static_cast<double>(random() >> 20 | 1), n - 44));
  // Neighbours of 13-digit decimals with a 5 after them, where rounding to 17
  // digits first decides which way the 13th digit goes.
  std::uniform_int_distribution<std::int64_t> mantissa(1'000'000'000'000, 9'999'999'999'999);
  // With a 14-digit number in front, the values run from about 1e-307 to below 1e304, so neither
  // the conversion nor the steps to neighbours leave the finite range.
  std::uniform_int_distribution<int> exponent(-320, 290);
  for (int i = 0; i < 20000; ++i) {
    const std::string text = std::to_string(mantissa(random)) + "5e" + std::to_string(exponent(random));
    double x = 0;
    // Not strtod, which would stop at the point under a decimal-comma locale and yield other
    // values.
    std::from_chars(text.data(), text.data() + text.size(), x);
    // Three steps down, then seven values going up, cover the double nearest the tie and three
    // neighbours on either side.
    for (int step = 0; step < 3; ++step) x = std::nextafter(x, 0.0);
    for (int step = 0; step < 7; ++step, x = std::nextafter(x, kInf)) values.push_back(x);
  }
  return values;
}

TEST(NumberToText, MatchesTheExactExpansionRoundedTwice) {
  int failures = 0;
  for (const double x : awkward_doubles()) {
    const std::string text = number_to_text(x);
    Decimal shown{};
    const auto form = shown_digits(text, shown);
    const Decimal expected = expected_digits(x);
    // Comparing the minus with the sign bit holds only for nonzero values, as -0.0 shows as 0.
    if (form && shown == expected && (text.front() == '-') == std::signbit(x)) continue;
    ADD_FAILURE() << describe(x) << " shows as \"" << text << "\" (" << form.message()
                  << "), expected digits " << expected;
    if (++failures == 10) break;
  }
}

}  // namespace

// The program has its own main so that the locale is set before the first test runs.
int main(int argc, char** argv) {
  // Must come first: it parses the command line, and the list_tests flag read below has no value
  // from it until then.
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests, as the build does, needs no locale.
  if (!GTEST_FLAG_GET(list_tests)) {
    // A C program starts in the C locale until it calls setlocale, so without this the
    // decimal-comma run would check nothing new.
    const char* active = std::setlocale(LC_ALL, "");
    if (active == nullptr) {
      // Only for the message: LC_ALL is asked first, then LANG if that is unset or empty.
      const char* named = std::getenv("LC_ALL");
      if (named == nullptr || *named == '\0') named = std::getenv("LANG");
      std::printf("locale %s is not installed; generate it to run these under it\n", named ? named : "(none named)");
      // The separate exit code lets the caller tell a run that could not take place from one that
      // passed.
      return prerequisite::required() ? 1 : prerequisite::skipped_exit_code;
    }
    std::printf("running under locale %s, decimal point '%s'\n", active, std::localeconv()->decimal_point);
  }
  // A failure is returned as it is even if other tests were skipped, so a skip cannot hide it.
  const int failed = RUN_ALL_TESTS();
  // A run that skipped some tests and failed none did not pass them all.
  if (failed == 0 && testing::UnitTest::GetInstance()->skipped_test_count() > 0)
    return prerequisite::skipped_exit_code;
  return failed;
}
