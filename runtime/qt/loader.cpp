// Loading the start window, in the order the program's handlers rely on.
#include <QApplication>

#include "controls.h"
#include "definition/captions.h"
#include "fatal_messages.h"
#include "form_window.h"
#include "keyboard.h"
#include "label.h"
#include "runtime.h"

namespace form {
namespace {

bool same_parent(const ControlRecord& a, const ControlRecord& b) {
  if (a.parent == nullptr || b.parent == nullptr) return a.parent == b.parent;
  return std::string_view(a.parent) == b.parent;
}

void build_controls(const WindowDefinition& definition, FormWindow* window) {
  Runtime& rt = runtime();
  const std::size_t count = definition.controls.size();
  rt.controls.assign(count, Control{});
  // Created from the last record to the first, all as children of the window.
  for (std::size_t i = count; i-- > 0;)
    rt.controls[i] = create_control(definition, definition.controls[i], window);
  for (std::size_t i = 0; i < count; ++i) {
    rt.by_name.emplace(definition.controls[i].name, i);
    if (rt.controls[i].widget != nullptr) rt.by_widget.emplace(rt.controls[i].widget, i);
  }

  auto widget_named = [&](const char* name) -> QWidget* {
    if (name == nullptr) return window;
    return rt.controls[rt.by_name.at(name)].widget;
  };

  // Into their parents, keeping their offsets; then stacked so that an earlier
  // record lies above a later one of the same parent.
  for (Control& control : rt.controls)
    if (control.widget != nullptr && control.record->parent != nullptr) {
      const QPoint offset = control.widget->pos();
      control.widget->setParent(widget_named(control.record->parent));
      control.widget->move(offset);
    }
  for (std::size_t i = 0; i < count; ++i) {
    QWidget* widget = rt.controls[i].widget;
    if (widget == nullptr) continue;
    QWidget* above = nullptr;
    for (std::size_t j = i; j-- > 0 && above == nullptr;)
      if (rt.controls[j].widget != nullptr && same_parent(*rt.controls[j].record, *rt.controls[i].record))
        above = rt.controls[j].widget;
    if (above == nullptr)
      widget->raise();
    else
      widget->stackUnder(above);
  }
  for (Control& control : rt.controls)
    if (control.widget != nullptr && control.record->shown) control.widget->show();

  // A box's caption is the label beside it, for assistive tools as for the eye.
  for (const CaptionPair& pair : caption_pairs(definition))
    if (auto* label = qobject_cast<Label*>(rt.controls[pair.label].widget))
      label->setBuddy(rt.controls[pair.box].widget);

  // Qt's own focus chain follows the Tab order, for whatever else walks it.
  const std::vector<Control*> order = tab_order();
  for (std::size_t i = 1; i < order.size(); ++i)
    QWidget::setTabOrder(order[i - 1]->widget, order[i]->widget);
}

}  // namespace

void load_window() {
  Runtime& rt = runtime();
  const WindowDefinition* definition = rt.program != nullptr ? rt.program->start_window : nullptr;
  if (definition == nullptr) report_fatal_error(message_start_window_not_loadable);

  QCoreApplication::processEvents();
  rt.events_suspended = true;

  auto* window = new FormWindow(*definition);
  rt.window = window;
  build_controls(*definition, window);
  if (!window->winId()) report_fatal_error(message_start_window_not_loadable);

  QCoreApplication::processEvents();
  rt.events_suspended = false;

  raise_event(nullptr, Event::created);
  if (!rt.window.isNull()) raise_event(nullptr, Event::moved);
  if (!rt.window.isNull()) raise_event(nullptr, Event::resized);
  if (!rt.window.isNull() && definition->settings.shown_when_loaded) {
    rt.window->show_at_start();
    const std::vector<Control*> order = tab_order();
    if (!order.empty()) order.front()->widget->setFocus(Qt::ActiveWindowFocusReason);
  }
}

}  // namespace form
