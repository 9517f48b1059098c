#pragma once
#include <QBasicTimer>
#include <QObject>

#include "definition/window_definition.h"

namespace form {

// A timer whose ticks wait behind every other event, at most one at a time.
class TimerControl : public QObject {
 public:
  TimerControl(const ControlRecord& record, QObject* parent);

  std::int32_t interval() const { return interval_; }
  void write_interval(std::int32_t milliseconds);

 protected:
  void timerEvent(QTimerEvent* event) override;
  void customEvent(QEvent* event) override;

 private:
  const ControlRecord& record_;
  QBasicTimer timer_;
  std::int32_t interval_ = 0;
  bool tick_waiting_ = false;
};

}  // namespace form
