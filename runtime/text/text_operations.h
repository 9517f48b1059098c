#pragma once
// Byte-counting text operations. A byte of 0x80 or above starts a two-byte
// character together with the byte after it, whatever that byte is.
#include <cstdint>
#include "text/text.h"

namespace form {

// Bytes before the end of the text; 0 for the empty text.
std::int64_t get_text_length(std::string_view text);

// 1-based position of the last match of `search` that starts on a character
// boundary and lies wholly within the first start_position - 1 bytes of `text`
// (all of it when shorter); -1 when none. ignore_case folds ASCII letters only.
std::int64_t find_text_from_end(std::string_view text, std::string_view search,
                                std::int64_t start_position, bool ignore_case);

// The last `count` bytes of the text (all of it when count exceeds its length;
// empty when count <= 0).
Text take_right_text(std::string_view text, std::int64_t count);

}  // namespace form
