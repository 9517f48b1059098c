// A program on the runtime whose life the tests watch from outside: what its
// routines do, the error box it shows (read and dismissed here), its exit code.
#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "form/program.h"
#include "form/properties.h"
#include "probe_definition.h"
#include "error_box_reader.h"
#include "runtime.h"
#include "testing.h"

namespace {

void say(const std::string& what) {
  std::printf("%s\n", what.c_str());
  std::fflush(stdout);
}

const char* mode = "";
bool is(const char* name) { return std::strcmp(mode, name) == 0; }

// The box's content-changed event, raised as the box itself raises it. At the
// end no control is left to write, so that is how an event gets raised then.
void raise_box_changed() { form::raise_event(&probe::controls[0], form::Event::content_changed); }

void on_end() {
  say("program-end routine");
  if (is("event-at-shutdown")) {
    raise_box_changed();
    say("raised the box's event at shutdown");
  }
}
void on_end_again() { say("second program-end routine"); }
void on_created() { say("created"); }
void on_click() {}
void on_changed() { say("box changed"); }

// Writes the box once, from inside whatever the runtime is doing when the box
// next gets an event of any kind.
class WriteOnNextEvent : public QObject {
 public:
  explicit WriteOnNextEvent(const char* when) : QObject(qApp), when_(when) { qApp->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent*) override {
    if (when_ != nullptr && watched == form::testing::widget(QStringLiteral("box"))) {
      const std::string when = std::exchange(when_, nullptr);
      form::write_text("box", "written " + when);
      say("wrote the box " + when);
    }
    return false;
  }

 private:
  const char* when_;
};

void write_box_under_the_error_box() {
  form::write_text("box", "written under the error box");
  say("wrote the box under the error box");
}

const form::Handler handlers[] = {
    {"on_created", on_created}, {"on_click", on_click}, {"on_changed", on_changed}};

const form::EventBinding good_bindings[] = {{form::the_window, form::Event::created, "on_created"},
                                            {"box", form::Event::content_changed, "on_changed"}};
const form::EventBinding unknown_handler[] = {{form::the_window, form::Event::created, "on_nothing"}};

constexpr form::ControlRecord twice_named[] = {
    {"group", form::Kind::group_box, "", nullptr, 0, 0, 10, 10, true, false, "", nullptr},
    {"group", form::Kind::label, "", nullptr, 0, 0, 10, 10, true, false, "", nullptr},
};

const form::WindowDefinition good = probe::window(good_bindings);
const form::WindowDefinition bad_binding = probe::window(unknown_handler);
const form::WindowDefinition bad_names = probe::window(good_bindings, twice_named);

int start() {
  error_box_reader::watch(is("write-under-error-box") ? write_box_under_the_error_box : nullptr);
  form::initialise_runtime();
  form::register_exit_routine(on_end);
  form::register_exit_routine(on_end_again);
  form::register_exit_routine(on_end);  // already there: adds nothing
  if (is("fatal-with-code")) form::report_fatal_error("probe", 7);
  if (is("write-while-loading")) new WriteOnNextEvent("while loading");
  form::load_window();
  if (is("close") || is("write-while-loading") || is("event-at-shutdown"))
    QTimer::singleShot(50, [] { form::testing::window()->close(); });
  if (is("write-under-error-box")) QTimer::singleShot(50, [] { form::report_fatal_error("probe"); });
  say("loop");
  form::run_message_loop();
  say("loop ended");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  mode = argc > 1 ? argv[1] : "close";
  const form::WindowDefinition* window = &good;
  if (is("bad-binding")) window = &bad_binding;
  if (is("bad-names")) window = &bad_names;
  if (is("no-start-window")) window = nullptr;
  static const form::Program program{window, handlers, start};
  return form::run_process(argc, argv, program);
}
