/*
 * Checks text_after_last twice over: against a table of named cases written out below, and against
 * rows read from text_after_last.tsv. Both paths compare results as hex, so a failure prints GBK
 * bytes legibly even where the result is half a character. The table needs no outside data. The
 * vector test does, and without its file it is skipped, or fails when prerequisite::required()
 * holds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "calculator/text_after_last.h"
#include "prerequisite.h"
#include "vector_file.h"

namespace {

using calculator::text_after_last;

struct Case {
  const char* name;
  std::string text;
  std::string separator;
  // Counts bytes from 1, and an occurrence must end before it. In a=b=c a start of 4 leaves only
  // the = at byte 2 and gives b=c; 5 lets in the = at byte 4 and gives c.
  std::optional<std::int32_t> start_position;
  std::optional<bool> ignore_case;
  std::string expected;
};
// GoogleTest finds this by argument-dependent lookup. Without it a failure would dump the raw
// bytes of the struct instead of the case name.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class TextAfterLast : public testing::TestWithParam<Case> {};

TEST_P(TextAfterLast, GivesThePartAfterTheLastSeparator) {
  const Case& c = GetParam();
  EXPECT_EQ(vectors::to_hex(text_after_last(c.text, c.separator, c.start_position, c.ignore_case)),
            vectors::to_hex(c.expected));
}

// Lets the table exercise the function's own defaults: case_matters_by_default passes no switch at
// all, which is not the same input as false.
constexpr std::nullopt_t omitted = std::nullopt;

// GBK bytes: 钢材 B8D6 B2C4, 银 D2F8, 植 D6B2, 丄 8141.
INSTANTIATE_TEST_SUITE_P(Cases, TextAfterLast, testing::Values(
    Case{"material_entry", "\xB8\xD6\xB2\xC4=7.85", "=", omitted, omitted, "7.85"},
    Case{"silver_entry", "\xD2\xF8=10.502", "=", omitted, omitted, "10.502"},
    Case{"no_separator", "7.85", "=", omitted, omitted, ""},
    Case{"empty_text", "", "=", omitted, omitted, ""},
    Case{"separator_first", "=7.85", "=", omitted, omitted, "7.85"},
    Case{"last_separator_ends_text", "\xB8\xD6\xB2\xC4=7.85=", "=", omitted, omitted, ""},
    Case{"last_occurrence_wins", "a=b=c", "=", omitted, omitted, "c"},
    Case{"overlapping_occurrences", "a===b", "==", omitted, omitted, "b"},
    Case{"separator_longer_than_text", "ab", "abc", omitted, omitted, ""},
    Case{"separator_is_whole_text", "abc", "abc", omitted, omitted, ""},
    Case{"empty_separator", "abc", "", omitted, omitted, "abc"},
    Case{"empty_separator_and_text", "", "", omitted, omitted, ""},
    Case{"no_occurrence_across_character_boundary", "\xD6\xB2\xB8\xD6\xB2\xC4", "\xD6\xB2", omitted, omitted,
         "\xB8\xD6\xB2\xC4"},
    Case{"second_byte_of_pair_is_not_a_start", "\x81\x41\x31", "A", omitted, omitted, ""},
    Case{"after_a_pair_ending_in_its_letter", "\x81\x41" "A1", "A", omitted, omitted, "1"},
    Case{"lead_byte_0x80_takes_the_separator", "\x80\x3D\x37", "=", omitted, omitted, ""},
    Case{"separator_ending_in_a_lead_byte", "\x61\xB8\xD6", "\x61\xB8", omitted, omitted, "\xD6"},
    Case{"case_matters_by_default", "aXb", "x", omitted, omitted, ""},
    Case{"case_ignored", "aXb", "x", omitted, true, "b"},
    Case{"case_ignored_in_longer_separator", "A=B", "a=", omitted, true, "B"},
    Case{"start_3", "a=b=c", "=", 3, omitted, "b=c"},
    Case{"start_4", "a=b=c", "=", 4, omitted, "b=c"},
    Case{"start_5", "a=b=c", "=", 5, omitted, "c"},
    Case{"start_past_the_end", "a=b=c", "=", 99, omitted, "c"},
    Case{"start_2", "a=b=c", "=", 2, omitted, ""},
    Case{"start_0_given", "a=b=c", "=", 0, omitted, ""},
    Case{"start_negative", "a=b=c", "=", -5, omitted, ""},
    Case{"empty_separator_start_2", "abc", "", 2, omitted, "abc"},
    Case{"empty_separator_start_1", "abc", "", 1, omitted, ""},
    Case{"empty_separator_start_0", "abc", "", 0, omitted, ""},
    Case{"start_at_int32_limits", "a=b", "=", INT32_MAX, false, "b"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextAfterLastVectors, EveryRow) {
  const auto rows = vectors::read("text_after_last.tsv");
  if (!rows) {
    if (prerequisite::required()) FAIL() << vectors::missing("text_after_last.tsv");
    GTEST_SKIP() << vectors::missing("text_after_last.tsv");
  }
  // An empty file would otherwise pass, as the loop would check nothing.
  ASSERT_FALSE(rows->empty());
  for (const auto& row : *rows) {
    // Must stop the test and not just record a failure, because the lines below index fields 0 to
    // 4.
    ASSERT_EQ(row.fields.size(), 5u) << row.where;
    const std::string& start = row.fields[2];
    const std::string& ignore = row.fields[3];
    const std::string text = vectors::from_hex(row.fields[0]);
    const std::string separator = vectors::from_hex(row.fields[1]);
    // A dash means the argument is left out, which keeps it apart from a given 0.
    const auto start_position = start == "-" ? std::nullopt : std::optional<std::int32_t>(std::stoi(start));
    const auto ignore_case = ignore == "-" ? std::nullopt : std::optional<bool>(ignore == "1");
    // The expected field stays in hex and is compared as a string, so the file must use the same
    // digit case as to_hex.
    EXPECT_EQ(vectors::to_hex(text_after_last(text, separator, start_position, ignore_case)), row.fields[4])
        << row.where << ": text " << row.fields[0] << ", separator " << row.fields[1] << ", start " << start
        << ", ignore_case " << ignore;
  }
}

}  // namespace
