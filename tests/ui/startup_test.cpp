// The start routine's whole life in one process: load, message loop, close.
#include <QTimer>

#include "calculator_window.h"

namespace cw = calculator_window;

namespace {

unsigned short x87_control_word() {
  unsigned short word = 0;
#if defined(__i386__) || defined(__x86_64__)
  asm volatile("fnstcw %0" : "=m"(word));
#endif
  return word;
}

unsigned int mxcsr() {
  unsigned int value = 0;
#if defined(__i386__) || defined(__x86_64__)
  asm volatile("stmxcsr %0" : "=m"(value));
#endif
  return value;
}

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { cw::attach(); }

  void the_start_routine_runs_until_the_window_closes() {
#if defined(__i386__) || defined(__x86_64__)
    // Something else left in the environment, for the start routine to reset.
    const unsigned short single_precision = 0x007F;
    asm volatile("fldcw %0" : : "m"(single_precision));
#endif
    QString title_at_loop_start;
    int interval_at_loop_start = -1;
    bool calculated_before_loop = true;
    unsigned short control_word = 0;
    unsigned int sse = 0;
    QString after_first_tick;

    // Loading handles waiting events too, but only the message loop sees the
    // window shown.
    QTimer watch;
    watch.callOnTimeout([&] {
      QWidget* window = form::testing::window();
      if (window == nullptr || !window->isVisible()) return;
      watch.stop();
      title_at_loop_start = window->windowTitle();
      interval_at_loop_start = cw::timer_interval();
      calculated_before_loop = !cw::text("编辑框1").isEmpty();
      control_word = x87_control_word();
      sse = mxcsr();
      QTimer::singleShot(600, [&] {
        after_first_tick = cw::text("编辑框1");
        form::testing::window()->close();
      });
    });
    watch.start(0);

    QCOMPARE(calculator::program_start(), 0);

    QCOMPARE(title_at_loop_start, QStringLiteral("Morvane V1.0    (2018-05-26)"));
    QCOMPARE(interval_at_loop_start, 100);
    QVERIFY(!calculated_before_loop);
    QCOMPARE(after_first_tick, QStringLiteral("0"));
    QVERIFY(form::testing::window() == nullptr);
#if defined(__i386__) || defined(__x86_64__)
    QCOMPARE(control_word & 0x0F3F, 0x033F);  // 64-bit significand, nearest, all masked
    QCOMPARE(sse & 0xFFC0, 0x1F80u);          // nearest, all masked, no flush to zero
#endif
  }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
