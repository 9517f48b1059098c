// The calculation through the real window: inputs typed, units picked by
// caption, the button clicked, the output boxes read.
#include "calculator_window.h"
#include "prerequisite.h"
#include "vector_file.h"

namespace cw = calculator_window;

// The order of the fields matters: both tables fill them by position, and the reference file has
// its first nine columns in this order. All are texts because they are typed or picked as they
// stand.
struct Inputs {
  QString diameter, diameter_unit, length, length_unit, material, piece_unit, pieces, total_unit, price;
};
// Needed for Inputs to serve as a table column.
Q_DECLARE_METATYPE(Inputs)

class CalculationTest : public QObject {
  Q_OBJECT

  static void enter(const Inputs& in) {
    cw::type("组合框1", in.diameter);
    // Units are picked by their exact caption, and an unknown caption ends the whole test program.
    // The size, material and count boxes are typed into, so they can hold texts that no list
    // offers.
    cw::pick("组合框4", in.diameter_unit);
    cw::type("组合框2", in.length);
    cw::pick("组合框5", in.length_unit);
    cw::type("组合框3", in.material);
    cw::pick("组合框6", in.piece_unit);
    cw::type("编辑框2", in.pieces);
    cw::pick("组合框7", in.total_unit);
    cw::type("编辑框4", in.price);
  }

  // Piece weight, total weight, cost: the order in which the expected lists are written.
  static QStringList outputs() { return {cw::text("编辑框1"), cw::text("编辑框3"), cw::text("编辑框5")}; }

 private slots:
  void initTestCase() { cw::attach(); }

  void init() {
    cw::load();
    // Results come from the button alone in these tests.
    cw::click("选择框1");
    // The click only toggles. Had the window loaded with the box clear, it would have started the
    // timer, and this check would stop the test.
    QCOMPARE(cw::timer_interval(), 0);
  }

  void cleanup() { cw::unload(); }

  void reference_cases_data() {
    QTest::addColumn<Inputs>("inputs");
    QTest::addColumn<QStringList>("expected");
    const auto rows = vectors::read("calculate.tsv");
    // No value means the file could not be opened. Both QFAIL and QSKIP return from this function,
    // so rows is not dereferenced below.
    if (!rows) {
      const std::string why = vectors::missing("calculate.tsv");
      if (prerequisite::required()) QFAIL(why.c_str());
      QSKIP(why.c_str());
    }
    for (const vectors::Row& row : *rows) {
      // Columns 0 to 8 are inputs and 9 to 11 the expected outputs; a shorter row has to stop
      // here, before f reads past its end.
      QVERIFY2(row.fields.size() >= 12, qPrintable(QString::fromStdString(row.where + " is short")));
      auto f = [&](int i) { return QString::fromStdString(row.fields[static_cast<std::size_t>(i)]); };
      // The row is named after its place in the file, such as calculate.tsv:7, so a failure points
      // straight to the line.
      QTest::addRow("%s", row.where.c_str())
          << Inputs{f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7), f(8)} << QStringList{f(9), f(10), f(11)};
    }
  }

  void reference_cases() {
    QFETCH(Inputs, inputs);
    QFETCH(QStringList, expected);
    enter(inputs);
    cw::click("按钮1");
    const QStringList actual = outputs();
    const QString all = QStringList{inputs.diameter, inputs.diameter_unit, inputs.length, inputs.length_unit,
                                    inputs.material, inputs.piece_unit, inputs.pieces, inputs.total_unit,
                                    inputs.price}
                            .join(QStringLiteral(" | "));
    QVERIFY2(actual == expected, qPrintable(QStringLiteral("inputs: %1\nexpected: %2\nactual:   %3")
                                                .arg(all, expected.join(QStringLiteral(" ")),
                                                     actual.join(QStringLiteral(" ")))));
  }

  void cases_data() {
    QTest::addColumn<Inputs>("inputs");
    QTest::addColumn<QStringList>("expected");
    // The base case: 3.14 * 1.4 * 1.4 * 1000 * 7.85 / 1000 = 48.31204 g. One 斤 is 500 g, so the
    // total is 0.09662408, and at 2.35 for each 斤 the cost is 0.227066588.
    const Inputs steel{"2.8", "毫米(mm)", "1000", "毫米(mm)", "钢材=7.85", "克(g)", "1", "斤", "2.35"};
    // Takes the inputs by value, so each row changes its own copy and steel stays the same for the
    // next.
    auto with = [](Inputs in, auto change) {
      change(in);
      return in;
    };
    QTest::newRow("2.8 mm by 1000 mm of steel") << steel << QStringList{"48.31204", "0.09662408", "0.227066588"};
    QTest::newRow("piece weight in kg")
        << with(steel, [](Inputs& in) { in.piece_unit = "千克(kg)"; })
        << QStringList{"0.04831204", "0.09662408", "0.227066588"};
    QTest::newRow("length of 1 km")
        << with(steel, [](Inputs& in) { in.length = "1"; in.length_unit = "千米(km)"; })
        << QStringList{"48312.04", "96.62408", "227.066588"};
    // The price stays per 斤 whatever unit the total is shown in: 144.93612 g is 0.28987224 斤,
    // times 2.35 gives 0.681199764.
    QTest::newRow("3 pieces, total in grams")
        << with(steel, [](Inputs& in) { in.pieces = "3"; in.total_unit = "克(g)"; })
        << QStringList{"48.31204", "144.93612", "0.681199764"};
    QTest::newRow("density typed without a name")
        << with(steel, [](Inputs& in) { in.material = "7.85"; })
        << QStringList{"48.31204", "0.09662408", "0.227066588"};
    // The number may stand on either side of the equals sign.
    QTest::newRow("density before the separator")
        << with(steel, [](Inputs& in) { in.material = "7.85=钢材"; })
        << QStringList{"48.31204", "0.09662408", "0.227066588"};
    QTest::newRow("full-width equals sign reads as no density")
        << with(steel, [](Inputs& in) { in.material = "钢材＝7.85"; }) << QStringList{"0", "0", "0"};
    // The plain product would be about 3e-10 g, not zero, so the zeros show that such a density is
    // taken as none.
    QTest::newRow("density too small to count")
        << with(steel, [](Inputs& in) { in.material = "钢材=5e-11"; }) << QStringList{"0", "0", "0"};
    QTest::newRow("empty length, as at start")
        << with(steel, [](Inputs& in) { in.length = ""; }) << QStringList{"0", "0", "0"};
    // Blanks count as zero pieces and the run goes on to write zeros, whereas an empty count ends
    // it and leaves the total and cost untouched.
    QTest::newRow("piece count of blanks")
        << with(steel, [](Inputs& in) { in.pieces = "  "; }) << QStringList{"48.31204", "0", "0"};
    QTest::newRow("empty price") << with(steel, [](Inputs& in) { in.price = ""; })
                                 << QStringList{"48.31204", "0.09662408", "0"};
    QTest::newRow("negative length")
        << with(steel, [](Inputs& in) { in.length = "-1000"; })
        << QStringList{"-48.31204", "-0.09662408", "-0.227066588"};
    // The piece weight is 1909.30491558125 before it is shown with 13 digits:
    // from that Number the total would be 42.00470814279, and from the total
    // before it is shown the cost would be 98.71106413554.
    QTest::newRow("the total and the cost come from the texts shown")
        << with(steel, [](Inputs& in) { in.diameter = "1.85"; in.length = "90530"; in.pieces = "11"; })
        << QStringList{"1909.304915581", "42.00470814278", "98.71106413553"};
    // The null strings leave the total and cost unchecked; an empty literal would instead demand
    // an empty box.
    QTest::newRow("rounded once in the extended format")
        << with(steel, [](Inputs& in) {
             in.diameter = "2.7"; in.length = "90530.2"; in.length_unit = "米(m)"; in.piece_unit = "千克(kg)";
           })
        << QStringList{"4066.870294886", QString(), QString()};
    // The diameter squared is 1e320, beyond the range of a double (about 1.8e308), though the
    // final 6.16225e+307 fits.
    QTest::newRow("no intermediate product overflows")
        << with(steel, [](Inputs& in) { in.diameter = "1e160"; in.length = "1e-10"; })
        << QStringList{"6.16225e+307", QString(), QString()};
  }

  void cases() {
    QFETCH(Inputs, inputs);
    QFETCH(QStringList, expected);
    enter(inputs);
    cw::click("按钮1");
    const QStringList actual = outputs();
    // A null entry is a box the case says nothing about.
    for (int i = 0; i < expected.size(); ++i)
      if (!expected[i].isNull()) QCOMPARE(actual[i], expected[i]);
  }

  // An empty piece count ends the run after the piece weight.
  void empty_piece_count_keeps_total_and_cost() {
    cw::type("组合框2", "1000");
    cw::click("按钮1");
    QCOMPARE(outputs(), (QStringList{"48.31204", "0.09662408", "0.227066588"}));
    cw::type("编辑框2", "");
    // A new diameter makes the second run visible: 3.14 * 1.5 * 1.5 * 7.85 = 55.46025, while the
    // total and cost still belong to 2.8.
    cw::type("组合框1", "3.0");
    cw::click("按钮1");
    QCOMPARE(outputs(), (QStringList{"55.46025", "0.09662408", "0.227066588"}));
  }

  void typed_output_is_replaced_by_the_next_run() {
    cw::type("组合框2", "1000");
    // Output boxes accept typing, but what is typed there must not feed into the calculation.
    cw::type("编辑框1", "999");
    cw::type("编辑框3", "abc");
    cw::type("编辑框5", "12");
    cw::click("按钮1");
    QCOMPARE(outputs(), (QStringList{"48.31204", "0.09662408", "0.227066588"}));
  }

  void typed_output_stays_while_the_piece_count_is_empty() {
    // The length is still empty as loaded, hence the piece weight of 0 below.
    cw::type("编辑框2", "");
    cw::type("编辑框3", "typed");
    cw::type("编辑框5", "also typed");
    cw::click("按钮1");
    QCOMPARE(outputs(), (QStringList{"0", "typed", "also typed"}));
  }

  void space_on_the_focused_button_calculates() {
    cw::type("组合框2", "1000");
    QWidget* button = form::testing::widget(QStringLiteral("按钮1"));
    // The key goes to the button without a mouse click, so this covers operation by keyboard
    // alone.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(cw::text("编辑框1"), QStringLiteral("48.31204"));
  }
};

QTEST_MAIN(CalculationTest)
#include "calculation_test.moc"
