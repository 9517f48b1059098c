/*
 * Talks to the X11 window manager about the frame it puts round a window: asks for the frame's
 * size, reads it, moves the client area and tells whether the window is maximised, minimised or
 * the like. The calls go through x11(), which keeps one table of library functions and atoms for
 * the current connection, and id_of(), which gives the native window; if either has nothing to
 * offer, the call does nothing or answers no. A frame asked for arrives later as a property
 * change, which FrameWatch reports and published_frame then reads. Builds without X11 get stubs
 * with the same answers.
 */
#include "window_manager_frame.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#if QT_CONFIG(xcb) && __has_include(<xcb/xcb.h>) && __has_include(<dlfcn.h>)
#include <dlfcn.h>
#include <xcb/xcb.h>
#define MORVANE_X11_FRAME 1
#endif

namespace form {

#ifdef MORVANE_X11_FRAME
namespace {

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
  decltype(&xcb_configure_window) configure_window = nullptr;
  decltype(&xcb_flush) flush = nullptr;

  Xcb() {
    // RTLD_NOLOAD yields a handle only if the library is already in the process. It still takes a
    // reference, which dlclose gives back.
    library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) return;
    bool all = true;
    auto resolve = [&](auto& function, const char* name) {
      // The parameter's type is a reference to a function pointer; the cast from dlsym's void*
      // needs the pointer type itself.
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
    resolve(configure_window, "xcb_configure_window");
    resolve(flush, "xcb_flush");
    if (!all) {
      // All or nothing: a null library tells X11 that none of the pointers may be called, even
      // those that were found.
      dlclose(library);
      library = nullptr;
    }
  }
  ~Xcb() {
    if (library != nullptr) dlclose(library);
  }
  // A copy would close the same handle a second time.
  Xcb(const Xcb&) = delete;
  Xcb& operator=(const Xcb&) = delete;

  // Only sends the request; values() collects the reply. Callers can therefore send several before
  // waiting for the first.
  xcb_get_property_cookie_t ask_property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                         xcb_atom_t type) const {
    return get_property(connection, 0, window, property, type, 0, 64);
  }

  std::vector<std::uint32_t> values(xcb_connection_t* connection, xcb_get_property_cookie_t cookie,
                                    xcb_atom_t type) const {
    std::vector<std::uint32_t> result;
    // Waits for the reply, which is null on failure. A property that is absent or of another type
    // fails the check below, so the result is empty in all these cases.
    xcb_get_property_reply_t* reply = get_property_reply(connection, cookie, nullptr);
    if (reply != nullptr && reply->format == 32 && reply->type == type) {
      const auto* data = static_cast<const std::uint32_t*>(get_property_value(reply));
      // The length is in bytes: 16 bytes make 4 values.
      result.assign(data, data + get_property_value_length(reply) / 4);
    }
    // xcb hands over replies allocated with malloc, and the caller frees them; free accepts null.
    std::free(reply);
    return result;
  }
};

// The order must match atom_names, since a Name is the index into both the strings and the atoms.
// A name added without its string would leave a null pointer for strlen to read.
enum Name : std::size_t {
  request_frame_extents,
  frame_extents,
  supported,
  wm_state,
  net_wm_state,
  maximised_vertically,
  maximised_horizontally,
  fullscreen,
  hidden,
  shaded,
  name_count
};
constexpr std::array<const char*, name_count> atom_names{
    "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS",         "_NET_SUPPORTED",
    "WM_STATE",                   "_NET_WM_STATE",              "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_SHADED"};

// One X connection's functions and atoms, looked up once.
struct X11 {
  xcb_connection_t* connection = nullptr;
  Xcb xcb;
  std::array<xcb_atom_t, name_count> atoms{};

  explicit X11(xcb_connection_t* to) {
    // Returning here leaves connection null, which makes usable() false.
    if (to == nullptr || xcb.library == nullptr) return;
    connection = to;
    std::array<xcb_intern_atom_cookie_t, name_count> cookies{};
    // All requests go out before the first reply is awaited, so the ten lookups cost one round
    // trip and not ten.
    for (std::size_t i = 0; i < name_count; ++i)
      cookies[i] = xcb.intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(atom_names[i])),
                                   atom_names[i]);
    for (std::size_t i = 0; i < name_count; ++i) {
      xcb_intern_atom_reply_t* reply = xcb.intern_atom_reply(connection, cookies[i], nullptr);
      atoms[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
      std::free(reply);
    }
  }
  bool usable() const { return connection != nullptr && atoms[frame_extents] != XCB_ATOM_NONE; }
  xcb_atom_t operator[](Name name) const { return atoms[name]; }
};

// The application's X connection, with the functions and atoms for it; none
// on another platform.
const X11* x11() {
  auto* native = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = native != nullptr ? native->connection() : nullptr;
  static std::unique_ptr<X11> known;
  if (connection == nullptr) return nullptr;
  // Looked up again if the application has a new connection, since the old one's atoms do not
  // carry over. That frees the previous table, so callers fetch the pointer afresh and do not
  // store it.
  if (known == nullptr || known->connection != connection) known = std::make_unique<X11>(connection);
  return known->usable() ? known.get() : nullptr;
}

xcb_window_t id_of(const QWindow* window) {
  // The handle is checked first because winId() would create the native window if there were none
  // yet.
  return window != nullptr && window->handle() != nullptr ? static_cast<xcb_window_t>(window->winId())
                                                          : xcb_window_t{XCB_WINDOW_NONE};
}

}  // namespace

bool publishes_frames(const QWindow* window) { return x11() != nullptr && id_of(window) != XCB_WINDOW_NONE; }

bool ask_for_frame(const QWindow* window) {
  const X11* x = x11();
  const xcb_window_t id = id_of(window);
  if (x == nullptr || id == XCB_WINDOW_NONE || (*x)[request_frame_extents] == XCB_ATOM_NONE) return false;
  xcb_connection_t* connection = x->connection;
  // The tree is queried only for the root window it names, the one of the screen this window is
  // on.
  xcb_query_tree_reply_t* tree = x->xcb.query_tree_reply(connection, x->xcb.query_tree(connection, id), nullptr);
  const xcb_window_t root = tree != nullptr ? tree->root : xcb_window_t{XCB_WINDOW_NONE};
  std::free(tree);
  if (root == XCB_WINDOW_NONE) return false;
  const std::vector<std::uint32_t> features =
      x->xcb.values(connection, x->xcb.ask_property(connection, root, (*x)[supported], XCB_ATOM_ATOM), XCB_ATOM_ATOM);
  // The window manager lists what it supports on the root window. If the request is not listed no
  // answer can be expected, and false tells the caller not to wait for one.
  if (std::find(features.begin(), features.end(), (*x)[request_frame_extents]) == features.end()) return false;

  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = (*x)[request_frame_extents];
  // Sent to the root window with the substructure masks, because that is where a window manager
  // listens for client messages.
  x->xcb.send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                    reinterpret_cast<const char*>(&message));
  // xcb buffers its requests; without the flush this one could stay unsent.
  x->xcb.flush(connection);
  // True means only that the request was sent, not that the frame is known.
  return true;
}

std::optional<QMargins> published_frame(const QWindow* window) {
  const X11* x = x11();
  const xcb_window_t id = id_of(window);
  if (x == nullptr || id == XCB_WINDOW_NONE) return std::nullopt;
  const std::vector<std::uint32_t> sides = x->xcb.values(
      x->connection, x->xcb.ask_property(x->connection, id, (*x)[frame_extents], XCB_ATOM_CARDINAL),
      XCB_ATOM_CARDINAL);
  if (sides.size() != 4) return std::nullopt;
  // left, right, top, bottom
  return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]), static_cast<int>(sides[1]),
                  static_cast<int>(sides[3]));
}

void request_client_geometry(const QWindow* window, const QRect& client) {
  const X11* x = x11();
  const xcb_window_t id = id_of(window);
  if (x == nullptr || id == XCB_WINDOW_NONE) return;
  // Qt gives the window static gravity for a client-area position, so the
  // window manager takes these as the client's own screen coordinates.
  const std::uint32_t values[] = {static_cast<std::uint32_t>(client.x()), static_cast<std::uint32_t>(client.y()),
                                  static_cast<std::uint32_t>(client.width()),
                                  static_cast<std::uint32_t>(client.height())};
  x->xcb.configure_window(x->connection, id,
                          XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                              XCB_CONFIG_WINDOW_HEIGHT,
                          values);
  x->xcb.flush(x->connection);
}

bool held_by_window_manager(const QWindow* window) {
  const X11* x = x11();
  const xcb_window_t id = id_of(window);
  if (x == nullptr || id == XCB_WINDOW_NONE) return false;
  // Both asked at once: one round trip.
  const auto states_asked = x->xcb.ask_property(x->connection, id, (*x)[net_wm_state], XCB_ATOM_ATOM);
  // The WM_STATE property has the atom of its own name as its type, hence the same atom twice.
  const auto icccm_asked = x->xcb.ask_property(x->connection, id, (*x)[wm_state], (*x)[wm_state]);
  const std::vector<std::uint32_t> states = x->xcb.values(x->connection, states_asked, XCB_ATOM_ATOM);
  const std::vector<std::uint32_t> icccm = x->xcb.values(x->connection, icccm_asked, (*x)[wm_state]);
  constexpr std::uint32_t iconic = 3;
  // The first value of WM_STATE is the state itself; an absent property gives an empty list and
  // decides nothing.
  if (!icccm.empty() && icccm[0] == iconic) return true;
  return std::any_of(states.begin(), states.end(), [x](std::uint32_t state) {
    // One match is enough, so a window maximised in a single direction counts as held too.
    for (Name name : {maximised_vertically, maximised_horizontally, fullscreen, hidden, shaded})
      if (state == (*x)[name]) return true;
    return false;
  });
}

struct FrameWatch::Filter : QAbstractNativeEventFilter {
  xcb_window_t id = XCB_WINDOW_NONE;
  std::function<void()> changed;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    const X11* x = x11();
    // The message may be read as an xcb event only if the type says it is one.
    if (x == nullptr || type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event that another client sent. Masked off, 156 becomes 28, the plain
    // property notification.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->window == id &&
        (notify->atom == (*x)[frame_extents] || notify->atom == (*x)[net_wm_state] || notify->atom == (*x)[wm_state]))
      changed();
    // False lets Qt handle the event as well.
    return false;
  }
};

FrameWatch::FrameWatch(const QWindow* window, std::function<void()> changed) {
  // On an early return filter_ stays null and the callback never runs. The native window must
  // exist by now, since its id is taken once, here.
  if (x11() == nullptr || id_of(window) == XCB_WINDOW_NONE || QCoreApplication::instance() == nullptr) return;
  filter_ = std::make_unique<Filter>();
  filter_->id = id_of(window);
  filter_->changed = std::move(changed);
  // The application does not take ownership of the filter, so the destructor has to remove it
  // before filter_ is freed.
  QCoreApplication::instance()->installNativeEventFilter(filter_.get());
}

FrameWatch::~FrameWatch() {
  // The application object may be gone before this one, and then there is nothing to remove it
  // from.
  if (filter_ != nullptr && QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeNativeEventFilter(filter_.get());
}

#else

// Without X11 support the questions answer no and the request does nothing, so callers need no
// platform checks of their own.
bool publishes_frames(const QWindow*) { return false; }
bool ask_for_frame(const QWindow*) { return false; }
std::optional<QMargins> published_frame(const QWindow*) { return std::nullopt; }
void request_client_geometry(const QWindow*, const QRect&) {}
bool held_by_window_manager(const QWindow*) { return false; }
struct FrameWatch::Filter {};
FrameWatch::FrameWatch(const QWindow*, std::function<void()>) {}
FrameWatch::~FrameWatch() = default;

#endif

}  // namespace form
