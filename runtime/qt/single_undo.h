#pragma once
// One edit kept to undo in a single-line field, as a standard single-line edit
// control keeps. On its own QLineEdit keeps every edit since the text was last
// set, a record per character, so each big paste would add to memory for good.
#include <QObject>
#include <QString>

#include <optional>

class QLineEdit;
class QPoint;

namespace form {

class SingleUndo : public QObject {
 public:
  // For every single-line field the runtime makes; owned by the field. Ctrl+Z
  // and the context menu's Undo put back the text as it was before the last
  // edit, and a second undo (or a redo) puts the edit back. A text the program
  // writes leaves nothing to undo.
  static void attach(QLineEdit* field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct State {
    QString text;
    int cursor = 0;
    int selection_start = -1;
    int selection_length = 0;
  };

  explicit SingleUndo(QLineEdit* field);
  State state() const;
  void show(const State& state);
  void undo();
  void redo();
  void edited(const QString& text);
  void changed();
  void caret_moved();
  void forget_later();
  void forget_qt_history();
  void show_context_menu(const QPoint& position);

  QLineEdit* field_;
  State shown_;                // the field as it stands, caret and selection included
  std::optional<State> undo_;  // what an undo puts back
  bool undone_ = false;        // the last step was an undo, which a redo takes back
  int typing_end_ = -1;        // where typing left the caret, for the next key to go on from
  bool editing_ = false;       // between an edit's textEdited and its textChanged
  bool writing_ = false;       // while this writes the field itself
  bool composing_ = false;     // an input method holds text not committed yet
  bool qt_history_ = false;    // Qt has recorded edits since it was last cleared
  bool forget_queued_ = false;
};

}  // namespace form
