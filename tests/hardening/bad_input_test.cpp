// Hostile texts pasted into the real window: a megabyte at once, characters GBK
// lacks, control characters, direction marks, blanks. The calculation reads what
// Text to number makes of the GBK text, and the inputs keep what was pasted.
#include <QClipboard>

#include "calculator_window.h"
#include "text/conversions.h"

namespace cw = calculator_window;

namespace {

constexpr int mebibyte = 1 << 20;
// What the runtime lets an edit field hold, as the standard control does.
constexpr int field_limit = 32767;

const char* const outputs[] = {"编辑框1", "编辑框3", "编辑框5"};

// How the field's text reads once converted: as its plain value, as 0, as an
// infinity, or as the empty text.
enum class Reading { value, zero, infinite, empty };

struct Field {
  const char* name;
  QString value;  // what the field holds in the runs here
  bool material;  // read after its last "=" first
};

const Field fields[] = {
    {"组合框1", "2.8", false},        // diameter
    {"组合框2", "1000", false},       // length
    {"组合框3", "钢材=7.85", true},   // material
    {"编辑框2", "1", false},          // piece count
    {"编辑框4", "2.35", false},       // price
};

struct Kind {
  const char* name;
  QString (*make)(const QString& value);
  Reading number;    // in a field read by its leading number
  Reading material;  // in the material field
};

const QString emoji = QStringLiteral("\U0001F600");

const Kind kinds[] = {
    {"1 MiB of digits", [](const QString&) { return QString(mebibyte, QLatin1Char('9')); },
     Reading::infinite, Reading::infinite},
    {"1 MiB of full-width digits", [](const QString&) { return QStringLiteral("９").repeated(mebibyte); },
     Reading::infinite, Reading::infinite},
    {"1 MiB of CJK after the value", [](const QString& v) { return v + QStringLiteral("钢").repeated(mebibyte); },
     Reading::value, Reading::value},
    {"1 MiB of emoji after the value", [](const QString& v) { return v + emoji.repeated(mebibyte / 2); },
     Reading::value, Reading::value},
    {"1 MiB of blanks before the value", [](const QString& v) { return QString(mebibyte, QLatin1Char(' ')) + v; },
     Reading::zero, Reading::zero},
    {"1 MiB of separators", [](const QString&) { return QString(mebibyte, QLatin1Char('=')); },
     Reading::zero, Reading::zero},
    {"emoji before the value", [](const QString& v) { return emoji + v; }, Reading::zero, Reading::value},
    {"non-BMP character after the value", [](const QString& v) { return v + QStringLiteral("\U00020000"); },
     Reading::value, Reading::value},
    {"control characters before the value", [](const QString& v) { return QStringLiteral("\x01\x1b") + v; },
     Reading::zero, Reading::value},
    {"tabs and line breaks before the value", [](const QString& v) { return QStringLiteral("\t\n\v\f\r ") + v; },
     Reading::value, Reading::value},
    {"right-to-left mark before the value", [](const QString& v) { return QStringLiteral("\u200F") + v; },
     Reading::zero, Reading::value},
    {"right-to-left mark after the value", [](const QString& v) { return v + QStringLiteral("\u200F"); },
     Reading::value, Reading::value},
    {"only blanks", [](const QString&) { return QStringLiteral("   "); }, Reading::zero, Reading::zero},
    {"only ideographic blanks", [](const QString&) { return QStringLiteral("\u3000\u3000\u3000"); },
     Reading::zero, Reading::zero},
    {"zero character before the value", [](const QString& v) { return QString(QChar(0)) + v; },
     Reading::empty, Reading::empty},
};

// A plain text that reads as the reading does.
QString plain(const Field& field, Reading reading) {
  switch (reading) {
    case Reading::value: return field.value;
    case Reading::zero: return QStringLiteral("0");
    case Reading::infinite: return QStringLiteral("1e999");
    case Reading::empty: return QString();
  }
  return {};
}

// What the standard control makes of the same paste: the only change allowed.
QString as_the_control_keeps(const QString& pasted) {
  QLineEdit reference;
  reference.setMaxLength(field_limit);
  reference.insert(pasted);
  return reference.text();
}

// As the user pastes, over the whole text; false if the clipboard lost the text.
[[nodiscard]] bool paste(QLineEdit* field, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  if (QGuiApplication::clipboard()->text() != text) return false;
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  return true;
}

// Outputs marked first, so that a box the run leaves alone shows as such.
QStringList run() {
  for (const char* box : outputs) cw::edit(box)->setText(QStringLiteral("before the run"));
  cw::control<QPushButton>("按钮1")->click();
  QStringList shown;
  for (const char* box : outputs) shown << cw::text(box);
  return shown;
}

double number_of(const QString& text) { return form::text_to_number(form::testing::gbk(text)); }

}  // namespace

class BadInputTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { cw::attach(); }

  void init() {
    cw::load();
    // Results come from the button alone, except where a test starts the timer.
    cw::click("选择框1");
    for (const Field& field : fields) cw::edit(field.name)->setText(field.value);
  }

  void cleanup() { cw::unload(); }

  void pasted_into_an_input_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("equivalent");
    for (const Field& field : fields)
      for (const Kind& kind : kinds)
        QTest::addRow("%s: %s", field.name, kind.name)
            << QString::fromUtf8(field.name) << kind.make(field.value)
            << plain(field, field.material ? kind.material : kind.number);
  }

  void pasted_into_an_input() {
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, equivalent);
    const QByteArray name = field.toUtf8();
    QLineEdit* box = cw::edit(name.constData());

    box->setText(equivalent);
    const QStringList expected = run();

    QVERIFY(paste(box, pasted));
    const QString kept = as_the_control_keeps(pasted);
    QVERIFY2(box->text() == kept, "the paste was not kept as the control keeps it");
    QCOMPARE(kept.size(), std::min<qsizetype>(pasted.size(), field_limit));
    if (field != QStringLiteral("组合框3")) {
      const double read = number_of(kept), wanted = number_of(equivalent);
      QVERIFY2(read == wanted, qPrintable(QStringLiteral("reads as %1, not %2").arg(read).arg(wanted)));
    }

    QCOMPARE(run(), expected);
    QVERIFY2(box->text() == kept, "the run changed what the user pasted");
  }

  void pasted_into_an_output_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("编辑框1") << "编辑框1" << "1" << true;
    QTest::newRow("编辑框3") << "编辑框3" << "1" << true;
    QTest::newRow("编辑框5") << "编辑框5" << "1" << true;
    QTest::newRow("编辑框1, no piece count") << "编辑框1" << "" << true;
    QTest::newRow("编辑框3, no piece count") << "编辑框3" << "" << false;
    QTest::newRow("编辑框5, no piece count") << "编辑框5" << "" << false;
  }

  void pasted_into_an_output() {
    QFETCH(QString, box);
    QFETCH(QString, pieces);
    QFETCH(bool, replaced);
    const QByteArray name = box.toUtf8();
    cw::edit("编辑框2")->setText(pieces);
    cw::control<QPushButton>("按钮1")->click();
    const QString result = cw::text(name.constData());

    const QString pasted = QStringLiteral("钢").repeated(mebibyte);
    QVERIFY(paste(cw::edit(name.constData()), pasted));
    cw::control<QPushButton>("按钮1")->click();
    if (replaced)
      QCOMPARE(cw::text(name.constData()), result);
    else
      QVERIFY2(cw::text(name.constData()) == as_the_control_keeps(pasted), "the pasted text was not kept");
  }

  // Every input at its limit while the timer runs: the ticks go on, the
  // results are the plain ones, and the inputs stay as pasted.
  void ticks_with_every_input_full() {
    const QStringList expected = run();
    QMap<QString, QString> kept;
    for (const Field& field : fields) {
      const QString pasted = field.value + QStringLiteral("钢").repeated(mebibyte);
      QVERIFY(paste(cw::edit(field.name), pasted));
      kept[QString::fromUtf8(field.name)] = as_the_control_keeps(pasted);
    }
    cw::click("选择框1");
    QCOMPARE(cw::timer_interval(), 100);
    for (int tick = 0; tick < 3; ++tick) {
      cw::edit("编辑框1")->setText(QStringLiteral("marker"));
      QTRY_VERIFY_WITH_TIMEOUT(cw::text("编辑框1") != QStringLiteral("marker"), 5000);
    }
    QStringList shown;
    for (const char* box : outputs) shown << cw::text(box);
    QCOMPARE(shown, expected);
    for (const Field& field : fields)
      QVERIFY2(cw::text(field.name) == kept[QString::fromUtf8(field.name)], field.name);
  }
};

QTEST_MAIN(BadInputTest)
#include "bad_input_test.moc"
