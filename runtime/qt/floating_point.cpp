#include "form/floating_point.h"

#include <cfenv>

namespace form {

void reset_floating_point_environment() {
#if defined(__i386__) || defined(__x86_64__)
  // x87: every exception masked, 64-bit significand, round to nearest.
  const unsigned short control_word = 0x037F;
  asm volatile("fnclex\n\tfldcw %0" : : "m"(control_word));
  // SSE: every exception masked, round to nearest, no flush to zero, flags clear.
  const unsigned int mxcsr = 0x1F80;
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
#else
  std::fesetenv(FE_DFL_ENV);
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
#endif
}

}  // namespace form
