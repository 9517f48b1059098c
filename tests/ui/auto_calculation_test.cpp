// The auto-calculation timer against the check box and the window's state,
// observed through the timer's interval and through calculations happening.
#include <QElapsedTimer>

#include "calculator_window.h"
#include "form/properties.h"

namespace cw = calculator_window;

namespace {

// The interval in milliseconds while the timer runs; an interval of 0 stands for stopped.
constexpr int period = 100;

QWidget* window() { return form::testing::window(); }

void set_state(Qt::WindowState state) {
  // The state change reaches the window as an event, so events are processed before the caller
  // reads the timer.
  window()->setWindowState(state);
  QCoreApplication::processEvents();
}

// A marker in the piece weight box: a calculation replaces it.
void mark() { cw::edit("编辑框1")->setText(QStringLiteral("marker")); }
bool calculated() { return cw::text("编辑框1") != QStringLiteral("marker"); }

// Long enough for a few ticks.
bool calculates_within(int milliseconds) {
  // Marked afresh on each call, so a calculation from before the wait doesn't count.
  mark();
  // Waits the full time even when a calculation comes early, and keeps the event loop running so
  // that the timer can fire.
  QTest::qWait(milliseconds);
  return calculated();
}

void set_ticked(bool ticked) { cw::control<QCheckBox>("选择框1")->setChecked(ticked); }

// Both click triggers perform the same click; the tick set beforehand decides which way it goes,
// and the two names keep the rows readable.
enum class Trigger { move, minimise, maximise, click_to_ticked, click_to_clear };

}  // namespace

// Lets QtTest store a Trigger in a table column. The macro has to stand at global scope, hence
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Trigger)

class AutoCalculationTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { cw::attach(); }
  // Runs before every test and every table row, so no row inherits the tick, window state or
  // interval of the one before.
  void init() { cw::load(); }
  void cleanup() { cw::unload(); }

  void start_up_leaves_the_timer_running() { QCOMPARE(cw::timer_interval(), period); }

  void first_tick_writes_zero_into_the_outputs() {
    QElapsedTimer since_load;
    since_load.start();
    QTRY_COMPARE_WITH_TIMEOUT(cw::text("编辑框1"), QStringLiteral("0"), 2000);
    // The timer was started in init, shortly before this clock, so a first tick may measure
    // slightly under 100 ms; 95 is accepted.
    QVERIFY(since_load.elapsed() >= period - 5);
    QCOMPARE(cw::text("编辑框3"), QStringLiteral("0"));
    QCOMPARE(cw::text("编辑框5"), QStringLiteral("0"));
  }

  // Each row forces a starting point, ticked but stopped included, and names the timer state
  // expected after one event. Moving a ticked window starts a stopped timer, while maximising it
  // leaves the timer as it was.
  void transitions_data() {
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<bool>("minimised");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("from_running");
    QTest::addColumn<bool>("to_running");
    // event, condition, from                                trigger         minimised ticked  from running  to running
    QTest::newRow("moved, ticked, normal, from stopped") << Trigger::move << false << true << false << true;
    QTest::newRow("moved, ticked, normal, from running") << Trigger::move << false << true << true << true;
    QTest::newRow("minimised, ticked, from stopped") << Trigger::minimise << false << true << false << false;
    QTest::newRow("minimised, ticked, from running") << Trigger::minimise << false << true << true << false;
    QTest::newRow("maximised, ticked, from stopped") << Trigger::maximise << false << true << false << false;
    QTest::newRow("maximised, ticked, from running") << Trigger::maximise << false << true << true << true;
    QTest::newRow("moved, not ticked, from stopped") << Trigger::move << false << false << false << false;
    QTest::newRow("click to ticked, from stopped") << Trigger::click_to_ticked << false << false << false << true;
    QTest::newRow("click to ticked, minimised, from stopped") << Trigger::click_to_ticked << true << false << false << true;
    QTest::newRow("click to clear, from running") << Trigger::click_to_clear << false << true << true << false;
    QTest::newRow("click to clear, from stopped") << Trigger::click_to_clear << false << true << false << false;
  }

  void transitions() {
    QFETCH(Trigger, trigger);
    QFETCH(bool, minimised);
    QFETCH(bool, ticked);
    QFETCH(bool, from_running);
    QFETCH(bool, to_running);
    // The interval is written last because minimising and ticking can both change it; written
    // earlier, the row's starting point could be lost.
    if (minimised) set_state(Qt::WindowMinimized);
    set_ticked(ticked);
    form::write_interval(form::testing::gbk("时钟1"), from_running ? period : 0);
    QCOMPARE(cw::timer_interval(), from_running ? period : 0);

    switch (trigger) {
      case Trigger::move:
        window()->move(window()->pos() + QPoint(7, 3));
        QCoreApplication::processEvents();
        break;
      case Trigger::minimise:
        set_state(Qt::WindowMinimized);
        break;
      case Trigger::maximise:
        set_state(Qt::WindowMaximized);
        break;
      case Trigger::click_to_ticked:
      case Trigger::click_to_clear:
        cw::click("选择框1");
        break;
    }
    QCOMPARE(cw::timer_interval(), to_running ? period : 0);
    // Checks that calculations really follow the interval: 400 ms leaves room for about four ticks
    // when running, and none may come when stopped.
    QCOMPARE(calculates_within(4 * period), to_running);
  }

  void minimise_stops_and_restore_resumes_calculations() {
    set_state(Qt::WindowMinimized);
    // A running timer would have ticked about three times in these 300 ms.
    QVERIFY(!calculates_within(3 * period));
    set_state(Qt::WindowNoState);
    QVERIFY(calculates_within(4 * period));
  }

  void ticking_the_box_while_minimised_calculates_all_the_same() {
    // With the box cleared first, the click made while minimised is the only thing that can start
    // the timer again.
    cw::click("选择框1");
    set_state(Qt::WindowMinimized);
    QCOMPARE(cw::timer_interval(), 0);
    cw::control<QCheckBox>("选择框1")->click();
    QVERIFY(calculates_within(4 * period));
    set_state(Qt::WindowNoState);
    QCOMPARE(cw::timer_interval(), period);
  }

  void clearing_the_box_keeps_it_stopped_through_minimise_and_restore() {
    // Restoring a window with a ticked box resumes the timer; here the cleared box has to prevent
    // that.
    cw::click("选择框1");
    set_state(Qt::WindowMinimized);
    set_state(Qt::WindowNoState);
    QCOMPARE(cw::timer_interval(), 0);
    QVERIFY(!calculates_within(3 * period));
  }

  void two_quick_toggles_stop_and_restart() {
    cw::click("选择框1");
    QCOMPARE(cw::timer_interval(), 0);
    cw::click("选择框1");
    QCOMPARE(cw::timer_interval(), period);
    QVERIFY(calculates_within(4 * period));
  }

  // Rewriting the same interval must not restart the timer: moves every 30 ms
  // would otherwise hold every tick off.
  void dragging_keeps_the_ticks_in_rhythm() {
    mark();
    // Up to 20 moves at 30 ms make about 600 ms, six periods. A timer restarted by each move would
    // never reach 100 ms, and the marker would survive the loop.
    for (int i = 0; i < 20 && !calculated(); ++i) {
      window()->move(window()->pos() + QPoint(1, 0));
      QTest::qWait(30);
    }
    QVERIFY(calculated());
  }

  void typed_input_reaches_the_outputs_at_the_next_tick() {
    // Only the length is typed; the other inputs keep what the window loads with. The result
    // appears at a later tick, so the outputs are polled.
    cw::type("组合框2", "1000");
    QTRY_COMPARE_WITH_TIMEOUT(cw::text("编辑框1"), QStringLiteral("48.31204"), 2000);
    QTRY_COMPARE_WITH_TIMEOUT(cw::text("编辑框5"), QStringLiteral("0.227066588"), 2000);
  }

  void empty_piece_count_rewrites_only_the_piece_weight() {
    cw::type("组合框2", "1000");
    cw::type("编辑框2", "");
    cw::edit("编辑框3")->setText("kept");
    QTRY_COMPARE_WITH_TIMEOUT(cw::text("编辑框1"), QStringLiteral("48.31204"), 2000);
    // Two more periods after the piece weight has appeared, so that a later tick overwriting the
    // total would be noticed.
    QTest::qWait(2 * period);
    QCOMPARE(cw::text("编辑框3"), QStringLiteral("kept"));
  }
};

QTEST_MAIN(AutoCalculationTest)
#include "auto_calculation_test.moc"
