#pragma once

namespace form {

// Round to nearest, 64-bit significand on the x87, every exception masked,
// the exception flags cleared.
void reset_floating_point_environment();

}  // namespace form
