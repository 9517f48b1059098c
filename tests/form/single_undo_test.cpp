// One edit to undo in the runtime's single-line fields: the edit box and the
// field of a combo box that takes typing, driven as the keyboard drives them
// (through the widget that has the focus) and by the context menu.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "single_undo.h"

namespace {

// Sends keys, clipboard edits, input-method events and menu commands to line edits with
// form::SingleUndo attached, and checks the text that undo and redo leave. One window with an edit
// box and an editable combo box serves all tests. field() resets the wanted one to "2.8" with the
// caret at the end and gives it the focus; it must run before any key is sent, because keys go to
// whichever widget has the focus. run() plays one step of a scripted row and then handles pending
// events.
void send_key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
}

// Character by character, each as a key's text, as a keyboard types it.
void type(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Both halves of a surrogate pair go out in one event, as one key's text, and the index then
    // skips the second half. "1😀2" has four units but makes three events.
    const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, text.mid(i, length),
                        Qt::NoModifier);
    i += length - 1;
  }
}

// One step of a row's script: "type:TEXT", "paste:TEXT" (over everything),
// "cut" (everything), "write:TEXT" (as the program writes), or a key.
void run(QLineEdit* field, const QString& step) {
  // Everything after the first colon, further colons included; empty for a step without one.
  const QString argument = step.section(QLatin1Char(':'), 1);
  if (step.startsWith(QLatin1String("type:"))) {
    type(argument);
  } else if (step.startsWith(QLatin1String("paste:"))) {
    QGuiApplication::clipboard()->setText(argument);
    field->selectAll();
    send_key(Qt::Key_V, Qt::ControlModifier);
  } else if (step == QLatin1String("cut")) {
    field->selectAll();
    send_key(Qt::Key_X, Qt::ControlModifier);
  } else if (step.startsWith(QLatin1String("write:"))) {
    // setText is a program's write: it passes through no key event and clears Qt's own undo
    // history.
    field->setText(argument);
  } else if (step == QLatin1String("undo")) {
    send_key(Qt::Key_Z, Qt::ControlModifier);
  } else if (step == QLatin1String("redo")) {
    send_key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  } else if (step == QLatin1String("home")) {
    send_key(Qt::Key_Home);
  } else if (step == QLatin1String("end")) {
    send_key(Qt::Key_End);
  } else if (step == QLatin1String("backspace")) {
    send_key(Qt::Key_Backspace);
  } else {
    // Stops the whole run, so a misspelt step cannot pass as one that changed nothing.
    qFatal("no step %s", qPrintable(step));
  }
  // Lets posted events and queued calls run before the caller looks at the field.
  QCoreApplication::processEvents();
}

QMenu* open_context_menu(QLineEdit* field) {
  // Menus closed before are gone first.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QContextMenuEvent event(QContextMenuEvent::Keyboard, field->rect().center(),
                          field->mapToGlobal(field->rect().center()));
  QCoreApplication::sendEvent(field, &event);
  // The search goes by object name, so an old menu still waiting for deletion could be found in
  // place of the new one. The result is null when no menu opened.
  return field->findChild<QMenu*>(QStringLiteral("qt_edit_menu"));
}

// Qt's own entry of that caption (no translation is loaded here).
QAction* entry(QMenu* menu, const char* caption) {
  // Only the start is compared, because Qt may add the shortcut to the text after the caption.
  for (QAction* action : menu->actions())
    if (action->text().startsWith(QLatin1String(caption))) return action;
  qFatal("no entry %s in the context menu", caption);
}

}  // namespace

class SingleUndoTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> window_;
  // Both widgets are children of the window, which deletes them; these pointers are not to be used
  // after cleanupTestCase.
  QLineEdit* box_ = nullptr;
  QComboBox* combo_ = nullptr;

  // The field as the runtime makes it.
  QLineEdit* field(const QString& kind) {
    // Back from a context menu, which took the activation.
    window_->activateWindow();
    // QVERIFY would not compile here, since it returns without a value and this function returns a
    // pointer.
    if (!QTest::qWaitForWindowActive(window_.get())) qFatal("the window does not become active");
    QLineEdit* field = kind == QLatin1String("edit box") ? box_ : combo_->lineEdit();
    // Written afresh, so nothing is left to undo from the test before.
    field->clear();
    field->setText(QStringLiteral("2.8"));
    field->setFocus();
    // Moves the caret without selecting, so typed text is appended: "type:45" gives "2.845".
    field->end(false);
    return field;
  }

 private slots:
  void initTestCase() {
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    box_ = new QLineEdit(window_.get());
    box_->setMaxLength(32767);
    form::SingleUndo::attach(box_);
    combo_ = new QComboBox(window_.get());
    // The combo box has a line edit only once it is editable; before this call lineEdit() is null.
    combo_->setEditable(true);
    // Keeps Return from adding typed text to the list.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->addItems({QStringLiteral("钢材=7.85"), QStringLiteral("紫铜=8.93")});
    combo_->lineEdit()->setMaxLength(32767);
    form::SingleUndo::attach(combo_->lineEdit());
    layout->addWidget(box_);
    layout->addWidget(combo_);
    window_->show();
    // Without an active window there may be no focus widget to receive the keys.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  void cleanupTestCase() { window_.reset(); }

  void undo_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("shown");
    struct Row {
      const char* name;
      QStringList steps;
      const char* shown;
    };
    // One edit is remembered, and undo swaps it in and out. In the row that types elsewhere,
    // "2.84" becomes "12.84" after Home and 1, and undo takes back only the 1. After a backspace,
    // "2." becomes "2.9" and undo returns to "2.", since a deletion and the typing after it are
    // separate edits.
    const Row rows[] = {
        {"a paste is undone", {"paste:123", "undo"}, "2.8"},
        {"a second undo puts the paste back", {"paste:123", "undo", "undo"}, "123"},
        {"a redo puts the paste back", {"paste:123", "undo", "redo"}, "123"},
        {"a redo with nothing undone does nothing", {"paste:123", "redo"}, "123"},
        {"only the last of two pastes is undone", {"paste:123", "paste:456", "undo"}, "123"},
        {"a run of typing is one edit", {"type:45", "undo"}, "2.8"},
        {"typing after a paste is an edit of its own", {"paste:1", "type:23", "undo"}, "1"},
        {"typing elsewhere is another edit", {"type:4", "home", "type:1", "undo"}, "2.84"},
        {"an emoji typed goes on with the run", {"type:1😀2", "undo"}, "2.8"},
        {"a backspace is undone", {"backspace", "undo"}, "2.8"},
        {"typing after a backspace is another edit", {"backspace", "type:9", "undo"}, "2."},
        {"a cut is undone", {"cut", "undo"}, "2.8"},
        {"a text the program writes leaves nothing to undo", {"type:4", "write:9", "undo"}, "9"},
        {"nothing done, nothing to undo", {"undo"}, "2.8"},
    };
    // Both kinds of field must behave alike, so every row is added once for each.
    for (const char* kind : {"edit box", "combo field"})
      for (const Row& row : rows)
        QTest::addRow("%s: %s", kind, row.name) << QString(kind) << row.steps << QString::fromUtf8(row.shown);
  }

  void undo() {
    QFETCH(QString, kind);
    QFETCH(QStringList, steps);
    QFETCH(QString, shown);
    QLineEdit* box = field(kind);
    for (const QString& step : steps) {
      run(box, step);
      // Qt's own record, which would grow with every edit, is gone after each one.
      QVERIFY2(!box->isUndoAvailable(), qPrintable(step));
    }
    QCOMPARE(box->text(), shown);
  }

  void undo_puts_the_caret_and_selection_back() {
    QLineEdit* box = field(QStringLiteral("edit box"));
    // Selects ".8", which the typed 5 replaces in one edit. Undo must bring back the text and also
    // the selection from position 1.
    box->setSelection(1, 2);
    type(QStringLiteral("5"));
    QCOMPARE(box->text(), QStringLiteral("25"));
    send_key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("2.8"));
    QCOMPARE(box->selectionStart(), 1);
    QCOMPARE(box->selectedText(), QStringLiteral(".8"));
  }

  void picking_a_list_entry_leaves_nothing_to_undo() {
    QLineEdit* box = field(QStringLiteral("combo field"));
    type(QStringLiteral("4"));
    // Picking an entry rewrites the field as a program's write would, so the typed 4 is no longer
    // there to undo and the key must leave the picked text alone.
    combo_->setCurrentIndex(1);
    send_key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("紫铜=8.93"));
  }

  void the_context_menu_undoes_the_last_edit_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("edit box") << QStringLiteral("edit box");
    QTest::newRow("combo field") << QStringLiteral("combo field");
  }

  void the_context_menu_undoes_the_last_edit() {
    QFETCH(QString, kind);
    QLineEdit* box = field(kind);
    QMenu* menu = open_context_menu(box);
    QVERIFY(menu != nullptr);
    // Writing the start text in field() must not count as an edit.
    QVERIFY(!entry(menu, "&Undo")->isEnabled());
    menu->close();

    run(box, QStringLiteral("paste:123"));
    // The menu is opened afresh after each change to read the current state of its entries.
    // Pointers into the earlier menu must not be used from here on, as opening a new one clears
    // away closed menus.
    menu = open_context_menu(box);
    QVERIFY(menu != nullptr);
    QAction* undo = entry(menu, "&Undo");
    QVERIFY(undo->isEnabled());
    QVERIFY(!entry(menu, "&Redo")->isEnabled());
    // Triggering the action does not close the menu, so that is done separately.
    undo->trigger();
    menu->close();
    QCOMPARE(box->text(), QStringLiteral("2.8"));

    menu = open_context_menu(box);
    QVERIFY(menu != nullptr);
    QAction* redo = entry(menu, "&Redo");
    QVERIFY(redo->isEnabled());
    redo->trigger();
    menu->close();
    QCOMPARE(box->text(), QStringLiteral("123"));
  }

  void an_input_method_commit_is_one_edit() {
    QLineEdit* box = field(QStringLiteral("edit box"));
    // Composition text is displayed but is not yet part of text(), so it must not become an edit
    // to undo.
    QInputMethodEvent composing(QStringLiteral("gang"), {});
    QCoreApplication::sendEvent(box, &composing);
    QCoreApplication::processEvents();
    // The default event carries no composition text, so it ends the composition while its commit
    // string goes in. One undo must then remove both ideographs together.
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("钢材"));
    QCoreApplication::sendEvent(box, &committed);
    QCoreApplication::processEvents();
    QCOMPARE(box->text(), QStringLiteral("2.8钢材"));
    QVERIFY(!box->isUndoAvailable());
    send_key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("2.8"));
  }
};

QTEST_MAIN(SingleUndoTest)
#include "single_undo_test.moc"
