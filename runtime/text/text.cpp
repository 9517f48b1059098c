/*
 * Copies a counted, possibly unterminated buffer into an owned Text.
 */
#include "text/text.h"

#include <cstring>

namespace form {

Text bytes_to_text(const char* bytes, std::size_t count) {
  // memchr must not get a null pointer, even for zero bytes.
  if (bytes == nullptr || count == 0) return {};
  const void* zero = std::memchr(bytes, '\0', count);
  return Text(bytes, zero ? static_cast<const char*>(zero) - bytes : count);
}

}  // namespace form
