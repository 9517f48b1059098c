// Loading order, event dispatch and the timer's interval rules, in process on
// the offscreen platform.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QThread>

#include "form/program.h"
#include "form/properties.h"
#include "probe_definition.h"
#include "testing.h"

namespace {

// The handlers append to this log in the order they are called. After init() it already holds the
// events of loading, so a test interested in its own actions clears it first.
QStringList events;
int ticks = 0;
// Makes the next tick block for this long; on_tick() takes the value and resets it.
int sleep_in_tick_ms = 0;

// The button "go" stands for all the controls: if it can be found, the window is reported as
// having them. Logged by the window's handlers, this shows how far loading had come when each was
// called.
QString window_state() {
  QWidget* window = form::testing::window();
  if (window == nullptr) return "no window";
  return QStringLiteral("%1 controls, %2").arg(form::testing::widget("go") != nullptr ? "with" : "without",
                                              window->isVisible() ? "shown" : "hidden");
}

void on_created() { events << "created: " + window_state(); }
void on_moved() { events << "moved: " + window_state(); }
void on_resized() { events << "resized: " + window_state(); }
// Reads the tick through the runtime, as a program's handler would, so the log shows the state
// that a handler sees at that moment.
void on_click() { events << QStringLiteral("clicked: %1").arg(form::read_ticked("tick") ? "ticked" : "clear"); }
void on_button() { events << "button"; }
void on_changed() { events << "changed: " + QString::fromStdString(form::read_text("box")); }
void on_tick() {
  ++ticks;
  // The exchange sets the value back to 0 before the sleep, so exactly one tick blocks and those
  // after it return at once.
  if (sleep_in_tick_ms > 0) QThread::msleep(static_cast<unsigned long>(std::exchange(sleep_in_tick_ms, 0)));
}

const form::Handler handlers[] = {
    {"on_created", on_created}, {"on_moved", on_moved}, {"on_resized", on_resized},
    {"on_click", on_click},     {"on_button", on_button}, {"on_changed", on_changed},
    {"on_tick", on_tick},
};

// Names are matched with the handler table above, so a handler renamed there must be renamed here
// too.
const form::EventBinding bindings[] = {
    {form::the_window, form::Event::created, "on_created"},
    {form::the_window, form::Event::moved, "on_moved"},
    {form::the_window, form::Event::resized, "on_resized"},
    {"tick", form::Event::clicked, "on_click"},
    {"go", form::Event::clicked, "on_button"},
    {"box", form::Event::content_changed, "on_changed"},
    {"clock", form::Event::tick, "on_tick"},
};

const form::WindowDefinition window = probe::window(bindings);
// Holds the address of the window definition, which must therefore live as long as the program
// does. Both are file-wide constants for that reason.
const form::Program program{&window, handlers, nullptr};

}  // namespace

// The program is attached once, but the runtime is set up and the window loaded anew for each test
// and data row. A test that takes the window away itself loads it again before it ends, so that
// cleanup() finds one.
class EventsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { form::testing::attach(*qApp, program); }

  void init() {
    // Cleared before loading, so that the log begins with the events that loading itself raises.
    events.clear();
    ticks = 0;
    form::initialise_runtime();
    form::load_window();
  }

  void cleanup() { form::testing::detach(); }

  // Created, moved and resized come once every control exists and before the
  // window shows; setting up the controls (the tick, the texts) raises nothing.
  void loading_raises_created_moved_resized_in_order() {
    // Only the first three are compared, because showing the window may bring further moves and
    // resizes.
    QCOMPARE(events.mid(0, 3), (QStringList{"created: with controls, hidden", "moved: with controls, hidden",
                                            "resized: with controls, hidden"}));
    QVERIFY(form::testing::window()->isVisible());
    QVERIFY(qobject_cast<QCheckBox*>(form::testing::widget("tick"))->isChecked());
    // The entries of on_click() and on_changed() start with these words, so a search through the
    // joined log finds a call at any position.
    QVERIFY(!events.join(' ').contains("clicked"));
    QVERIFY(!events.join(' ').contains("changed"));
  }

  void a_click_runs_its_handler_after_the_box_toggled() {
    events.clear();
    // The box starts ticked, so the first click clears it and the second ticks it again.
    QTest::mouseClick(form::testing::widget("tick"), Qt::LeftButton, {}, QPoint(5, 12));
    QTest::mouseClick(form::testing::widget("tick"), Qt::LeftButton, {}, QPoint(5, 12));
    QTest::mouseClick(form::testing::widget("go"), Qt::LeftButton);
    QCOMPARE(events, (QStringList{"clicked: clear", "clicked: ticked", "button"}));
  }

  void every_way_of_toggling_the_box_is_one_click_data() {
    QTest::addColumn<QString>("way");
    for (const char* way : {"mouse on the box", "mouse on the caption", "Space", "accessible Toggle",
                            "accessible Press"})
      QTest::newRow(way) << way;
  }

  // However the user changes the tick, the handler runs once per change and
  // reads the new state.
  void every_way_of_toggling_the_box_is_one_click() {
    QFETCH(QString, way);
    auto* box = qobject_cast<QCheckBox*>(form::testing::widget("tick"));
    QVERIFY(box != nullptr);
    // The two accessible ways go through this interface, as assistive technology would, and not
    // through mouse or key events.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    QVERIFY(accessible != nullptr && accessible->actionInterface() != nullptr);
    QStyleOptionButton option;
    option.initFrom(box);
    // Halfway along the caption's text.
    const QPoint caption_point(box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).left() +
                                   box->fontMetrics().horizontalAdvance(box->text()) / 2,
                               box->height() / 2);
    // Called twice, so each way has to work in both directions: from ticked to clear and back.
    const auto toggle = [&] {
      if (way == "mouse on the box")
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
      else if (way == "mouse on the caption")
        QTest::mouseClick(box, Qt::LeftButton, {}, caption_point);
      else if (way == "Space")
        QTest::keyClick(box, Qt::Key_Space);
      else if (way == "accessible Toggle")
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
      else
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    // The window's own events may still come in while a Press is pending.
    const auto clicks = [] { return events.filter(QStringLiteral("clicked")); };
    // Space is meant for the control with the focus. The log is cleared only afterwards, so that
    // nothing from the set-up is counted.
    box->setFocus();
    events.clear();
    toggle();
    // Waits because an accessible Press may take effect only after the call has returned.
    QTRY_COMPARE(clicks(), QStringList{"clicked: clear"});
    QVERIFY(!box->isChecked());
    toggle();
    QTRY_COMPARE(clicks(), (QStringList{"clicked: clear", "clicked: ticked"}));
    QVERIFY(box->isChecked());
    // Gives a surplus click that is still pending the chance to arrive before the final count.
    QCoreApplication::processEvents();
    QCOMPARE(clicks().size(), 2);
  }

  void writing_a_text_raises_content_changed_once_after_the_box_shows_it() {
    events.clear();
    form::write_text("box", "new text");
    // Compared without running the event loop, so the handler must be called within write_text()
    // itself. It reads the box again, and its entry therefore proves that the new text was already
    // in place.
    QCOMPARE(events, QStringList{"changed: new text"});
    QCOMPARE(qobject_cast<QLineEdit*>(form::testing::widget("box"))->text(), QStringLiteral("new text"));
  }

  void reading_raises_nothing() {
    events.clear();
    (void)form::read_text("box");
    (void)form::read_ticked("tick");
    (void)form::read_window_state();
    QVERIFY(events.isEmpty());
  }

  void events_are_dropped_while_suspended() {
    events.clear();
    // The window goes away here, and none of the handlers may be called on the way.
    form::testing::detach();  // shutting down suspends events, then the window goes
    QVERIFY(events.isEmpty());
    // Loads the window again for cleanup(), which detaches a second time.
    form::initialise_runtime();
    form::load_window();
  }

  // Each row writes its values in turn and gives the interval that must remain after the last. The
  // rows that end in 0 start the timer first, so that there is something to stop.
  void interval_writes_data() {
    QTest::addColumn<QList<int>>("writes");
    QTest::addColumn<int>("interval");
    QTest::newRow("a period starts the timer") << QList<int>{100} << 100;
    QTest::newRow("zero stops it") << QList<int>{100, 0} << 0;
    QTest::newRow("negative counts as zero") << QList<int>{100, -5} << 0;
    QTest::newRow("another period replaces the first") << QList<int>{100, 250} << 250;
  }

  void interval_writes() {
    QFETCH(QList<int>, writes);
    QFETCH(int, interval);
    for (int value : writes) form::write_interval("clock", value);
    QCOMPARE(form::testing::timer_interval("clock"), interval);
  }

  // A changed interval restarts the timer: its first tick a full period later.
  void a_new_interval_ticks_a_full_period_after_the_write() {
    // The numbers tell the two outcomes apart. The first timer has run for 150 of its 300 ms at
    // the second write, so keeping its rhythm would bring a tick after about 150 ms. A restart
    // brings it after 200.
    form::write_interval("clock", 300);
    QTest::qWait(150);
    QElapsedTimer since_write;
    since_write.start();
    form::write_interval("clock", 200);
    QTRY_VERIFY_WITH_TIMEOUT(ticks > 0, 3000);
    // The 5 ms below the full period allow for the timer's coarseness, and 195 is still well above
    // the 150 of a timer that was not restarted.
    QVERIFY(since_write.elapsed() >= 195);
  }

  // The same interval again leaves the rhythm alone, so writes every 30 ms do
  // not hold the ticks off.
  void rewriting_the_same_interval_keeps_the_rhythm() {
    form::write_interval("clock", 100);
    // At most 40 rounds of 30 ms, about 1200 ms or twelve periods. If each write restarted the
    // timer, it would never get past 30 of its 100 ms and the loop would end without a tick.
    for (int i = 0; i < 40 && ticks == 0; ++i) {
      form::write_interval("clock", 100);
      QTest::qWait(30);
    }
    QVERIFY(ticks > 0);
  }

  // Ticks that fall due while a handler runs are not stored up.
  void at_most_one_tick_waits() {
    form::write_interval("clock", 50);
    QTRY_VERIFY_WITH_TIMEOUT(ticks > 0, 3000);
    // The next tick blocks for 600 ms, during which twelve periods of 50 ms pass.
    sleep_in_tick_ms = 600;
    const int before = ticks;
    // Returns after the tick that slept, since the count goes up before the sleep and the event
    // loop is blocked meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(ticks > before, 3000);
    const int after_block = ticks;
    // Handles what is waiting now. Stored ticks would arrive here in a burst of up to twelve; one
    // is allowed.
    QCoreApplication::processEvents();
    QVERIFY2(ticks - after_block <= 1, qPrintable(QString::number(ticks - after_block)));
  }

  void no_tick_after_the_window_is_gone() {
    form::write_interval("clock", 20);
    QTRY_VERIFY_WITH_TIMEOUT(ticks > 0, 3000);
    form::testing::window()->close();
    QTRY_VERIFY_WITH_TIMEOUT(form::testing::window() == nullptr, 3000);
    // Taken only when the window is known to be gone, because a tick may still come while it is
    // closing.
    const int at_close = ticks;
    // Five periods of 20 ms, long enough for a timer that had outlived the window to show itself.
    QTest::qWait(100);
    QCOMPARE(ticks, at_close);
    form::initialise_runtime();
    form::load_window();
  }
};

QTEST_MAIN(EventsTest)
#include "events_test.moc"
