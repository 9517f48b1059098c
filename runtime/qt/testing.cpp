/*
 * Gives tests a way to set up the shared Runtime state, look into it and clear it again. The
 * lookups go through find, which answers null for an unknown name, where control_named would end
 * in a fatal error.
 */
#include "testing.h"

#include <QApplication>

#include "form_window.h"
#include "gbk.h"
#include "runtime.h"
#include "timer_control.h"

namespace form::testing {
namespace {

const Control* find(const QString& name) {
  const Runtime& rt = runtime();
  const auto found = rt.by_name.find(to_text(name));
  return found == rt.by_name.end() ? nullptr : &rt.controls[found->second];
}

}  // namespace

void attach(QApplication& application, const Program& program) {
  install_runtime_machinery(application);
  // Only the address is kept, so the program must outlive its use by the runtime.
  runtime().program = &program;
}

void detach() {
  Runtime& rt = runtime();
  // Events stay suspended during the teardown, so nothing that destroying the widgets sets off can
  // reach a handler.
  rt.events_suspended = true;
  delete rt.window.data();
  forget_window();
  rt.exit_routines.clear();
  rt.bindings.clear();
  rt.events_suspended = false;
}

QWidget* window() { return runtime().window.data(); }

QWidget* widget(const QString& name) {
  const Control* control = find(name);
  return control != nullptr ? control->widget : nullptr;
}

int timer_interval(const QString& name) {
  const Control* control = find(name);
  return control != nullptr && control->timer != nullptr ? control->timer->interval() : -1;
}

std::string gbk(const QString& text) { return to_text(text); }

}  // namespace form::testing
