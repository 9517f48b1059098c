#include "single_undo.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>

namespace form {

void SingleUndo::attach(QLineEdit* field) { new SingleUndo(field); }

SingleUndo::SingleUndo(QLineEdit* field) : QObject(field), field_(field), shown_(state()) {
  field->installEventFilter(this);
  // A combo box keeps the focus itself and hands its field the keys and the
  // input method's text directly, past the field's filters.
  if (auto* combo = qobject_cast<QComboBox*>(field->parentWidget()); combo != nullptr && combo->lineEdit() == field)
    combo->installEventFilter(this);
  connect(field, &QLineEdit::textEdited, this, &SingleUndo::edited);
  connect(field, &QLineEdit::textChanged, this, &SingleUndo::changed);
  connect(field, &QLineEdit::cursorPositionChanged, this, &SingleUndo::caret_moved);
  connect(field, &QLineEdit::selectionChanged, this, &SingleUndo::caret_moved);
}

SingleUndo::State SingleUndo::state() const {
  return State{field_->text(), field_->cursorPosition(), field_->selectionStart(), field_->selectionLength()};
}

void SingleUndo::show(const State& state) {
  writing_ = true;
  // Setting the text also clears Qt's own record.
  field_->setText(state.text);
  if (state.selection_length > 0 && state.cursor == state.selection_start)
    field_->setSelection(state.selection_start + state.selection_length, -state.selection_length);
  else if (state.selection_length > 0)
    field_->setSelection(state.selection_start, state.selection_length);
  else
    field_->setCursorPosition(state.cursor);
  writing_ = false;
  shown_ = this->state();
}

void SingleUndo::undo() {
  if (!undo_ || field_->isReadOnly()) return;
  const State before = *undo_;
  undo_ = shown_;
  undone_ = !undone_;
  typing_end_ = -1;
  show(before);
}

void SingleUndo::redo() {
  if (undone_) undo();
}

void SingleUndo::edited(const QString& text) {
  if (writing_) return;
  editing_ = true;
  const State before = shown_;
  // One character typed at the caret (a surrogate pair is one), with nothing selected.
  const qsizetype grown = text.size() - before.text.size();
  const int caret = field_->cursorPosition();
  const bool typed = before.selection_length == 0 && caret == before.cursor + grown &&
                     (grown == 1 || (grown == 2 && text.at(before.cursor).isHighSurrogate())) &&
                     QStringView(text).left(before.cursor) == QStringView(before.text).left(before.cursor) &&
                     QStringView(text).mid(caret) == QStringView(before.text).mid(before.cursor);
  // A run of typing is one edit, as long as the caret goes on from where it stopped.
  if (!(typed && undo_ && !undone_ && before.cursor == typing_end_)) undo_ = before;
  undone_ = false;
  typing_end_ = typed ? caret : -1;
  shown_.text = text;
  qt_history_ = true;
  forget_later();
}

void SingleUndo::changed() {
  if (writing_) return;
  if (editing_) {
    editing_ = false;
    return;
  }
  // Written by the program or by picking a list entry.
  undo_.reset();
  undone_ = false;
  typing_end_ = -1;
  qt_history_ = false;
  shown_ = state();
}

void SingleUndo::caret_moved() {
  if (writing_) return;
  shown_.cursor = field_->cursorPosition();
  shown_.selection_start = field_->selectionStart();
  shown_.selection_length = field_->selectionLength();
}

// After the event that made the edit, once Qt has finished with it.
void SingleUndo::forget_later() {
  if (forget_queued_) return;
  forget_queued_ = true;
  QMetaObject::invokeMethod(this, &SingleUndo::forget_qt_history, Qt::QueuedConnection);
}

void SingleUndo::forget_qt_history() {
  forget_queued_ = false;
  // Setting the text would cancel what the input method is composing; this
  // comes again once it commits.
  if (!qt_history_ || composing_) return;
  qt_history_ = false;
  const State keep = state();
  // The same text again: nothing changes for anyone watching the field.
  const QSignalBlocker quiet(field_);
  show(keep);
}

void SingleUndo::show_context_menu(const QPoint& position) {
  QMenu* menu = field_->createStandardContextMenu();
  if (menu == nullptr) return;
  // Qt's Undo and Redo entries, found by what they are connected to.
  for (QAction* action : menu->actions()) {
    if (disconnect(action, &QAction::triggered, field_, &QLineEdit::undo) ||
        disconnect(action, SIGNAL(triggered()), field_, SLOT(undo()))) {
      action->setEnabled(undo_.has_value());
      connect(action, &QAction::triggered, this, &SingleUndo::undo);
    } else if (disconnect(action, &QAction::triggered, field_, &QLineEdit::redo) ||
               disconnect(action, SIGNAL(triggered()), field_, SLOT(redo()))) {
      action->setEnabled(undone_);
      connect(action, &QAction::triggered, this, &SingleUndo::redo);
    }
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(position);
}

bool SingleUndo::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->matches(QKeySequence::Undo)) {
        undo();
        return true;
      }
      if (key->matches(QKeySequence::Redo)) {
        redo();
        return true;
      }
      break;
    }
    case QEvent::InputMethod:
      composing_ = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
      if (!composing_ && qt_history_) forget_later();
      break;
    case QEvent::ContextMenu:
      if (watched != field_) break;
      show_context_menu(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    default:
      break;
  }
  return false;
}

}  // namespace form
