#include "timer_control.h"

#include <QCoreApplication>
#include <QTimerEvent>

#include "form_window.h"
#include "runtime.h"

namespace form {
namespace {

const QEvent::Type tick_due = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

TimerControl::TimerControl(const ControlRecord& record, QObject* parent)
    : QObject(parent), record_(record) {}

void TimerControl::write_interval(std::int32_t milliseconds) {
  if (milliseconds < 0) milliseconds = 0;
  // Rewriting the same interval keeps a running timer in its rhythm.
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  timer_.stop();
  tick_waiting_ = false;
  // Precise: a tick never comes before its full period is over.
  if (milliseconds > 0) timer_.start(milliseconds, Qt::PreciseTimer, this);
}

void TimerControl::timerEvent(QTimerEvent* event) {
  if (event->timerId() != timer_.timerId()) return QObject::timerEvent(event);
  if (tick_waiting_) return;
  tick_waiting_ = true;
  QCoreApplication::postEvent(this, new QEvent(tick_due), Qt::LowEventPriority);
}

void TimerControl::customEvent(QEvent* event) {
  if (event->type() != tick_due) return QObject::customEvent(event);
  if (!tick_waiting_) return;  // stopped or restarted since it fell due
  tick_waiting_ = false;
  const Runtime& rt = runtime();
  // Nothing is calculated for a window nobody has seen yet.
  if (rt.window.isNull() || !rt.window->painted()) return;
  raise_event(&record_, Event::tick);
}

}  // namespace form
