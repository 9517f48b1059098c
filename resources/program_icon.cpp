/*
 * Builds the resource path without checking the size, so callers should take it from
 * program_icon_sizes.
 */
#include "program_icon.h"

namespace morvane {

QString program_icon_path(int size) {
  return QStringLiteral(":/DEFAULT_ICON/%1.png").arg(size);
}

}  // namespace morvane
