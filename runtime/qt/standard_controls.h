#pragma once
// The standard controls as the definition's kinds need them, where Qt's own
// differ: how they paint, where the mouse counts as inside.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace form {

// List entries one pixel taller than the font's own line.
class EntryDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A single-line edit box whose bands above and below the text line belong,
// for the mouse, to its border: a click there leaves the caret where it is.
class EditBox : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // The text line as QLineEdit centres it in its contents.
  bool on_border(const QMouseEvent* event) const;
};

// The selection field of a drop-down list shows its entry on the box's back
// colour, as a field and not as a push button, and in the selection colours
// while it has the focus.
class DropDownList : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A group frame as an etched line whose top runs through the middle of the
// caption's line; inside it, nothing but the back colour the box is erased with.
class GroupFrame : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace form
