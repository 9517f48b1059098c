// The main window's focus and keys on a real X server with a real window
// manager: keys go in through xdotool, so they take the way a user's keys take,
// through the window manager's focus and an open list's keyboard grab.
#include <QAbstractItemView>
#include <QProcess>
#include <QSignalSpy>

#include "calculator_window.h"

namespace cw = calculator_window;

namespace {

// The generous wait for the X server, the window manager and Qt to catch up.
constexpr int patience = 20000;

// Serves both as the expected Tab order and as the list of controls that the helpers search. Steps
// are counted by position modulo its 14 entries, so a control added to the window's order must be
// added here at the same place.
const QStringList tab_order{"组合框1", "组合框2", "组合框3", "编辑框1", "按钮1", "编辑框2", "编辑框3",
                            "编辑框4", "编辑框5", "组合框4", "组合框5", "组合框6", "组合框7", "选择框1"};

// Null once the window has closed, which is what the tests of Esc wait for.
QWidget* window() { return form::testing::window(); }

using calculator_window::widget;

// The X window id in decimal, as xdotool takes it. The window must exist.
QString window_id() { return QString::number(window()->winId()); }

// The control that holds the focus; a part of a control counts as the control.
QString focused() {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return QStringLiteral("(nothing)");
  // An editable combo box gives the focus to the line edit inside it, hence the test for an
  // ancestor. Focus anywhere else yields the class name of its widget, so that a failed comparison
  // shows where the focus went.
  for (const QString& name : tab_order)
    if (widget(name) == focus || widget(name)->isAncestorOf(focus)) return name;
  return QString::fromLatin1(focus->metaObject()->className());
}

// The last entry wraps round: 选择框1 has index 13, and 14 % 14 gives 0, which is 组合框1.
QString after(const QString& name) { return tab_order[(tab_order.indexOf(name) + 1) % tab_order.size()]; }

// Runs a program to its end and returns true only for a normal exit with code 0; otherwise it logs
// a warning. The wait does not run this program's event loop, so a key sent this way is handled
// only when the test next processes events, as the QTRY macros do.
bool run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // Also false when the program could not be started at all, for instance because it is not
  // installed.
  if (!process.waitForFinished(patience)) {
    qWarning("%s did not finish", qPrintable(program));
    process.kill();
    // Waits for the killed process to end, since a QProcess must not be destroyed while its
    // process still runs.
    process.waitForFinished();
    return false;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    qWarning("%s %s: %s", qPrintable(program), qPrintable(arguments.join(' ')),
             process.readAllStandardError().constData());
    return false;
  }
  return true;
}

// Keys as the X server delivers them to whatever has the keyboard focus or grab.
bool press(const QString& keys) { return run(QStringLiteral("xdotool"), {"key", keys}); }

// No timer tick may write the outputs while a test compares texts.
void stop_auto_calculation() {
  // A click toggles, so this relies on the box being ticked, as it is after loading; called twice
  // in one test it would start the timer again. It ends in qFatal because a failed QVERIFY in a
  // helper would only leave the helper and let the test go on.
  cw::control<QCheckBox>("选择框1")->click();
  if (cw::timer_interval() != 0) qFatal("the auto-calculation did not stop");
}

// Without the null check a closed window would count as active whenever no window of this program
// is, since both sides would be null.
bool window_active() { return window() != nullptr && QApplication::activeWindow() == window(); }

// Visible to Qt is not yet open for the user. The popup must also be exposed by the X server and
// be the active popup, or a key sent next could arrive before the list is ready to take it.
bool list_open(QComboBox* combo) {
  QWidget* popup = combo->view()->window();
  return combo->view()->isVisible() && popup->windowHandle() != nullptr && popup->windowHandle()->isExposed() &&
         QApplication::activePopupWidget() == popup;
}

// The texts of every box, so that a key which should change none can be checked.
QStringList texts() {
  // An entry reads like "编辑框1=marker"; a combo box adds its number of entries, so that an entry
  // added or removed shows up too. The button and the check box are neither type and are left out.
  QStringList all;
  for (const QString& name : tab_order) {
    if (auto* combo = qobject_cast<QComboBox*>(widget(name)))
      all << name + "=" + combo->currentText() + "/" + QString::number(combo->count());
    else if (auto* box = qobject_cast<QLineEdit*>(widget(name)))
      all << name + "=" + box->text();
  }
  return all;
}

// Another client's window, to take the activation away from ours.
class OtherClient {
 public:
  // Returns without waiting for the window to appear; activate() does that. The name given here is
  // the class name that activate() searches for.
  OtherClient() {
    process_.start(QStringLiteral("xmessage"), {"-name", "morvane-test-other", "-geometry", "+0+0", "other"});
  }
  // Ends the client and with it its window, so an OtherClient must live as long as our window is
  // to stay inactive.
  ~OtherClient() {
    process_.kill();
    process_.waitForFinished();
  }
  // With --sync xdotool waits until the window is there, so this may be called straight after the
  // constructor. The time limit in run() bounds that wait.
  bool activate() {
    return run(QStringLiteral("xdotool"),
               {"search", "--sync", "--onlyvisible", "--classname", "morvane-test-other", "windowactivate"});
  }

 private:
  QProcess process_;
};

}  // namespace

// Qt Test calls init() and cleanup() around each test function and each of its data rows. Every
// one thus starts with a newly loaded, active window and the focus in 组合框1, and may close the
// window or change its texts without affecting the next.
class FocusAndKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // A failure here skips all the tests; on another platform the keys from xdotool would not
    // reach the window.
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs the X server");
    // Out of the way of the lists, which would follow it.
    QVERIFY(run("xdotool", {"mousemove", "0", "0"}));
    cw::attach();
  }

  void init() {
    cw::load();
    // The window manager grants the activation some time after loading. A key sent earlier would
    // go to whichever client has the focus then.
    QTRY_VERIFY_WITH_TIMEOUT(window_active(), patience);
    QTRY_COMPARE_WITH_TIMEOUT(focused(), QStringLiteral("组合框1"), patience);
  }

  // Runs after the tests that closed the window as well.
  void cleanup() { cw::unload(); }

  void focus_starts_in_the_first_combo_box() { QCOMPARE(focused(), QStringLiteral("组合框1")); }

  void fourteen_tabs_come_back_to_the_start() {
    for (int step = 1; step <= tab_order.size(); ++step) {
      QVERIFY(press("Tab"));
      // Waits after each key, so a wrong step is reported where it happens. Step 14 expects index
      // 14 % 14 = 0, the start again.
      QTRY_COMPARE_WITH_TIMEOUT(focused(), tab_order[step % tab_order.size()], patience);
    }
  }

  void fourteen_shift_tabs_walk_the_order_backwards() {
    for (int step = 1; step <= tab_order.size(); ++step) {
      QVERIFY(press("shift+Tab"));
      // Step 1 expects index 13, the check box, and step 14 expects index 0.
      QTRY_COMPARE_WITH_TIMEOUT(focused(), tab_order[(tab_order.size() - step) % tab_order.size()], patience);
    }
  }

  // The from and to columns must be names in tab_order, because focused() reports controls by
  // those names.
  void focus_moves_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("to");
    QTest::newRow("Tab from 编辑框1 skips to the button") << "编辑框1" << "Tab" << "按钮1";
    QTest::newRow("Tab from 选择框1 wraps to the start") << "选择框1" << "Tab" << "组合框1";
    QTest::newRow("Shift+Tab from 组合框1 wraps to the end") << "组合框1" << "shift+Tab" << "选择框1";
    QTest::newRow("Shift+Tab from 编辑框2 back to the button") << "编辑框2" << "shift+Tab" << "按钮1";
    QTest::newRow("Tab reaches the output 编辑框3") << "编辑框2" << "Tab" << "编辑框3";
    QTest::newRow("Tab reaches the output 编辑框5") << "编辑框4" << "Tab" << "编辑框5";
    QTest::newRow("Tab in 组合框3's field") << "组合框3" << "Tab" << "编辑框1";
    QTest::newRow("Tab from a drop-down list") << "组合框7" << "Tab" << "选择框1";
  }

  void focus_moves() {
    QFETCH(QString, from);
    QFETCH(QString, keys);
    QFETCH(QString, to);
    // Puts the focus there directly, so that a row tests its own key and does not depend on the
    // steps before it.
    widget(from)->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(focused(), from, patience);
    QVERIFY(press(keys));
    QTRY_COMPARE_WITH_TIMEOUT(focused(), to, patience);
  }

  void keys_while_a_list_is_dropped_down_data() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("to");  // empty: the window is closed
    QTest::newRow("Tab in 组合框3") << "组合框3" << "Tab" << "编辑框1";
    QTest::newRow("Shift+Tab in 组合框3") << "组合框3" << "shift+Tab" << "组合框2";
    QTest::newRow("Tab in 组合框6") << "组合框6" << "Tab" << "组合框7";
    QTest::newRow("Esc in 组合框3") << "组合框3" << "Escape" << "";
    QTest::newRow("Esc in 组合框6") << "组合框6" << "Escape" << "";
  }

  void keys_while_a_list_is_dropped_down() {
    QFETCH(QString, combo);
    QFETCH(QString, key);
    QFETCH(QString, to);
    auto* box = qobject_cast<QComboBox*>(widget(combo));
    QVERIFY(box != nullptr);
    // Comes before the texts are recorded, since a tick in between could change an output and look
    // like an effect of the key.
    stop_auto_calculation();
    box->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(focused(), combo, patience);
    // Recorded before the list opens, so a key that leaves the list and also changes the choice
    // would be noticed.
    const QStringList before = texts();
    QVERIFY(press("F4"));
    QTRY_VERIFY_WITH_TIMEOUT(list_open(box), patience);
    QVERIFY(press(key));
    // One Esc has to close both the list and the window. After that the checks on the combo box no
    // longer apply.
    if (to.isEmpty()) {
      QTRY_VERIFY_WITH_TIMEOUT(window() == nullptr, patience);
      return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(focused(), to, patience);
    QVERIFY(!box->view()->isVisible());
    QCOMPARE(texts(), before);
  }

  void esc_closes_the_window_from_every_control_data() {
    QTest::addColumn<QString>("control");
    for (const QString& name : tab_order) QTest::newRow(qPrintable(name)) << name;
  }

  void esc_closes_the_window_from_every_control() {
    QFETCH(QString, control);
    widget(control)->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(focused(), control, patience);
    QVERIFY(press("Escape"));
    QTRY_VERIFY_WITH_TIMEOUT(window() == nullptr, patience);
  }

  // Each key is followed by a Tab: once the Tab has moved the focus one step on,
  // the key before it has been handled, and it has moved nothing, pressed
  // nothing, closed nothing and changed no text.
  void keys_that_do_nothing_data() {
    // The key names are X keysyms or combinations of them, as xdotool expects. Enter is tried in
    // each control; the other keys are tried in a few controls of different kinds.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("key");
    for (const QString& name : tab_order) QTest::newRow(qPrintable("Enter in " + name)) << name << "Return";
    QTest::newRow("keypad Enter in 编辑框2") << "编辑框2" << "KP_Enter";
    QTest::newRow("keypad Enter on 按钮1") << "按钮1" << "KP_Enter";
    QTest::newRow("keypad Enter in 组合框1") << "组合框1" << "KP_Enter";
    for (const char* name : {"编辑框2", "按钮1", "组合框3"}) QTest::newRow(qPrintable(QString("F1 in ") + name)) << name << "F1";
    for (const char* name : {"按钮1", "选择框1", "编辑框4"})
      for (const char* arrow : {"Left", "Right", "Up", "Down"})
        QTest::newRow(qPrintable(QString(arrow) + " in " + name)) << name << arrow;
    QTest::newRow("Alt+letter in 编辑框2") << "编辑框2" << "alt+j";
    QTest::newRow("Alt+letter on 按钮1") << "按钮1" << "alt+j";
    QTest::newRow("Alt+letter in 组合框1") << "组合框1" << "alt+z";
    QTest::newRow("Alt+digit in 编辑框4") << "编辑框4" << "alt+1";
    QTest::newRow("Ctrl+Tab in 编辑框2") << "编辑框2" << "ctrl+Tab";
    QTest::newRow("Ctrl+Tab in 组合框1") << "组合框1" << "ctrl+Tab";
    QTest::newRow("Ctrl+Shift+Tab in 编辑框2") << "编辑框2" << "ctrl+shift+Tab";
    QTest::newRow("Shift+Esc in 编辑框2") << "编辑框2" << "shift+Escape";
    QTest::newRow("Shift+Esc in 组合框3") << "组合框3" << "shift+Escape";
    QTest::newRow("Ctrl+Esc on 按钮1") << "按钮1" << "ctrl+Escape";
    QTest::newRow("Ctrl+Esc in 组合框6") << "组合框6" << "ctrl+Escape";
  }

  void keys_that_do_nothing() {
    QFETCH(QString, control);
    QFETCH(QString, key);
    stop_auto_calculation();
    // Pressing the button overwrites this box, as the test of the space key shows, so an unwanted
    // press would also show up in the texts.
    cw::edit("编辑框1")->setText(QStringLiteral("marker"));
    // Both spies are made after stop_auto_calculation(), whose click on the check box would
    // otherwise be counted.
    QSignalSpy pressed(cw::control<QPushButton>("按钮1"), &QAbstractButton::clicked);
    QSignalSpy ticked(cw::control<QCheckBox>("选择框1"), &QAbstractButton::toggled);
    widget(control)->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(focused(), control, patience);
    const QStringList before = texts();

    QVERIFY(press(key));
    QVERIFY(press("Tab"));
    // A key that moved the focus itself would put the Tab one step off. From 编辑框2 the Tab must
    // reach 编辑框3, so a Ctrl+Tab that had moved on to 编辑框3 would end in 编辑框4.
    QTRY_COMPARE_WITH_TIMEOUT(focused(), after(control), patience);
    QVERIFY(window() != nullptr);
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(ticked.count(), 0);
    QCOMPARE(texts(), before);
  }

  void space_presses_the_button_once() {
    stop_auto_calculation();
    cw::edit("编辑框1")->setText(QStringLiteral("marker"));
    QSignalSpy pressed(cw::control<QPushButton>("按钮1"), &QAbstractButton::clicked);
    widget("按钮1")->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(focused(), QStringLiteral("按钮1"), patience);
    QVERIFY(press("space"));
    // Once this Tab has moved the focus, the space before it has been handled completely, so a
    // second click would already have been counted.
    QVERIFY(press("Tab"));
    QTRY_COMPARE_WITH_TIMEOUT(focused(), QStringLiteral("编辑框2"), patience);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(cw::text("编辑框1"), QStringLiteral("0"));  // the length box is empty
  }

  void space_toggles_the_check_box_and_runs_its_handler() {
    auto* box = cw::control<QCheckBox>("选择框1");
    QVERIFY(box->isChecked());
    QCOMPARE(cw::timer_interval(), 100);
    box->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(focused(), QStringLiteral("选择框1"), patience);
    QVERIFY(press("space"));
    QTRY_VERIFY_WITH_TIMEOUT(!box->isChecked(), patience);
    // Compared without a further wait: the handler must have run by the time the test sees the
    // tick change.
    QCOMPARE(cw::timer_interval(), 0);
    QVERIFY(press("space"));
    QTRY_VERIFY_WITH_TIMEOUT(box->isChecked(), patience);
    QCOMPARE(cw::timer_interval(), 100);
  }

  void focus_comes_back_after_another_window_was_active() {
    // Seven steps from 组合框1 lead to index 7, 编辑框4. A control other than the first is used so that
    // a focus reset to the start would be noticed.
    for (int i = 0; i < 7; ++i) QVERIFY(press("Tab"));
    QTRY_COMPARE_WITH_TIMEOUT(focused(), QStringLiteral("编辑框4"), patience);
    OtherClient other;
    QVERIFY(other.activate());
    // The loss of activation must be seen first. Otherwise the wait for an active window below
    // could succeed on the old state, before anything had happened.
    QTRY_VERIFY_WITH_TIMEOUT(!window_active(), patience);
    QVERIFY(run("xdotool", {"windowactivate", window_id()}));
    QTRY_VERIFY_WITH_TIMEOUT(window_active(), patience);
    QTRY_COMPARE_WITH_TIMEOUT(focused(), QStringLiteral("编辑框4"), patience);
  }

  void focus_comes_back_after_minimise_and_restore() {
    // Three steps back from index 0 pass 选择框1 and 组合框7 and end at index 11, 组合框6.
    for (int i = 0; i < 3; ++i) QVERIFY(press("shift+Tab"));
    QTRY_COMPARE_WITH_TIMEOUT(focused(), QStringLiteral("组合框6"), patience);
    QVERIFY(run("xdotool", {"windowminimize", window_id()}));
    QTRY_VERIFY_WITH_TIMEOUT(window()->isMinimized() && !window_active(), patience);
    // Activating the minimised window is also what restores it, so both conditions are awaited
    // below.
    QVERIFY(run("xdotool", {"windowactivate", window_id()}));
    QTRY_VERIFY_WITH_TIMEOUT(window_active() && !window()->isMinimized(), patience);
    QTRY_COMPARE_WITH_TIMEOUT(focused(), QStringLiteral("组合框6"), patience);
  }

  void selection_is_hidden_while_the_window_is_inactive() {
    auto* box = cw::control<QLineEdit>("编辑框4");
    box->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(focused(), QStringLiteral("编辑框4"), patience);
    box->selectAll();
    // Taken from the active colour group on purpose: the same colour is searched for in both
    // states, and it must be absent while the window is inactive.
    const QColor highlight = box->palette().color(QPalette::Active, QPalette::Highlight);
    // Paints the box anew into an image and looks for a pixel of exactly the highlight colour, so
    // the result follows the present state and not what is on the screen.
    auto highlighted = [&] {
      const QImage image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (image.pixelColor(x, y) == highlight) return true;
      return false;
    };
    QVERIFY(highlighted());
    OtherClient other;
    QVERIFY(other.activate());
    QTRY_VERIFY_WITH_TIMEOUT(!window_active(), patience);
    QVERIFY(!highlighted());
    QVERIFY(run("xdotool", {"windowactivate", window_id()}));
    QTRY_VERIFY_WITH_TIMEOUT(window_active(), patience);
    QTRY_VERIFY_WITH_TIMEOUT(highlighted(), patience);
  }

  void dropped_lists_data() {
    QTest::addColumn<QString>("combo");
    for (const char* name : {"组合框1", "组合框3", "组合框4", "组合框5", "组合框6", "组合框7"}) QTest::newRow(name) << name;
  }

  // Below the box, within 160 pixels of its top, entries one pixel taller than
  // the font's line, black on white.
  void dropped_lists() {
    QFETCH(QString, combo);
    auto* box = qobject_cast<QComboBox*>(widget(combo));
    QVERIFY(box != nullptr);
    box->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(focused(), combo, patience);
    QVERIFY(press("F4"));
    QTRY_VERIFY_WITH_TIMEOUT(list_open(box), patience);
    QWidget* popup = box->view()->window();
    const int top = box->mapToGlobal(QPoint(0, 0)).y();
    const QRect list = popup->frameGeometry();
    // Allows the list's frame to overlap the box by one pixel: with the box at 100 and 27 high,
    // the list may start at 126 or lower.
    QVERIFY2(list.top() >= top + box->height() - 1, qPrintable(QString("list at %1, box at %2").arg(list.top()).arg(top)));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With the box's top at
    // 100, a bottom of 259 gives exactly 160 and passes, and 260 does not.
    QVERIFY2(list.bottom() + 1 - top <= 160, qPrintable(QString("list ends %1 below the box's top").arg(list.bottom() + 1 - top)));
    const int entry = box->fontMetrics().height() + 1;
    QCOMPARE(box->view()->visualRect(box->model()->index(0, 0)).height(), entry);
    // A list longer than maxVisibleItems scrolls, so only the rows shown at once must fit into the
    // viewport.
    const int shown = std::min(box->count(), box->maxVisibleItems());
    QVERIFY(box->view()->viewport()->height() >= shown * entry);

    // A row that is neither selected nor the list's current one.
    const QRect row = box->view()->visualRect(box->model()->index(box->view()->currentIndex().row() == 0 ? 1 : 0, 0));
    // Only that row is painted. When the current row is 0 the row below it is taken, so the list
    // needs at least two entries.
    const QImage image = box->view()->viewport()->grab(row).toImage().convertToFormat(QImage::Format_RGB32);
    int white = 0;
    // Starts at white and keeps the darkest pixel found. The text must have at least one fully
    // black pixel; letters drawn only in greys would fail.
    QColor darkest = Qt::white;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel == QColor(Qt::white)) ++white;
        if (pixel.lightness() < darkest.lightness()) darkest = pixel;
      }
    // More than half of the row's pixels must be pure white, which leaves room for the text.
    QVERIFY2(white * 2 > image.width() * image.height(), "mostly white");
    QCOMPARE(darkest, QColor(Qt::black));
    // Esc closes the window along with the open list, so the test ends without a popup holding the
    // keyboard.
    QVERIFY(press("Escape"));
    QTRY_VERIFY_WITH_TIMEOUT(window() == nullptr, patience);
  }
};

QTEST_MAIN(FocusAndKeysTest)
#include "focus_and_keys_test.moc"
