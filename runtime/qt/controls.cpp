/*
 * Turns one record of a window definition into a Qt widget or a timer and returns it in a Control.
 * create_control resolves the colours and converts the text first, then branches on the kind; edit
 * and combo boxes have builders of their own, which also work out their height. Colours, lists and
 * starting states come from the definition's tables, looked up by kind or by control name. A
 * common tail then gives widgets their name, enabled state and focus policy, and hides them.
 * Clicks of buttons and check boxes leave through raise_event.
 */
#include "controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>

#include "form_window.h"
#include "gbk.h"
#include "label.h"
#include "single_undo.h"
#include "standard_controls.h"
#include "timer_control.h"

namespace form {
namespace {

// Least height assumed when the rows of a dropped list are counted; it is not the height of the
// closed box.
constexpr int combo_created_height = 160;
constexpr int edge_height = 2;  // one 3-D edge

// Starts from the default GUI font and overrides what the description sets. Height 0 and a weight
// of 0 or less keep the default; heights -16 and 16 both give 16 pixels, and a weight of 1200 is
// cut to 1000.
QFont font_of(const FontDescription* description) {
  QFont font = default_gui_font();
  if (description == nullptr) return font;
  // A face that is missing falls back to the interface's face, which draws Chinese.
  if (description->face != nullptr && *description->face != '\0')
    font.setFamilies(QStringList{to_qstring(description->face)} + font.families());
  if (description->height != 0) font.setPixelSize(std::abs(description->height));
  if (description->weight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(description->weight, 1, 1000)));
  font.setItalic(description->italic);
  font.setUnderline(description->underline);
  font.setStrikeOut(description->strike_out);
  return font;
}

const KindSettings* kind_settings(const WindowDefinition& definition, Kind kind) {
  for (const KindSettings& settings : definition.kinds)
    if (settings.kind == kind) return &settings;
  return nullptr;
}

// Compares by content, not by pointer, so the table may spell the name in a separate literal. The
// first match wins; nullptr means the control has no list.
const ListRecord* list_of(const WindowDefinition& definition, const ControlRecord& record) {
  for (const ListRecord& list : definition.lists)
    if (std::string_view(list.control) == record.name) return &list;
  return nullptr;
}

const StartState* start_state_of(const WindowDefinition& definition, const ControlRecord& record) {
  for (const StartState& state : definition.start_states)
    if (std::string_view(state.control) == record.name) return &state;
  return nullptr;
}

// What a control gets when its kind has no settings: black text on the button face.
struct Colours {
  Colour text{false, 0x000000};
  Colour back{true, 0};
};

// Defaults give way to the kind's colours, and those to the control's own back colour. The loop
// has no early exit, so of two entries for one control the last counts.
Colours colours_of(const WindowDefinition& definition, const ControlRecord& record) {
  Colours colours;
  if (const KindSettings* settings = kind_settings(definition, record.kind)) {
    colours.text = settings->text_colour;
    colours.back = settings->back_colour;
  }
  for (const BackColour& back : definition.back_colours)
    if (std::string_view(back.control) == record.name) colours.back = back.colour;
  return colours;
}

// The roles depend on the widget: fields draw Text on Base, check and group boxes WindowText on
// Window.
void paint_with(QWidget* widget, const Colours& colours, QPalette::ColorRole text_role,
                QPalette::ColorRole back_role) {
  QPalette palette = widget->palette();
  palette.setColor(text_role, colour(colours.text, palette));
  if (colours.back.button_face)
    palette.setBrush(back_role, palette.brush(QPalette::Button));
  else
    palette.setColor(back_role, QColor::fromRgb(colours.back.rgb));
  // Selected text stays hidden while the window is inactive.
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, back_role));
  // Both inactive colours are read back from roles set above, so they have to be set last.
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, text_role));
  widget->setPalette(palette);
}

QWidget* make_edit_box(const ControlRecord& record, const Colours& colours, QWidget* parent) {
  auto* box = new EditBox(parent);
  box->setFrame(true);
  box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  box->setMaxLength(32767);
  SingleUndo::attach(box);
  paint_with(box, colours, QPalette::Text, QPalette::Base);
  box->setFont(font_of(record.font));
  box->setText(to_qstring(record.text ? record.text : ""));
  box->setCursorPosition(0);
  // Never lower than one line of its font plus the sunken border.
  const int least = box->fontMetrics().height() + 2 * edge_height;
  // With a 15-pixel font line the least height is 15 + 2 * 2 = 19, so a record height of 16
  // becomes 19 and one of 24 stays. The font has to be set before it is measured.
  box->setGeometry(record.left, record.top, record.width, std::max(record.height, least));
  return box;
}

QWidget* make_combo_box(const WindowDefinition& definition, const ControlRecord& record,
                        const Colours& colours, QWidget* parent) {
  const bool drop_down = record.kind == Kind::combo_box_drop_down;
  QComboBox* combo = drop_down ? new QComboBox(parent) : new DropDownList(parent);
  if (drop_down) {
    // Creates the line edit, so it has to come before the calls that use lineEdit().
    combo->setEditable(true);
    // The list is fixed: typing neither adds entries nor completes from them.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->lineEdit()->setMaxLength(32767);
    SingleUndo::attach(combo->lineEdit());
  }
  combo->setFont(font_of(record.font));
  combo->setItemDelegate(new EntryDelegate(combo));
  paint_with(combo, colours, QPalette::Text, QPalette::Base);
  paint_with(combo->view(), colours, QPalette::Text, QPalette::Base);
  if (const ListRecord* list = list_of(definition, record)) {
    for (const ListEntry& entry : list->entries) {
      // An entry without an item value gets no user data, which keeps it apart from one whose
      // value is 0.
      if (entry.has_item_value)
        combo->addItem(to_qstring(entry.caption), QVariant(entry.item_value));
      else
        combo->addItem(to_qstring(entry.caption));
    }
    // Clamped to the entries added: with three, 5 becomes 2 and -4 becomes -1; with none, the
    // result is -1. It is set even for -1, because Qt selects the first entry added to an empty
    // combo box.
    std::int32_t selected = list->selected;
    if (selected >= combo->count()) selected = combo->count() - 1;
    if (selected < -1) selected = -1;
    combo->setCurrentIndex(selected);
  } else {
    combo->setCurrentIndex(-1);
  }
  if (drop_down) {
    // Comes after the selection, which puts the entry's caption in the field; the record's text
    // replaces it, even when empty.
    combo->setEditText(to_qstring(record.text ? record.text : ""));
    combo->lineEdit()->setCursorPosition(0);
  }
  // The created height holds the closed box and its dropped list together.
  const int created = std::max(record.height, combo_created_height);
  const int closed = combo->sizeHint().height();
  // A row is one font line plus a pixel. With a closed height of 22 and a 15-pixel font line, a
  // created height of 160 leaves 138, and 138 / 16 gives 8 rows.
  const int entry = combo->fontMetrics().height() + 1;
  combo->setMaxVisibleItems(std::max(1, (created - closed) / entry));
  // The record's height goes into the row count alone; the closed box takes the height Qt
  // suggests.
  combo->setGeometry(record.left, record.top, record.width, closed);
  return combo;
}

}  // namespace

// The window is the Qt parent whatever parent the record names, so left and top count from the
// window. A timer comes back with a null widget, the other kinds with a null timer.
Control create_control(const WindowDefinition& definition, const ControlRecord& record,
                       QWidget* window) {
  const Colours colours = colours_of(definition, record);
  const QString text = to_qstring(record.text ? record.text : "");
  QWidget* widget = nullptr;
  TimerControl* timer = nullptr;

  switch (record.kind) {
    case Kind::label: {
      auto* label = new Label(text, colours.text, colours.back, window);
      label->setFont(font_of(record.font));
      widget = label;
      break;
    }
    case Kind::edit_box:
      widget = make_edit_box(record, colours, window);
      break;
    case Kind::combo_box_drop_down:
    case Kind::combo_box_drop_down_list:
      widget = make_combo_box(definition, record, colours, window);
      break;
    case Kind::button: {
      auto* button = new QPushButton(text, window);
      button->setAutoDefault(false);
      button->setDefault(false);
      button->setFont(font_of(record.font));
      // The lambda keeps a reference and passes on the record's address, so the record has to
      // outlive the widget and must not be a temporary copy.
      QObject::connect(button, &QPushButton::clicked, button,
                       [&record] { raise_event(&record, Event::clicked); });
      widget = button;
      break;
    }
    case Kind::check_box: {
      auto* box = new QCheckBox(text, window);
      box->setFont(font_of(record.font));
      paint_with(box, colours, QPalette::WindowText, QPalette::Window);
      // A check box fills no background by itself; without this the back colour would not show.
      box->setAutoFillBackground(true);
      const StartState* state = start_state_of(definition, record);
      // Ticked at creation: that is no click.
      box->setChecked(state != nullptr && state->ticked);
      // Every later change of the tick is the user's, and each is one click,
      // however it came: the mouse, Space, or an assistive tool's Toggle,
      // which changes the tick without a clicked signal.
      QObject::connect(box, &QCheckBox::toggled, box,
                       [&record] { raise_event(&record, Event::clicked); });
      widget = box;
      break;
    }
    case Kind::group_box: {
      auto* group = new GroupFrame(text, window);
      group->setFont(font_of(record.font));
      group->setFocusPolicy(Qt::NoFocus);
      paint_with(group, colours, QPalette::WindowText, QPalette::Window);
      group->setAutoFillBackground(true);
      widget = group;
      break;
    }
    case Kind::timer: {
      timer = new TimerControl(record, window);
      const StartState* state = start_state_of(definition, record);
      timer->write_interval(state != nullptr ? state->interval : 0);
      break;
    }
  }

  if (widget != nullptr) {
    widget->setObjectName(to_qstring(record.name));
    // Edit and combo boxes have already set their own height, which the record's height would
    // overwrite here.
    if (record.kind != Kind::edit_box && !(record.kind == Kind::combo_box_drop_down ||
                                           record.kind == Kind::combo_box_drop_down_list))
      widget->setGeometry(record.left, record.top, record.width, record.height);
    widget->setEnabled(!record.disabled);
    // Without a tab stop a click can still give focus. Widgets that take no focus, such as the
    // group box, are left out, or a click would start to focus them.
    if (!record.tab_stop && widget->focusPolicy() != Qt::NoFocus) widget->setFocusPolicy(Qt::ClickFocus);
    // An explicit hide keeps Qt from showing the control along with its window; it needs a show of
    // its own. The record's shown flag is not read here.
    widget->hide();
  }
  return Control{&record, widget, timer};
}

}  // namespace form
