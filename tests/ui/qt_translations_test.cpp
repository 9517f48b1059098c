// Qt's own texts on the real window follow the system locale, as the start-up
// loads Qt's catalogue for it; the program's own texts stay as they are.
// Run once per locale (LC_ALL set by the test's entry).
#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMessageBox>

#include <memory>

#include "calculator_window.h"
#include "process_environment.h"

namespace cw = calculator_window;

namespace {

struct QtTexts {
  QStringList context_menu;  // the edit fields' menu, without separators and shortcuts
  QString ok;                // the standard OK button
};

// What Qt's catalogues hold for each locale the tests run under.
QtTexts expected_for(const QString& locale) {
  if (locale == QLatin1String("zh_CN"))
    return {{"撤消(&U)", "重做(&R)", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除", "全选"}, "确定"};
  if (locale == QLatin1String("de_DE"))
    return {{"&Rückgängig", "Wieder&herstellen", "&Ausschneiden", "&Kopieren", "Einf&ügen", "Löschen",
             "Alles auswählen"},
            "OK"};
  return {{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"}, "OK"};
}

QStringList menu_texts(QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions())
    if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
  return texts;
}

}  // namespace

class QtTranslationsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    cw::attach();
    form::install_qt_translations(*qApp);
    cw::load();
  }

  void cleanupTestCase() { cw::unload(); }

  void context_menu_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("an edit box") << "编辑框2";
    QTest::newRow("the price box") << "编辑框4";
    QTest::newRow("a combo box's field") << "组合框1";
  }

  void context_menu() {
    QFETCH(QString, field);
    const std::unique_ptr<QMenu> menu(cw::edit(field.toUtf8().constData())->createStandardContextMenu());
    QCOMPARE(menu_texts(*menu), expected_for(QLocale::system().name()).context_menu);
  }

  void standard_buttons() {
    QMessageBox box(QMessageBox::Critical, QString(), QString(), QMessageBox::Ok);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), expected_for(QLocale::system().name()).ok);
  }

  void the_program_keeps_its_own_texts() {
    QCOMPARE(form::testing::window()->windowTitle(), QStringLiteral("Morvane V1.0    (2018-05-26)"));
    QCOMPARE(cw::control<QAbstractButton>("按钮1")->text(), QStringLiteral("计算"));
    QCOMPARE(cw::control<QAbstractButton>("选择框1")->text(), QStringLiteral("自动计算"));
    QCOMPARE(cw::text("组合框1"), QStringLiteral("2.8"));
  }
};

QTEST_MAIN(QtTranslationsTest)
#include "qt_translations_test.moc"
