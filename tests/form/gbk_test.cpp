// Texts meet Qt's strings only here: GBK in, GBK out, nothing lost around a
// character that does not convert.
#include <QTest>

#include "gbk.h"

class GbkTest : public QObject {
  Q_OBJECT

 private slots:
  void to_qstring_data() {
    QTest::addColumn<QByteArray>("gbk");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ascii") << QByteArray("2.35") << QString("2.35");
    QTest::newRow("material") << QByteArray("\xb8\xd6\xb2\xc4=7.85") << QString("钢材=7.85");
    QTest::newRow("full-width digits") << QByteArray("\xa3\xb7\xa3\xae\xa3\xb8") << QString("７．８");
    QTest::newRow("euro sign of code page 936") << QByteArray("\x80") << QString("€");
    QTest::newRow("invalid lead byte") << QByteArray("a\xff" "b") << QString("a\uFFFDb");
    QTest::newRow("lead byte cut off at the end") << QByteArray("7\xb8") << QString("7\uFFFD");
    QTest::newRow("lead byte before an ascii digit") << QByteArray("\xb8" "1") << QString("\uFFFD" "1");
    QTest::newRow("empty") << QByteArray() << QString();
  }

  void to_qstring() {
    QFETCH(QByteArray, gbk);
    QFETCH(QString, shown);
    QCOMPARE(form::to_qstring(std::string_view(gbk.constData(), static_cast<std::size_t>(gbk.size()))), shown);
  }

  void to_text_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("gbk");
    QTest::newRow("ascii") << QString("1000") << QByteArray("1000");
    QTest::newRow("material") << QString("银=10.502") << QByteArray("\xd2\xf8=10.502");
    QTest::newRow("ideographic space") << QString("\u3000" "5") << QByteArray("\xa1\xa1" "5");
    QTest::newRow("emoji outside the BMP is one question mark") << QString("1\U0001F600" "2") << QByteArray("1?2");
    QTest::newRow("character GBK lacks") << QString("\u0E01" "3") << QByteArray("?3");
    QTest::newRow("right-to-left mark") << QString("\u200F" "4") << QByteArray("?4");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "5" << QByteArray("?5");
    QTest::newRow("control characters pass") << QString("\t7\x01") << QByteArray("\t7\x01");
    QTest::newRow("text ends at a zero character") << QString("12") + QChar(0) + "34" << QByteArray("12");
  }

  void to_text() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, gbk);
    const form::Text text = form::to_text(typed);
    QCOMPARE(QByteArray(text.data(), static_cast<qsizetype>(text.size())), gbk);
  }

  void a_long_text_converts_whole() {
    const QString typed = QString("钢").repeated(300000) + "=7.85";
    const form::Text text = form::to_text(typed);
    QCOMPARE(text.size(), std::size_t{600005});
    QCOMPARE(form::to_qstring(text), typed);
  }
};

QTEST_MAIN(GbkTest)
#include "gbk_test.moc"
