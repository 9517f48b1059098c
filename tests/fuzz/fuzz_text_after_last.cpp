// Arbitrary text, separator, start position and case switch. The result is
// always a suffix of the text, and the same as a brute-force search gives.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "calculator/text_after_last.h"

namespace {

unsigned char fold(char c, bool ignore_case) {
  const auto b = static_cast<unsigned char>(c);
  return ignore_case && b >= 'a' && b <= 'z' ? b - 32 : b;
}

std::string brute_force(std::string_view text, std::string_view separator,
                        std::optional<std::int32_t> start_position, bool ignore_case) {
  const std::int64_t start = start_position ? *start_position : static_cast<std::int64_t>(text.size()) + 1;
  if (start <= 1) return {};
  const std::size_t stretch = std::min<std::uint64_t>(text.size(), static_cast<std::uint64_t>(start - 1));
  std::optional<std::size_t> last;
  for (std::size_t i = 0; i < text.size(); i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1) {
    if (i + separator.size() > stretch) break;
    bool same = true;
    for (std::size_t k = 0; k < separator.size() && same; ++k)
      same = fold(text[i + k], ignore_case) == fold(separator[k], ignore_case);
    if (same) last = i;
    if (separator.empty()) break;  // found at the first character, position 1
  }
  return last ? std::string(text.substr(*last + separator.size())) : std::string();
}

}  // namespace

// Input: flags (bit 0 start given, bit 1 switch given, bit 2 its value), four
// bytes of start position, the separator's length, the separator, the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return -1;
  const std::uint8_t flags = data[0];
  std::int32_t start = 0;
  std::memcpy(&start, data + 1, sizeof start);
  const std::size_t separator_size = std::min<std::size_t>(data[5], size - 6);
  const std::string_view rest(reinterpret_cast<const char*>(data + 6), size - 6);
  const std::string_view separator = rest.substr(0, separator_size);
  const std::string_view text = rest.substr(separator_size);

  const auto start_position = flags & 1 ? std::optional<std::int32_t>(start) : std::nullopt;
  const auto ignore_case = flags & 2 ? std::optional<bool>((flags & 4) != 0) : std::nullopt;
  const std::string result = calculator::text_after_last(text, separator, start_position, ignore_case);

  if (result.size() > text.size() || text.substr(text.size() - result.size()) != result) {
    std::fprintf(stderr, "result is not a suffix of the text\n");
    std::abort();
  }
  if (result != brute_force(text, separator, start_position, ignore_case.value_or(false))) {
    std::fprintf(stderr, "result differs from the brute-force search\n");
    std::abort();
  }
  return 0;
}
