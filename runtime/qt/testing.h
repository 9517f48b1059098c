#pragma once
// What tests of the runtime and the program reach beyond the program's own
// operations: the widgets themselves. Names are given in UTF-8.
#include <QString>

#include <string>

#include "form/program.h"

class QApplication;
class QWidget;

namespace form::testing {

// Sets the runtime up inside an application the test made, as run_process does.
void attach(QApplication& application, const Program& program);

// Destroys the loaded window and forgets the program's registrations.
void detach();

QWidget* window();
QWidget* widget(const QString& name);

// The interval of a timer control, -1 if there is no such timer.
int timer_interval(const QString& name);

// A name or text as the program holds it.
std::string gbk(const QString& text);

}  // namespace form::testing
