/*
 * Holds constant tables for one small window: its controls, the start states of two of them and
 * its settings. The function at the end joins them with event bindings from the caller, who may
 * also pass other control records to get a window that differs only in those.
 */
#pragma once
// A small window for exercising the runtime on its own. Names and texts are
// ASCII, so they read the same in GBK and in UTF-8.
#include <span>

#include "definition/window_definition.h"

namespace probe {

// The first four records refer by name to "group", which stands last, so a name may be used before
// its own record.
inline constexpr form::ControlRecord controls[] = {
    {"box", form::Kind::edit_box, "an edit box", "group", 10, 10, 100, 24, true, true, "start", nullptr},
    {"tick", form::Kind::check_box, "a check box", "group", 10, 40, 100, 24, true, true, "tick", nullptr},
    {"go", form::Kind::button, "a button", "group", 10, 70, 100, 28, true, true, "go", nullptr},
    {"clock", form::Kind::timer, "a timer", "group", 0, 0, 0, 0, false, false, "", nullptr},
    {"group", form::Kind::group_box, "the frame", nullptr, 4, 4, 200, 120, true, false, "", nullptr},
};

// These entries find their controls by name, so the names must match records above.
inline constexpr form::StartState start_states[] = {
    {"tick", true, 0},
    {"clock", false, 0},
};

// Designated initialisers must keep the order in which the struct declares its members.
inline constexpr form::WindowSettings settings{
    .title = "probe", .width = 220, .height = 160, .stored_left = 0, .stored_top = 0,
    .centred = true, .border = form::Border::fixed_single, .caption_with_system_menu = true,
    .minimise_box = true, .maximise_box = false, .movable = true, .back_colour = form::button_face,
    .font = nullptr, .icon = nullptr, .enter_moves_focus = false, .esc_closes = true,
    .f1_opens_help = false, .own_taskbar_button = true, .drag_by_client_area = false,
    .always_on_top = false, .caption_kept_active = false, .shown_when_loaded = true};

constexpr form::WindowDefinition window(std::span<const form::EventBinding> bindings,
                                        std::span<const form::ControlRecord> records = controls) {
  return form::WindowDefinition{
      .name = "probe", .settings = settings, .controls = records, .kinds = {}, .back_colours = {},
      .lists = {}, .start_states = start_states, .bindings = bindings};
}

}  // namespace probe
