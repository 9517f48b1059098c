#pragma once
#include <QObject>

#include <vector>

#include "runtime.h"

namespace form {

// The window's keys, looked at before any control (or an open combo list)
// sees them: Tab and Shift+Tab walk the Tab order, Esc closes the window.
class KeyboardRules : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

KeyboardRules& keyboard_rules();

// The focus candidates as they are now, in Tab order.
std::vector<Control*> tab_order();

void move_focus(bool forward);

}  // namespace form
