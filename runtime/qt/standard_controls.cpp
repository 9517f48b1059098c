/*
 * Adjusts Qt's edit box, drop-down list, list entries and group box in painting, size and mouse
 * handling. The two mouse handlers of the edit box share one test, on_border, and pass on to
 * QLineEdit only what falls on the text line. The list and the group box paint themselves
 * completely, without calling the base class.
 */
#include "standard_controls.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <qdrawutil.h>

#include <algorithm>

namespace form {

QSize EntryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setHeight(option.fontMetrics.height() + 1);
  return size;
}

void EditBox::mousePressEvent(QMouseEvent* event) {
  if (on_border(event)) {
    // Accepting the event keeps Qt from passing the click on to the parent widget.
    event->accept();
    return;
  }
  QLineEdit::mousePressEvent(event);
}

void EditBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (on_border(event)) {
    event->accept();
    return;
  }
  QLineEdit::mouseDoubleClickEvent(event);
}

bool EditBox::on_border(const QMouseEvent* event) const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect contents =
      style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
  const int line = fontMetrics().height();
  // The + 1 rounds the centring up, as QLineEdit does. With contents at y 3, 20 high, and a line
  // of 15, top is 3 + 6 / 2 = 6, so rows 6 to 20 are text and the rest is border.
  const int top = contents.y() + (contents.height() - line + 1) / 2;
  const int y = event->position().toPoint().y();
  return y < top || y >= top + line;
}

void DropDownList::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // Set only in the option, not on the widget, so that the style draws a field's frame instead of
  // a push button.
  option.editable = true;
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  // The field runs from just inside the frame up to the arrow, so that a
  // caption which just fits shows whole.
  QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  field.setLeft(option.rect.left() + 2);
  field.setRight(style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).left() - 1);
  painter.fillRect(field, palette().brush(QPalette::Base));
  QColor ink = palette().color(QPalette::Text);
  // While the list is open its own entries show the selection, so the field goes back to plain
  // colours.
  if (hasFocus() && !view()->isVisible() && !currentText().isEmpty()) {
    painter.fillRect(field.adjusted(1, 1, -1, -1), palette().brush(QPalette::Highlight));
    ink = palette().color(QPalette::HighlightedText);
  }
  painter.setPen(ink);
  painter.drawText(field.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   currentText());
}

void GroupFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics = fontMetrics();
  // With a line height of 15 the frame starts at row 7, behind the middle of the caption.
  const QRect frame = rect().adjusted(0, metrics.height() / 2, 0, 0);
  qDrawShadeRect(&painter, frame, palette(), true, 1, 0);
  if (title().isEmpty()) return;
  // The fill behind the caption interrupts the etched line. A 60 pixel title gets 64, two spare on
  // each side; in a box 60 wide it is cut to 44, which leaves 8 pixels of line at both ends.
  const QRect caption(8, 0, std::min(metrics.horizontalAdvance(title()) + 4, width() - 16), metrics.height());
  painter.fillRect(caption, palette().brush(backgroundRole()));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(caption.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
}

}  // namespace form
