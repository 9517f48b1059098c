// The floor for the benchmarks: the calculator's window built straight from Qt
// widgets, with no runtime layer, no definition tables and no GBK texts. The
// same 27 widgets at the same places with the same fonts and lists; a 100 ms
// timer reads the inputs and rewrites the three result boxes.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>

namespace {

// A null face or a pixel size of 0 or less leaves that part of the application's font unchanged. A
// given face goes in front of the existing families, so they still supply any glyph it lacks.
// Needs the QApplication to exist already.
QFont font_of(int pixels, const char* face = nullptr) {
  QFont font = QApplication::font();
  if (face != nullptr) font.setFamilies(QStringList{QString::fromUtf8(face)} + font.families());
  if (pixels > 0) font.setPixelSize(pixels);
  return font;
}

// The parent owns the label and is the origin of its coordinates; the same holds for edit and
// combo.
QLabel* label(QWidget* parent, const char* caption, int left, int top, int width, int height) {
  auto* widget = new QLabel(QString::fromUtf8(caption), parent);
  widget->setGeometry(left, top, width, height);
  return widget;
}

QLineEdit* edit(QWidget* parent, const char* text, int left, int top, int width, int height, const QFont& font,
                bool output) {
  auto* widget = new QLineEdit(QString::fromUtf8(text), parent);
  widget->setFont(font);
  widget->setGeometry(left, top, width, height);
  // Only the background colour marks a result box. The palette is a copy, so it has to be set back
  // on the widget.
  if (output) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, QColor(0xf6, 0xf6, 0xf6));
    widget->setPalette(palette);
  }
  return widget;
}

// An entry beyond the end of values gets an invalid QVariant, which toInt() reads as 0. A list
// whose data serves as a divisor therefore needs a value for each entry.
QComboBox* combo(QWidget* parent, bool editable, const QStringList& entries, const QList<int>& values,
                 int selected, const char* text, int left, int top, int width) {
  auto* widget = new QComboBox(parent);
  widget->setEditable(editable);
  widget->setFont(font_of(19));
  for (qsizetype i = 0; i < entries.size(); ++i)
    widget->addItem(entries[i], i < values.size() ? QVariant(values[i]) : QVariant());
  // Adding the first entry to an empty list selects it, so -1 is needed to deselect it. This also
  // clears the edit text, which is why the text is set afterwards.
  widget->setCurrentIndex(selected);
  if (editable) {
    // Enter must not add typed text to the list, and without a completer typed digits are not
    // extended to a matching entry.
    widget->setInsertPolicy(QComboBox::NoInsert);
    widget->setCompleter(nullptr);
    widget->setEditText(QString::fromUtf8(text));
  }
  // The height hint depends on the font and style, so it is read once the font is set.
  widget->setGeometry(left, top, width, widget->sizeHint().height());
  return widget;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Set before any widget exists, so that combo's height hints come from this style.
  application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

  QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
  window.setWindowTitle(QStringLiteral("Morvane V1.0    (2018-05-26)"));
  window.setFixedSize(348, 500);
  auto* group = new QGroupBox(&window);
  group->setGeometry(8, 8, 326, 456);

  const QFont plain = font_of(19);
  const QFont result = font_of(16, "微软雅黑");
  const QStringList weight_units{"克(g)", "千克(kg)", "斤", "公斤"};
  // Parallel to weight_units: how many of each unit make one kilogram.
  const QList<int> per_kilogram{1000, 1, 2, 1};

  label(group, "总金额：", 23, 372, 43, 24);
  label(group, "材料价钱：", 10, 317, 56, 24);
  auto* automatic = new QCheckBox(QStringLiteral("自动计算"), group);
  automatic->setGeometry(227, 415, 69, 24);
  automatic->setChecked(true);
  label(group, "总重量：", 23, 267, 43, 24);
  label(group, "件数：", 34, 217, 32, 24);
  label(group, "单件重量：", 10, 167, 56, 24);
  QComboBox* total_unit = combo(group, false, weight_units, per_kilogram, 2, "", 195, 266, 103);
  QComboBox* piece_unit = combo(group, false, weight_units, per_kilogram, 0, "", 195, 165, 103);
  label(group, "长度：", 34, 67, 32, 24);
  label(group, "直径：", 34, 17, 32, 24);
  // The values are units per kilometre here, but units per metre for the diameter below; calculate
  // makes up for the difference with a factor of 1000.
  QComboBox* length_unit = combo(group, false, {"毫米(mm)", "厘米(cm)", "米(m)", "千米(km)"},
                                 {1000000, 100000, 1000, 1}, 0, "", 195, 65, 103);
  QComboBox* diameter_unit = combo(group, false, {"毫米(mm)", "厘米(cm)"}, {1000, 100}, 0, "", 195, 17, 103);
  QLineEdit* cost = edit(group, "", 75, 369, 112, 28, result, true);
  label(group, "元", 194, 374, 20, 24);
  QLineEdit* price = edit(group, "2.35", 75, 317, 112, 28, plain, false);
  label(group, "元/斤", 194, 322, 37, 24);
  QLineEdit* total = edit(group, "", 75, 266, 112, 28, result, true);
  QLineEdit* pieces = edit(group, "1", 75, 216, 112, 27, plain, false);
  label(group, "件", 197, 218, 22, 24);
  label(group, "材料密度：", 10, 117, 56, 24);
  auto* calculate_button = new QPushButton(QStringLiteral("计算"), group);
  calculate_button->setGeometry(127, 409, 72, 32);
  QLineEdit* piece = edit(group, "", 75, 165, 112, 28, result, true);
  QComboBox* material =
      combo(group, true, {"钢材=7.85", "纯铁=7.87", "紫铜=8.93", "纯铝=2.702", "钨=19.35", "金=19.32", "银=10.502"},
            {}, -1, "钢材=7.85", 75, 115, 122);
  QComboBox* length = combo(group, true, {}, {}, -1, "", 75, 65, 112);
  QComboBox* diameter = combo(group, true,
                              {"1.0", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "1.8", "2.0", "2.2", "2.4", "2.5",
                               "2.6", "2.8", "3.0"},
                              {}, -1, "2.8", 75, 15, 112);

  // The plainest Qt can do: numbers from the texts, results back as texts,
  // a box rewritten only when its text changes, as the program does.
  const auto calculate = [=] {
    const auto write = [](QLineEdit* box, double value) {
      const QString text = QString::number(value, 'g', 13);
      // Setting an equal text would still reset the cursor and selection on each tick.
      if (box->text() != text) box->setText(text);
    };
    // Metres: "2.8" in mm gives 2.8 / 1000 = 0.0028. Text that is no number counts as 0.
    const double d = diameter->currentText().toDouble() / diameter_unit->currentData().toInt();
    const double l = length->currentText().toDouble() / length_unit->currentData().toInt() * 1000;
    const QString m = material->currentText();
    // Density in kg/m³: "钢材=7.85" gives 7850. Without an equals sign lastIndexOf returns -1, so
    // the whole text is parsed and a bare "7.85" works too.
    const double rho = m.mid(m.lastIndexOf(QLatin1Char('=')) + 1).toDouble() * 1000;
    const int k6 = piece_unit->currentData().toInt(), k7 = total_unit->currentData().toInt();
    // 0.785 stands for pi/4, the circle's share of d * d. A diameter of 2.8 mm, a length of 1000
    // mm and steel give 0.04831204 kg, times k6 = 1000 is 48.31204 g.
    const double p = d * d * l * rho * k6 * 0.785;
    write(piece, p);
    // With no piece count, the total and cost keep their last texts; the piece weight is already
    // updated.
    if (pieces->text().isEmpty()) return;
    // Dividing by k6 returns to kilograms and k7 converts to the total's unit: one such piece is
    // 0.09662408 斤.
    const double t = p * pieces->text().toDouble() / k6 * k7;
    write(total, t);
    // The price is per 斤, two to the kilogram, so t / k7 * 2 is the weight in 斤 whichever unit the
    // total shows. At 2.35 the cost is 0.227066588.
    write(cost, t * price->text().toDouble() * 2 / k7);
  };

  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, calculate);
  QObject::connect(calculate_button, &QPushButton::clicked, calculate);
  QObject::connect(automatic, &QCheckBox::toggled, [&timer](bool on) {
    if (on)
      timer.start(100);
    else
      timer.stop();
  });
  // The box was checked before its signal was connected, so the first start has to be made here.
  timer.start(100);

  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Adding the screen's origin keeps the window on the primary screen when that does not begin at
  // 0, 0.
  window.move(screen.x() + (screen.width() - 348) / 2, screen.y() + (screen.height() - 500) / 2);
  window.show();
  window.raise();
  window.activateWindow();
  diameter->setFocus();
  return QApplication::exec();
}
