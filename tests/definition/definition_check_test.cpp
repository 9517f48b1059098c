// The check a window definition passes before anything is built from it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "definition/definition_check.h"

namespace {

using form::Event;
using form::Kind;

// One empty body serves all three names below, since the cases tell handlers apart by name alone.
void handler() {}
const form::Handler handlers[] = {{"on_click", handler}, {"on_tick", handler}, {"on_created", handler}};

// A sound definition that each case spoils in one way.
struct Fixture {
  // The cases reach into these vectors by index: controls[1] is the button, controls[2] the clock,
  // bindings[1] the button's click and bindings[2] the clock's tick. Add new elements at the end,
  // or the cases will spoil something else.
  std::vector<form::ControlRecord> controls{
      {"group", Kind::group_box, "", nullptr, 0, 0, 100, 100, true, false, "", nullptr},
      {"button", Kind::button, "", "group", 0, 0, 10, 10, true, true, "go", nullptr},
      {"clock", Kind::timer, "", "group", 0, 0, 0, 0, false, false, "", nullptr},
      {"list", Kind::combo_box_drop_down_list, "", "group", 0, 0, 10, 10, true, true, "", nullptr},
      {"box", Kind::check_box, "", "group", 0, 0, 10, 10, true, true, "tick", nullptr},
  };
  // Kept apart from the list record so that a case can change one entry; fault() joins the two.
  std::vector<form::ListEntry> entries{form::entry("one", 1), form::entry("two", 2)};
  std::vector<form::ListRecord> lists{{"list", {}, 0}};
  std::vector<form::StartState> start_states{{"box", true, 0}, {"clock", false, 0}};
  std::vector<form::BackColour> back_colours{};
  std::vector<form::KindSettings> kinds{{Kind::label, form::rgb(0), form::button_face}};
  std::vector<form::EventBinding> bindings{
      {form::the_window, Event::created, "on_created"},
      {"button", Event::clicked, "on_click"},
      {"clock", Event::tick, "on_tick"},
  };

  // Builds the definition from the vectors as they are now and returns the description of its
  // fault, or an empty string when it is sound. It can be called repeatedly with the same result.
  std::string fault() {
    // Joined here and not in the initialiser, so that an entry changed by a case is part of what
    // gets checked.
    lists[0].entries = entries;
    form::WindowSettings settings{};
    settings.title = "title";
    settings.width = 100;
    settings.height = 100;
    form::WindowDefinition definition{
        .name = "window",
        .settings = settings,
        .controls = controls,
        .kinds = kinds,
        .back_colours = back_colours,
        .lists = lists,
        .start_states = start_states,
        .bindings = bindings,
    };
    return form::find_definition_fault(definition, handlers);
  }
};

struct Case {
  const char* name;
  // Gets a fresh fixture of its own, so the damage of one case cannot reach another.
  std::function<void(Fixture&)> spoil;
  const char* fault;  // a part of the description
};

// Some cases cause more than one fault. Renaming the clock to "button" also leaves a start state
// and a binding that name a missing "clock", yet the description must contain the part about the
// two equal names. The order in which the check looks for faults therefore matters here.
const Case cases[] = {
    {"two_controls_of_one_name", [](Fixture& f) { f.controls[2].name = "button"; }, "two controls are named 'button'"},
    {"a_control_without_a_name", [](Fixture& f) { f.controls[1].name = ""; }, "has no name"},
    {"an_unknown_kind", [](Fixture& f) { f.controls[1].kind = static_cast<Kind>(99); }, "unknown kind"},
    {"a_parent_that_does_not_exist", [](Fixture& f) { f.controls[1].parent = "frame"; }, "'frame', which does not exist"},
    {"a_parent_that_holds_no_controls", [](Fixture& f) { f.controls[1].parent = "clock"; }, "which holds no controls"},
    {"a_binding_to_a_missing_handler", [](Fixture& f) { f.bindings[1].handler = "on_nothing"; }, "a handler the program does not have"},
    {"a_binding_to_a_missing_control", [](Fixture& f) { f.bindings[1].source = "knob"; }, "'knob', which does not exist"},
    {"an_event_its_source_never_raises", [](Fixture& f) { f.bindings[2].event = Event::clicked; }, "does not raise the bound event"},
    {"a_window_event_on_a_control", [](Fixture& f) { f.bindings[1].event = Event::created; }, "does not raise the bound event"},
    {"two_handlers_for_one_event", [](Fixture& f) { f.bindings.push_back({"button", Event::clicked, "on_tick"}); }, "two handlers for one event"},
    {"a_list_on_a_button", [](Fixture& f) { f.lists[0].control = "button"; }, "is no combo box"},
    {"a_list_on_a_missing_control", [](Fixture& f) { f.lists[0].control = "nothing"; }, "a list names a control that does not exist"},
    {"an_entry_without_a_caption", [](Fixture& f) { f.entries[1].caption = nullptr; }, "an entry without a caption"},
    {"a_tick_on_a_button", [](Fixture& f) { f.start_states[0].control = "button"; }, "no check box or timer"},
    {"a_back_colour_for_a_missing_control", [](Fixture& f) { f.back_colours.push_back({"nothing", form::rgb(0)}); }, "back colour names a control"},
    {"a_kind_set_twice", [](Fixture& f) { f.kinds.push_back(f.kinds[0]); }, "settings of a kind"},
};

class DefinitionCheck : public testing::TestWithParam<Case> {};

// The baseline for the cases below: if the unspoilt fixture had a fault, a spoiled one might
// report that fault instead of its own.
TEST(DefinitionCheck, SoundDefinitionPasses) {
  Fixture fixture;
  EXPECT_EQ(fixture.fault(), "");
}

TEST_P(DefinitionCheck, FaultIsFound) {
  Fixture fixture;
  GetParam().spoil(fixture);
  // Looks for a part of the text, so the rest of the wording may change freely. The second call to
  // fault() runs only when the expectation fails.
  EXPECT_NE(fixture.fault().find(GetParam().fault), std::string::npos) << "got: " << fixture.fault();
}

// The prefix makes this suite Cases/DefinitionCheck, which keeps it apart from the plain test of
// the same suite name above.
INSTANTIATE_TEST_SUITE_P(Cases, DefinitionCheck, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
