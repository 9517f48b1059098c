// What assistive tools find in the main window through Qt's accessibility:
// the boxes named by the captions beside them, and a check box whose every
// toggle, an assistive tool's included, keeps the timer in step.
#include <QAccessible>

#include "calculator_window.h"

namespace cw = calculator_window;

namespace {

using calculator_window::widget;

QAccessibleInterface* accessible(const QString& name) {
  QAccessibleInterface* found = QAccessible::queryAccessibleInterface(widget(name));
  if (found == nullptr) qFatal("%s is not accessible", qPrintable(name));
  return found;
}

// The objects of one kind of relation, by control name where they are controls.
QStringList related(const QString& name, QAccessible::Relation relation) {
  QStringList names;
  for (const auto& [other, kind] : accessible(name)->relations(relation)) {
    const QString object_name = other->object() != nullptr ? other->object()->objectName() : QString();
    names << (object_name.isEmpty() ? QStringLiteral("(unnamed)") : object_name);
  }
  return names;
}

QString name_of(const QString& control) { return accessible(control)->text(QAccessible::Name); }

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { cw::attach(); }
  void init() { cw::load(); }
  void cleanup() { cw::unload(); }

  void boxes_are_labelled_by_the_caption_to_their_left_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::newRow("组合框1") << "标签2" << "直径：";
    QTest::newRow("组合框2") << "标签3" << "长度：";
    QTest::newRow("组合框3") << "标签1" << "材料密度：";
    QTest::newRow("编辑框1") << "标签4" << "单件重量：";
    QTest::newRow("编辑框2") << "标签6" << "件数：";
    QTest::newRow("编辑框3") << "标签9" << "总重量：";
    QTest::newRow("编辑框4") << "标签10" << "材料价钱：";
    QTest::newRow("编辑框5") << "标签11" << "总金额：";
  }

  // Labelled by, and from the label's side labelling, that caption alone. An
  // edit box takes the caption as its name. A combo box keeps its text as its
  // name while it has one, as Qt names every combo box on this platform, and
  // its caption comes through the relation.
  void boxes_are_labelled_by_the_caption_to_their_left() {
    QFETCH(QString, label);
    QFETCH(QString, caption);
    const QString box = QString::fromUtf8(QTest::currentDataTag());
    QCOMPARE(related(box, QAccessible::Label), QStringList{label});
    QCOMPARE(related(label, QAccessible::Labelled), QStringList{box});
    QCOMPARE(name_of(label), caption);
    QCOMPARE(accessible(label)->role(), QAccessible::StaticText);
    if (auto* combo = qobject_cast<QComboBox*>(widget(box)))
      QCOMPARE(name_of(box), combo->currentText().isEmpty() ? caption : combo->currentText());
    else
      QCOMPARE(name_of(box), caption);
  }

  void other_controls_keep_their_own_names_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("按钮1") << "计算";
    QTest::newRow("选择框1") << "自动计算";
    QTest::newRow("组合框4") << "毫米(mm)";
    QTest::newRow("组合框5") << "毫米(mm)";
    QTest::newRow("组合框6") << "克(g)";
    QTest::newRow("组合框7") << "斤";
  }

  void other_controls_keep_their_own_names() {
    QFETCH(QString, name);
    const QString control = QString::fromUtf8(QTest::currentDataTag());
    QCOMPARE(name_of(control), name);
    QCOMPARE(related(control, QAccessible::Label), QStringList{});
  }

  // The unit labels right of a box name nothing.
  void unit_labels_label_nothing_data() {
    QTest::addColumn<QString>("caption");
    QTest::newRow("标签5") << "件";
    QTest::newRow("标签7") << "元/斤";
    QTest::newRow("标签8") << "元";
  }

  void unit_labels_label_nothing() {
    QFETCH(QString, caption);
    const QString label = QString::fromUtf8(QTest::currentDataTag());
    QCOMPARE(name_of(label), caption);
    QCOMPARE(related(label, QAccessible::Labelled), QStringList{});
  }

  void check_box_actions_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("Toggle") << QAccessibleActionInterface::toggleAction();
    QTest::newRow("Press") << QAccessibleActionInterface::pressAction();
  }

  // Each action toggles the tick, and the timer follows it both ways.
  void check_box_actions() {
    QFETCH(QString, action);
    auto* box = cw::control<QCheckBox>("选择框1");
    QAccessibleActionInterface* actions = accessible("选择框1")->actionInterface();
    QVERIFY(actions != nullptr);
    QVERIFY(box->isChecked());
    QCOMPARE(cw::timer_interval(), 100);
    actions->doAction(action);
    QTRY_VERIFY(!box->isChecked());
    QCOMPARE(cw::timer_interval(), 0);
    QVERIFY(accessible("选择框1")->state().checked == false);
    actions->doAction(action);
    QTRY_VERIFY(box->isChecked());
    QCOMPARE(cw::timer_interval(), 100);
    QVERIFY(accessible("选择框1")->state().checked);
  }

  void check_box_offers_toggle() {
    QVERIFY(accessible("选择框1")->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::toggleAction()));
  }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
