#pragma once
// Reading and writing the controls of the loaded window, by name. A read gives
// a Text of the caller's own; a write copies what it is given.
#include <cstdint>
#include <string_view>

#include "text/text.h"

namespace form {

enum class WindowState { normal, minimised, maximised };

// The text an edit box shows, or the text in a combo box's field.
Text read_text(std::string_view control);

// Raises the box's content-changed event once, after the box shows the text.
void write_text(std::string_view control, std::string_view text);

// The item value of the entry selected in a combo box; 0 with none selected.
std::int32_t read_item_value(std::string_view control);

bool read_ticked(std::string_view control);

// Negative counts as 0; an unchanged value leaves a running timer alone; any
// other value restarts it, its first tick one full period later.
void write_interval(std::string_view control, std::int32_t milliseconds);

void write_title(std::string_view title);

WindowState read_window_state();

}  // namespace form
