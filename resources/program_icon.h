#pragma once

#include <QString>

namespace morvane {

// The sizes, in pixels, at which the Qt resource holds the program icon.
inline constexpr int program_icon_sizes[] = {16, 20, 22, 24, 32, 40, 48, 64, 96, 128, 256};

// The resource path of the program icon at `size` pixels: ":/DEFAULT_ICON/16.png" for 16.
QString program_icon_path(int size);

}  // namespace morvane
