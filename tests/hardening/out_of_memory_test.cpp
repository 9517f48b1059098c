// Running out of memory while a Text is made, wherever the program is: the
// error box with the size asked for, then exit code -1.
#include <QProcess>
#include <QTest>

#include "out_of_memory_probe.h"

class OutOfMemoryTest : public QObject {
  Q_OBJECT

 private slots:
  void error_box_then_exit_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("in the start routine, before loading") << "start";
    QTest::newRow("in the created handler, while loading") << "created";
    QTest::newRow("in the button's handler") << "click";
    QTest::newRow("in the timer's handler") << "tick";
  }

  void error_box_then_exit() {
    QFETCH(QString, mode);
    QProcess probe;
    probe.start(QStringLiteral(OUT_OF_MEMORY_PROBE), {mode});
    QVERIFY(probe.waitForFinished(60000));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    // The allocator is asked for one byte more: a Text keeps a zero after its bytes.
    const QString asked = QString::number(enormous_text_size + 1);
    const QStringList printed =
        QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(printed, (QStringList{"box title: 错误",
                                   "box text: 运行时出错!\\r\\n\\r\\n错误信息：分配 " + asked + " 字节内存失败!\\r\\n",
                                   "box icon: stop", "box buttons: 1", "box owner: none"}));
    QCOMPARE(probe.exitCode(), 255);
  }
};

QTEST_MAIN(OutOfMemoryTest)
#include "out_of_memory_test.moc"
