// The main window as data. This file's narrow literals are compiled as GBK, so
// each text below is the window's text byte for byte.
#include "calculator/main_window_definition.h"

namespace calculator {
namespace {

using form::button_face;
using form::entry;
using form::Event;
using form::Kind;
using form::no_selection;
using form::rgb;
using form::the_window;

// A null pointer means no font description at all: the window and the controls that use it name no
// font of their own.
constexpr const form::FontDescription* default_font = nullptr;

// The fields are laid out as in the Windows LOGFONT structure, where a negative height measures
// the characters without their internal leading. No face is named, so the description fixes only
// size, weight and character set. All combo boxes and the two edit boxes for input use it.
constexpr form::FontDescription plain_19{
    .face = nullptr, .height = -19, .weight = 400,
    .italic = false, .underline = false, .strike_out = false,
    .char_set = 134, .out_precision = 0, .clip_precision = 0, .quality = 0, .pitch_and_family = 0,
    .width = 0, .escapement = 0, .orientation = 0};

// Used by the three output boxes only, 编辑框1, 编辑框3 and 编辑框5. The face name is GBK bytes like the
// other texts here, so it has to be decoded as GBK before a font is looked up by it.
constexpr form::FontDescription 微软雅黑_16{
    .face = "微软雅黑", .height = -16, .weight = 400,
    .italic = false, .underline = false, .strike_out = false,
    .char_set = 134, .out_precision = 3, .clip_precision = 2, .quality = 1, .pitch_and_family = 0x22,
    .width = 0, .escapement = 0, .orientation = 0};

// Short names for the kinds, so that each control record below fits on one row.
constexpr Kind label = Kind::label;
constexpr Kind edit_box = Kind::edit_box;
// The calculation reads the text of these boxes, so a typed diameter, length or material counts
// just as one picked from the list does.
constexpr Kind drop_down = Kind::combo_box_drop_down;
// The four unit boxes. The calculation reads the value of the selected item and not its caption,
// so a caption can be reworded freely, while a changed value changes the results.
constexpr Kind drop_down_list = Kind::combo_box_drop_down_list;
constexpr Kind button = Kind::button;
constexpr Kind check_box = Kind::check_box;
constexpr Kind group_box = Kind::group_box;
constexpr Kind timer = Kind::timer;

// A null parent puts the control directly on the window. Only the frame does so here.
constexpr const char* window = nullptr;
// Must match the name in the frame's own record, since parents are found by name. The lookup
// covers the whole table, so the frame may stand last, after the controls it holds.
constexpr const char* group = "分组框1";
constexpr bool yes = true;
constexpr bool no = false;

// Record order: the order the runtime creates, stacks and tabs by.
const form::ControlRecord controls[] = {
    // name      kind            role                                 parent  left top width height shown tab  text          font
    {"标签11", label,          "caption of the total cost",           group,  23, 372,  43, 24, yes, no,  "总金额：",   default_font},
    {"标签10", label,          "caption of the price",                group,  10, 317,  56, 24, yes, no,  "材料价钱：", default_font},
    {"选择框1", check_box,     "auto-calculation on or off",          group, 227, 415,  69, 24, yes, yes, "自动计算",   default_font},
    {"时钟1",  timer,          "auto-calculation timer",              group, 267, 113,  26, 26, no,  no,  "",           default_font},
    {"标签9",  label,          "caption of the total weight",         group,  23, 267,  43, 24, yes, no,  "总重量：",   default_font},
    {"标签6",  label,          "caption of the number of pieces",     group,  34, 217,  32, 24, yes, no,  "件数：",     default_font},
    {"标签4",  label,          "caption of the weight of one piece",  group,  10, 167,  56, 24, yes, no,  "单件重量：", default_font},
    {"组合框7", drop_down_list, "unit of the total weight",           group, 195, 266, 103, 27, yes, yes, "",           &plain_19},
    {"组合框6", drop_down_list, "unit of the weight of one piece",    group, 195, 165, 103, 27, yes, yes, "",           &plain_19},
    {"标签3",  label,          "caption of the length",               group,  34,  67,  32, 24, yes, no,  "长度：",     default_font},
    {"标签2",  label,          "caption of the diameter",             group,  34,  17,  32, 24, yes, no,  "直径：",     default_font},
    {"组合框5", drop_down_list, "unit of the length",                 group, 195,  65, 103, 27, yes, yes, "",           &plain_19},
    {"组合框4", drop_down_list, "unit of the diameter",               group, 195,  17, 103, 27, yes, yes, "",           &plain_19},
    {"编辑框5", edit_box,      "total cost in yuan (output)",         group,  75, 369, 112, 28, yes, yes, "",           &微软雅黑_16},
    {"标签8",  label,          "unit of the total cost",              group, 194, 374,  20, 24, yes, no,  "元",         default_font},
    {"编辑框4", edit_box,      "price of one jin in yuan",            group,  75, 317, 112, 28, yes, yes, "2.35",       &plain_19},
    {"标签7",  label,          "unit of the price",                   group, 194, 322,  37, 24, yes, no,  "元/斤",      default_font},
    {"编辑框3", edit_box,      "total weight (output)",               group,  75, 266, 112, 28, yes, yes, "",           &微软雅黑_16},
    {"编辑框2", edit_box,      "number of pieces",                    group,  75, 216, 112, 27, yes, yes, "1",          &plain_19},
    {"标签5",  label,          "unit of the number of pieces",        group, 197, 218,  22, 24, yes, no,  "件",         default_font},
    {"标签1",  label,          "caption of the material density",     group,  10, 117,  56, 24, yes, no,  "材料密度：", default_font},
    {"按钮1",  button,         "runs the calculation once",           group, 127, 409,  72, 32, yes, yes, "计算",       default_font},
    {"编辑框1", edit_box,      "weight of one piece (output)",        group,  75, 165, 112, 28, yes, yes, "",           &微软雅黑_16},
    {"组合框3", drop_down,     "material and its density",            group,  75, 115, 122, 27, yes, yes, "钢材=7.85",  &plain_19},
    {"组合框2", drop_down,     "length",                              group,  75,  65, 112, 27, yes, yes, "",           &plain_19},
    {"组合框1", drop_down,     "diameter",                            group,  75,  15, 112, 27, yes, yes, "2.8",        &plain_19},
    {"分组框1", group_box,     "frame holding all other controls",    window,  8,   8, 326, 456, yes, no, "",           default_font},
};

// At most one row for a kind: find_definition_fault refuses a second one. Buttons and timers have
// no row, and the check does not ask for one.
const form::KindSettings kinds[] = {
    // kind           text colour       back colour
    {label,          rgb(0x000000), button_face},
    {edit_box,       rgb(0x000000), rgb(0xffffff)},
    {drop_down,      rgb(0x000000), rgb(0xffffff)},
    {drop_down_list, rgb(0x000000), rgb(0xffffff)},
    {check_box,      rgb(0x000000), button_face},
    {group_box,      rgb(0x000000), button_face},
};

// The output boxes stand out from the inputs by a grey back.
const form::BackColour back_colours[] = {
    {"编辑框1", rgb(0xf6f6f6)},
    {"编辑框3", rgb(0xf6f6f6)},
    {"编辑框5", rgb(0xf6f6f6)},
};

// These entries carry no item value because calculate() converts the box's text. Each caption must
// therefore be a bare number: "2.8" with the unit 毫米(mm) gives 2.8 / 1000 = 0.0028 m.
const form::ListEntry diameters[] = {
    entry("1.0"), entry("1.2"), entry("1.3"), entry("1.4"), entry("1.5"),
    entry("1.6"), entry("1.7"), entry("1.8"), entry("2.0"), entry("2.2"),
    entry("2.4"), entry("2.5"), entry("2.6"), entry("2.8"), entry("3.0"),
};

// density() takes the number after the last "=" as g/cm³, so "钢材=7.85" becomes 7.85 * 1000 = 7850
// kg/m³. A new entry should keep this form. The search for "=" can work on bytes, because the
// second byte of a two-byte GBK character is 0x40 or higher and "=" is 0x3D.
const form::ListEntry materials[] = {
    entry("钢材=7.85"), entry("纯铁=7.87"), entry("紫铜=8.93"), entry("纯铝=2.702"),
    entry("钨=19.35"),  entry("金=19.32"),  entry("银=10.502"),
};

// Item values: how many of the unit make one metre.
const form::ListEntry diameter_units[] = {
    entry("毫米(mm)", 1000), entry("厘米(cm)", 100),
};

// Item values: how many of the unit make one kilometre.
const form::ListEntry length_units[] = {
    entry("毫米(mm)", 1000000), entry("厘米(cm)", 100000), entry("米(m)", 1000), entry("千米(km)", 1),
};

// Item values: how many of the unit make one kilogram.
const form::ListEntry weight_units[] = {
    entry("克(g)", 1000), entry("千克(kg)", 1), entry("斤", 2), entry("公斤", 1),
};

const form::ListRecord lists[] = {
    // control   entries          selected at start
    {"组合框1", diameters,      no_selection},
    {"组合框3", materials,      no_selection},
    {"组合框4", diameter_units, 0},  // 毫米(mm)
    {"组合框5", length_units,   0},  // 毫米(mm)
    {"组合框6", weight_units,   0},  // 克(g)
    {"组合框7", weight_units,   2},  // 斤
};

// An interval of 0 is the stopped timer, although the check box starts ticked. The 100 ms period
// is set by on_window_moved or on_auto_calc_clicked, so automatic calculation begins only once one
// of them has run.
const form::StartState start_states[] = {
    // control   ticked  interval
    {"选择框1", true,   0},
    {"时钟1",   false,  0},
};

// Handlers are named by text and matched against the table in program.cpp, so a rename has to be
// made in both places. The button runs calculate() directly and the timer reaches it through
// on_timer_tick. No edit box has a binding of its own: a changed input shows in the results at the
// next tick or click.
const form::EventBinding bindings[] = {
    // source      event           handler
    {the_window, Event::created, "on_window_created"},
    {the_window, Event::moved,   "on_window_moved"},
    {"按钮1",    Event::clicked, "calculate"},
    {"选择框1",  Event::clicked, "on_auto_calc_clicked"},
    {"时钟1",    Event::tick,    "on_timer_tick"},
};

}  // namespace

// The extern declaration in the header gives this constant external linkage; without that include
// it would be private to this source and program.cpp could not link to it. The title here is the
// one before creation, as on_window_created writes a longer one over it. Minimising is allowed,
// and on_window_moved stops the timer in that state if automatic calculation is ticked.
const form::WindowDefinition main_window{
    .name = "启动窗口",
    .settings =
        {
            .title = "Morvane V1.0",
            .width = 348,
            .height = 500,
            .stored_left = 50,
            .stored_top = 50,
            .centred = true,
            .border = form::Border::fixed_single,
            .caption_with_system_menu = true,
            .minimise_box = true,
            .maximise_box = false,
            .movable = true,
            .back_colour = button_face,
            .font = default_font,
            .icon = "DEFAULT_ICON",
            .enter_moves_focus = false,
            .esc_closes = true,
            .f1_opens_help = false,
            .own_taskbar_button = true,
            .drag_by_client_area = false,
            .always_on_top = false,
            .caption_kept_active = false,
            .shown_when_loaded = true,
        },
    .controls = controls,
    .kinds = kinds,
    .back_colours = back_colours,
    .lists = lists,
    .start_states = start_states,
    .bindings = bindings,
};

}  // namespace calculator
