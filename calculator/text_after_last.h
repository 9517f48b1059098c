#pragma once
#include <cstdint>
#include <optional>
#include "text/text.h"

namespace calculator {

// The part of `text` after the last occurrence of `separator`; the empty text
// when it does not occur (or ends the text). `start_position` limits the
// search to occurrences lying wholly before that byte position.
form::Text text_after_last(std::string_view text, std::string_view separator,
                           std::optional<std::int32_t> start_position = std::nullopt,
                           std::optional<bool> ignore_case = std::nullopt);

}  // namespace calculator
