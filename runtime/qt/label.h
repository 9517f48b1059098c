#pragma once
#include <QWidget>

#include "definition/window_definition.h"

namespace form {

QColor colour(Colour c, const QPalette& palette);

// A label paints itself: the whole rectangle in its back colour, then the
// caption on one line, left, vertically centred, cut at the edges.
class Label : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString caption READ caption)

 public:
  Label(const QString& caption, Colour text, Colour back, QWidget* parent);
  QString caption() const { return caption_; }
  void set_caption(const QString& caption);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
  Colour text_;
  Colour back_;
};

}  // namespace form
