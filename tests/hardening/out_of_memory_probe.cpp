// The calculator as it starts, with one routine swapped for one that needs a
// Text too large for any memory. Prints the error box that follows and presses
// its button. Usage: out_of_memory_probe start|created|click|tick
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "calculator/calculate.h"
#include "calculator/main_window_definition.h"
#include "calculator/program.h"
#include "calculator/window_events.h"
#include "form/program.h"
#include "out_of_memory_probe.h"
#include "error_box_reader.h"
#include "testing.h"
#include "text/text.h"

#if defined(__SANITIZE_ADDRESS__)
// An allocation this size is refused outright by AddressSanitizer unless it may
// hand back null, as malloc does.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

namespace {

std::string_view mode;

void need_an_enormous_text() {
  const form::Text text(enormous_text_size, '0');
  std::printf("made a text of %zu bytes\n", text.size());
}

int start() {
  error_box_reader::watch();
  if (mode == "start") need_an_enormous_text();
  if (mode == "click") {
    // Loading handles waiting events too: click once the loop shows the window.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer] {
      QWidget* window = form::testing::window();
      if (window == nullptr || !window->isVisible()) return;
      timer->stop();
      qobject_cast<QAbstractButton*>(form::testing::widget(QStringLiteral("按钮1")))->click();
    });
    timer->start(0);
  }
  return calculator::program_start();
}

}  // namespace

int main(int argc, char** argv) {
  mode = argc > 1 ? argv[1] : "";
  static form::Handler handlers[] = {
      {"calculate", calculator::calculate},
      {"on_window_created", calculator::on_window_created},
      {"on_window_moved", calculator::on_window_moved},
      {"on_auto_calc_clicked", calculator::on_auto_calc_clicked},
      {"on_timer_tick", calculator::on_timer_tick},
  };
  // The routine that the mode's event runs.
  const char* swapped = mode == "created" ? "on_window_created"
                        : mode == "click" ? "calculate"
                        : mode == "tick"  ? "on_timer_tick"
                                          : nullptr;
  for (form::Handler& handler : handlers)
    if (swapped != nullptr && std::strcmp(handler.name, swapped) == 0) handler.routine = need_an_enormous_text;
  static const form::Program program{.start_window = &calculator::main_window, .handlers = handlers, .start = start};
  return form::run_process(argc, argv, program);
}
