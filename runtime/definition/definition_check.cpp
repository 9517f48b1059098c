/*
 * Tests a window definition for consistency and returns the first fault as a sentence, or an empty
 * text if it finds none. Control names are tested first, because the later tables refer to
 * controls by name and a lookup is only unambiguous once names are present and unique. The tables
 * for kinds, colours, lists, start states and bindings follow, each with a set that catches a
 * second row for the same key.
 */
#include "definition/definition_check.h"

#include <set>
#include <string_view>

namespace form {
namespace {

// The switch has no default, so a compiler can warn when a new kind is not listed. A number
// outside the enumeration falls through to false.
bool is_known(Kind kind) {
  switch (kind) {
    case Kind::label:
    case Kind::edit_box:
    case Kind::combo_box_drop_down:
    case Kind::combo_box_drop_down_list:
    case Kind::button:
    case Kind::check_box:
    case Kind::group_box:
    case Kind::timer:
      return true;
  }
  return false;
}

bool is_combo(Kind kind) {
  return kind == Kind::combo_box_drop_down || kind == Kind::combo_box_drop_down_list;
}

// A null source is the window, which raises only created, moved and resized. A control raises none
// of these, and what it does raise depends on its kind.
bool raises(const ControlRecord* source, Event event) {
  if (source == nullptr)
    return event == Event::created || event == Event::moved || event == Event::resized;
  switch (event) {
    case Event::clicked:
      return source->kind == Kind::button || source->kind == Kind::check_box;
    case Event::tick:
      return source->kind == Kind::timer;
    case Event::content_changed:
      return source->kind == Kind::edit_box;
    default:
      return false;
  }
}

std::string quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

}  // namespace

bool can_take_focus(Kind kind) {
  return kind == Kind::edit_box || is_combo(kind) || kind == Kind::button ||
         kind == Kind::check_box;
}

// Compares the characters, not the pointers, and returns the first match or null. The result
// points into the definition's own records and lasts only as long as they do. The name itself must
// not come from a null pointer, which is why callers below test for null first.
const ControlRecord* find_control(const WindowDefinition& definition, std::string_view name) {
  for (const ControlRecord& record : definition.controls)
    if (record.name != nullptr && name == record.name) return &record;
  return nullptr;
}

std::string find_definition_fault(const WindowDefinition& definition,
                                  std::span<const Handler> handlers) {
  if (definition.settings.title == nullptr) return "the window has no title";
  if (definition.settings.width <= 0 || definition.settings.height <= 0)
    return "the window has no size";

  // The sets here hold views of the definition's strings and compare them by content, so equal
  // names stored at different addresses still clash.
  std::set<std::string_view> names;
  for (const ControlRecord& record : definition.controls) {
    if (record.name == nullptr || *record.name == '\0') return "a control has no name";
    if (!names.insert(record.name).second) return "two controls are named " + quoted(record.name);
    if (!is_known(record.kind)) return quoted(record.name) + " is of an unknown kind";
    // A control may have zero width or height, unlike the window.
    if (record.width < 0 || record.height < 0) return quoted(record.name) + " has a negative size";
  }
  // A second pass, because a parent may come after its children in the record order.
  for (const ControlRecord& record : definition.controls) {
    if (record.parent == nullptr) continue;
    const ControlRecord* parent = find_control(definition, record.parent);
    if (parent == nullptr)
      return quoted(record.name) + " has the parent " + quoted(record.parent) + ", which does not exist";
    if (parent->kind != Kind::group_box)
      return quoted(record.name) + " has the parent " + quoted(record.parent) + ", which holds no controls";
    // Groups go one level deep: a parent must stand directly on the window. This also refuses a
    // group that names itself as its parent, and any longer circle of groups.
    if (parent->parent != nullptr) return quoted(record.parent) + " is nested inside another group";
  }

  std::set<Kind> kinds;
  for (const KindSettings& settings : definition.kinds)
    if (!is_known(settings.kind) || !kinds.insert(settings.kind).second)
      return "the settings of a kind are given twice or for an unknown kind";

  std::set<std::string_view> coloured;
  for (const BackColour& colour : definition.back_colours) {
    // A null name is treated like an unknown one, as building a string view from null is
    // undefined.
    const ControlRecord* control = colour.control ? find_control(definition, colour.control) : nullptr;
    if (control == nullptr) return "a back colour names a control that does not exist";
    if (!coloured.insert(colour.control).second)
      return quoted(colour.control) + " has two back colours";
  }

  std::set<std::string_view> listed;
  for (const ListRecord& list : definition.lists) {
    const ControlRecord* control = list.control ? find_control(definition, list.control) : nullptr;
    if (control == nullptr) return "a list names a control that does not exist";
    if (!is_combo(control->kind)) return quoted(list.control) + " has a list but is no combo box";
    if (!listed.insert(list.control).second) return quoted(list.control) + " has two lists";
    for (const ListEntry& entry : list.entries)
      if (entry.caption == nullptr) return quoted(list.control) + " has an entry without a caption";
  }

  std::set<std::string_view> started;
  for (const StartState& state : definition.start_states) {
    const ControlRecord* control = state.control ? find_control(definition, state.control) : nullptr;
    if (control == nullptr) return "a starting state names a control that does not exist";
    if (control->kind != Kind::check_box && control->kind != Kind::timer)
      return quoted(state.control) + " has a starting state but is no check box or timer";
    if (!started.insert(state.control).second)
      return quoted(state.control) + " has two starting states";
  }

  // The window is entered under the empty name. It cannot clash with a control, since empty
  // control names were refused above.
  std::set<std::pair<std::string_view, Event>> bound;
  for (const EventBinding& binding : definition.bindings) {
    const ControlRecord* source = nullptr;
    if (binding.source != the_window) {
      source = find_control(definition, binding.source);
      if (source == nullptr) return "a binding names the control " + quoted(binding.source) + ", which does not exist";
    }
    const std::string source_name = binding.source ? quoted(binding.source) : "the window";
    // Tested before the handler is looked up, so an event the source cannot raise is reported as
    // such even if the handler is missing too.
    if (!raises(source, binding.event)) return source_name + " does not raise the bound event";
    if (!bound.insert({binding.source ? binding.source : "", binding.event}).second)
      return source_name + " has two handlers for one event";
    bool found = false;
    // The null tests must come before the comparison, which would otherwise build a string view
    // from null. An entry with a matching name but no routine does not count as found.
    for (const Handler& handler : handlers)
      found = found || (handler.name != nullptr && binding.handler != nullptr &&
                        std::string_view(handler.name) == binding.handler && handler.routine != nullptr);
    if (!found)
      return source_name + " is bound to " + quoted(binding.handler ? binding.handler : "") +
             ", a handler the program does not have";
  }
  return {};
}

}  // namespace form
