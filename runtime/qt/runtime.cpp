/*
 * Holds the single Runtime object and the lookups and event dispatch built on it. An event goes
 * from raise_event to the routine bound to its source, which runs inside run_guarded. Controls are
 * found by name or by widget through maps of indices into one vector.
 */
#include "runtime.h"

#include <QWidget>

#include <new>

#include "form_window.h"

#include "fatal_messages.h"
#include "memory.h"

namespace form {

Runtime& runtime() {
  static Runtime state;
  return state;
}

void run_guarded(Routine routine) {
  forget_failed_allocation();
  try {
    routine();
  } catch (const std::bad_alloc&) {
    report_fatal_error(message_allocation_failed(failed_allocation_size()));
  }
}

void raise_event(const ControlRecord* source, Event event) {
  Runtime& rt = runtime();
  if (rt.events_suspended) return;
  // Only the first match runs. Returning straight after it means the loop does not go on over
  // bindings the routine may have changed.
  for (const Binding& binding : rt.bindings)
    if (binding.source == source && binding.event == event) {
      run_guarded(binding.routine);
      return;
    }
}

Control& control_named(std::string_view name) {
  Runtime& rt = runtime();
  const auto found = rt.by_name.find(name);
  if (found == rt.by_name.end())
    report_fatal_error("no control named " + std::string(name) + " in the loaded window");
  return rt.controls[found->second];
}

Control* control_of(const QWidget* widget) {
  Runtime& rt = runtime();
  for (const QObject* object = widget; object != nullptr; object = object->parent()) {
    const auto found = rt.by_widget.find(static_cast<const QWidget*>(object));
    if (found != rt.by_widget.end()) return &rt.controls[found->second];
    if (object == static_cast<const QObject*>(rt.window.data())) return nullptr;
  }
  return nullptr;
}

void forget_window() {
  Runtime& rt = runtime();
  // Both maps hold indices into controls, so all three are emptied together.
  rt.controls.clear();
  rt.by_name.clear();
  rt.by_widget.clear();
}

}  // namespace form
