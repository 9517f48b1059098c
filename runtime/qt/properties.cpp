/*
 * Reads and writes a control's text, item value, tick or timer interval by its name, and the title
 * and state of the loaded window. The by-name functions find the control through control_named and
 * choose the Qt call by casting its widget. A kind that matches no cast reads as empty, 0 or false
 * and ignores a write. The window functions need no lookup and do nothing, or answer normal, while
 * no window exists.
 */
#include "form/properties.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "form_window.h"
#include "gbk.h"
#include "label.h"
#include "runtime.h"
#include "timer_control.h"

namespace form {

Text read_text(std::string_view name) {
  const Control& control = control_named(name);
  QWidget* widget = control.widget;
  // A timer has a null widget; each cast then gives null and the text reads as empty.
  if (auto* box = qobject_cast<QLineEdit*>(widget)) return to_text(box->text());
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return to_text(combo->currentText());
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return to_text(button->text());
  if (auto* label = dynamic_cast<Label*>(widget)) return to_text(label->caption());
  return {};
}

void write_text(std::string_view name, std::string_view text) {
  Control& control = control_named(name);
  const QString shown = to_qstring(text);
  QWidget* widget = control.widget;
  if (auto* box = qobject_cast<QLineEdit*>(widget)) {
    // An unchanged text is left alone, so a selection the user is copying
    // from survives the timer's rewrites.
    if (box->text() != shown) {
      // setText leaves the caret at the end, so it goes back to 0 to show the start of a long
      // text.
      box->setText(shown);
      box->setCursorPosition(0);
    }
    // Raised even when the text was unchanged; the handler has run by the time write_text returns.
    raise_event(control.record, Event::content_changed);
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    if (combo->isEditable()) combo->setEditText(shown);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(shown);
  } else if (auto* label = dynamic_cast<Label*>(widget)) {
    label->set_caption(shown);
  }
}

std::int32_t read_item_value(std::string_view name) {
  const auto* combo = qobject_cast<QComboBox*>(control_named(name).widget);
  // The index is -1 while no entry is selected.
  if (combo == nullptr || combo->currentIndex() < 0) return 0;
  return combo->currentData().toInt();
}

bool read_ticked(std::string_view name) {
  const auto* box = qobject_cast<QCheckBox*>(control_named(name).widget);
  return box != nullptr && box->checkState() == Qt::Checked;
}

void write_interval(std::string_view name, std::int32_t milliseconds) {
  if (TimerControl* timer = control_named(name).timer) timer->write_interval(milliseconds);
}

void write_title(std::string_view title) {
  Runtime& rt = runtime();
  if (!rt.window.isNull()) rt.window->setWindowTitle(to_qstring(title));
}

WindowState read_window_state() {
  const Runtime& rt = runtime();
  if (rt.window.isNull()) return WindowState::normal;
  const Qt::WindowStates state = rt.window->windowState();
  // Qt can set both flags at once; a maximised window that was then minimised reads as minimised.
  if (state & Qt::WindowMinimized) return WindowState::minimised;
  if (state & Qt::WindowMaximized) return WindowState::maximised;
  return WindowState::normal;
}

}  // namespace form
