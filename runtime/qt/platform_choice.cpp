#include "platform_choice.h"

#include <QByteArray>
#include <QtGlobal>

namespace form {

void prefer_x11_platform() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY")) return;
  // Should the X display not answer, the Wayland session still runs it.
  qputenv("QT_QPA_PLATFORM", QByteArray(qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "xcb;wayland"));
}

}  // namespace form
