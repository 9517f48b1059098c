#pragma once
// The shared reference vectors: tab-separated rows, '#' lines are headers, texts
// and bit patterns in hexadecimal.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vectors {

struct Row {
  std::string where;  // file:line, which names the row in a failure
  std::vector<std::string> fields;
};

inline std::filesystem::path folder() {
  if (const char* dir = std::getenv("VECTORS_DIR"); dir != nullptr && *dir != '\0') return dir;
  return MORVANE_VECTORS_DIR;
}

// What a test says when a file is not there.
inline std::string missing(const std::string& name) {
  return name + " not found in " + folder().string() + " (set VECTORS_DIR)";
}

// nullopt when the file is not there (a checkout without the shared folder):
// the test skips, or fails where prerequisite::required().
inline std::optional<std::vector<Row>> read(const std::string& name) {
  std::ifstream in(folder() / name, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<Row> rows;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    Row row{name + ":" + std::to_string(number), {}};
    for (std::size_t start = 0;;) {
      const std::size_t tab = line.find('\t', start);
      row.fields.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

inline std::string from_hex(std::string_view hex) {
  const auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
  return bytes;
}

inline std::string to_hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    hex.push_back(digits[static_cast<unsigned char>(c) >> 4]);
    hex.push_back(digits[static_cast<unsigned char>(c) & 15]);
  }
  return hex;
}

inline std::uint64_t bits_from_hex(std::string_view hex) {
  return std::stoull(std::string(hex), nullptr, 16);
}

}  // namespace vectors
