/*
 * Collects the 16 and 32 pixel resource images in one QIcon.
 */
#include "icon_loader.h"

QIcon load_window_icon() {
  QIcon icon;
  icon.addFile(QStringLiteral(":/DEFAULT_ICON/16.png"));
  icon.addFile(QStringLiteral(":/DEFAULT_ICON/32.png"));
  return icon;
}
