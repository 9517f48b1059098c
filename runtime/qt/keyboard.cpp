#include "keyboard.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>

#include <algorithm>

#include "definition/definition_check.h"
#include "form_window.h"

namespace form {
namespace {

// Keys aimed at the window, at a control inside it or at a combo box's
// dropped list. Any other window of its own, such as an edit field's context
// menu, runs its own loop and handles its own keys, whoever its parent is.
bool aimed_at_window(QObject* object) {
  Runtime& rt = runtime();
  if (rt.window.isNull() || !object->isWidgetType()) return false;
  const QWidget* target = static_cast<QWidget*>(object)->window();
  if (target == rt.window.data()) return true;
  for (const Control& control : rt.controls)
    if (auto* combo = qobject_cast<QComboBox*>(control.widget))
      if (combo->view() != nullptr && combo->view()->window() == target) return true;
  return false;
}

void close_open_list() {
  for (Control& control : runtime().controls)
    if (auto* combo = qobject_cast<QComboBox*>(control.widget))
      if (combo->view() != nullptr && combo->view()->isVisible()) combo->hidePopup();
}

}  // namespace

KeyboardRules& keyboard_rules() {
  static KeyboardRules rules;
  return rules;
}

std::vector<Control*> tab_order() {
  std::vector<Control*> candidates;
  for (Control& control : runtime().controls) {
    const ControlRecord& record = *control.record;
    if (control.widget == nullptr || !can_take_focus(record.kind) || !record.tab_stop) continue;
    if (!control.widget->isVisible() || !control.widget->isEnabled()) continue;
    candidates.push_back(&control);
  }
  // Record order, reversed, within one focus order.
  std::reverse(candidates.begin(), candidates.end());
  std::stable_sort(candidates.begin(), candidates.end(), [](const Control* a, const Control* b) {
    return a->record->focus_order < b->record->focus_order;
  });
  return candidates;
}

void move_focus(bool forward) {
  const std::vector<Control*> order = tab_order();
  if (order.empty()) return;
  const Control* current = control_of(QApplication::focusWidget());
  const auto at = std::find(order.begin(), order.end(), current);
  const std::size_t count = order.size();
  std::size_t next;
  if (at == order.end())
    next = forward ? 0 : count - 1;
  else {
    const auto index = static_cast<std::size_t>(at - order.begin());
    next = forward ? (index + 1) % count : (index + count - 1) % count;
  }
  if (order[next] == current) return;
  close_open_list();
  order[next]->widget->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool KeyboardRules::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !aimed_at_window(watched)) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers held =
      key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (key->key() == Qt::Key_Tab && held == Qt::NoModifier) {
    move_focus(true);
    return true;
  }
  if ((key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Tab) && held == Qt::ShiftModifier) {
    move_focus(false);
    return true;
  }
  if (key->key() == Qt::Key_Escape && held == Qt::NoModifier &&
      runtime().window->definition().settings.esc_closes) {
    close_open_list();
    if (!runtime().window.isNull()) runtime().window->close();
    return true;
  }
  // Alt with a letter or a digit asks for an access key, and no caption here
  // marks one: it does nothing, and types nothing either.
  const bool letter_or_digit = (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) ||
                               (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9);
  if (letter_or_digit && (held & Qt::AltModifier) && !(held & Qt::ControlModifier)) return true;
  return false;
}

}  // namespace form
