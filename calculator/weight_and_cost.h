#pragma once
// The arithmetic of one calculation, one function a step. Lengths in metres,
// densities in kilograms per cubic metre; k4..k7 are the unit lists' item values.
#include <cstdint>
#include <string_view>

namespace calculator {

double diameter_in_metres(double diameter, std::int32_t k4);

double length_in_metres(double length, std::int32_t k5);

// From the material box's text: the figure after its last "=", in g/cm³, else
// the whole text's leading number.
double density(std::string_view material);

double piece_weight(double d, double length, double density, std::int32_t k6);

double total_weight(double piece_weight, double pieces, std::int32_t k6, std::int32_t k7);

double cost(double total_weight, double price_per_jin, std::int32_t k7);

}  // namespace calculator
