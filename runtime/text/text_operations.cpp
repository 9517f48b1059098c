#include "text/text_operations.h"

#include <vector>

namespace form {
namespace {

unsigned char fold_case(unsigned char byte, bool ignore_case) {
  // ASCII letters only: std::tolower would follow the locale and touch GBK bytes.
  return ignore_case && byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
}

std::size_t character_size(unsigned char first_byte) { return first_byte >= 0x80 ? 2 : 1; }

}  // namespace

std::int64_t get_text_length(std::string_view text) {
  return static_cast<std::int64_t>(text.size());
}

std::int64_t find_text_from_end(std::string_view text, std::string_view search,
                                std::int64_t start_position, bool ignore_case) {
  if (start_position <= 1) return -1;
  const auto limit = static_cast<std::uint64_t>(start_position - 1);
  const std::size_t stretch = limit < text.size() ? static_cast<std::size_t>(limit) : text.size();
  if (search.empty()) return stretch > 0 ? 1 : -1;
  if (search.size() > stretch) return -1;

  const auto byte = [&](std::string_view s, std::size_t i) {
    return fold_case(static_cast<unsigned char>(s[i]), ignore_case);
  };

  // Knuth-Morris-Pratt keeps a long separator over a long text linear: border[i]
  // is the length of the longest proper border of search[0..i].
  const std::size_t m = search.size();
  std::vector<std::size_t> border(m, 0);
  for (std::size_t i = 1, k = 0; i < m; ++i) {
    while (k > 0 && byte(search, i) != byte(search, k)) k = border[k - 1];
    if (byte(search, i) == byte(search, k)) ++k;
    border[i] = k;
  }

  // Matches come out in increasing order of their start, so the character
  // boundaries can be walked alongside them instead of being stored.
  std::size_t boundary = 0;
  std::int64_t last = -1;
  for (std::size_t j = 0, k = 0; j < stretch; ++j) {
    while (k > 0 && byte(text, j) != byte(search, k)) k = border[k - 1];
    if (byte(text, j) == byte(search, k)) ++k;
    if (k == m) {
      const std::size_t start = j + 1 - m;
      while (boundary < start) boundary += character_size(static_cast<unsigned char>(text[boundary]));
      if (boundary == start) last = static_cast<std::int64_t>(start) + 1;
      k = border[k - 1];
    }
  }
  return last;
}

Text take_right_text(std::string_view text, std::int64_t count) {
  if (count <= 0) return {};
  if (static_cast<std::uint64_t>(count) >= text.size()) return Text(text);
  return Text(text.substr(text.size() - static_cast<std::size_t>(count)));
}

}  // namespace form
