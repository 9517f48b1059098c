// This file's literals are compiled as GBK: they are the controls' names.
#include "calculator/window_events.h"

#include "calculator/calculate.h"
#include "form/properties.h"

namespace calculator {
namespace {

// The title as bytes, without a terminating zero.
constexpr std::string_view title_bytes = "Morvane V1.0    (2018-05-26)";
constexpr std::int32_t auto_calculation_period = 100;  // milliseconds
constexpr std::int32_t stopped = 0;

}  // namespace

void on_window_created() {
  const form::Text title = form::bytes_to_text(title_bytes.data(), title_bytes.size());
  form::write_title(title);
}

void on_window_moved() {
  if (!form::read_ticked("选择框1")) return;
  switch (form::read_window_state()) {
    case form::WindowState::normal:
      form::write_interval("时钟1", auto_calculation_period);
      break;
    case form::WindowState::minimised:
      form::write_interval("时钟1", stopped);
      break;
    case form::WindowState::maximised:
      break;  // left as it is
  }
}

void on_auto_calc_clicked() {
  form::write_interval("时钟1", form::read_ticked("选择框1") ? auto_calculation_period : stopped);
}

void on_timer_tick() { calculate(); }

}  // namespace calculator
