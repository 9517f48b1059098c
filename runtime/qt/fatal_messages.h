#pragma once
#include <cstddef>

#include "text/text.h"

namespace form {

extern const char* const message_definition_unreadable;
extern const char* const message_start_window_not_loadable;
Text message_allocation_failed(std::size_t bytes);

// The error box's title and text.
extern const char* const fatal_box_title;
Text fatal_box_text(std::string_view message, long long code);

}  // namespace form
