// How the controls look: fills, colours, fonts and sizes, read from the
// pixels the real widgets paint.
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStyleOptionFrame>

#include "calculator_window.h"
#include "label.h"

namespace cw = calculator_window;

namespace {

using calculator_window::widget;

QColor button_face() { return form::testing::window()->palette().color(QPalette::Button); }

// The window as it is painted now, in window coordinates.
QImage window_image() { return form::testing::window()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

QRect rect_in_window(QWidget* control) {
  return QRect(control->mapTo(form::testing::window(), QPoint(0, 0)), control->size());
}

int count_of(const QImage& image, const QRect& area, QColor colour) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y) == colour) ++count;
  return count;
}

// The rectangle of the pixels darker than the background, the caption's ink.
QRect ink(const QImage& image, const QRect& area) {
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y).lightness() < 128) box |= QRect(x, y, 1, 1);
  return box;
}

QColor darkest(const QImage& image, const QRect& area) {
  QColor found = Qt::white;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y).lightness() < found.lightness()) found = image.pixelColor(x, y);
  return found;
}

bool draws_chinese(const QFont& font) {
  return QFontDatabase::writingSystems(QFontInfo(font).family()).contains(QFontDatabase::SimplifiedChinese);
}

// The window painted with the group box's fill in a colour no control uses:
// whatever of it shows in a control's rectangle, that control did not paint.
const QColor magenta(0xff, 0x00, 0xff);

QImage window_image_with_marked_group() {
  QWidget* group = form::testing::widget("分组框1");
  const QPalette saved_palette = group->palette();
  const QPalette::ColorRole saved_role = group->backgroundRole();
  QPalette marked = saved_palette;
  marked.setColor(QPalette::Dark, magenta);
  group->setPalette(marked);
  group->setBackgroundRole(QPalette::Dark);
  const QImage image = window_image();
  group->setBackgroundRole(saved_role);
  group->setPalette(saved_palette);
  return image;
}

const QStringList label_names{"标签1", "标签2", "标签3", "标签4", "标签5", "标签6",
                              "标签7", "标签8", "标签9", "标签10", "标签11"};

}  // namespace

class LookTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    cw::attach();
    cw::load();
    QVERIFY(QTest::qWaitForWindowExposed(form::testing::window()));
  }
  void cleanupTestCase() { cw::unload(); }

  void client_area_shows_the_button_face() {
    const QImage image = window_image();
    // Between the window's edge and the group box at (8, 8).
    QCOMPARE(count_of(image, QRect(0, 0, image.width(), 8), button_face()), image.width() * 8);
  }

  void labels_fill_their_whole_rectangle() {
    QWidget* group = widget("分组框1");
    const QImage image = window_image_with_marked_group();
    QVERIFY2(count_of(image, rect_in_window(group).adjusted(3, 3, -3, -3), magenta) > 0, "the mark shows");
    for (const QString& name : label_names) {
      const QRect area = rect_in_window(widget(name));
      QVERIFY2(count_of(image, area, magenta) == 0, qPrintable(name));
      for (QPoint corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()})
        QVERIFY2(image.pixelColor(corner) == button_face(), qPrintable(name));
    }
  }

  void label_captions_sit_left_and_vertically_centred_on_one_line() {
    const QImage image = window_image();
    for (const QString& name : label_names) {
      const QRect area = rect_in_window(widget(name));
      const QRect caption = ink(image, area);
      QVERIFY2(!caption.isEmpty(), qPrintable(name));
      QVERIFY2(caption.left() - area.left() <= 2, qPrintable(name));
      // One line of a 12-pixel font is far lower than two.
      QVERIFY2(caption.height() <= QFontMetrics(widget(name)->font()).height(), qPrintable(name));
      const int above = caption.top() - area.top();
      const int below = area.bottom() - caption.bottom();
      QVERIFY2(std::abs(above - below) <= 3, qPrintable(name + ": " + QString::number(above) + " above, " +
                                                         QString::number(below) + " below"));
    }
  }

  // A caption far wider than its label: nothing of it reaches the gap before
  // the price box.
  void captions_are_cut_at_the_label_edge() {
    auto* label = qobject_cast<form::Label*>(widget("标签10"));
    QVERIFY(label != nullptr);
    const QString caption = label->caption();
    label->set_caption(QStringLiteral("材料价钱材料价钱材料价钱"));
    const QImage image = window_image_with_marked_group();
    label->set_caption(caption);
    const QRect area = rect_in_window(label);
    QVERIFY(!ink(image, area.adjusted(area.width() - 8, 0, 0, 0)).isEmpty());  // it runs to the edge
    const QRect gap(area.right() + 1, area.top(), rect_in_window(widget("编辑框4")).left() - area.right() - 1,
                    area.height());
    QVERIFY(gap.width() > 0);
    QCOMPARE(count_of(image, gap, magenta), gap.width() * gap.height());
  }

  void fonts_data() {
    QTest::addColumn<int>("pixel_size");
    QTest::addColumn<QString>("face");  // empty: the default GUI font's face
    QTest::newRow("编辑框1") << 16 << "微软雅黑";
    QTest::newRow("编辑框3") << 16 << "微软雅黑";
    QTest::newRow("编辑框5") << 16 << "微软雅黑";
    QTest::newRow("编辑框2") << 19 << "";
    QTest::newRow("编辑框4") << 19 << "";
    for (const char* name : {"组合框1", "组合框2", "组合框3", "组合框4", "组合框5", "组合框6", "组合框7"})
      QTest::newRow(name) << 19 << "";
    for (const char* name : {"标签1", "标签10", "按钮1", "选择框1", "分组框1"}) QTest::newRow(name) << 12 << "";
  }

  void fonts() {
    QFETCH(int, pixel_size);
    QFETCH(QString, face);
    const QFont font = widget(QString::fromUtf8(QTest::currentDataTag()))->font();
    const QFont gui = form::testing::window()->font();
    QCOMPARE(font.pixelSize(), pixel_size);
    QCOMPARE(font.families().first(), face.isEmpty() ? gui.families().first() : face);
    QCOMPARE(font.weight(), QFont::Normal);
    QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
    // A missing face falls back to one that draws the Chinese texts.
    QVERIFY2(draws_chinese(font), qPrintable(QFontInfo(font).family()));
  }

  void default_gui_font_is_a_12_pixel_chinese_face() {
    const QFont gui = form::testing::window()->font();
    QCOMPARE(gui.pixelSize(), 12);
    QVERIFY2(draws_chinese(gui), qPrintable(QFontInfo(gui).family()));
  }

  void edit_boxes_data() {
    QTest::addColumn<QColor>("back");
    QTest::newRow("编辑框1") << QColor(0xf6, 0xf6, 0xf6);
    QTest::newRow("编辑框2") << QColor(0xff, 0xff, 0xff);
    QTest::newRow("编辑框3") << QColor(0xf6, 0xf6, 0xf6);
    QTest::newRow("编辑框4") << QColor(0xff, 0xff, 0xff);
    QTest::newRow("编辑框5") << QColor(0xf6, 0xf6, 0xf6);
  }

  // The back colour fills the inside of the border, the bands above and below
  // the text line included; the text line is centred.
  void edit_boxes() {
    QFETCH(QColor, back);
    auto* box = cw::control<QLineEdit>(QTest::currentDataTag());
    const QImage image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int line = box->fontMetrics().height();
    QVERIFY(box->height() >= line + 4);
    // A column right of any text, from just inside the border to just inside the other side.
    const int x = box->width() - 6;
    for (int y = 3; y < box->height() - 3; ++y)
      QVERIFY2(image.pixelColor(x, y) == back, qPrintable(QStringLiteral("y %1: %2").arg(y).arg(image.pixelColor(x, y).name())));
    const QRect caret = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY2(std::abs(caret.center().y() - box->rect().center().y()) <= 1,
             qPrintable(QStringLiteral("caret %1..%2 in %3").arg(caret.top()).arg(caret.bottom()).arg(box->height())));
  }

  // For the mouse the bands above and below the text line are border: a click
  // there leaves the caret where it is, one on the line moves it.
  void clicks_in_the_bands_leave_the_caret_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("output 编辑框1") << "编辑框1";
    QTest::newRow("input 编辑框4") << "编辑框4";
  }

  void clicks_in_the_bands_leave_the_caret() {
    QFETCH(QString, name);
    auto* box = cw::control<QLineEdit>(qPrintable(name));
    const QString saved = box->text();
    box->setText(QStringLiteral("123456789"));
    box->setCursorPosition(0);
    box->grab();  // lays the text line out
    const QRect line = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int x = box->width() / 2;
    for (int y : {1, line.top() - 1, line.bottom() + 1, box->height() - 2}) {
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(x, y));
      QVERIFY2(box->cursorPosition() == 0, qPrintable(QStringLiteral("a click at y %1 of %2..%3 moved the caret")
                                                          .arg(y).arg(line.top()).arg(line.bottom())));
    }
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(x, line.center().y()));
    QVERIFY(box->cursorPosition() > 0);
    box->setText(saved);
  }

  void text_line_lies_truncating_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("taller");
    QTest::addColumn<int>("difference");  // inner height - line height
    QTest::newRow("编辑框1, odd") << "编辑框1" << 0 << 7;
    QTest::newRow("编辑框1 a pixel taller, even") << "编辑框1" << 1 << 8;
    QTest::newRow("编辑框2, odd") << "编辑框2" << 0 << 3;
    QTest::newRow("编辑框4, even") << "编辑框4" << 0 << 4;
    QTest::newRow("编辑框4 a pixel taller, odd") << "编辑框4" << 1 << 5;
  }

  // The text line's top lies (inner height - line height) / 2 below the inner
  // top, the division truncating: the text is drawn there, the caret stands
  // there, and the bands the mouse takes for border end just there.
  void text_line_lies_truncating() {
    QFETCH(QString, name);
    QFETCH(int, taller);
    QFETCH(int, difference);
    auto* box = cw::control<QLineEdit>(qPrintable(name));
    const QString saved = box->text();
    const QSize saved_size = box->size();
    box->resize(saved_size + QSize(0, taller));
    box->setText(QStringLiteral("88"));
    box->setCursorPosition(0);

    QStyleOptionFrame option;
    option.initFrom(box);
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    const QRect inner = box->rect().adjusted(frame, frame, -frame, -frame);
    const int line = box->fontMetrics().height();
    QCOMPARE(inner.height() - line, difference);
    const int top = inner.top() + difference / 2;

    // The same text drawn with the box's font with its line at that top; no
    // caret in the way.
    box->clearFocus();
    const QImage image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected(image.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
      QPainter painter(&expected);
      painter.setFont(box->font());
      painter.setPen(Qt::black);
      painter.drawText(QPoint(inner.left() + 4, top + box->fontMetrics().ascent()), box->text());
    }
    const QRect text_area = inner.adjusted(1, 1, -1, -1);
    const QRect drawn = ink(image, text_area);
    QVERIFY(!drawn.isEmpty());
    QCOMPARE(drawn.top(), ink(expected, text_area).top());
    QCOMPARE(drawn.bottom(), ink(expected, text_area).bottom());
    QCOMPARE(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().top(), top);

    // The last row of each band leaves the caret; the first and last rows of
    // the line move it.
    const int x = box->width() - 8;
    for (int y : {top - 1, top + line}) {
      box->setCursorPosition(0);
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(x, y));
      QVERIFY2(box->cursorPosition() == 0, qPrintable(QStringLiteral("a click at y %1 moved the caret").arg(y)));
    }
    for (int y : {top, top + line - 1}) {
      box->setCursorPosition(0);
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(x, y));
      QVERIFY2(box->cursorPosition() == 2, qPrintable(QStringLiteral("a click at y %1 left the caret").arg(y)));
    }
    box->resize(saved_size);
    box->setText(saved);
  }

  void edit_box_text_is_black() {
    auto* box = cw::control<QLineEdit>("编辑框4");  // "2.35"
    const QImage image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(darkest(image, box->rect().adjusted(3, 3, -3, -3)), QColor(Qt::black));
  }

  void combo_boxes_data() {
    QTest::addColumn<int>("entries");
    QTest::newRow("组合框1") << 15;
    QTest::newRow("组合框2") << 0;
    QTest::newRow("组合框3") << 7;
    QTest::newRow("组合框4") << 2;
    QTest::newRow("组合框5") << 4;
    QTest::newRow("组合框6") << 4;
    QTest::newRow("组合框7") << 4;
  }

  // Closed to the height its font asks for; entries one pixel taller than the
  // font's line; the list, shown, holds as many entries as fit within 160
  // pixels of the box's top.
  void combo_boxes() {
    QFETCH(int, entries);
    auto* combo = cw::control<QComboBox>(QTest::currentDataTag());
    QCOMPARE(combo->height(), combo->sizeHint().height());
    QVERIFY(combo->height() > combo->fontMetrics().height());
    QCOMPARE(combo->count(), entries);
    if (entries == 0) return;
    const int entry = combo->fontMetrics().height() + 1;
    QCOMPARE(combo->view()->sizeHintForRow(0), entry);
    QVERIFY(combo->height() + combo->maxVisibleItems() * entry <= 160);
    QVERIFY(combo->height() + (combo->maxVisibleItems() + 1) * entry > 160);
  }

  void combo_fields_are_black_on_white_data() {
    QTest::addColumn<int>("unused");
    for (const char* name : {"组合框1", "组合框2", "组合框3", "组合框4", "组合框5", "组合框6", "组合框7"})
      QTest::newRow(name) << 0;
  }

  void combo_fields_are_black_on_white() {
    auto* combo = cw::control<QComboBox>(QTest::currentDataTag());
    const QImage image = combo->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    QVERIFY(field.isValid());
    QVERIFY2(count_of(image, field, Qt::white) * 2 > field.width() * field.height(), "mostly white");
    if (!combo->currentText().isEmpty()) QCOMPARE(darkest(image, field), QColor(Qt::black));
  }

  void group_box_fills_with_the_button_face_and_has_no_caption() {
    auto* group = qobject_cast<QGroupBox*>(widget("分组框1"));
    QVERIFY(group != nullptr);
    QVERIFY(group->title().isEmpty());
    const QImage image = window_image();
    // Right of the unit lists, left of the frame's right edge: nothing but the group box.
    const QRect free(rect_in_window(widget("组合框4")).right() + 6, rect_in_window(group).top() + 20, 10, 300);
    QCOMPARE(count_of(image, free, button_face()), free.width() * free.height());
  }

  void check_box_shows_the_button_face_behind_its_caption() {
    QWidget* box = widget("选择框1");
    const QImage image = window_image();
    const QRect area = rect_in_window(box);
    for (QPoint corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()})
      QCOMPARE(image.pixelColor(corner), button_face());
    QVERIFY(!ink(image, area).isEmpty());
  }
};

QTEST_MAIN(LookTest)
#include "look_test.moc"
