/*
 * Checks the byte-level text functions of form on ASCII and GBK literals. The search from the end
 * gets a table of cases and a test on mebibyte texts; the remaining functions get a few direct
 * checks each. Found positions count bytes from 1, and -1 means no occurrence. The search accepts
 * an occurrence only where a character starts, while taking from the right and measuring length
 * work on plain bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "text/text.h"
#include "text/text_operations.h"

namespace {

using form::find_text_from_end;
using form::take_right_text;

struct FindCase {
  const char* name;
  std::string text;
  std::string search;
  // Only the bytes before it are searched. In abcd, bc fills bytes 2 and 3, so a start of 3 cuts
  // it short and gives -1, while 4 gives 2.
  std::int64_t start_position;
  bool ignore_case;
  std::int64_t expected;
};
void PrintTo(const FindCase& c, std::ostream* out) { *out << c.name; }

class FindTextFromEnd : public testing::TestWithParam<FindCase> {};

TEST_P(FindTextFromEnd, GivesTheLastCountingStart) {
  const FindCase& c = GetParam();
  EXPECT_EQ(find_text_from_end(c.text, c.search, c.start_position, c.ignore_case), c.expected);
}

// Lies past the end of any text, so nothing is cut off. Adding to it would overflow, so the
// function has to clamp it first.
constexpr std::int64_t kWhole = std::numeric_limits<std::int64_t>::max();

// In 80 3D FF 3D 3D each lead byte takes the = after it, so only the last =, byte 5, starts a
// character. Ignoring case folds ASCII letters even as the second byte of a pair, so 81 61 matches
// 81 41.
INSTANTIATE_TEST_SUITE_P(Cases, FindTextFromEnd, testing::Values(
    FindCase{"last_of_several", "a=b=c", "=", kWhole, false, 4},
    FindCase{"overlapping_occurrences_count", "a===b", "==", kWhole, false, 3},
    FindCase{"none", "abc", "=", kWhole, false, -1},
    FindCase{"search_longer_than_text", "ab", "abc", kWhole, false, -1},
    // 植钢材: the bytes of 植 also stand across 钢|材.
    FindCase{"only_character_starts_tried", "\xD6\xB2\xB8\xD6\xB2\xC4", "\xD6\xB2", kWhole, false, 1},
    FindCase{"second_byte_of_pair_skipped", "\x81" "A1", "A", kWhole, false, -1},
    FindCase{"lead_bytes_0x80_and_0xFF", "\x80=\xFF==", "=", kWhole, false, 5},
    FindCase{"search_may_end_inside_a_pair", "a\xB8\xD6", "a\xB8", kWhole, false, 1},
    FindCase{"case_differs", "aXb", "x", kWhole, false, -1},
    FindCase{"case_ignored", "aXb", "x", kWhole, true, 2},
    FindCase{"case_ignored_on_second_byte_of_pair", "\x81" "a", "\x81" "A", kWhole, true, 1},
    FindCase{"case_switch_leaves_non_ascii_letters_alone", "\xC1", "\xE1", kWhole, true, -1},
    FindCase{"start_excludes_occurrence_ending_at_it", "a=b=c", "=", 4, false, 2},
    FindCase{"start_just_past_occurrence", "a=b=c", "=", 5, false, 4},
    FindCase{"occurrence_must_fit_wholly", "abcd", "bc", 3, false, -1},
    FindCase{"occurrence_fits", "abcd", "bc", 4, false, 2},
    FindCase{"start_one_searches_nothing", "a=b", "=", 1, false, -1},
    FindCase{"start_zero", "a=b", "=", 0, false, -1},
    FindCase{"start_negative", "a=b", "=", -7, false, -1},
    FindCase{"empty_search_in_text", "abc", "", kWhole, false, 1},
    FindCase{"empty_search_in_empty_text", "", "", kWhole, false, -1},
    FindCase{"empty_search_with_nothing_to_search", "abc", "", 1, false, -1},
    FindCase{"empty_search_with_one_byte_searched", "abc", "", 2, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A naive search would take hours on these.
TEST(FindTextFromEnd, StaysLinearOnLongTexts) {
  const std::string text(1 << 20, 'a');
  // Compared from the front, each start in the first half would match half a mebibyte before
  // meeting the b.
  EXPECT_EQ(find_text_from_end(text, std::string(1 << 19, 'a') + "b", kWhole, false), -1);
  EXPECT_EQ(find_text_from_end(text, std::string(1 << 19, 'A'), kWhole, true), (1 << 19) + 1);
  EXPECT_EQ(find_text_from_end(text, "aaa", kWhole, false), (1 << 20) - 2);
  const std::string pairs(1 << 20, '\x81');  // every other byte starts a character
  // The last place where it fits is an odd position, which starts a pair, so it counts.
  EXPECT_EQ(find_text_from_end(pairs, std::string(1 << 18, '\x81'), kWhole, false),
            (1 << 20) - (1 << 18) + 1);
  // One byte longer, it last fits at 2^20 - 2^18, an even position inside a pair, so the answer is
  // one byte earlier.
  EXPECT_EQ(find_text_from_end(pairs, std::string((1 << 18) + 1, '\x81'), kWhole, false),
            (1 << 20) - (1 << 18) - 1);
}

TEST(TakeRightText, CountsBytes) {
  EXPECT_EQ(take_right_text("abc", 2), "bc");
  EXPECT_EQ(take_right_text("abc", 3), "abc");
  EXPECT_EQ(take_right_text("abc", 99), "abc");
  EXPECT_EQ(take_right_text("abc", 0), "");
  EXPECT_EQ(take_right_text("abc", -1), "");
  EXPECT_EQ(take_right_text("\xB8\xD6", 1), "\xD6");  // half of 钢: characters are not its concern
}

TEST(GetTextLength, CountsBytes) {
  EXPECT_EQ(form::get_text_length(""), 0);
  EXPECT_EQ(form::get_text_length("\xB8\xD6\xB2\xC4=7.85"), 9);  // 钢材=7.85
}

TEST(BytesToText, EndsAtTheFirstZeroByte) {
  // The length is passed because the zero inside the literal would hide cd from strlen.
  EXPECT_EQ(form::bytes_to_text("ab\0cd", 5), "ab");
  // No zero byte comes within the length, so the length ends the text.
  EXPECT_EQ(form::bytes_to_text("abcd", 3), "abc");
  // A null pointer is accepted together with a length of zero.
  EXPECT_EQ(form::bytes_to_text(nullptr, 0), "");
}

}  // namespace
