#pragma once
// The schema of a window definition: plain records that a program writes as
// static tables and the runtime builds the window from. Texts are GBK.
#include <cstdint>
#include <span>

namespace form {

enum class Kind : std::uint8_t {
  label,
  edit_box,
  combo_box_drop_down,       // an edit field over a list
  combo_box_drop_down_list,  // a selection field over a list
  button,
  check_box,
  group_box,
  timer,
};

enum class Event : std::uint8_t {
  created,          // the window
  moved,            // the window
  resized,          // the window
  clicked,          // button, check box
  tick,             // timer
  content_changed,  // edit box
};

// A colour as #rrggbb, or the system's button-face colour at the time of drawing.
struct Colour {
  bool button_face;
  std::uint32_t rgb;
};
inline constexpr Colour button_face{true, 0};
constexpr Colour rgb(std::uint32_t value) { return Colour{false, value}; }

// A font as the definition stores it. The runtime applies the face, height
// (negative: character height in pixels), weight and style; the rest is kept
// only because the definition holds it.
struct FontDescription {
  const char* face;  // nullptr: the face the system picks for the height
  std::int32_t height;
  std::int32_t weight;
  bool italic;
  bool underline;
  bool strike_out;
  std::uint8_t char_set;
  std::uint8_t out_precision;
  std::uint8_t clip_precision;
  std::uint8_t quality;
  std::uint8_t pitch_and_family;
  std::int32_t width;
  std::int32_t escapement;
  std::int32_t orientation;
};

enum class Border : std::uint8_t { fixed_single };

struct WindowSettings {
  const char* title;
  std::int32_t width;  // outer size, frame and caption included
  std::int32_t height;
  std::int32_t stored_left;  // unused while centred
  std::int32_t stored_top;
  bool centred;
  Border border;
  bool caption_with_system_menu;
  bool minimise_box;
  bool maximise_box;
  bool movable;
  Colour back_colour;
  const FontDescription* font;  // nullptr: the default GUI font
  const char* icon;             // program icon resource name
  bool enter_moves_focus;
  bool esc_closes;
  bool f1_opens_help;
  bool own_taskbar_button;
  bool drag_by_client_area;
  bool always_on_top;
  bool caption_kept_active;
  bool shown_when_loaded;
};

struct ControlRecord {
  const char* name;
  Kind kind;
  const char* role;    // what the control is for, for readers of the table
  const char* parent;  // nullptr: the window
  std::int32_t left;
  std::int32_t top;
  std::int32_t width;
  std::int32_t height;
  bool shown;
  bool tab_stop;
  const char* text;             // caption, or starting text
  const FontDescription* font;  // nullptr: the default GUI font
  bool disabled = false;
  std::int32_t focus_order = 0;  // Tab goes by this first, then by reverse record order
};

// What every control of a kind shares.
struct KindSettings {
  Kind kind;
  Colour text_colour;
  Colour back_colour;
};

// Back colours that differ between controls of one kind.
struct BackColour {
  const char* control;
  Colour colour;
};

struct ListEntry {
  const char* caption;
  bool has_item_value;
  std::int32_t item_value;
};
constexpr ListEntry entry(const char* caption) { return {caption, false, 0}; }
constexpr ListEntry entry(const char* caption, std::int32_t item_value) {
  return {caption, true, item_value};
}

inline constexpr std::int32_t no_selection = -1;

struct ListRecord {
  const char* control;
  std::span<const ListEntry> entries;
  std::int32_t selected;  // index into entries, or no_selection
};

struct StartState {
  const char* control;
  bool ticked;                 // check box
  std::int32_t interval;       // timer, milliseconds
};

// nullptr as the source of a binding means the window itself.
inline constexpr const char* the_window = nullptr;

struct EventBinding {
  const char* source;
  Event event;
  const char* handler;
};

struct WindowDefinition {
  const char* name;
  WindowSettings settings;
  std::span<const ControlRecord> controls;  // record order
  std::span<const KindSettings> kinds;
  std::span<const BackColour> back_colours;
  std::span<const ListRecord> lists;
  std::span<const StartState> start_states;
  std::span<const EventBinding> bindings;
};

using Routine = void (*)();

struct Handler {
  const char* name;
  Routine routine;
};

}  // namespace form
