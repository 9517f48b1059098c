#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

#include "text/conversions.h"

namespace form {
namespace {

constexpr int kEnd = -1;
constexpr int kUnfolded = 0x100;  // a GBK pair with no ASCII reading

struct Character {
  int folded;
  std::size_t size;
};

Character pair_at(std::string_view text, std::size_t i) {
  if (i + 1 == text.size()) return {kEnd, 1};  // a lead byte with nothing after it is dropped
  const auto lead = static_cast<unsigned char>(text[i]);
  const auto trail = static_cast<unsigned char>(text[i + 1]);
  if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) return {trail - 0x80, 2};
  if (lead == 0xA1) {
    switch (trail) {
      case 0xA1: return {' ', 2};
      case 0xAB: return {'~', 2};
      case 0xEE:
      case 0xEF: return {'*', 2};
      default: break;
    }
  }
  return {kUnfolded, 2};
}

// The character at byte i, with full-width forms read as their ASCII ones.
inline Character character_at(std::string_view text, std::size_t i) {
  if (i >= text.size()) return {kEnd, 0};
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return {lead, 1};
  return pair_at(text, i);
}

// Folds only as far as it is read, so a number at the head of a long text costs
// nothing for the rest of it.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text), current_(character_at(text, 0)) {}
  int peek() const { return current_.folded; }
  void advance() {
    position_ += current_.size;
    current_ = character_at(text_, position_);
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  Character current_;
};

bool is_blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_exponent_letter(int c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

// More significant digits than any halfway point between two doubles has, so
// cutting the rest down to one sticky digit keeps the rounding exact.
constexpr std::size_t kKeptDigits = 800;
// Beyond this the number is out of range whatever its digits say.
constexpr std::int64_t kExponentLimit = 400;
// Where reading exponent digits stops growing the value; far past kExponentLimit
// plus any text's length, and no overflow of int64.
constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;

// For ASCII, from_chars reads the same numbers once the first character is a
// digit or a point (no infinity or not-a-number forms then), so most texts go
// to it as they stand, and only where it stopped needs a look. nullopt leaves
// the text to read_folded: a byte of 0x80 or above where the number could go on
// once folded, a d or D exponent, a number out of range.
std::optional<double> read_plain(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const auto at = [end](const char* q) { return q < end ? static_cast<unsigned char>(*q) : 0; };
  while (is_blank(at(p))) ++p;
  const char* start = p;
  if (at(p) == '+')
    start = ++p;  // from_chars takes no plus
  else if (at(p) == '-')
    ++p;
  if (!is_digit(at(p)) && at(p) != '.') return at(p) >= 0x80 ? std::nullopt : std::optional(0.0);

  double value = 0.0;
  const auto [stop, error] = std::from_chars(start, end, value);
  if (error != std::errc{}) return std::nullopt;
  const int next = at(stop);
  if (next >= 0x80 || next == 'd' || next == 'D') return std::nullopt;
  if (next == 'e' || next == 'E') {  // with no digits after it, as far as ASCII goes
    const char* q = stop + 1;
    if (at(q) == '+' || at(q) == '-') ++q;
    if (at(q) >= 0x80) return std::nullopt;
  }
  return value;
}

double read_folded(std::string_view text) {
  Reader reader(text);
  while (is_blank(reader.peek())) reader.advance();

  bool negative = false;
  if (reader.peek() == '+' || reader.peek() == '-') {
    negative = reader.peek() == '-';
    reader.advance();
  }
  const double infinity = negative ? -std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::infinity();
  const double zero = negative ? -0.0 : 0.0;

  // The number is handed to from_chars rewritten as [-]0.<digits>e<scale>: no
  // leading zeros, at most kKeptDigits digits, and an exponent in range.
  char buffer[3 + kKeptDigits + 1 + 1 + 8];
  char* out = buffer;
  if (negative) *out++ = '-';
  *out++ = '0';
  *out++ = '.';
  char* const digits = out;
  std::size_t kept = 0;
  bool dropped_nonzero = false;
  const auto keep = [&](int digit) {
    if (kept < kKeptDigits)
      digits[kept++] = static_cast<char>(digit);
    else if (digit != '0')
      dropped_nonzero = true;
  };

  bool any_digit = false;
  std::int64_t integer_digits = 0;          // counted from the first significant one
  std::int64_t leading_fraction_zeros = 0;  // before the first significant one
  for (; is_digit(reader.peek()); reader.advance()) {
    any_digit = true;
    if (kept > 0 || reader.peek() != '0') {
      keep(reader.peek());
      ++integer_digits;
    }
  }
  if (reader.peek() == '.') {
    reader.advance();
    for (; is_digit(reader.peek()); reader.advance()) {
      any_digit = true;
      if (kept > 0 || reader.peek() != '0')
        keep(reader.peek());
      else
        ++leading_fraction_zeros;
    }
  }
  if (!any_digit) return 0.0;

  std::int64_t exponent = 0;
  if (is_exponent_letter(reader.peek())) {
    Reader after = reader;
    after.advance();
    bool exponent_negative = false;
    if (after.peek() == '+' || after.peek() == '-') {
      exponent_negative = after.peek() == '-';
      after.advance();
    }
    for (; is_digit(after.peek()); after.advance())
      if (exponent < kExponentCap) exponent = exponent * 10 + (after.peek() - '0');
    if (exponent_negative) exponent = -exponent;
  }

  if (kept == 0) return zero;
  const std::int64_t point = integer_digits > 0 ? integer_digits : -leading_fraction_zeros;
  const std::int64_t scale = point + exponent;
  if (scale > kExponentLimit) return infinity;
  if (scale < -kExponentLimit) return zero;

  out = digits + kept;
  if (dropped_nonzero) *out++ = '1';
  *out++ = 'e';
  out = std::to_chars(out, buffer + sizeof buffer, scale).ptr;

  double value = 0.0;
  // On result_out_of_range from_chars leaves value alone; the scale tells the
  // two ends apart, as an overflow needs a scale above 300 and an underflow one
  // below -300.
  if (std::from_chars(buffer, out, value).ec == std::errc::result_out_of_range)
    return scale > 0 ? infinity : zero;
  return value;
}

}  // namespace

double text_to_number(std::string_view text) {
  if (const auto plain = read_plain(text)) return *plain;
  return read_folded(text);
}

}  // namespace form
