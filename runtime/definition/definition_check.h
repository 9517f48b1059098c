#pragma once
#include <span>
#include <string>

#include "definition/window_definition.h"

namespace form {

// The first fault of a definition, described for a developer; empty when the
// definition is sound: unique names, known kinds, parents that exist and can
// hold children, settings and lists on controls of the right kind, and every
// binding on an event its source raises, naming a handler the program has.
std::string find_definition_fault(const WindowDefinition& definition,
                                  std::span<const Handler> handlers);

// The record of a control, or nullptr.
const ControlRecord* find_control(const WindowDefinition& definition, std::string_view name);

bool can_take_focus(Kind kind);

}  // namespace form
