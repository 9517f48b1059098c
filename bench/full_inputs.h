#pragma once
// What an input holds after a paste that fills it: 32767 UTF-16 units, the
// standard control's limit, of one kind of text. Shared by the benchmarks.
#include <QString>

#include <array>

namespace bench {

inline constexpr int full_length = 32767;

enum class Fill { ascii, cjk, wide_digits, hangul, emoji, mix };

inline constexpr std::array fills{Fill::ascii, Fill::cjk, Fill::wide_digits, Fill::hangul, Fill::emoji, Fill::mix};

inline const char* fill_name(Fill fill) {
  switch (fill) {
    case Fill::ascii: return "ASCII";
    case Fill::cjk: return "CJK";
    case Fill::wide_digits: return "full-width digits";
    case Fill::hangul: return "Hangul";
    case Fill::emoji: return "emoji";
    case Fill::mix: return "a mix";
  }
  return "";
}

// Distinct characters where the kind has many, so no one character's cost hides the rest.
inline QString full_input(Fill fill) {
  QString text;
  text.reserve(full_length + 1);
  for (int i = 0; text.size() < full_length; ++i) {
    switch (fill) {
      case Fill::ascii:
        text.append(QChar(u"0123456789.e+-abcXYZ =,"[i % 23]));
        break;
      case Fill::cjk:  // GBK's ideographs from U+4E00 on: every one is there
        text.append(QChar(static_cast<char16_t>(0x4E00 + i % 20902)));
        break;
      case Fill::wide_digits:
        text.append(QChar(static_cast<char16_t>(0xFF10 + i % 10)));
        break;
      case Fill::hangul:  // none of them in GBK
        text.append(QChar(static_cast<char16_t>(0xAC00 + i % 11172)));
        break;
      case Fill::emoji:  // a surrogate pair each; the last unit is a high surrogate alone
        text.append(QString::fromUcs4(std::array{static_cast<char32_t>(0x1F600 + i % 80)}.data(), 1));
        break;
      case Fill::mix: {
        static const QString cycle = QString::fromUtf8("2钢９한😀=");
        text.append(cycle);
        break;
      }
    }
  }
  text.truncate(full_length);
  return text;
}

}  // namespace bench
