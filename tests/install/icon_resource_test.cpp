// The program icon as a program gets it: the Qt resource that linking
// morvane_resources brings in, at the sizes the window asks for.
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QtTest>

#include "morvane_version.h"
#include "program_icon.h"

class IconResourceTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest pairs this slot by name with the one lacking _data and runs that once for each row
  // added here, so the two must be renamed together.
  void resource_is_the_committed_image_data();
  void resource_is_the_committed_image();
  void every_rendered_size_is_in_the_resource();
  void window_icon_sizes_data();
  void window_icon_sizes();
  void version_header();
};

void IconResourceTest::resource_is_the_committed_image_data() {
  QTest::addColumn<int>("size");
  for (int size : morvane::program_icon_sizes)
    QTest::newRow(qPrintable(QStringLiteral("%1px").arg(size))) << size;
}

void IconResourceTest::resource_is_the_committed_image() {
  QFETCH(int, size);
  QFile resource(morvane::program_icon_path(size));
  QVERIFY2(resource.open(QIODevice::ReadOnly), qPrintable(resource.fileName()));
  QFile committed(QStringLiteral(MORVANE_ICON_DIR "/%1.png").arg(size));
  QVERIFY2(committed.open(QIODevice::ReadOnly), qPrintable(committed.fileName()));
  // Bytes are compared, not pixels: a PNG packed differently fails even if it shows the same
  // picture.
  QVERIFY(resource.readAll() == committed.readAll());

  // QImage opens the path anew, so it doesn't matter that readAll has left the open file at its
  // end.
  const QImage image(resource.fileName());
  QCOMPARE(image.size(), QSize(size, size));
  QVERIFY(image.hasAlphaChannel());
}

void IconResourceTest::every_rendered_size_is_in_the_resource() {
  QStringList rendered = QDir(QStringLiteral(MORVANE_ICON_DIR)).entryList({QStringLiteral("*.png")});
  // No name filter here, unlike the folder listing above, so a stray entry of another type in the
  // resource fails the comparison too.
  QStringList held = QDir(QStringLiteral(":/DEFAULT_ICON")).entryList();
  QStringList listed;
  for (int size : morvane::program_icon_sizes) listed << QStringLiteral("%1.png").arg(size);
  rendered.sort();
  held.sort();
  // The sizes come in the order of the array, which need not be text order: as text, 128.png sorts
  // before 16.png.
  listed.sort();
  QCOMPARE(held, rendered);
  QCOMPARE(listed, rendered);
}

void IconResourceTest::window_icon_sizes_data() {
  QTest::addColumn<int>("size");
  QTest::newRow("small icon") << 16;
  QTest::newRow("large icon") << 32;
}

void IconResourceTest::window_icon_sizes() {
  QFETCH(int, size);
  // Spelled out: this is the path the window's icon is loaded from.
  const QIcon icon(QStringLiteral(":/DEFAULT_ICON/%1.png").arg(size));
  QVERIFY(!icon.isNull());
  QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(size, size)});
  // QIcon may return a smaller pixmap than asked for but doesn't enlarge one, so equality shows
  // the image is large enough.
  QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
  QCOMPARE(icon.actualSize(QSize(size, size)), QSize(size, size));
}

void IconResourceTest::version_header() {
  QCOMPARE(QString::fromLatin1(MORVANE_VERSION), QStringLiteral("1.0.0.0"));
  QCOMPARE(QString::fromLatin1(MORVANE_PRODUCT_NAME), QStringLiteral("Morvane"));
  QCOMPARE(QStringLiteral("%1.%2.%3.%4")
               .arg(MORVANE_VERSION_MAJOR)
               .arg(MORVANE_VERSION_MINOR)
               .arg(MORVANE_VERSION_PATCH)
               .arg(MORVANE_VERSION_TWEAK),
           QString::fromLatin1(MORVANE_VERSION));
}

QTEST_MAIN(IconResourceTest)
#include "icon_resource_test.moc"
