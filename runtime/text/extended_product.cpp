#include "text/extended_product.h"

namespace form {

#ifdef MORVANE_HAS_X87
double extended_product_x87(std::initializer_list<double> factors) {
  long double product = 1.0L;
  for (const double f : factors) {
    // Loading each factor into a register of its own quiets a signalling NaN
    // before it meets the product; a multiply straight from memory would not,
    // and which NaN comes out would then depend on the compiler.
    volatile long double factor = f;
    product *= factor;
  }
  return static_cast<double>(product);
}
#endif

double extended_product(std::initializer_list<double> factors) {
#if defined(MORVANE_HAS_X87) && !defined(MORVANE_SOFTWARE_EXTENDED)
  return extended_product_x87(factors);
#else
  return extended_product_software(factors);
#endif
}

}  // namespace form
