#pragma once
#include "runtime.h"

class QWidget;

namespace form {

// Creates one control of the definition, hidden, as a child of the window,
// with the settings of its kind, its list and its starting state.
Control create_control(const WindowDefinition& definition, const ControlRecord& record,
                       QWidget* window);

}  // namespace form
