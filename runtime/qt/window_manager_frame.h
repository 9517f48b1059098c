#pragma once
// What an X11 window manager publishes about a top-level window's frame and
// state. Elsewhere (Wayland, offscreen) nothing is published: every answer is
// empty and nothing is ever reported.
#include <QMargins>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class QWindow;

namespace form {

// Whether the window is on X11, where the window manager publishes frames.
bool publishes_frames(const QWindow* window);

// Asks the window manager for the frame it will give the window, without
// waiting for the answer; false where it takes no such question.
bool ask_for_frame(const QWindow* window);

// The frame the window manager says the window has (_NET_FRAME_EXTENTS);
// none while it has said nothing, and then the window has no known frame.
std::optional<QMargins> published_frame(const QWindow* window);

// Asks the X server for the client area at that place and size, in screen
// coordinates, whatever Qt takes the window's geometry to be: Qt leaves out a
// move to where it believes the window already is, which a window manager may
// have changed meanwhile.
void request_client_geometry(const QWindow* window, const QRect& client);

// Whether the window manager holds the window in a state it sizes itself:
// maximised (either way), fullscreen, minimised or shaded.
bool held_by_window_manager(const QWindow* window);

// Reports every change the window manager makes to the window's frame or
// state, for as long as the watch lives.
class FrameWatch {
 public:
  FrameWatch(const QWindow* window, std::function<void()> changed);
  ~FrameWatch();
  FrameWatch(const FrameWatch&) = delete;
  FrameWatch& operator=(const FrameWatch&) = delete;

 private:
  struct Filter;
  std::unique_ptr<Filter> filter_;
};

}  // namespace form
