/*
 * Passes the command line and the program description to the form runtime and returns its result
 * as the exit code.
 */
#include "calculator/program.h"

int main(int argc, char** argv) { return form::run_process(argc, argv, calculator::program); }
