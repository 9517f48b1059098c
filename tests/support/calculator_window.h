#pragma once
// The real main window on the offscreen platform, driven as a user would.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "calculator/program.h"
#include "form/floating_point.h"
#include "testing.h"

namespace calculator_window {

inline void attach() { form::testing::attach(*qApp, calculator::program); }

// What the start routine does up to the message loop.
inline void load() {
  form::initialise_runtime();
  form::reset_floating_point_environment();
  form::load_window();
}

inline void unload() { form::testing::detach(); }

// Any control by name; a name the window lacks ends the test.
inline QWidget* widget(const QString& name) {
  QWidget* found = form::testing::widget(name);
  if (found == nullptr) qFatal("no control %s", qPrintable(name));
  return found;
}

template <typename Widget>
Widget* control(const char* name) {
  auto* widget = qobject_cast<Widget*>(form::testing::widget(QString::fromUtf8(name)));
  if (widget == nullptr) qFatal("no control %s of the expected kind", name);
  return widget;
}

inline QLineEdit* edit(const char* name) {
  if (auto* combo = qobject_cast<QComboBox*>(form::testing::widget(QString::fromUtf8(name))))
    return combo->lineEdit();
  return control<QLineEdit>(name);
}

inline QString text(const char* name) { return edit(name)->text(); }

// Replaces the field's text by typing, key by key.
inline void type(const char* name, const QString& text) {
  QLineEdit* field = edit(name);
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  // Key by key with the character as the event's text, so CJK typing works too.
  for (QChar c : text) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

inline void pick(const char* name, const QString& caption) {
  auto* combo = control<QComboBox>(name);
  const int index = combo->findText(caption);
  if (index < 0) qFatal("no entry %s", qPrintable(caption));
  combo->setCurrentIndex(index);
}

inline void click(const char* name) {
  QWidget* widget = form::testing::widget(QString::fromUtf8(name));
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(8, widget->height() / 2));
}

inline int timer_interval() { return form::testing::timer_interval(QStringLiteral("时钟1")); }

}  // namespace calculator_window
