// Big pastes over and over into each input of the real window: what an edit
// keeps to be undone must not grow with the number of edits, and Ctrl+Z still
// undoes the last one.
#include <QClipboard>
#include <QGuiApplication>

#include <cstdio>

#include "calculator_window.h"
#include "resident_memory.h"


namespace cw = calculator_window;

namespace {

constexpr int field_limit = 32767;
constexpr int paste_count = 50;
constexpr long growth_limit = 8L * 1024 * 1024;

// A field's worth of text, another one for each paste.
QString paste_text(int paste) {
  return QString(field_limit - 1, QChar(u'0' + paste % 10)) + QChar(u'a' + paste % 26);
}

// As the user pastes, over the whole text; false if the clipboard lost the text.
[[nodiscard]] bool paste(QLineEdit* field, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  if (QGuiApplication::clipboard()->text() != text) return false;
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  QCoreApplication::processEvents();
  return field->text() == text;
}

}  // namespace

class RepeatedPasteTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { cw::attach(); }

  void init() {
    cw::load();
    cw::click("选择框1");  // no timer runs in between
  }

  void cleanup() { cw::unload(); }

  void fifty_pastes_keep_memory_bounded_data() {
    QTest::addColumn<QString>("field");
    for (const char* field : {"组合框1", "组合框2", "组合框3", "编辑框2", "编辑框4"})
      QTest::newRow(field) << QString::fromUtf8(field);
  }

  void fifty_pastes_keep_memory_bounded() {
#ifdef MORVANE_ASAN
    QSKIP("AddressSanitizer keeps freed memory in quarantine; its build checks leaks instead");
#endif
    QFETCH(QString, field);
    QLineEdit* box = cw::edit(field.toUtf8().constData());
    // The first paste lays out the text and fills the font's caches once.
    QVERIFY(paste(box, paste_text(0)));
    const long before = resident_bytes();
    QVERIFY(before > 0);
    for (int i = 1; i < paste_count; ++i) QVERIFY2(paste(box, paste_text(i)), "the paste was not kept");
    const long growth = resident_bytes() - before;
    qInfo("%d pastes of %d characters grew resident memory by %ld KiB", paste_count - 1, field_limit,
          growth / 1024);
    QVERIFY2(growth <= growth_limit, qPrintable(QStringLiteral("grew by %1 bytes").arg(growth)));
  }

  void ctrl_z_undoes_the_last_paste_data() { fifty_pastes_keep_memory_bounded_data(); }

  void ctrl_z_undoes_the_last_paste() {
    QFETCH(QString, field);
    QLineEdit* box = cw::edit(field.toUtf8().constData());
    for (int i = 0; i < paste_count; ++i) QVERIFY2(paste(box, paste_text(i)), "the paste was not kept");
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), paste_text(paste_count - 2));
  }
};

QTEST_MAIN(RepeatedPasteTest)
#include "repeated_paste_test.moc"
