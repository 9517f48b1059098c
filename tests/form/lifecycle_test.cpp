// The runtime's start-up, shutdown and fatal errors, watched from outside the
// process: what the probe program printed and its exit code.
#include <QProcess>
#include <QTest>

class LifecycleTest : public QObject {
  Q_OBJECT

 private slots:
  void ends_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<QStringList>("output");
    const QString end = "program-end routine";
    const QString second = "second program-end routine";
    auto box = [](const QString& text) {
      return QStringList{"box title: 错误", "box text: " + text, "box icon: stop", "box buttons: 1",
                         "box owner: none"};
    };
    // mode                   exit code  what the process printed
    QTest::newRow("window closed") << "close" << 0 << QStringList{"created", "loop", "loop ended", end, second};
    // Events are suspended while the window is made, at shutdown and after a
    // fatal error: the box's event raised then runs no handler ("box changed").
    QTest::newRow("event dropped while the window is made")
        << "write-while-loading" << 0
        << QStringList{"wrote the box while loading", "created", "loop", "loop ended", end, second};
    QTest::newRow("event dropped at shutdown")
        << "event-at-shutdown" << 0
        << QStringList{"created", "loop", "loop ended", end, "raised the box's event at shutdown", second};
    QTest::newRow("event dropped under the error box")
        << "write-under-error-box" << 255
        << QStringList{"created", "loop"} + box("运行时出错!\\r\\n\\r\\n错误信息：probe\\r\\n") +
               QStringList{"wrote the box under the error box"};
    QTest::newRow("definition fails its check: unknown handler")
        << "bad-binding" << 255 << box("运行时出错!\\r\\n\\r\\n错误信息：载入窗口模板数据段出错!\\r\\n");
    QTest::newRow("definition fails its check: a name twice")
        << "bad-names" << 255 << box("运行时出错!\\r\\n\\r\\n错误信息：载入窗口模板数据段出错!\\r\\n");
    QTest::newRow("no start window")
        << "no-start-window" << 255 << box("运行时出错!\\r\\n\\r\\n错误信息：载入启动窗口失败\\r\\n");
    QTest::newRow("an error with a code")
        << "fatal-with-code" << 255 << box("运行时出错!\\r\\n\\r\\n错误代码：7\\r\\n\\r\\n错误信息：probe\\r\\n");
  }

  void ends() {
    QFETCH(QString, mode);
    QFETCH(int, exit_code);
    QFETCH(QStringList, output);
    QProcess probe;
    probe.setProcessChannelMode(QProcess::SeparateChannels);
    probe.start(QStringLiteral(FORM_PROBE), {mode});
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    const QStringList printed =
        QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Joined, so that a failure shows the lines themselves.
    QCOMPARE(printed.join(QStringLiteral(" | ")), output.join(QStringLiteral(" | ")));
    QCOMPARE(probe.exitCode(), exit_code);
  }
};

QTEST_MAIN(LifecycleTest)
#include "lifecycle_test.moc"
