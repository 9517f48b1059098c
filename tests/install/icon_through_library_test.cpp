// The resource still reaches the program when only a static library in between
// links morvane_resources, privately, as the form runtime does.
#include <QtTest>

#include "icon_loader.h"

class IconThroughLibraryTest : public QObject {
  Q_OBJECT

 private slots:
  void both_window_icon_sizes();
};

void IconThroughLibraryTest::both_window_icon_sizes() {
  const QIcon icon = load_window_icon();
  QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
  QCOMPARE(icon.pixmap(16).toImage(), QImage(QStringLiteral(MORVANE_ICON_DIR "/16.png"))
                                          .convertToFormat(icon.pixmap(16).toImage().format()));
  QCOMPARE(icon.pixmap(32).toImage(), QImage(QStringLiteral(MORVANE_ICON_DIR "/32.png"))
                                          .convertToFormat(icon.pixmap(32).toImage().format()));
}

QTEST_MAIN(IconThroughLibraryTest)
#include "icon_through_library_test.moc"
