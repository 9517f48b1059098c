#pragma once
// Products carried in the 80-bit extended format (64-bit significand, ties to
// even) and rounded to a double once, after the last factor.
#include <initializer_list>

namespace form {

// The path this build uses: x87 long double where the processor has it, the
// software product otherwise (or when MORVANE_SOFTWARE_EXTENDED forces it).
double extended_product(std::initializer_list<double> factors);

// Portable: the same bits as the x87 product, on any processor.
double extended_product_software(std::initializer_list<double> factors);

#if defined(__i386__) || defined(__x86_64__)
#define MORVANE_HAS_X87 1
// Needs the x87 control word at 64-bit precision, round to nearest.
double extended_product_x87(std::initializer_list<double> factors);
#endif

}  // namespace form
