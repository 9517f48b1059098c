// Allocation goes through here so that running out of memory can be reported
// with the number of bytes asked for, not just as a bad_alloc.
#include "memory.h"

#include <cstdlib>
#include <new>

namespace {

thread_local std::size_t last_failed_size = 0;

void* allocate(std::size_t size) {
  if (size == 0) size = 1;
  for (;;) {
    if (void* p = std::malloc(size)) return p;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) {
      last_failed_size = size;
      throw std::bad_alloc();
    }
    handler();
  }
}

}  // namespace

namespace form {
std::size_t failed_allocation_size() { return last_failed_size; }
void forget_failed_allocation() { last_failed_size = 0; }
}  // namespace form

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
