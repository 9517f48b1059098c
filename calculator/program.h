#pragma once
#include "form/program.h"

namespace calculator {

// The window, the handlers its bindings name, and the start routine.
extern const form::Program program;

int program_start();
void init_global_values();
void on_program_end();
int startup_subroutine();
void empty_routine();

}  // namespace calculator
