// A program on the runtime whose life the tests watch from outside: what its
// routines do, the error box it shows (read and dismissed here), its exit code.
#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "form/program.h"
#include "form/properties.h"
#include "probe_definition.h"
#include "error_box_reader.h"
#include "testing.h"

namespace {

void say(const char* what) {
  std::printf("%s\n", what);
  std::fflush(stdout);
}

void on_end() { say("program-end routine"); }
void on_end_again() { say("second program-end routine"); }
void on_created() {}
void on_click() {}

const form::Handler handlers[] = {{"on_created", on_created}, {"on_click", on_click}};

const form::EventBinding good_bindings[] = {{form::the_window, form::Event::created, "on_created"}};
const form::EventBinding unknown_handler[] = {{form::the_window, form::Event::created, "on_nothing"}};

constexpr form::ControlRecord twice_named[] = {
    {"group", form::Kind::group_box, "", nullptr, 0, 0, 10, 10, true, false, "", nullptr},
    {"group", form::Kind::label, "", nullptr, 0, 0, 10, 10, true, false, "", nullptr},
};

const form::WindowDefinition good = probe::window(good_bindings);
const form::WindowDefinition bad_binding = probe::window(unknown_handler);
const form::WindowDefinition bad_names = probe::window(good_bindings, twice_named);

const char* mode = "";

int start() {
  error_box_reader::watch();
  form::initialise_runtime();
  form::register_exit_routine(on_end);
  form::register_exit_routine(on_end_again);
  form::register_exit_routine(on_end);  // already there: adds nothing
  if (std::strcmp(mode, "fatal-with-code") == 0) form::report_fatal_error("probe", 7);
  form::load_window();
  if (std::strcmp(mode, "close") == 0)
    QTimer::singleShot(50, [] { form::testing::window()->close(); });
  say("loop");
  form::run_message_loop();
  say("loop ended");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  mode = argc > 1 ? argv[1] : "close";
  const form::WindowDefinition* window = &good;
  if (std::strcmp(mode, "bad-binding") == 0) window = &bad_binding;
  if (std::strcmp(mode, "bad-names") == 0) window = &bad_names;
  if (std::strcmp(mode, "no-start-window") == 0) window = nullptr;
  static const form::Program program{window, handlers, start};
  return form::run_process(argc, argv, program);
}
