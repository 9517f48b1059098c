#pragma once
#include <QLabel>

#include "definition/window_definition.h"

namespace form {

QColor colour(Colour c, const QPalette& palette);

// A label paints itself: the whole rectangle in its back colour, then the
// caption on one line, left, vertically centred, cut at the edges. It is a
// QLabel all the same, so that assistive tools read its caption and, through
// its buddy, the name of the box it stands for.
class Label : public QLabel {
  Q_OBJECT
  Q_PROPERTY(QString caption READ caption)

 public:
  Label(const QString& caption, Colour text, Colour back, QWidget* parent);
  QString caption() const { return text(); }
  void set_caption(const QString& caption);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Colour text_;
  Colour back_;
};

}  // namespace form
