/*
 * Declares the handlers that window events reach through the program's handler table.
 */
#pragma once

namespace calculator {

void on_window_created();
void on_window_moved();
void on_auto_calc_clicked();
void on_timer_tick();

}  // namespace calculator
