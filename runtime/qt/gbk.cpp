#include "gbk.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace form {
namespace {

constexpr char16_t replacement_character = 0xFFFD;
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

bool is_ascii(std::string_view text) {
  for (unsigned char byte : text)
    if (byte >= 0x80) return false;
  return true;
}

bool is_gbk_trail(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

}  // namespace

QString to_qstring(std::string_view text) {
  if (is_ascii(text)) return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));

  QString result;
  iconv_t cd = decoder();
  if (cd == unavailable) {
    for (unsigned char byte : text) result.append(byte < 0x80 ? QChar(byte) : QChar(replacement_character));
    return result;
  }
  std::vector<char16_t> buffer(text.size() + 1);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  while (in_left > 0) {
    char* out = reinterpret_cast<char*>(buffer.data());
    std::size_t out_left = buffer.size() * sizeof(char16_t);
    const std::size_t done = iconv(cd, &in, &in_left, &out, &out_left);
    result.append(reinterpret_cast<const QChar*>(buffer.data()),
                  static_cast<qsizetype>((reinterpret_cast<char16_t*>(out) - buffer.data())));
    if (done != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // An invalid or cut-off sequence: one replacement for a lead byte and a
    // plausible trail byte, so one bad pair does not swallow what follows.
    result.append(QChar(replacement_character));
    const auto lead = static_cast<unsigned char>(*in);
    const std::size_t skip =
        (lead >= 0x81 && lead <= 0xFE && in_left >= 2 && is_gbk_trail(static_cast<unsigned char>(in[1]))) ? 2 : 1;
    in += skip;
    in_left -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return result;
}

Text to_text(const QString& string) {
  qsizetype length = string.indexOf(QChar(u'\0'));
  if (length < 0) length = string.size();
  const QStringView view = QStringView(string).left(length);

  bool ascii = true;
  for (QChar c : view) ascii = ascii && c.unicode() < 0x80;
  if (ascii) {
    Text text(static_cast<std::size_t>(length), '\0');
    for (qsizetype i = 0; i < length; ++i) text[static_cast<std::size_t>(i)] = static_cast<char>(view[i].unicode());
    return text;
  }

  Text text;
  text.reserve(static_cast<std::size_t>(length) * 2);
  char buffer[4096];
  iconv_t cd = encoder();
  if (cd == unavailable) {
    for (QChar c : view) text.push_back(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?');
    return text;
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = reinterpret_cast<char*>(const_cast<char16_t*>(view.utf16()));
  std::size_t in_left = static_cast<std::size_t>(length) * sizeof(char16_t);
  while (in_left > 0) {
    char* out = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t done = iconv(cd, &in, &in_left, &out, &out_left);
    text.append(buffer, static_cast<std::size_t>(out - buffer));
    if (done != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // A character GBK cannot hold (a surrogate pair counts as one).
    text.push_back('?');
    char16_t unit;
    std::memcpy(&unit, in, sizeof unit);
    std::size_t skip = sizeof(char16_t);
    if (unit >= 0xD800 && unit <= 0xDBFF && in_left >= 2 * sizeof(char16_t)) {
      char16_t next;
      std::memcpy(&next, in + sizeof(char16_t), sizeof next);
      if (next >= 0xDC00 && next <= 0xDFFF) skip *= 2;
    }
    in += skip;
    in_left -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return text;
}

}  // namespace form
