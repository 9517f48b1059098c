#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "text/conversions.h"
#include "text/extended_product.h"

namespace {

using form::extended_product;
using form::extended_product_software;
using form::number_to_text;

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }
double from_bits(std::uint64_t b) { return std::bit_cast<double>(b); }

std::string hex(double x) {
  char buffer[20];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(bits(x)));
  return buffer;
}

std::string hex(const std::vector<double>& factors) {
  std::string out;
  for (const double f : factors) out += hex(f) + " ";
  return out;
}

// The program starts with the x87 at 64-bit precision, round to nearest; so
// does this test, whatever the process was handed.
class ExtendedProduct : public testing::Test {
 protected:
  void SetUp() override { std::fesetenv(FE_DFL_ENV); }
};

// The weight of one piece, as the calculation forms it: diameter in metres twice,
// length in metres, density in kg/m^3, the weight unit's count per kilogram, 0.785.
double piece_weight(double (*product)(std::initializer_list<double>), double diameter_mm,
                    double length, double length_units_per_km, double density, double k6) {
  const double d = diameter_mm / 1000;
  const double l = length / length_units_per_km * 1000;
  return product({d, d, l, density * 1000, k6, 0.785});
}

double rounded_every_step(std::initializer_list<double> factors) {
  double product = 1;
  for (const double f : factors) product *= f;
  return product;
}

TEST_F(ExtendedProduct, PieceWeightRoundedOnce) {
  // 2.7 mm, 90530.2 m, steel 7.85, kilograms.
  EXPECT_EQ(number_to_text(piece_weight(extended_product, 2.7, 90530.2, 1000, 7.85, 1)), "4066.870294886");
  EXPECT_EQ(number_to_text(piece_weight(extended_product_software, 2.7, 90530.2, 1000, 7.85, 1)),
            "4066.870294886");
  // What a double at every step would show instead.
  EXPECT_EQ(number_to_text(piece_weight(rounded_every_step, 2.7, 90530.2, 1000, 7.85, 1)), "4066.870294885");
}

TEST_F(ExtendedProduct, NoIntermediateOverflow) {
  // 1e160 mm and 1e-10 mm of steel, in grams: d x d alone is past any double.
  EXPECT_EQ(number_to_text(piece_weight(extended_product, 1e160, 1e-10, 1e6, 7.85, 1000)), "6.16225e+307");
  EXPECT_EQ(number_to_text(piece_weight(extended_product_software, 1e160, 1e-10, 1e6, 7.85, 1000)),
            "6.16225e+307");
}

TEST_F(ExtendedProduct, CostChain) {
  // A total of 8133.740589772 jin at 2.35 a jin.
  EXPECT_EQ(number_to_text(extended_product({8133.740589772, 2.35, 2}) / 2), "19114.29038596");
}

struct SpecialCase {
  const char* name;
  std::vector<double> factors;
  std::uint64_t expected;
};
void PrintTo(const SpecialCase& c, std::ostream* out) { *out << c.name; }

class SoftwareProduct : public testing::TestWithParam<SpecialCase> {};

TEST_P(SoftwareProduct, FollowsTheX87) {
  const SpecialCase& c = GetParam();
  double result = 0;
  switch (c.factors.size()) {  // an initializer_list cannot be built at run time
    case 0: result = extended_product_software({}); break;
    case 1: result = extended_product_software({c.factors[0]}); break;
    case 2: result = extended_product_software({c.factors[0], c.factors[1]}); break;
    case 3: result = extended_product_software({c.factors[0], c.factors[1], c.factors[2]}); break;
    default: FAIL() << "no call written for " << c.factors.size() << " factors";
  }
  EXPECT_EQ(hex(result), hex(from_bits(c.expected))) << "factors " << hex(c.factors);
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kDenormMin = std::numeric_limits<double>::denorm_min();

INSTANTIATE_TEST_SUITE_P(Cases, SoftwareProduct, testing::Values(
    SpecialCase{"empty_product_is_one", {}, 0x3FF0'0000'0000'0000},
    SpecialCase{"infinity_times_zero_is_the_default_nan", {kInf, 0.0}, 0xFFF8'0000'0000'0000},
    SpecialCase{"zero_times_negative_infinity", {0.0, -kInf}, 0xFFF8'0000'0000'0000},
    SpecialCase{"signs_of_zero_multiply", {-0.0, 5.0}, 0x8000'0000'0000'0000},
    SpecialCase{"signs_of_infinity_multiply", {-kInf, -2.0}, 0x7FF0'0000'0000'0000},
    SpecialCase{"nan_keeps_sign_and_payload", {2.0, from_bits(0xFFF8'0000'0000'1234)}, 0xFFF8'0000'0000'1234},
    SpecialCase{"signalling_nan_quieted", {from_bits(0x7FF0'0000'0000'0001), 1.0}, 0x7FF8'0000'0000'0001},
    SpecialCase{"larger_nan_significand_wins",
                {from_bits(0x7FF8'0000'0000'0002), from_bits(0xFFF8'0000'0000'0005)}, 0xFFF8'0000'0000'0005},
    SpecialCase{"equal_nan_significands_give_the_positive_one",
                {from_bits(0xFFF8'0000'0000'0003), from_bits(0x7FF8'0000'0000'0003)}, 0x7FF8'0000'0000'0003},
    SpecialCase{"nan_times_infinity_times_zero", {from_bits(0x7FF8'0000'0000'0007), kInf, 0.0},
                0x7FF8'0000'0000'0007},
    SpecialCase{"final_overflow_is_infinity", {kMax, 2.0, -1.0}, 0xFFF0'0000'0000'0000},
    SpecialCase{"product_back_in_range", {kMax, 4.0, 0.125}, 0x7FDF'FFFF'FFFF'FFFF},
    SpecialCase{"final_underflow_keeps_sign", {kDenormMin, -0.25}, 0x8000'0000'0000'0000},
    SpecialCase{"half_the_smallest_denormal_ties_to_zero", {kDenormMin, 0.5}, 0},
    SpecialCase{"just_over_half_rounds_up", {kDenormMin, 0.5000000000000001}, 1},
    SpecialCase{"denormal_times_large", {kDenormMin, 0x1p+1000, 0x1p+77}, 0x4020'0000'0000'0000}),
    [](const auto& info) { return std::string(info.param.name); });

// Factors that exercise every corner: any bit pattern, the specials, short
// significands that make ties at 64 and at 53 bits, and magnitudes that take a
// long chain through the extended denormals or past the extended range.
class FactorSource {
 public:
  explicit FactorSource(std::uint64_t seed) : random_(seed) {}

  double any() {
    switch (random_() % 6) {
      case 0: return from_bits(random_());
      case 1: return specials_[random_() % std::size(specials_)];
      case 2: return short_significand(20 + static_cast<int>(random_() % 20), -1100, 1100);
      case 3: return short_significand(27, -60, 60);
      case 4: return short_significand(53, -1074, -1050);  // denormals
      default: return short_significand(53, -30, 30);
    }
  }
  double tiny() { return short_significand(53, -1060, -1000); }
  double huge() { return short_significand(53, 990, 1023); }

 private:
  double short_significand(int significant_bits, int low, int high) {
    const std::uint64_t m = (random_() >> (64 - significant_bits)) | (std::uint64_t{1} << (significant_bits - 1));
    const int e = low + static_cast<int>(random_() % static_cast<std::uint64_t>(high - low + 1));
    const double x = std::ldexp(static_cast<double>(m), e - significant_bits + 1);
    return random_() & 1 ? -x : x;
  }

  std::mt19937_64 random_;
  const double specials_[14] = {0.0, -0.0, kInf, -kInf, 1.0, -1.0, kMax, kDenormMin,
                                std::numeric_limits<double>::min(), 0.785,
                                from_bits(0x7FF8'0000'0000'0000), from_bits(0xFFF8'0000'0000'0000),
                                from_bits(0x7FF0'0000'0000'0001), from_bits(0xFFF4'0000'0000'0100)};
};

#ifdef MORVANE_HAS_X87
template <std::size_t... I>
bool same_bits(const std::vector<double>& f, std::index_sequence<I...>, double& x87, double& software) {
  x87 = form::extended_product_x87({f[I]...});
  software = extended_product_software({f[I]...});
  return bits(x87) == bits(software);
}

// factor(k) gives the k-th factor of a chain.
template <std::size_t N, typename Factor>
void compare_chains(int count, Factor factor, int& failures) {
  std::vector<double> factors(N);
  for (int i = 0; i < count && failures < 10; ++i) {
    for (std::size_t k = 0; k < N; ++k) factors[k] = factor(k);
    double x87 = 0, software = 0;
    if (!same_bits(factors, std::make_index_sequence<N>{}, x87, software)) {
      ADD_FAILURE() << "factors " << hex(factors) << ": x87 " << hex(x87) << ", software " << hex(software);
      ++failures;
    }
  }
}

TEST_F(ExtendedProduct, SoftwareMatchesTheX87) {
  FactorSource source(785);
  const auto any = [&](std::size_t) { return source.any(); };
  int failures = 0;
  compare_chains<1>(200000, any, failures);
  compare_chains<2>(1000000, any, failures);
  compare_chains<3>(1000000, any, failures);
  compare_chains<6>(1000000, any, failures);
  // Sixteen tiny factors end near the extended denormals. Seventeen huge ones
  // overflow the extended range (or tiny ones underflow it) and the run that
  // follows, which would bring the product back, cannot.
  compare_chains<16>(200000, [&](std::size_t) { return source.tiny(); }, failures);
  compare_chains<34>(100000, [&](std::size_t k) { return k < 17 ? source.huge() : source.tiny(); }, failures);
  compare_chains<34>(100000, [&](std::size_t k) { return k < 17 ? source.tiny() : source.huge(); }, failures);
}
#else
TEST_F(ExtendedProduct, SoftwareMatchesTheX87) { GTEST_SKIP() << "no x87 on this processor"; }
#endif

}  // namespace
