// Which Qt platform the program asks for before its application object
// exists, from the environment it was started in.
#include <QTest>

#include "platform_choice.h"

namespace {

// Runs form::prefer_x11_platform in prepared environments and compares what QT_QPA_PLATFORM holds
// afterwards. The environment belongs to the whole process, so init saves the three variables
// before each row and cleanup puts them back. This marker stands for an absent variable, which
// differs from an empty one; set and get translate it, so rows and saved values can be plain byte
// arrays.
const QByteArray unset = "(unset)";

void set(const char* name, const QByteArray& value) {
  if (value == unset)
    qunsetenv(name);
  else
    qputenv(name, value);
}

QByteArray get(const char* name) { return qEnvironmentVariableIsSet(name) ? qgetenv(name) : unset; }

}  // namespace

class PlatformChoiceTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // cleanup reads the values back by position, so this order must match its indices 0, 1 and 2.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) saved_.append(get(name));
  }
  void cleanup() {
    set("QT_QPA_PLATFORM", saved_.value(0));
    set("DISPLAY", saved_.value(1));
    set("WAYLAND_DISPLAY", saved_.value(2));
    saved_.clear();
  }

  void chooses_data() {
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("platform");
    // row                                         QT_QPA_PLATFORM  DISPLAY    WAYLAND_DISPLAY  platform asked for
    QTest::newRow("X display, nothing chosen") << unset << QByteArray(":5") << unset << QByteArray("xcb");
    // With both displays present X comes first in the list and Wayland stays as the fallback.
    QTest::newRow("X display beside Wayland")
        << unset << QByteArray(":5") << QByteArray("wayland-0") << QByteArray("xcb;wayland");
    QTest::newRow("an empty choice is none") << QByteArray() << QByteArray(":5") << unset << QByteArray("xcb");
    QTest::newRow("the user's wayland stands")
        << QByteArray("wayland") << QByteArray(":5") << QByteArray("wayland-0") << QByteArray("wayland");
    QTest::newRow("the user's offscreen stands")
        << QByteArray("offscreen") << QByteArray(":5") << unset << QByteArray("offscreen");
    // The marker as the expected value means that the variable must still be absent after the
    // call.
    QTest::newRow("Wayland alone: Qt's own choice") << unset << unset << QByteArray("wayland-0") << unset;
    QTest::newRow("an empty X display is none") << unset << QByteArray() << QByteArray("wayland-0") << unset;
  }

  void chooses() {
    QFETCH(QByteArray, chosen);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, platform);
    set("QT_QPA_PLATFORM", chosen);
    set("DISPLAY", display);
    set("WAYLAND_DISPLAY", wayland);
    form::prefer_x11_platform();
    QCOMPARE(get("QT_QPA_PLATFORM"), platform);
  }

 private:
  QList<QByteArray> saved_;
};

// A QCoreApplication loads no platform plugin, so the rows can change these variables and need no
// display.
QTEST_GUILESS_MAIN(PlatformChoiceTest)
#include "platform_choice_test.moc"
