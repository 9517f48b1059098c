/*
 * Joins the window description to the routines its bindings name and supplies the start routine.
 * That routine prepares the runtime and the floating-point state before the window is loaded, so
 * that they are in place when the message loop begins to deliver clicks and ticks.
 */
#include "calculator/program.h"

#include "calculator/calculate.h"
#include "calculator/main_window_definition.h"
#include "calculator/window_events.h"
#include "form/floating_point.h"
#include "morvane_version.h"

namespace calculator {
namespace {

// Each name a binding uses needs an entry here with the same spelling; find_definition_fault
// reports a binding that finds none.
const form::Handler handlers[] = {
    {"calculate", calculate},
    {"on_window_created", on_window_created},
    {"on_window_moved", on_window_moved},
    {"on_auto_calc_clicked", on_auto_calc_clicked},
    {"on_timer_tick", on_timer_tick},
};

}  // namespace

const form::Program program{
    .start_window = &main_window,
    .handlers = handlers,
    .start = program_start,
    .name = MORVANE_PRODUCT_NAME,
    .version = MORVANE_VERSION,
    .organisation = MORVANE_ORGANIZATION_NAME,
    .desktop_file = MORVANE_APP_ID,
};

void init_global_values() {}  // the program has no global values
void on_program_end() {}
void empty_routine() {}

int startup_subroutine() {
  empty_routine();
  return 0;
}

int program_start() {
  form::initialise_runtime();
  // The extended products of the calculation rely on this from here on.
  form::reset_floating_point_environment();
  init_global_values();
  form::register_exit_routine(on_program_end);
  startup_subroutine();
  form::load_window();
  form::run_message_loop();
  return 0;
}

}  // namespace calculator
