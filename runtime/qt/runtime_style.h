#pragma once
#include <QProxyStyle>
#include <QStyleOptionFrame>
#include <QStyleFactory>

#include <algorithm>

namespace form {

// Fusion, with combo lists that drop below the box and show as many entries
// as their height allows, whatever the kind of box, and with one place for the
// text line of a bordered single-line box, for drawing and clicks alike.
class RuntimeStyle : public QProxyStyle {
  static constexpr int slim_arrow_width = 15;

 public:
  RuntimeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  // A slim drop arrow, as narrow as a scroll bar's, leaves the field the width
  // a caption of the box's size was laid out for.
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget = nullptr) const override {
    QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
    if (control != CC_ComboBox || (sub != SC_ComboBoxArrow && sub != SC_ComboBoxEditField)) return rect;
    const QRect arrow = QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
    const int slim_left = std::max(arrow.left(), arrow.right() - slim_arrow_width + 1);
    if (sub == SC_ComboBoxArrow) rect.setLeft(slim_left);
    else rect.setRight(rect.right() + (slim_left - arrow.left()));
    return rect;
  }

  // The text line of a single-line box with a border: one line of its font
  // high, (inner height - line height) / 2 below the inner top, truncating.
  // QLineEdit centres its line in this rectangle, rounding up, so with no room
  // left over it draws the line just there; the edit box's bands, where a
  // click counts as border, are measured from the same rectangle.
  QRect subElementRect(SubElement element, const QStyleOption* option,
                       const QWidget* widget = nullptr) const override {
    QRect rect = QProxyStyle::subElementRect(element, option, widget);
    if (element != SE_LineEditContents) return rect;
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (frame == nullptr || frame->lineWidth <= 0) return rect;
    const int line = option->fontMetrics.height();
    rect.setTop(rect.top() + (rect.height() - line) / 2);
    rect.setHeight(line);
    return rect;
  }

  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returned = nullptr) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

}  // namespace form
