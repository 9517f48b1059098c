#pragma once
// The runtime's own state: one program, one loaded window, one GUI thread.
#include <QPointer>

#include <unordered_map>
#include <vector>

#include "definition/window_definition.h"
#include "form/program.h"

class QApplication;
class QWidget;

namespace form {

class FormWindow;
class TimerControl;

struct Control {
  const ControlRecord* record;
  QWidget* widget;      // nullptr for the timer
  TimerControl* timer;  // the timer only
};

struct Binding {
  const ControlRecord* source;  // nullptr: the window
  Event event;
  Routine routine;
};

struct Runtime {
  const Program* program = nullptr;
  bool events_suspended = false;
  bool loop_running = false;
  int quit_code = 0;
  std::vector<Routine> exit_routines;
  std::vector<Binding> bindings;
  QPointer<FormWindow> window;
  std::vector<Control> controls;  // record order, while the window exists
  std::unordered_map<std::string_view, std::size_t> by_name;
  std::unordered_map<const QWidget*, std::size_t> by_widget;
};

Runtime& runtime();

// Runs the handler bound to the event, unless events are suspended.
void raise_event(const ControlRecord* source, Event event);

// The control of a name in the loaded window; a program that names another is
// broken, which is fatal.
Control& control_named(std::string_view name);

// The control that a widget is, or is part of (a combo's edit field or list).
Control* control_of(const QWidget* widget);

// Runs a routine of the program; running out of memory in it is fatal.
void run_guarded(Routine routine);

// Forgets the window's controls once the window is gone.
void forget_window();

// The application-wide parts: the style, the key rules, who decides to quit.
void install_runtime_machinery(QApplication& application);

}  // namespace form
