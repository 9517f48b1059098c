#include "process_environment.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageLogContext>
#include <QTranslator>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <vector>

namespace form {
namespace {

std::string_view value(const char* text) { return text != nullptr ? std::string_view(text) : std::string_view(); }

std::string_view environment(const char* name) { return value(std::getenv(name)); }

bool owned_by_us(const struct stat& status) { return status.st_uid == geteuid(); }

// A directory only its owner, this user, can enter: what Qt and the session
// accept as a runtime directory.
bool private_directory(const std::string& path) {
  struct stat status {};
  return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && owned_by_us(status) &&
         (status.st_mode & 07777) == 0700;
}

bool own_socket(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && owned_by_us(status);
}

// Where the login session keeps its runtime files when the environment does
// not say so, as a session started without pam_systemd's variables has it.
std::string session_runtime_directory() {
  const std::string path = "/run/user/" + std::to_string(geteuid());
  return private_directory(path) ? path : std::string();
}

// D-Bus addresses escape every byte but these.
std::string escaped_for_address(std::string_view path) {
  static constexpr std::string_view plain =
      "-_/.\\*0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string out;
  for (const char c : path) {
    if (plain.find(c) != std::string_view::npos) {
      out += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02x", static_cast<unsigned char>(c));
      out += hex;
    }
  }
  return out;
}

// Qt's messages while the application object is made.
struct HeldMessage {
  QtMsgType type;
  std::string category, file, function;
  int line;
  QString text;
};
std::mutex held_lock;
std::vector<HeldMessage> held;
QtMessageHandler previous_handler = nullptr;

[[noreturn]] void end_without_display() {
  const std::string what =
      platform_failure(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
  std::fprintf(stderr, "morvane: fatal error: %s\n", what.c_str());
  std::fflush(nullptr);
  // As after any fatal error: nothing more runs, and the exit code is -1.
  std::_Exit(-1);
}

void hold_message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // The only fatal message while the application is being made is Qt's
  // "no platform plugin could be initialized", which would abort.
  if (type == QtFatalMsg) end_without_display();
  const std::lock_guard<std::mutex> lock(held_lock);
  held.push_back({type, std::string(value(context.category)), std::string(value(context.file)),
                  std::string(value(context.function)), context.line, text});
}

}  // namespace

QtCommandLine::QtCommandLine(int argc, char** argv, const char* fallback_name) {
  static char default_name[] = "morvane";
  char* name = argc > 0 && argv != nullptr ? argv[0] : nullptr;
  if (name == nullptr) name = fallback_name != nullptr ? const_cast<char*>(fallback_name) : default_name;
  values_[0] = name;
  values_[1] = nullptr;
}

PlatformStart::PlatformStart() {
  const std::string runtime_directory(environment("XDG_RUNTIME_DIR"));
  const std::string session_directory = runtime_directory.empty() ? session_runtime_directory() : runtime_directory;
  // Without an address libdbus would launch a bus of its own, which outlives
  // the program and writes under ~/.dbus.
  if (environment("DBUS_SESSION_BUS_ADDRESS").empty())
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(session_bus_address(session_directory.c_str())));
  // While it starts, Qt looks into the runtime directory for a sandbox's
  // marker file, and without one it creates /tmp/runtime-$USER first. It only
  // looks, so the session's directory or, failing that, the user's private
  // home serves for that look; the variable is unset again afterwards.
  if (runtime_directory.empty()) {
    std::string lent = session_directory;
    if (lent.empty() && private_directory(std::string(environment("HOME")))) lent = environment("HOME");
    if (!lent.empty()) {
      qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(lent));
      runtime_directory_lent_ = true;
    }
  }
  previous_handler = qInstallMessageHandler(hold_message);
}

void PlatformStart::finish() {
  if (finished_) return;
  finished_ = true;
  qInstallMessageHandler(previous_handler);
  if (runtime_directory_lent_) qunsetenv("XDG_RUNTIME_DIR");
  std::vector<HeldMessage> messages;
  {
    const std::lock_guard<std::mutex> lock(held_lock);
    messages.swap(held);
  }
  for (const HeldMessage& message : messages) {
    const QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                     message.category.c_str());
    qt_message_output(message.type, context, message.text);
  }
}

std::string platform_failure(const char* platform, const char* x_display, const char* wayland_display) {
  const std::string_view asked = value(platform);
  // The plugin's name, without its options ("xcb:...") and fallbacks (";...").
  const std::string_view name = asked.substr(0, asked.find_first_of(":;"));
  if (name.starts_with("wayland")) {
    const std::string_view display = value(wayland_display).empty() ? "wayland-0" : value(wayland_display);
    return "cannot open Wayland display \"" + std::string(display) + "\"";
  }
  if (!name.empty() && name != "xcb") return "cannot start the display platform \"" + std::string(asked) + "\"";
  if (value(x_display).empty()) return "no display: DISPLAY is not set";
  return "cannot open display \"" + std::string(x_display) + "\"";
}

std::string session_bus_address(const char* runtime_directory) {
  const std::string directory(value(runtime_directory));
  if (!directory.empty() && own_socket(directory + "/bus")) return "unix:path=" + escaped_for_address(directory + "/bus");
  return "disabled:";
}

void install_qt_translations(QCoreApplication& application) {
  auto* catalogue = new QTranslator(&application);
  if (catalogue->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(catalogue);
  else
    delete catalogue;
}

}  // namespace form
