#include "form_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QScopedValueRollback>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <vector>

#include "gbk.h"
#include "keyboard.h"
#include "runtime.h"
#include "window_manager_frame.h"

namespace form {
namespace {

Qt::WindowFlags frame_flags(const WindowSettings& settings) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
  if (settings.caption_with_system_menu)
    flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (settings.minimise_box) flags |= Qt::WindowMinimizeButtonHint;
  if (settings.maximise_box) flags |= Qt::WindowMaximizeButtonHint;
  if (settings.always_on_top) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

QIcon program_icon(const char* name) {
  QIcon icon;
  if (name == nullptr) return icon;
  const QString folder = QStringLiteral(":/") + QString::fromLatin1(name) + QStringLiteral("/");
  for (int size : {16, 32}) {
    const QString file = folder + QString::number(size) + QStringLiteral(".png");
    if (QFile::exists(file)) icon.addFile(file, QSize(size, size));
  }
  return icon;
}

bool covers_chinese(const QString& family) {
  return QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese);
}

}  // namespace

QFont default_gui_font() {
  QFont font = QApplication::font();
  // Every control asks, and each face looked up costs a fontconfig
  // substitution: the face is chosen once for each application font.
  static QString chosen_for;
  static QString chosen;
  if (chosen_for.isNull() || font.key() != chosen_for) {
    chosen_for = font.key();
    chosen.clear();
    // The texts are Chinese: a face that draws them, as on a Chinese desktop, in
    // preference to one that leaves them to a fallback with wide Latin letters.
    if (!covers_chinese(QFontInfo(font).family())) {
      for (const char* family : {"Microsoft YaHei", "WenQuanYi Micro Hei", "Noto Sans CJK SC", "Source Han Sans SC",
                                 "WenQuanYi Zen Hei", "Droid Sans Fallback"}) {
        const QString name = QString::fromLatin1(family);
        // A face that is not there has no writing systems: asked first, it
        // spares hasFamily's fontconfig substitution.
        if (covers_chinese(name) && QFontDatabase::hasFamily(name)) {
          chosen = name;
          break;
        }
      }
    }
  }
  if (!chosen.isEmpty()) font.setFamilies({chosen, font.family()});
  // A 9-point interface font at 96 dots per inch.
  font.setPixelSize(12);
  return font;
}

FormWindow::FormWindow(const WindowDefinition& definition)
    : QWidget(nullptr, frame_flags(definition.settings)), definition_(definition) {
  const WindowSettings& settings = definition.settings;
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(to_qstring(settings.title));
  setWindowIcon(program_icon(settings.icon));
  setFont(default_gui_font());
  if (settings.back_colour.button_face) {
    setBackgroundRole(QPalette::Button);
  } else {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor::fromRgb(settings.back_colour.rgb));
    setPalette(colours);
  }
  setAutoFillBackground(true);
  // Until the window manager's frame is known, the client area is the outer size.
  setFixedSize(settings.width, settings.height);
  move(settings.stored_left, settings.stored_top);
  // Asked this early, the window manager has answered by the time the
  // controls are built and the window is shown.
  create();
  if (ask_for_frame(windowHandle())) frame_asked_.start();
  watch_ = std::make_unique<FrameWatch>(windowHandle(), [this] { keep_to_frame_soon(); });
}

FormWindow::~FormWindow() {
  Runtime& rt = runtime();
  forget_window();
  if (rt.loop_running) QCoreApplication::exit(0);
}

QPoint FormWindow::centred_position() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 0, 0);
  // Integer division truncating toward zero, as C++ does.
  return {area.x() + (area.width() - definition_.settings.width) / 2,
          area.y() + (area.height() - definition_.settings.height) / 2};
}

void FormWindow::show_at_start() {
  const WindowSettings& settings = definition_.settings;
  outer_top_left_ = settings.centred ? centred_position() : QPoint(settings.stored_left, settings.stored_top);
  // Fitted before mapping to the frame known by then; a frame told later is
  // fitted to as soon as it is told.
  fit_client_to_frame(frame_at_mapping());
  show();
  raise();
  activateWindow();
  keep_to_frame_soon();
}

QMargins FormWindow::frame_at_mapping() const {
  // A window manager that answers at all has mostly answered while the controls
  // were made; a busy one gets a few milliseconds more, counted from the
  // question, so that one that answers only after mapping holds nothing up.
  constexpr qint64 patience_ms = 25;
  if (frame_asked_.isValid())
    while (!published_frame(windowHandle()) && frame_asked_.elapsed() < patience_ms) QThread::usleep(500);
  return frame();
}

QMargins FormWindow::frame() const {
  const QWindow* handle = windowHandle();
  if (handle == nullptr) return {};
  // An X window manager's frame is what it publishes, and nothing while it
  // publishes nothing: the windows it wraps the client in may hold shadows and
  // empty borders that are no part of the frame.
  if (publishes_frames(handle)) return published_frame(handle).value_or(QMargins());
  return handle->frameMargins();
}

QSize FormWindow::client_size(const QMargins& frame) const {
  return {std::max(1, definition_.settings.width - frame.left() - frame.right()),
          std::max(1, definition_.settings.height - frame.top() - frame.bottom())};
}

void FormWindow::fit_client_to_frame(const QMargins& frame) {
  // Resizing sends events that would look at the frame half-way.
  const QScopedValueRollback<bool> busy(fitting_, true);
  margins_ = frame;
  placed_ = true;
  const QSize client = client_size(frame);
  // Place and size in one request, so that the window manager shows no step
  // between them: the size limits first let both the old and the new size.
  setMinimumSize(size().boundedTo(client));
  setMaximumSize(size().expandedTo(client));
  const QRect wanted(outer_top_left_ + QPoint(frame.left(), frame.top()), client);
  setGeometry(wanted);
  setFixedSize(client);
  // Once the window is up, the server's idea of its place counts, not Qt's.
  if (isVisible()) request_client_geometry(windowHandle(), wanted);
}

void FormWindow::keep_to_frame_soon() {
  // After the events at hand, so that a frame and a state the window manager
  // changes together are seen together.
  if (keep_pending_) return;
  keep_pending_ = true;
  QTimer::singleShot(0, this, [this] {
    keep_pending_ = false;
    keep_to_frame();
  });
}

void FormWindow::keep_to_frame() {
  const QWindow* handle = windowHandle();
  // While a correction is put off, the place the window has is not its own.
  if (fitting_ || correction_put_off_ || !placed_ || handle == nullptr || !isVisible()) return;
  // A state the window manager sizes itself is left to it, frame and all;
  // the window comes back from it to its own place and size.
  if (held_by_window_manager(handle) ||
      (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
    away_ = true;
    return;
  }
  const QMargins now = frame();
  const QRect wanted(outer_top_left_ + QPoint(now.left(), now.top()), client_size(now));
  // Until the window manager has put it on the screen, only a frame told in
  // the meantime counts: the place is the window manager's to give first.
  if (!handle->isExposed()) {
    if (now != margins_) correct(now);
    return;
  }
  if (!settled_ || away_) {
    // Where the window manager placed it elsewhere, or brings it back from a
    // state of its own at another place or size, it goes where it belongs.
    settled_ = true;
    away_ = false;
    // Until the X server shows it there, another place is the window
    // manager's doing (or Qt's stale idea of it), not the user's.
    homing_ = homing_tries;
    if (now != margins_ || geometry() != wanted) correct(now);
    return;
  }
  if (now != margins_ || size() != wanted.size()) {
    // Given another frame or size by the window manager, it goes back to the
    // place it had, at its own size.
    homing_ = homing_tries;
    correct(now);
    return;
  }
  if (geometry() == wanted) {
    homing_ = 0;
    return;
  }
  if (homing_ > 0) {
    // A window manager that keeps it from its place wins in the end.
    --homing_;
    correct(now);
    return;
  }
  // Moved by the user: that is its place from now on.
  outer_top_left_ = geometry().topLeft() - QPoint(now.left(), now.top());
}

void FormWindow::correct(const QMargins& frame) {
  // A window manager that will not have it otherwise is not fought: a few
  // corrections a second at most.
  if (!correcting_since_.isValid() || correcting_since_.elapsed() > 1000) {
    correcting_since_.start();
    corrections_ = 0;
  }
  if (++corrections_ > 3) {
    // Put off, not dropped: once the second is over the window is set right.
    if (!correction_put_off_) {
      correction_put_off_ = true;
      QTimer::singleShot(std::max<qint64>(0, 1000 - correcting_since_.elapsed()) + 1, this, [this] {
        correction_put_off_ = false;
        keep_to_frame_soon();
      });
    }
    return;
  }
  fit_client_to_frame(frame);
}

void FormWindow::remember_focus() {
  QWidget* focus = focusWidget();
  const Control* control = focus != nullptr ? control_of(focus) : nullptr;
  if (control != nullptr) remembered_ = control->widget;
}

void FormWindow::return_focus() {
  QWidget* target = remembered_.data();
  remembered_.clear();
  if (target == nullptr || control_of(target) == nullptr) {
    const std::vector<Control*> order = tab_order();
    target = order.empty() ? nullptr : order.front()->widget;
  }
  if (target != nullptr && !target->hasFocus()) target->setFocus(Qt::ActiveWindowFocusReason);
}

bool FormWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowDeactivate:
      remember_focus();
      break;
    case QEvent::WindowActivate:
      return_focus();
      break;
    default:
      break;
  }
  const bool handled = QWidget::event(event);
  // The frame comes from the window manager after mapping, and may change.
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Expose:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
      keep_to_frame_soon();
      break;
    default:
      break;
  }
  return handled;
}

void FormWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Minimising and restoring move no window here; they count as moves all the same.
  if (event->type() == QEvent::WindowStateChange) raise_event(nullptr, Event::moved);
}

void FormWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (pos() == last_reported_position_) return;
  last_reported_position_ = pos();
  if (isVisible()) raise_event(nullptr, Event::moved);
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isVisible()) raise_event(nullptr, Event::resized);
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The close queries: none of this program's bindings can refuse.
  event->accept();
}

bool FormWindow::focusNextPrevChild(bool) {
  // The key rules alone move the focus: the arrow keys that Qt's buttons turn
  // into focus moves, for one, stay where they are.
  return true;
}

void FormWindow::paintEvent(QPaintEvent* event) {
  painted_ = true;
  QWidget::paintEvent(event);
}

}  // namespace form
