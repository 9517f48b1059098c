// The loaded window holds every control of its definition, as the user sees it.
#include <QGroupBox>
#include <QWindow>

#include "calculator_window.h"

namespace cw = calculator_window;

namespace {

// Qt has no single type query for these kinds, so the casts are tried in turn. An editable combo
// box counts as "drop-down" and one that only offers its list as "drop-down list". Whatever
// matches no cast ends up as "label", a null pointer included, so callers check for null first.
QString kind_of(QWidget* widget) {
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->isEditable() ? "drop-down" : "drop-down list";
  if (qobject_cast<QLineEdit*>(widget)) return "edit box";
  if (qobject_cast<QPushButton*>(widget)) return "button";
  if (qobject_cast<QCheckBox*>(widget)) return "check box";
  if (qobject_cast<QGroupBox*>(widget)) return "group box";
  return "label";
}

// Casting to QAbstractButton covers push buttons and check boxes together. Labels reach the last
// line, where the text comes from the dynamic property "caption"; a widget without that property
// yields an empty string.
QString text_of(QWidget* widget) {
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentText();
  if (auto* box = qobject_cast<QLineEdit*>(widget)) return box->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
  return widget->property("caption").toString();
}

QStringList entries_of(QComboBox* combo) {
  QStringList entries;
  for (int i = 0; i < combo->count(); ++i) {
    const QVariant value = combo->itemData(i);
    // An entry with a number attached is written as text, space, number, so "厘米(cm)" with data 100
    // becomes "厘米(cm) 100". Entries without data stay bare, which lets one expected list check
    // both the texts and the factors.
    entries << (value.isValid() ? combo->itemText(i) + " " + QString::number(value.toInt()) : combo->itemText(i));
  }
  return entries;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, and all of them share the one
// window loaded at the beginning. Tests that check starting texts and selections must therefore
// stay ahead of the one that picks and types.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    cw::attach();
    cw::load();
  }
  void cleanupTestCase() { cw::unload(); }

  // Each row's tag is also the name by which the control is looked up. The streamed values must
  // follow the order and types of the columns, and positions are relative to the parent.
  void controls_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("tab_stop");
    QTest::addColumn<QString>("text");
    // name               kind              left top width height tab stop text at start
    QTest::newRow("标签11") << "label"          << 23 << 372 <<  43 << 24 << false << "总金额：";
    QTest::newRow("标签10") << "label"          << 10 << 317 <<  56 << 24 << false << "材料价钱：";
    QTest::newRow("选择框1") << "check box"     << 227 << 415 << 69 << 24 << true  << "自动计算";
    QTest::newRow("标签9")  << "label"          << 23 << 267 <<  43 << 24 << false << "总重量：";
    QTest::newRow("标签6")  << "label"          << 34 << 217 <<  32 << 24 << false << "件数：";
    QTest::newRow("标签4")  << "label"          << 10 << 167 <<  56 << 24 << false << "单件重量：";
    QTest::newRow("组合框7") << "drop-down list" << 195 << 266 << 103 << 27 << true << "斤";
    QTest::newRow("组合框6") << "drop-down list" << 195 << 165 << 103 << 27 << true << "克(g)";
    QTest::newRow("标签3")  << "label"          << 34 <<  67 <<  32 << 24 << false << "长度：";
    QTest::newRow("标签2")  << "label"          << 34 <<  17 <<  32 << 24 << false << "直径：";
    QTest::newRow("组合框5") << "drop-down list" << 195 <<  65 << 103 << 27 << true << "毫米(mm)";
    QTest::newRow("组合框4") << "drop-down list" << 195 <<  17 << 103 << 27 << true << "毫米(mm)";
    QTest::newRow("编辑框5") << "edit box"       << 75 << 369 << 112 << 28 << true  << "";
    QTest::newRow("标签8")  << "label"          << 194 << 374 << 20 << 24 << false << "元";
    QTest::newRow("编辑框4") << "edit box"       << 75 << 317 << 112 << 28 << true  << "2.35";
    QTest::newRow("标签7")  << "label"          << 194 << 322 << 37 << 24 << false << "元/斤";
    QTest::newRow("编辑框3") << "edit box"       << 75 << 266 << 112 << 28 << true  << "";
    QTest::newRow("编辑框2") << "edit box"       << 75 << 216 << 112 << 27 << true  << "1";
    QTest::newRow("标签5")  << "label"          << 197 << 218 << 22 << 24 << false << "件";
    QTest::newRow("标签1")  << "label"          << 10 << 117 <<  56 << 24 << false << "材料密度：";
    QTest::newRow("按钮1")  << "button"         << 127 << 409 << 72 << 32 << true  << "计算";
    QTest::newRow("编辑框1") << "edit box"       << 75 << 165 << 112 << 28 << true  << "";
    QTest::newRow("组合框3") << "drop-down"      << 75 << 115 << 122 << 27 << true  << "钢材=7.85";
    QTest::newRow("组合框2") << "drop-down"      << 75 <<  65 << 112 << 27 << true  << "";
    QTest::newRow("组合框1") << "drop-down"      << 75 <<  15 << 112 << 27 << true  << "2.8";
    // The group box is the one row placed in the window itself. With its corner at 8, 8, a child
    // at 23, 372 such as 标签11 lies at 31, 380 in the window.
    QTest::newRow("分组框1") << "group box"      <<  8 <<   8 << 326 << 456 << false << "";
  }

  void controls() {
    QFETCH(QString, kind);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, tab_stop);
    QFETCH(QString, text);
    const QString name = QString::fromUtf8(QTest::currentDataTag());
    QWidget* widget = form::testing::widget(name);
    // Ends this row before the pointer is used; the other rows still run.
    QVERIFY(widget != nullptr);
    QCOMPARE(kind_of(widget), kind);
    QCOMPARE(widget->parentWidget(), name == "分组框1" ? form::testing::window()
                                                       : form::testing::widget("分组框1"));
    QCOMPARE(widget->pos(), QPoint(left, top));
    QCOMPARE(widget->width(), width);
    // Edit boxes are never lower than a line of their font; combo boxes close
    // to their font's height.
    if (kind == "edit box")
      QCOMPARE(widget->height(), std::max(height, widget->fontMetrics().height() + 4));
    else if (!kind.startsWith("drop-down"))
      QCOMPARE(widget->height(), height);
    // A widget counts as visible only when its ancestors are shown too, so this also needs the
    // window to be on screen after loading.
    QVERIFY(widget->isVisible());
    // These are the three policies that include focus by the Tab key. A control that takes focus
    // by click alone, or not at all, counts as no tab stop.
    QCOMPARE(widget->focusPolicy() == Qt::StrongFocus || widget->focusPolicy() == Qt::TabFocus ||
                 widget->focusPolicy() == Qt::WheelFocus,
             tab_stop);
    QCOMPARE(text_of(widget), text);
  }

  // An earlier record lies above a later one of the same parent.
  void controls_are_stacked_in_record_order() {
    QStringList top_down;
    const QObjectList children = form::testing::widget("分组框1")->children();
    // Qt keeps child widgets in stacking order with the topmost last, so walking backwards lists
    // them from the top down. Children that are not widgets, or are windows of their own, are left
    // out.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (auto* widget = qobject_cast<QWidget*>(*it); widget != nullptr && !widget->isWindow())
        top_down << widget->objectName();
    QCOMPARE(top_down, (QStringList{"标签11", "标签10", "选择框1", "标签9", "标签6", "标签4", "组合框7",
                                    "组合框6", "标签3", "标签2", "组合框5", "组合框4", "编辑框5", "标签8",
                                    "编辑框4", "标签7", "编辑框3", "编辑框2", "标签5", "标签1", "按钮1",
                                    "编辑框1", "组合框3", "组合框2", "组合框1"}));
  }

  void the_timer_is_no_widget() {
    QCOMPARE(form::testing::widget("时钟1"), nullptr);
    QVERIFY(form::testing::timer_interval("时钟1") >= 0);
  }

  void lists_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("selected");
    // An index of -1 means no entry is current, although the field starts with the text "2.8",
    // which is also in the list. The starting text is thus set as typed text, not by selection.
    QTest::newRow("组合框1") << QStringList{"1.0", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "1.8", "2.0",
                                            "2.2", "2.4", "2.5", "2.6", "2.8", "3.0"}
                            << -1;
    QTest::newRow("组合框2") << QStringList{} << -1;
    QTest::newRow("组合框3") << QStringList{"钢材=7.85", "纯铁=7.87", "紫铜=8.93", "纯铝=2.702", "钨=19.35",
                                            "金=19.32", "银=10.502"}
                            << -1;
    QTest::newRow("组合框4") << QStringList{"毫米(mm) 1000", "厘米(cm) 100"} << 0;
    // Each number says how many of the unit make one kilometre: 1000000 mm, 100000 cm, 1000 m.
    // 组合框4 counts per metre instead, and the two weight lists count per kilogram.
    QTest::newRow("组合框5") << QStringList{"毫米(mm) 1000000", "厘米(cm) 100000", "米(m) 1000", "千米(km) 1"} << 0;
    QTest::newRow("组合框6") << QStringList{"克(g) 1000", "千克(kg) 1", "斤 2", "公斤 1"} << 0;
    QTest::newRow("组合框7") << QStringList{"克(g) 1000", "千克(kg) 1", "斤 2", "公斤 1"} << 2;
  }

  void lists() {
    QFETCH(QStringList, entries);
    QFETCH(int, selected);
    auto* combo = qobject_cast<QComboBox*>(form::testing::widget(QString::fromUtf8(QTest::currentDataTag())));
    // The cast gives null both for an unknown name and for a control that is no combo box.
    QVERIFY(combo != nullptr);
    QCOMPARE(entries_of(combo), entries);
    QCOMPARE(combo->currentIndex(), selected);
  }

  void check_box_starts_ticked() { QVERIFY(cw::control<QCheckBox>("选择框1")->isChecked()); }

  void caret_starts_before_the_first_character() {
    // These are the fields that start with text. Setting text in a QLineEdit leaves the caret at
    // the end, so position 0 shows it was moved back; an empty field would pass without that.
    for (const char* name : {"编辑框2", "编辑框4", "组合框1", "组合框3"}) {
      QCOMPARE(cw::edit(name)->cursorPosition(), 0);
      QVERIFY(!cw::edit(name)->hasSelectedText());
    }
  }

  void picking_an_entry_replaces_the_typed_text() {
    auto* combo = cw::control<QComboBox>("组合框3");
    // The entry is found by its text, here index 6. If it were missing, findText would give -1,
    // nothing would be selected and the next comparison would fail.
    combo->setCurrentIndex(combo->findText("银=10.502"));
    QCOMPARE(cw::text("组合框3"), QStringLiteral("银=10.502"));
    cw::type("组合框3", "铅=11.34");
    QCOMPARE(combo->count(), 7);  // typing adds no entry
  }

  void window_title_is_set_before_the_window_is_shown() {
    QCOMPARE(form::testing::window()->windowTitle(), QStringLiteral("Morvane V1.0    (2018-05-26)"));
  }

  void window_has_the_program_icon() {
    const QList<QSize> sizes = form::testing::window()->windowIcon().availableSizes();
    // Further sizes in the icon do no harm; only these two are required.
    QVERIFY2(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(32, 32)), "icon sizes");
  }

  void window_frame_has_no_maximise_box() {
    const Qt::WindowFlags flags = form::testing::window()->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes keep the user from resizing the window by its border.
    QCOMPARE(form::testing::window()->minimumSize(), form::testing::window()->maximumSize());
  }
};

// Creates the application object before the test class runs, which widgets need. The moc include
// follows because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
