#pragma once
// For probe programs: reads the runtime's error box once it is up, prints what
// it shows, runs before_dismissing if given, and presses its one button. The
// timer fires inside whatever event loop runs, the box's own included. Call
// once the application exists.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace error_box_reader {

inline QString escaped(QString text) {
  return text.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

inline void watch(void (*before_dismissing)() = nullptr) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [before_dismissing] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box == nullptr || !box->isVisible()) continue;
      std::printf("box title: %s\n", box->windowTitle().toUtf8().constData());
      std::printf("box text: %s\n", escaped(box->text()).toUtf8().constData());
      std::printf("box icon: %s\n", box->icon() == QMessageBox::Critical ? "stop" : "other");
      std::printf("box buttons: %d\n", static_cast<int>(box->buttons().size()));
      std::printf("box owner: %s\n", box->parentWidget() == nullptr ? "none" : "some");
      std::fflush(stdout);
      if (before_dismissing != nullptr) before_dismissing();
      box->button(QMessageBox::Ok)->click();
    }
  });
  timer->start(20);
}

}  // namespace error_box_reader
