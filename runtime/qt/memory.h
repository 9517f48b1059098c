#pragma once
#include <cstddef>

namespace form {

// The size of the last allocation that failed on this thread, 0 if none did.
std::size_t failed_allocation_size();

// Forgets the last failure, so that a later report cannot name a stale size.
void forget_failed_allocation();

}  // namespace form
