#include "calculator/weight_and_cost.h"

#include <cmath>

#include "calculator/text_after_last.h"
#include "text/conversions.h"
#include "text/extended_product.h"

namespace calculator {
namespace {

constexpr double kg_per_m3_in_g_per_cm3 = 1000;
constexpr double metres_per_kilometre = 1000;
constexpr double jin_per_kilogram = 2;
// Not pi/4: the trade's own factor for the area of a circle from its diameter.
constexpr double circle_factor = 0.785;
constexpr double least_density = 1e-7;

}  // namespace

double diameter_in_metres(double diameter, std::int32_t k4) { return diameter / k4; }

double length_in_metres(double length, std::int32_t k5) {
  const double kilometres = length / k5;
  return kilometres * metres_per_kilometre;
}

double density(std::string_view material) {
  const double after_separator =
      form::text_to_number(text_after_last(material, "=")) * kg_per_m3_in_g_per_cm3;
  if (std::fabs(after_separator) > least_density) return after_separator;
  return form::text_to_number(material) * kg_per_m3_in_g_per_cm3;
}

double piece_weight(double d, double length, double density, std::int32_t k6) {
  // Carried in the extended format and rounded once, so that no intermediate
  // product overflows and the last digit is the one the trade expects.
  return form::extended_product({d, d, length, density, static_cast<double>(k6), circle_factor});
}

double total_weight(double piece_weight, double pieces, std::int32_t k6, std::int32_t k7) {
  const double kilograms = piece_weight * pieces / k6;
  return kilograms * k7;
}

double cost(double total_weight, double price_per_jin, std::int32_t k7) {
  return form::extended_product({total_weight, price_per_jin, jin_per_kilogram}) / k7;
}

}  // namespace calculator
