#pragma once

namespace form {

// Before the application object exists: where an X display is at hand and the
// user has chosen no platform (QT_QPA_PLATFORM), the window goes to X11, whose
// window managers keep its fixed frame and put it where it belongs; a Wayland
// compositor does neither. A user's own choice stands.
void prefer_x11_platform();

}  // namespace form
