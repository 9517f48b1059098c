// Long runs of the real window: calculations by the button and by timer ticks,
// with inputs that change every run. Under LeakSanitizer (the sanitizer build)
// the process's end shows whether any run left memory behind; here the results
// must stay right run after run and resident memory must stay flat.
#include <QAbstractEventDispatcher>
#include <QTimerEvent>

#include <cstdio>

#include "calculator_window.h"
#include "resident_memory.h"
#include "runtime.h"
#include "timer_control.h"


namespace cw = calculator_window;

namespace {

struct Inputs {
  const char* diameter;
  int diameter_unit;
  const char* length;
  int length_unit;
  const char* material;
  const char* pieces;
  int total_unit;
  const char* price;
};

// Each one takes another road through the calculation.
const Inputs input_sets[] = {
    {"2.8", 0, "1000", 0, "钢材=7.85", "1", 2, "2.35"},
    {"3.0", 1, "1", 3, "紫铜=8.93", "3", 0, "12.5"},
    {"1e200", 0, "1e200", 0, "钢材=7.85", "1", 2, "2.35"},  // an infinity, read back as 1
    {"2.8", 0, "1000", 2, "钨=19.35", "", 1, "2.35"},       // no piece count: the run stops early
    {"2.5", 0, "-90530.2", 2, "7.85", "2.5", 3, ""},
};
constexpr int set_count = static_cast<int>(std::size(input_sets));

void enter(const Inputs& in) {
  cw::edit("组合框1")->setText(QString::fromUtf8(in.diameter));
  cw::control<QComboBox>("组合框4")->setCurrentIndex(in.diameter_unit);
  cw::edit("组合框2")->setText(QString::fromUtf8(in.length));
  cw::control<QComboBox>("组合框5")->setCurrentIndex(in.length_unit);
  cw::edit("组合框3")->setText(QString::fromUtf8(in.material));
  cw::edit("编辑框2")->setText(QString::fromUtf8(in.pieces));
  cw::control<QComboBox>("组合框7")->setCurrentIndex(in.total_unit);
  cw::edit("编辑框4")->setText(QString::fromUtf8(in.price));
}

QStringList outputs() { return {cw::text("编辑框1"), cw::text("编辑框3"), cw::text("编辑框5")}; }

// The auto-calculation timer's tick, due now: the timer's own event, delivered
// without the 100 ms wait, then the queued tick it leads to.
class Ticker {
 public:
  Ticker() {
    timer_ = form::control_named(form::testing::gbk(QStringLiteral("时钟1"))).timer;
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(timer_);
    if (timers.size() == 1) id_ = timers.front().timerId;
  }
  bool valid() const { return id_ != 0; }
  void tick() {
    QTimerEvent due(id_);
    QCoreApplication::sendEvent(timer_, &due);
    QCoreApplication::processEvents();
  }

 private:
  QObject* timer_ = nullptr;
  int id_ = 0;
};

void click() {
  cw::control<QPushButton>("按钮1")->click();
  QCoreApplication::processEvents();
}

}  // namespace

class SoakTest : public QObject {
  Q_OBJECT

  QStringList expected_[set_count];

  // One run of each input set, the results kept to hold later runs to.
  void first_runs() {
    for (int i = 0; i < set_count; ++i) {
      enter(input_sets[i]);
      click();
      expected_[i] = outputs();
    }
    QCOMPARE(expected_[0], (QStringList{"48.31204", "0.09662408", "0.227066588"}));
  }

  // Runs the calculation `count` times by `trigger`, another input set each
  // time; false on the first wrong result.
  template <typename Trigger>
  bool runs(int count, Trigger trigger) {
    for (int run = 0; run < count; ++run) {
      const int set = run % set_count;
      if (set == 3) {
        // The early stop keeps the last totals: start it from known ones.
        cw::edit("编辑框3")->setText(expected_[set][1]);
        cw::edit("编辑框5")->setText(expected_[set][2]);
      }
      enter(input_sets[set]);
      trigger();
      if (outputs() != expected_[set]) {
        qWarning("run %d, input set %d: %s", run, set, qPrintable(outputs().join(QLatin1Char(' '))));
        return false;
      }
    }
    return true;
  }

 private slots:
  void initTestCase() {
    cw::attach();
    cw::load();
    QVERIFY(QTest::qWaitForWindowExposed(form::testing::window()));
    // Ticks count only once the window has been painted: wait for a real one.
    cw::edit("编辑框1")->setText(QStringLiteral("marker"));
    QTRY_VERIFY_WITH_TIMEOUT(cw::text("编辑框1") != QStringLiteral("marker"), 5000);
    first_runs();
  }

  void cleanupTestCase() { cw::unload(); }

  void ten_thousand_clicks_and_ten_thousand_ticks() {
    QVERIFY(runs(10000, click));
    Ticker ticker;
    QVERIFY(ticker.valid());
    QVERIFY(runs(10000, [&] { ticker.tick(); }));
  }

  void an_hour_of_ticks_keeps_resident_memory_flat() {
#ifdef MORVANE_ASAN
    QSKIP("AddressSanitizer keeps freed memory in quarantine; its build checks leaks instead");
#endif
    Ticker ticker;
    QVERIFY(ticker.valid());
    QVERIFY(runs(1000, [&] { ticker.tick(); }));
    const long after_first_thousand = resident_bytes();
    QVERIFY(after_first_thousand > 0);
    QVERIFY(runs(35000, [&] { ticker.tick(); }));
    const long growth = resident_bytes() - after_first_thousand;
    qInfo("resident memory after 1,000 ticks: %ld KiB; grown by %ld KiB over the next 35,000",
          after_first_thousand / 1024, growth / 1024);
    QVERIFY2(growth < 1024 * 1024, qPrintable(QStringLiteral("grew by %1 bytes").arg(growth)));
  }
};

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
