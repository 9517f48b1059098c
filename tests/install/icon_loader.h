#pragma once
#include <QIcon>

// Builds the window icon the way a library between the program and its resources would.
QIcon load_window_icon();
