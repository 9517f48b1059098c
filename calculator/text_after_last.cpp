/*
 * Searches for the separator from the end and cuts off what follows it, with byte positions
 * counted from 1.
 */
#include "calculator/text_after_last.h"

#include "text/text_operations.h"

namespace calculator {

form::Text text_after_last(std::string_view text, std::string_view separator,
                           std::optional<std::int32_t> start_position,
                           std::optional<bool> ignore_case) {
  const std::int64_t length = form::get_text_length(text);
  const std::int64_t start = start_position ? *start_position : length + 1;
  const std::int64_t position =
      form::find_text_from_end(text, separator, start, ignore_case.value_or(false));
  if (position == -1) return {};
  // "钢材=7.85" is 9 bytes in GBK with "=" at position 5, so 9 - 1 - 5 + 1 = 4 bytes remain: "7.85".
  return form::take_right_text(text, length - form::get_text_length(separator) - position + 1);
}

}  // namespace calculator
