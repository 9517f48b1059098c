#include "form_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QIcon>
#include <QScopedValueRollback>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

#if QT_CONFIG(xcb) && __has_include(<xcb/xcb.h>) && __has_include(<dlfcn.h>)
#include <dlfcn.h>
#include <xcb/xcb.h>
#define MORVANE_X11_FRAME_REQUEST 1
#endif

#include "gbk.h"
#include "keyboard.h"
#include "runtime.h"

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

#ifdef MORVANE_X11_FRAME_REQUEST
// The few xcb calls needed, resolved from the libxcb that Qt's X11 platform has
// already loaded, so the runtime carries no link-time X11 dependency.
struct Xcb {
  void* library = nullptr;
  decltype(&xcb_intern_atom) intern_atom = nullptr;
  decltype(&xcb_intern_atom_reply) intern_atom_reply = nullptr;
  decltype(&xcb_get_property) get_property = nullptr;
  decltype(&xcb_get_property_reply) get_property_reply = nullptr;
  decltype(&xcb_get_property_value) get_property_value = nullptr;
  decltype(&xcb_get_property_value_length) get_property_value_length = nullptr;
  decltype(&xcb_query_tree) query_tree = nullptr;
  decltype(&xcb_query_tree_reply) query_tree_reply = nullptr;
  decltype(&xcb_send_event) send_event = nullptr;
  decltype(&xcb_flush) flush = nullptr;

  Xcb() {
    library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) return;
    bool all = true;
    auto resolve = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      all = all && function != nullptr;
    };
    resolve(intern_atom, "xcb_intern_atom");
    resolve(intern_atom_reply, "xcb_intern_atom_reply");
    resolve(get_property, "xcb_get_property");
    resolve(get_property_reply, "xcb_get_property_reply");
    resolve(get_property_value, "xcb_get_property_value");
    resolve(get_property_value_length, "xcb_get_property_value_length");
    resolve(query_tree, "xcb_query_tree");
    resolve(query_tree_reply, "xcb_query_tree_reply");
    resolve(send_event, "xcb_send_event");
    resolve(flush, "xcb_flush");
    if (!all) {
      dlclose(library);
      library = nullptr;
    }
  }
  ~Xcb() {
    if (library != nullptr) dlclose(library);
  }
  Xcb(const Xcb&) = delete;
  Xcb& operator=(const Xcb&) = delete;

  xcb_atom_t atom(xcb_connection_t* connection, const char* name) const {
    const auto cookie = intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
  }

  std::vector<std::uint32_t> values(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                    xcb_atom_t type) const {
    std::vector<std::uint32_t> result;
    const auto cookie = get_property(connection, 0, window, property, type, 0, 4096);
    xcb_get_property_reply_t* reply = get_property_reply(connection, cookie, nullptr);
    if (reply != nullptr && reply->format == 32 && reply->type == type) {
      const auto* data = static_cast<const std::uint32_t*>(get_property_value(reply));
      result.assign(data, data + get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return result;
  }

  xcb_window_t root_of(xcb_connection_t* connection, xcb_window_t window) const {
    xcb_query_tree_reply_t* reply = query_tree_reply(connection, query_tree(connection, window), nullptr);
    const xcb_window_t root = reply != nullptr ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
    std::free(reply);
    return root;
  }
};

// The frame the window manager will give the still unmapped window, asked for
// as window managers that follow the EWMH let clients ask; none if it cannot tell.
std::optional<QMargins> frame_before_mapping(const QWindow* window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (window == nullptr || x11 == nullptr || x11->connection() == nullptr) return std::nullopt;
  const Xcb xcb;
  if (xcb.library == nullptr) return std::nullopt;
  xcb_connection_t* connection = x11->connection();
  const auto id = static_cast<xcb_window_t>(window->winId());
  const xcb_window_t root = xcb.root_of(connection, id);
  const xcb_atom_t request = xcb.atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
  const xcb_atom_t extents = xcb.atom(connection, "_NET_FRAME_EXTENTS");
  const xcb_atom_t supported = xcb.atom(connection, "_NET_SUPPORTED");
  if (root == XCB_WINDOW_NONE || request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE) return std::nullopt;
  const std::vector<std::uint32_t> features = xcb.values(connection, root, supported, XCB_ATOM_ATOM);
  if (std::find(features.begin(), features.end(), request) == features.end()) return std::nullopt;

  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = request;
  xcb.send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb.flush(connection);
  // Only for the look at mapping: the frame is fitted again once it is there.
  const QDeadlineTimer patience(500);
  do {
    const std::vector<std::uint32_t> sides = xcb.values(connection, id, extents, XCB_ATOM_CARDINAL);
    if (sides.size() == 4)  // left, right, top, bottom
      return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]), static_cast<int>(sides[1]),
                      static_cast<int>(sides[3]));
    QThread::msleep(2);
  } while (!patience.hasExpired());
  return std::nullopt;
}
#else
std::optional<QMargins> frame_before_mapping(const QWindow*) { return std::nullopt; }
#endif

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
  // Fitted before mapping where the window manager tells its frame, so the
  // window does not visibly change size once it is on the screen.
  fit_client_to_frame(frame_before_mapping(windowHandle()).value_or(QMargins()));
  show();
  raise();
  activateWindow();
  follow_frame();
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
  setFixedSize(client);
  setGeometry(QRect(outer_top_left_ + QPoint(frame.left(), frame.top()), client));
}

void FormWindow::follow_frame() {
  const QWindow* handle = windowHandle();
  // Until it is on the screen the window has no frame to measure.
  if (fitting_ || !placed_ || handle == nullptr || !handle->isExposed()) return;
  // A state the window manager sizes itself is left to it.
  if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const QMargins frame = handle->frameMargins();
  if (!settled_) {
    settled_ = true;
    // Where the frame guessed before mapping was wrong, or the window manager
    // placed the window itself, it goes where it belongs.
    if (frame != margins_ || size() != client_size(frame) ||
        geometry().topLeft() != outer_top_left_ + QPoint(frame.left(), frame.top()))
      fit_client_to_frame(frame);
    return;
  }
  if (frame == margins_) return;
  // A new frame keeps the outer rectangle where it is now.
  outer_top_left_ = geometry().topLeft() - QPoint(margins_.left(), margins_.top());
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
    case QEvent::WindowActivate:
    case QEvent::WindowStateChange:
    case QEvent::UpdateRequest:
      follow_frame();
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
