// Which label names which box, read from the layout alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definition/captions.h"

namespace {

using form::Kind;

// Fills in a visible control inside "group", so a case spells out only what matters to it: kind,
// position and size. A nullptr parent puts the control outside every group, as the group box
// itself is.
form::ControlRecord record(const char* name, Kind kind, int left, int top, int width, int height,
                           const char* parent = "group", bool shown = true) {
  return {name, kind, "", parent, left, top, width, height, shown, false, "", nullptr};
}

// The pairs as "label>box".
std::vector<std::string> pairs_of(const std::vector<form::ControlRecord>& records) {
  form::WindowDefinition definition{};
  definition.controls = records;
  std::vector<std::string> found;
  // The label and box of a pair are indexes into the definition's controls, which are in the same
  // order as the records, so the names can be looked up there.
  for (const form::CaptionPair& pair : form::caption_pairs(definition))
    found.push_back(std::string(records[pair.label].name) + ">" + records[pair.box].name);
  return found;
}

// The expected pairs are compared element by element, so they must stand in the order in which
// caption_pairs returns them. An empty list means that no label names a box.
struct Case {
  const char* name;
  std::vector<form::ControlRecord> records;
  std::vector<std::string> pairs;
};
// GoogleTest finds this overload by the argument's type and prints the case's name in a failure
// message instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Must stay above the cases: they copy it, and objects in one source file are initialised from top
// to bottom.
const form::ControlRecord group = record("group", Kind::group_box, 0, 0, 400, 400, nullptr);

// Most cases vary one layout: a label from x 10 to 60 beside a box that starts at 70, their lines
// overlapping at y 12 to 36 and 10 to 38. A width of 60 makes the label end exactly at 70 and
// still counts, while 65 takes it to 75, inside the box, and does not. The button and the timer
// between the two both cover x 62 to 68, so only their kind and visibility decide whether the
// label is hidden.
const Case cases[] = {
    {"label_left_of_an_edit_box",
     {record("caption", Kind::label, 10, 12, 50, 24), record("box", Kind::edit_box, 70, 10, 100, 28), group},
     {"caption>box"}},
    {"label_left_of_each_kind_of_combo_box",
     {record("a", Kind::label, 10, 12, 50, 24), record("typed", Kind::combo_box_drop_down, 70, 10, 100, 27),
      record("b", Kind::label, 10, 62, 50, 24), record("picked", Kind::combo_box_drop_down_list, 70, 60, 100, 27),
      group},
     {"a>typed", "b>picked"}},
    {"record_order_does_not_matter",
     {record("box", Kind::edit_box, 70, 10, 100, 28), group, record("caption", Kind::label, 10, 12, 50, 24)},
     {"caption>box"}},
    {"unit_label_right_of_a_box_names_nothing",
     {record("box", Kind::edit_box, 70, 10, 100, 28), record("unit", Kind::label, 180, 12, 20, 24), group},
     {}},
    {"a_box_after_another_box_is_not_named",
     {record("caption", Kind::label, 10, 12, 50, 24), record("value", Kind::combo_box_drop_down, 70, 10, 100, 27),
      record("unit", Kind::combo_box_drop_down_list, 180, 10, 100, 27), group},
     {"caption>value"}},
    {"the_nearer_of_two_labels_names_the_box",
     {record("far", Kind::label, 0, 12, 20, 24), record("near", Kind::label, 30, 12, 30, 24),
      record("box", Kind::edit_box, 70, 10, 100, 28), group},
     {"near>box"}},
    {"label_on_another_line_names_nothing",
     {record("caption", Kind::label, 10, 50, 50, 24), record("box", Kind::edit_box, 70, 10, 100, 28), group},
     {}},
    {"label_reaching_into_the_box_names_nothing",
     {record("caption", Kind::label, 10, 12, 65, 24), record("box", Kind::edit_box, 70, 10, 100, 28), group},
     {}},
    {"label_just_touching_the_box_names_it",
     {record("caption", Kind::label, 10, 12, 60, 24), record("box", Kind::edit_box, 70, 10, 100, 28), group},
     {"caption>box"}},
    {"hidden_label_names_nothing",
     {record("caption", Kind::label, 10, 12, 50, 24, "group", false), record("box", Kind::edit_box, 70, 10, 100, 28),
      group},
     {}},
    {"label_in_another_parent_names_nothing",
     {record("caption", Kind::label, 10, 12, 50, 24, nullptr), record("box", Kind::edit_box, 70, 10, 100, 28), group},
     {}},
    {"controls_with_their_own_caption_are_not_named",
     {record("a", Kind::label, 10, 12, 50, 24), record("button", Kind::button, 70, 10, 100, 28),
      record("b", Kind::label, 10, 62, 50, 24), record("tick", Kind::check_box, 70, 60, 100, 24), group},
     {}},
    {"a_button_between_hides_the_label",
     {record("caption", Kind::label, 10, 12, 50, 24), record("button", Kind::button, 62, 10, 6, 28),
      record("box", Kind::edit_box, 70, 10, 100, 28), group},
     {}},
    {"a_never_shown_timer_between_does_not_hide_the_label",
     {record("caption", Kind::label, 10, 12, 50, 24), record("clock", Kind::timer, 62, 10, 6, 28, "group", false),
      record("box", Kind::edit_box, 70, 10, 100, 28), group},
     {"caption>box"}},
};

class CaptionPairs : public testing::TestWithParam<Case> {};

TEST_P(CaptionPairs, FromTheLayout) { EXPECT_EQ(pairs_of(GetParam().records), GetParam().pairs); }

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, CaptionPairs, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
