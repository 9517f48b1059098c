/*
 * Makes the constant description of the main window available to the program record, which names
 * it as the start window.
 */
#pragma once
#include "definition/window_definition.h"

namespace calculator {

extern const form::WindowDefinition main_window;

}  // namespace calculator
