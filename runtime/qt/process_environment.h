#pragma once
// What the process takes from its surroundings at start-up, and what it keeps
// Qt from taking: the command line, the session's bus and runtime directory,
// the display, and Qt's own texts in the user's language.
#include <string>

class QCoreApplication;

namespace form {

// The command line Qt is given: the program's name alone. The program takes no
// options, so none of Qt's own (-reverse, -stylesheet, ...) may reach it.
class QtCommandLine {
 public:
  QtCommandLine(int argc, char** argv, const char* fallback_name);
  QtCommandLine(const QtCommandLine&) = delete;
  QtCommandLine& operator=(const QtCommandLine&) = delete;
  // Qt keeps references to both for the application's whole life.
  int& count() { return count_; }
  char** values() { return values_; }

 private:
  int count_ = 1;
  char* values_[2];
};

// Lives while the application object is made. Qt then finds the session's bus
// and runtime directory where the session has them, and launches or creates
// neither when there are none. Qt's messages are held back meanwhile: if no
// display platform starts, one line on stderr says which display or platform
// failed and the process ends with -1; otherwise they go out as usual at the end.
class PlatformStart {
 public:
  PlatformStart();
  ~PlatformStart() { finish(); }
  // Once the application object stands; the first call counts.
  void finish();
  PlatformStart(const PlatformStart&) = delete;
  PlatformStart& operator=(const PlatformStart&) = delete;

 private:
  bool finished_ = false;
  bool runtime_directory_lent_ = false;
};

// What failed, from Qt's platform request and the display variables; a null or
// empty value is an unset one.
std::string platform_failure(const char* platform, const char* x_display, const char* wayland_display);

// The address for the session bus when the environment names none: the
// session's socket in the runtime directory, or one that connects to nothing,
// so that no bus is launched.
std::string session_bus_address(const char* runtime_directory);

// Qt's own catalogue (menus, standard buttons) for the system locale.
void install_qt_translations(QCoreApplication& application);

}  // namespace form
