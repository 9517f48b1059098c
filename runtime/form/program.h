#pragma once
// What the form runtime offers a program for its start-up and shutdown. No Qt
// here: the program sees only this and the property operations.
#include <cstdint>
#include <span>
#include <string_view>

#include "definition/window_definition.h"

namespace form {

struct Program {
  const WindowDefinition* start_window;
  std::span<const Handler> handlers;
  int (*start)();  // the start routine; the runtime calls it once
  // Who the program is, for the desktop: name, version, organisation.
  const char* name = nullptr;
  const char* version = nullptr;
  const char* organisation = nullptr;
  const char* desktop_file = nullptr;  // the desktop entry's id, without .desktop
};

// Starts the process's runtime, calls the program's start routine and shuts
// down; the result is the process's exit code.
int run_process(int argc, char** argv, const Program& program);

// Reads the program's window definition and binds its events to the program's
// handlers; a definition that fails the check is a fatal error.
void initialise_runtime();

// Called once each, in the order registered, at a normal end.
void register_exit_routine(Routine routine);

// Creates the start window, raises created, moved and resized, and shows it.
void load_window();

// Returns when the last window is gone.
void run_message_loop();

// Shows the error box and ends the process with exit code -1.
[[noreturn]] void report_fatal_error(std::string_view message, std::int32_t code = 0);

}  // namespace form
