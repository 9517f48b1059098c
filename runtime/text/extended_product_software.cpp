// The x87 multiply in software: every product rounded to a 64-bit significand
// (ties to even) within the 15-bit exponent range, denormals included, and the
// x87's choice of NaN.
#include <bit>
#include <cstdint>

#include "text/extended_product.h"

namespace form {
namespace {

enum class Kind { zero, finite, infinity, nan };

struct Extended {
  Kind kind;
  bool negative;
  // finite: top bit set, value = significand * 2^(exponent - 63);
  // nan: the register's significand, quiet bit included.
  std::uint64_t significand;
  std::int32_t exponent;
};

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
constexpr std::uint64_t kDoubleFraction = (std::uint64_t{1} << 52) - 1;

struct Format {
  int precision;
  std::int32_t min_exponent;  // of the smallest normal number
  std::int32_t max_exponent;
};
constexpr Format kExtendedFormat{64, -16382, 16383};
constexpr Format kDoubleFormat{53, -1022, 1023};

struct Rounded {
  bool overflow;
  std::uint64_t significand;  // 0 when the value rounded to zero
  std::int32_t quantum;       // value = significand * 2^quantum
};

// Rounds (hi:lo) * 2^scale, hi's top bit set, to the format to nearest with
// ties to even, as a denormal where it lies below the normal range.
Rounded round_to(const Format& format, std::uint64_t hi, std::uint64_t lo, std::int32_t scale) {
  const std::int32_t top = 127 + scale;
  const std::int32_t denormal_shift = top < format.min_exponent ? format.min_exponent - top : 0;
  // Bits of hi dropped below the last kept one; lo is dropped whole.
  const std::int64_t drop = 64 - format.precision + std::int64_t{denormal_shift};
  std::int32_t quantum = scale + 64 + static_cast<std::int32_t>(drop);

  std::uint64_t kept = 0;
  bool round = false;
  bool sticky = true;
  if (drop == 0) {
    kept = hi;
    round = (lo >> 63) != 0;
    sticky = (lo << 1) != 0;
  } else if (drop < 64) {
    kept = hi >> drop;
    round = ((hi >> (drop - 1)) & 1) != 0;
    sticky = (hi & ((std::uint64_t{1} << (drop - 1)) - 1)) != 0 || lo != 0;
  } else if (drop == 64) {
    round = (hi >> 63) != 0;
    sticky = (hi << 1) != 0 || lo != 0;
  }
  if (round && (sticky || (kept & 1) != 0)) {
    ++kept;
    // A carry out of the top leaves exactly the next power of two.
    if (kept == 0 || (format.precision < 64 && (kept >> format.precision) != 0)) {
      kept = std::uint64_t{1} << (format.precision - 1);
      ++quantum;
    }
  }
  if (kept == 0) return {false, 0, 0};
  const bool overflow = static_cast<int>(std::bit_width(kept)) - 1 + quantum > format.max_exponent;
  return {overflow, kept, quantum};
}

Extended load(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const auto biased = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & kDoubleFraction;
  if (biased == 0x7FF) {
    if (fraction == 0) return {Kind::infinity, negative, 0, 0};
    return {Kind::nan, negative, kTopBit | kQuietBit | (fraction << 11), 0};
  }
  if (biased == 0) {
    if (fraction == 0) return {Kind::zero, negative, 0, 0};
    const int shift = std::countl_zero(fraction);
    return {Kind::finite, negative, fraction << shift, -1011 - shift};
  }
  return {Kind::finite, negative, kTopBit | (fraction << 11), biased - 1023};
}

// The x87's pick between two NaNs: the larger significand, the positive one
// when they are equal.
Extended choose_nan(const Extended& a, const Extended& b) {
  if (a.significand != b.significand) return a.significand > b.significand ? a : b;
  return a.negative ? b : a;
}

Extended multiply(const Extended& a, const Extended& b) {
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::nan && b.kind == Kind::nan) return choose_nan(a, b);
  if (a.kind == Kind::nan) return a;
  if (b.kind == Kind::nan) return b;
  if ((a.kind == Kind::infinity && b.kind == Kind::zero) ||
      (a.kind == Kind::zero && b.kind == Kind::infinity))
    return {Kind::nan, true, kTopBit | kQuietBit, 0};  // the x87's default NaN
  if (a.kind == Kind::infinity || b.kind == Kind::infinity) return {Kind::infinity, negative, 0, 0};
  if (a.kind == Kind::zero || b.kind == Kind::zero) return {Kind::zero, negative, 0, 0};

  // 64 x 64 -> 128 bits from 32-bit halves, which every processor has.
  const std::uint64_t a_hi = a.significand >> 32, a_lo = a.significand & 0xFFFF'FFFF;
  const std::uint64_t b_hi = b.significand >> 32, b_lo = b.significand & 0xFFFF'FFFF;
  const std::uint64_t low = a_lo * b_lo;
  const std::uint64_t mid1 = a_hi * b_lo;
  const std::uint64_t mid2 = a_lo * b_hi;
  const std::uint64_t middle = (low >> 32) + (mid1 & 0xFFFF'FFFF) + (mid2 & 0xFFFF'FFFF);
  std::uint64_t hi = a_hi * b_hi + (mid1 >> 32) + (mid2 >> 32) + (middle >> 32);
  std::uint64_t lo = (middle << 32) | (low & 0xFFFF'FFFF);
  // value = (hi:lo) * 2^(a.exponent + b.exponent - 126); normalise hi's top bit.
  std::int32_t scale = a.exponent + b.exponent - 126;
  if ((hi & kTopBit) == 0) {
    hi = (hi << 1) | (lo >> 63);
    lo <<= 1;
    --scale;
  }

  const Rounded r = round_to(kExtendedFormat, hi, lo, scale);
  if (r.overflow) return {Kind::infinity, negative, 0, 0};
  if (r.significand == 0) return {Kind::zero, negative, 0, 0};
  const int shift = std::countl_zero(r.significand);
  return {Kind::finite, negative, r.significand << shift, r.quantum - shift + 63};
}

double store(const Extended& value) {
  const std::uint64_t sign = value.negative ? kTopBit : 0;
  std::uint64_t bits = 0;
  switch (value.kind) {
    case Kind::zero: bits = 0; break;
    case Kind::infinity: bits = std::uint64_t{0x7FF} << 52; break;
    case Kind::nan: bits = (std::uint64_t{0x7FF} << 52) | ((value.significand >> 11) & kDoubleFraction); break;
    case Kind::finite: {
      const Rounded r = round_to(kDoubleFormat, value.significand, 0, value.exponent - 127);
      if (r.overflow)
        bits = std::uint64_t{0x7FF} << 52;
      else if (r.significand >> 52)  // normal
        bits = (static_cast<std::uint64_t>(r.quantum + 1075) << 52) | (r.significand & kDoubleFraction);
      else  // denormal, or zero
        bits = r.significand;
      break;
    }
  }
  return std::bit_cast<double>(sign | bits);
}

}  // namespace

double extended_product_software(std::initializer_list<double> factors) {
  Extended product{Kind::finite, false, kTopBit, 0};
  for (const double f : factors) product = multiply(product, load(f));
  return store(product);
}

}  // namespace form
