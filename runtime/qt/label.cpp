#include "label.h"

#include <QPaintEvent>
#include <QPainter>

namespace form {

QColor colour(Colour c, const QPalette& palette) {
  // The button face is looked up when drawing, so a theme change shows at once.
  return c.button_face ? palette.color(QPalette::Button) : QColor::fromRgb(c.rgb);
}

Label::Label(const QString& caption, Colour text, Colour back, QWidget* parent)
    : QLabel(parent), text_(text), back_(back) {
  // The caption as it is, never read as markup.
  setTextFormat(Qt::PlainText);
  setText(caption);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void Label::set_caption(const QString& caption) { setText(caption); }

void Label::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), colour(back_, palette()));
  painter.setPen(colour(text_, palette()));
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

}  // namespace form
