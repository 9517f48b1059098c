#include "gbk.h"

#include <iconv.h>

#include <array>
#include <cstdint>

namespace form {
namespace {

// Without the system's code page 936 converter, only ASCII gets through.
const iconv_t unavailable = reinterpret_cast<iconv_t>(-1);

// Opened once: the GUI thread is the only user.
iconv_t decoder() {
  static iconv_t cd = iconv_open("UTF-16LE", "CP936");
  return cd;
}

iconv_t encoder() {
  static iconv_t cd = iconv_open("CP936", "UTF-16LE");
  return cd;
}

// What the converter makes of one character or one byte sequence, or nothing
// (an empty result) where it refuses it.
template <std::size_t in_size>
std::basic_string_view<unsigned char> convert(iconv_t cd, const unsigned char (&in_bytes)[in_size],
                                              std::array<unsigned char, 4>& out_bytes) {
  if (cd == unavailable) return {};
  char* in = reinterpret_cast<char*>(const_cast<unsigned char*>(in_bytes));
  char* out = reinterpret_cast<char*>(out_bytes.data());
  std::size_t in_left = in_size, out_left = out_bytes.size();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1) || in_left != 0) return {};
  return {out_bytes.data(), out_bytes.size() - out_left};
}

// The converter is asked about each character, and each byte pair, once: the
// first time it is met. Asked about a whole text instead, it goes over the
// rest of it again after every character it lacks, so a text full of them
// costs the square of its length.
constexpr std::uint16_t not_asked = 0;

// A character's GBK code: one byte below 0x100, else lead byte * 256 + trail byte.
constexpr std::uint16_t no_code = 0xFFFF;

std::uint16_t ask_code(char16_t character) {
  const unsigned char in[2] = {static_cast<unsigned char>(character & 0xFF), static_cast<unsigned char>(character >> 8)};
  std::array<unsigned char, 4> out;
  const auto bytes = convert(encoder(), in, out);
  if (bytes.size() == 1 && bytes[0] != 0) return bytes[0];
  if (bytes.size() == 2) return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
  return no_code;
}

std::uint16_t gbk_code(char16_t character) {
  static std::array<std::uint16_t, 0x10000> codes{};
  std::uint16_t& code = codes[character];
  if (code == not_asked) code = ask_code(character);
  return code;
}

// What a byte sequence reads as: one character of the Basic Multilingual
// Plane (GBK has nothing beyond it), or U+FFFD where it is not GBK.
constexpr char16_t replacement_character = 0xFFFD;

template <std::size_t size>
char16_t ask_character(const unsigned char (&sequence)[size]) {
  std::array<unsigned char, 4> out;
  const auto bytes = convert(decoder(), sequence, out);
  if (bytes.size() != 2) return replacement_character;
  const auto character = static_cast<char16_t>(bytes[0] | bytes[1] << 8);
  return character == not_asked || QChar::isSurrogate(character) ? replacement_character : character;
}

// Indexed by lead byte * 256 + trail byte; a byte of 0x80 or above that leads
// no pair (0x80, 0xFF) stands alone at byte * 256.
char16_t character_of(unsigned char lead, unsigned char trail) {
  static std::array<char16_t, 0x10000> characters{};
  char16_t& character = characters[lead << 8 | trail];
  if (character == not_asked) {
    if (trail == 0) {
      const unsigned char sequence[1] = {lead};
      character = ask_character(sequence);
    } else {
      const unsigned char sequence[2] = {lead, trail};
      character = ask_character(sequence);
    }
  }
  return character;
}

bool is_gbk_lead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
bool is_gbk_trail(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

}  // namespace

QString to_qstring(std::string_view text) {
  QString result(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(result.data());
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char byte = bytes[i];
    if (byte < 0x80) {
      *out++ = byte;
    } else if (!is_gbk_lead(byte)) {
      *out++ = character_of(byte, 0);
    } else if (i + 1 < size && is_gbk_trail(bytes[i + 1])) {
      // One replacement for a pair that is not GBK, so one bad pair does not
      // swallow what follows.
      *out++ = character_of(byte, bytes[i + 1]);
      ++i;
    } else {
      // A lead byte cut off, at the end or before a byte that trails nothing.
      *out++ = replacement_character;
    }
  }
  result.truncate(out - reinterpret_cast<char16_t*>(result.data()));
  return result;
}

Text to_text(const QString& string) {
  qsizetype length = string.indexOf(QChar(u'\0'));
  if (length < 0) length = string.size();
  const auto* units = reinterpret_cast<const char16_t*>(string.utf16());

  Text text(static_cast<std::size_t>(length) * 2, '\0');
  char* out = text.data();
  for (qsizetype i = 0; i < length; ++i) {
    const char16_t unit = units[i];
    if (unit < 0x80) {
      *out++ = static_cast<char>(unit);
    } else if (QChar::isSurrogate(unit)) {
      // GBK holds nothing beyond the Basic Multilingual Plane; a pair is one
      // character, and so is half of one standing alone.
      *out++ = '?';
      if (QChar::isHighSurrogate(unit) && i + 1 < length && QChar::isLowSurrogate(units[i + 1])) ++i;
    } else if (const std::uint16_t code = gbk_code(unit); code == no_code) {
      *out++ = '?';
    } else if (code < 0x100) {
      *out++ = static_cast<char>(code);
    } else {
      *out++ = static_cast<char>(code >> 8);
      *out++ = static_cast<char>(code & 0xFF);
    }
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}

}  // namespace form
