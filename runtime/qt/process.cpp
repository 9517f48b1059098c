// Start-up, the message loop, shutdown and fatal errors.
#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "definition/definition_check.h"
#include "fatal_messages.h"
#include "form_window.h"
#include "gbk.h"
#include "keyboard.h"
#include "memory.h"
#include "platform_choice.h"
#include "process_environment.h"
#include "runtime.h"
#include "runtime_style.h"

namespace form {
namespace {

// Runs while the application object still exists, since widgets must be destroyed before it.
// Events are suspended before the window goes, and deleting a null pointer is harmless if it has
// already gone.
void shut_down() {
  Runtime& rt = runtime();
  rt.events_suspended = true;
  delete rt.window.data();
  forget_window();
  // A routine registered while the list runs still gets its turn.
  for (std::size_t i = 0; i < rt.exit_routines.size(); ++i) run_guarded(rt.exit_routines[i]);
  // Cleared only after the loop, so a routine that registers itself again while running is still
  // found as a duplicate and does not run twice.
  rt.exit_routines.clear();
}

}  // namespace

void install_runtime_machinery(QApplication& application) {
  application.setQuitOnLastWindowClosed(false);
  application.setStyle(new RuntimeStyle);
  // A filter on the application object sees events before their target does. The rules object is a
  // function-local static, so it outlives the application.
  application.installEventFilter(&keyboard_rules());
}

int run_process(int argc, char** argv, const Program& program) {
  prefer_x11_platform();
  QtCommandLine command_line(argc, argv, program.name);
  // Must stand before the application is constructed and be finished right after it: in between it
  // holds Qt's messages and may lend an environment variable.
  PlatformStart platform_start;
  QApplication application(command_line.count(), command_line.values());
  platform_start.finish();
  install_qt_translations(application);
  if (program.name != nullptr) QApplication::setApplicationName(QString::fromUtf8(program.name));
  if (program.version != nullptr) QApplication::setApplicationVersion(QString::fromUtf8(program.version));
  if (program.organisation != nullptr) QApplication::setOrganizationName(QString::fromUtf8(program.organisation));
  if (program.desktop_file != nullptr) QGuiApplication::setDesktopFileName(QString::fromUtf8(program.desktop_file));
  install_runtime_machinery(application);
  Runtime& rt = runtime();
  rt.program = &program;
  try {
    if (program.start != nullptr) program.start();
  } catch (const std::bad_alloc&) {
    // Out of memory outside any handler: while loading, say.
    report_fatal_error(message_allocation_failed(failed_allocation_size()));
  }
  shut_down();
  return rt.quit_code;
}

// Turns the definition's handler names into routine pointers. Old bindings are dropped first, so a
// second call does not double them.
void initialise_runtime() {
  Runtime& rt = runtime();
  rt.bindings.clear();
  if (rt.program == nullptr) report_fatal_error(message_definition_unreadable);
  const WindowDefinition* definition = rt.program->start_window;
  if (definition == nullptr) return;  // nothing to read; loading reports it
  const std::string fault = find_definition_fault(*definition, rt.program->handlers);
  if (!fault.empty()) {
    std::fprintf(stderr, "morvane: window definition: %s\n", fault.c_str());
    report_fatal_error(message_definition_unreadable);
  }
  for (const EventBinding& binding : definition->bindings) {
    // The search does not stop at a match: of two handlers with the same name, the later one is
    // bound.
    Routine routine = nullptr;
    for (const Handler& handler : rt.program->handlers)
      if (std::string_view(handler.name) == binding.handler) routine = handler.routine;
    // A null source stands for the window itself, matching the null that load_window passes to
    // raise_event.
    const ControlRecord* source =
        binding.source == the_window ? nullptr : find_control(*definition, binding.source);
    rt.bindings.push_back({source, binding.event, routine});
  }
}

void register_exit_routine(Routine routine) {
  Runtime& rt = runtime();
  if (routine == nullptr) return;
  for (Routine registered : rt.exit_routines)
    if (registered == routine) return;
  rt.exit_routines.push_back(routine);
}

// Blocks until the application is told to exit. Without a window it returns at once and leaves
// quit_code as it was.
void run_message_loop() {
  Runtime& rt = runtime();
  if (rt.window.isNull()) return;
  rt.loop_running = true;
  rt.quit_code = QApplication::exec();
  rt.loop_running = false;
}

// Does not return. Events are suspended first because the message box runs an event loop of its
// own. Before the application object exists, stderr is the only output; the code appears only in
// the box.
void report_fatal_error(std::string_view message, std::int32_t code) {
  Runtime& rt = runtime();
  rt.events_suspended = true;
  std::fprintf(stderr, "morvane: fatal error: %s\n",
               to_qstring(message).toLocal8Bit().constData());
  if (QApplication::instance() != nullptr) {
    QMessageBox box(QMessageBox::Critical, to_qstring(fatal_box_title),
                    to_qstring(fatal_box_text(message, code)), QMessageBox::Ok);
    box.exec();
  }
  rt.exit_routines.clear();
  // _Exit need not flush stdio buffers, so pending output is written here.
  std::fflush(nullptr);
  // Nothing may run after a fatal error: no destructors, no program-end routines.
  std::_Exit(-1);
}

}  // namespace form
