// Texts meet Qt's strings only here: GBK in, GBK out, nothing lost around a
// character that does not convert.
#include <QTest>

#include "gbk.h"

// Checks form::to_qstring, which reads GBK bytes, and form::to_text, which writes them, first on
// tables of short inputs and then on long ones. QTest calls a slot ending in _data first, then
// runs the slot of the same name once for each row, so the column names in addColumn and QFETCH
// must match. The slots share no state. The long inputs repeat short pieces and have exact
// expected results, so a character lost, doubled or split anywhere in the text fails the
// comparison.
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
    // The literal is split because a hex escape takes in every hex digit that follows: \xffb would
    // be one escape, too large for a char.
    QTest::newRow("invalid lead byte") << QByteArray("a\xff" "b") << QString("a\uFFFDb");
    QTest::newRow("lead byte cut off at the end") << QByteArray("7\xb8") << QString("7\uFFFD");
    // The digit 0x31 lies below 0x40, the lowest GBK trail byte, so only the lead byte is replaced
    // and the digit survives.
    QTest::newRow("lead byte before an ascii digit") << QByteArray("\xb8" "1") << QString("\uFFFD" "1");
    // 0x7f is the gap inside the trail range 0x40 to 0xfe, so it too is kept as a character of its
    // own.
    QTest::newRow("lead byte before a byte that trails nothing") << QByteArray("\xb8\x7f" "2") << QString("\uFFFD\x7f" "2");
    // Here the second byte is a possible trail, so both bytes together become one replacement.
    QTest::newRow("pair that GBK leaves unassigned") << QByteArray("\xa2\xa0" "5") << QString("\uFFFD" "5");
    QTest::newRow("invalid bytes in a row") << QByteArray("\xff\xff\xff" "6") << QString("\uFFFD\uFFFD\uFFFD" "6");
    QTest::newRow("lowest lead and trail") << QByteArray("\x81\x40") << QString("丂");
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
    QTest::newRow("full-width digits") << QString("７．８") << QByteArray("\xa3\xb7\xa3\xae\xa3\xb8");
    QTest::newRow("euro sign is one byte") << QString("€1") << QByteArray("\x80" "1");
    QTest::newRow("hangul is one question mark each") << QString("한글7") << QByteArray("??7");
    QTest::newRow("ideographic space") << QString("\u3000" "5") << QByteArray("\xa1\xa1" "5");
    // The emoji takes two UTF-16 units but counts as one character, hence one question mark and
    // not two.
    QTest::newRow("emoji outside the BMP is one question mark") << QString("1\U0001F600" "2") << QByteArray("1?2");
    QTest::newRow("character GBK lacks") << QString("\u0E01" "3") << QByteArray("?3");
    QTest::newRow("right-to-left mark") << QString("\u200F" "4") << QByteArray("?4");
    // Built from a QChar, since the UTF-8 text of a literal cannot hold half a surrogate pair.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "5" << QByteArray("?5");
    QTest::newRow("lone low surrogate") << QString(QChar(0xDC00)) + "5" << QByteArray("?5");
    QTest::newRow("high surrogate cut off at the end") << QString("5") + QChar(0xD83D) << QByteArray("5?");
    QTest::newRow("high surrogate before a digit") << QString(QChar(0xD83D)) + "5" << QByteArray("?5");
    // Three units give two marks: the first high surrogate has no partner, and the second pairs
    // with the low one after it.
    QTest::newRow("two high surrogates before a low one")
        << QString(QChar(0xD83D)) + QString::fromUtf8("😀") << QByteArray("??");
    QTest::newRow("low surrogate before a high one") << QString(QChar(0xDE00)) + QChar(0xD83D) << QByteArray("??");
    QTest::newRow("tag character beyond the BMP") << QString::fromUcs4(U"1\U000E0001" "2") << QByteArray("1?2");
    QTest::newRow("mix of every kind") << QString::fromUtf8("2钢９한😀=") << QByteArray("2\xb8\xd6\xa3\xb9??" "=");
    QTest::newRow("control characters pass") << QString("\t7\x01") << QByteArray("\t7\x01");
    // The zero is appended as a QChar because a QString made from a plain literal would already
    // stop there.
    QTest::newRow("text ends at a zero character") << QString("12") + QChar(0) + "34" << QByteArray("12");
  }

  void to_text() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, gbk);
    const form::Text text = form::to_text(typed);
    QCOMPARE(QByteArray(text.data(), static_cast<qsizetype>(text.size())), gbk);
  }

  // What a field holds after a paste that fills it: the standard control's
  // limit of UTF-16 units, of one kind of text.
  void a_full_input_converts_whole_data() {
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QByteArray>("gbk");
    QTest::newRow("ascii") << QString("7.85e+1 ") << QByteArray("7.85e+1 ");
    QTest::newRow("cjk") << QString("钢材") << QByteArray("\xb8\xd6\xb2\xc4");
    QTest::newRow("full-width digits") << QString("９") << QByteArray("\xa3\xb9");
    QTest::newRow("hangul") << QString("한") << QByteArray("?");
    QTest::newRow("emoji") << QString::fromUtf8("😀") << QByteArray("?");
    QTest::newRow("mix") << QString::fromUtf8("2钢９한😀=") << QByteArray("2\xb8\xd6\xa3\xb9??" "=");
  }

  void a_full_input_converts_whole() {
    QFETCH(QString, piece);
    QFETCH(QByteArray, gbk);
    constexpr qsizetype limit = 32767;
    // An emoji is 2 units long, so 16383 pieces fit and one unit is left, a lone high surrogate.
    // The 8-unit ascii piece fits 4095 times and leaves 7 units.
    const qsizetype pieces = limit / piece.size();
    const QString typed = piece.repeated(pieces) + piece.left(limit % piece.size());
    const form::Text text = form::to_text(typed);
    // Whole pieces, then what is left of one: a lone high surrogate reads as
    // one character GBK lacks.
    const QByteArray rest = QByteArray(form::to_text(piece.left(limit % piece.size())).c_str());
    QCOMPARE(QByteArray(text.data(), static_cast<qsizetype>(text.size())), gbk.repeated(pieces) + rest);
  }

  void invalid_bytes_in_a_long_text_each_become_one_replacement() {
    // Each repeat is 6 bytes and 4 characters: a valid pair, an invalid byte, a digit and an
    // unassigned pair. The 60000 bytes must therefore give 40000 characters.
    const QByteArray gbk = QByteArray("\xb8\xd6\xff" "1\xa2\xa0").repeated(10000);
    const QString shown = form::to_qstring(std::string_view(gbk.constData(), static_cast<std::size_t>(gbk.size())));
    QCOMPARE(shown, QString("钢\uFFFD" "1\uFFFD").repeated(10000));
  }

  void a_long_text_converts_whole() {
    const QString typed = QString("钢").repeated(300000) + "=7.85";
    const form::Text text = form::to_text(typed);
    // Two bytes for each of the 300000 ideographs, and 5 for the ascii tail.
    QCOMPARE(text.size(), std::size_t{600005});
    QCOMPARE(form::to_qstring(text), typed);
  }
};

QTEST_MAIN(GbkTest)
#include "gbk_test.moc"
