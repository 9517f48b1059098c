// Start-up, peak memory and idle cost of two window programs on the X server
// in $DISPLAY (a private Xvfb with nothing else on it, or a window manager
// alone): the program and its plain-Qt baseline, run in turns.
//
// Start-up is the time from the fork before exec to the first drawing inside
// the program's first mapped window, as the DAMAGE extension reports it for
// the root window. Under a window manager that is the client window inside
// the frame, so the manager's own drawing of the frame does not count; the
// time to the mapping (the frame's) is taken there too. Peak
// memory is the child's ru_maxrss at its exit. Idle cost is the CPU time of
// all the child's threads over a quiet stretch, both programs running side by
// side: with neither window active (no blinking cursor: what the timer
// costs), then with each active in turn. With --idle-runs 0, start-up alone.
//
// Usage: process_bench [--runs N] [--idle-runs N] [--idle-seconds S] PROGRAM BASELINE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "process_bench: %s\n", what);
  std::exit(2);
}

// CPU time of every thread of the process so far, in seconds, to the nanosecond.
double cpu_seconds(pid_t pid) {
  const std::string folder = "/proc/" + std::to_string(pid) + "/task";
  double total = 0;
  if (DIR* tasks = opendir(folder.c_str())) {
    while (const dirent* task = readdir(tasks)) {
      if (task->d_name[0] == '.') continue;
      if (FILE* f = std::fopen((folder + "/" + task->d_name + "/schedstat").c_str(), "r")) {
        unsigned long long on_cpu = 0;
        if (std::fscanf(f, "%llu", &on_cpu) == 1) total += static_cast<double>(on_cpu) * 1e-9;
        std::fclose(f);
      }
    }
    closedir(tasks);
  }
  return total;
}

class XServer {
 public:
  XServer() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) fail("cannot open $DISPLAY");
    int error_base = 0;
    if (!XDamageQueryExtension(display_, &damage_event_, &error_base)) fail("the X server has no DAMAGE extension");
    root_ = DefaultRootWindow(display_);
    XSelectInput(display_, root_, SubstructureNotifyMask);
    damage_ = XDamageCreate(display_, root_, XDamageReportRawRectangles);
    protocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
    delete_window_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    wm_state_ = XInternAtom(display_, "WM_STATE", False);
    XSync(display_, False);
  }
  ~XServer() {
    XDamageDestroy(display_, damage_);
    XCloseDisplay(display_);
  }

  // The name of the window manager on the server (EWMH), empty for none.
  std::string window_manager() {
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    const std::string checker = property(root_, check, XA_WINDOW);
    if (checker.size() < sizeof(Window)) return {};
    Window manager;
    std::memcpy(&manager, checker.data(), sizeof manager);
    std::string result = property(manager, name, utf8);
    return result.empty() ? "a window manager" : result;
  }

  // Drops what earlier runs left in the queue.
  void drain() {
    XSync(display_, False);
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
    }
  }

  // Waits for a window to be mapped and then drawn into; returns when it was
  // mapped and drawn and which window it was (the client, not its frame), or 0
  // on timeout.
  Window wait_for_first_paint(double deadline, double* mapped_at, double* painted_at) {
    Window mapped = 0;
    // A window manager takes the client into a frame of its own before it maps the frame.
    Window framed_client = 0, frame = 0;
    int mapped_x = 0, mapped_y = 0, mapped_w = 0, mapped_h = 0;
    while (now() < deadline) {
      pollfd fd{ConnectionNumber(display_), POLLIN, 0};
      if (!XPending(display_)) poll(&fd, 1, 20);
      while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == ReparentNotify && event.xreparent.event == root_ && event.xreparent.parent != root_) {
          framed_client = event.xreparent.window;
          frame = event.xreparent.parent;
        } else if (event.type == MapNotify && mapped == 0 && event.xmap.event == root_) {
          mapped = event.xmap.window == frame && framed_client != 0 ? framed_client : event.xmap.window;
          *mapped_at = now();
          XWindowAttributes attributes;
          Window child;
          if (XGetWindowAttributes(display_, mapped, &attributes) &&
              XTranslateCoordinates(display_, mapped, root_, 0, 0, &mapped_x, &mapped_y, &child)) {
            mapped_w = attributes.width;
            mapped_h = attributes.height;
          }
        } else if (event.type == damage_event_ + XDamageNotify && mapped != 0) {
          const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
          const XRectangle& area = damage.area;
          const bool inside = area.x < mapped_x + mapped_w && area.x + area.width > mapped_x &&
                              area.y < mapped_y + mapped_h && area.y + area.height > mapped_y;
          if (inside) {
            *painted_at = now();
            return mapped;
          }
        }
      }
    }
    return 0;
  }

  // The keyboard focus to a window, or to none: as when the user turns to
  // another window, the blinking cursor stops.
  void focus(Window window) {
    XSetInputFocus(display_, window, RevertToNone, CurrentTime);
    XFlush(display_);
  }

  void move(Window window, int left, int top) {
    XMoveWindow(display_, window, left, top);
    XSync(display_, False);
  }

  // As a window manager does when the close box is clicked.
  // The program's own window: the one mapped, or inside the frame that a
  // window manager made for it (some nest it deeper than their frame), the
  // one it marks as managed.
  Window client_of(Window window) {
    std::vector<Window> todo{window};
    for (std::size_t i = 0; i < todo.size(); ++i) {
      Atom type = None;
      int format = 0;
      unsigned long items = 0, left = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display_, todo[i], wm_state_, 0, 0, False, AnyPropertyType, &type, &format, &items,
                             &left, &data) == Success && data != nullptr)
        XFree(data);
      if (type != None) return todo[i];
      Window root = 0, parent = 0, *children = nullptr;
      unsigned int count = 0;
      if (XQueryTree(display_, todo[i], &root, &parent, &children, &count)) {
        todo.insert(todo.end(), children, children + count);
        if (children != nullptr) XFree(children);
      }
    }
    return window;
  }

  void ask_to_close(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols_;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(delete_window_);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
  }

 private:
  std::string property(Window window, Atom name, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string result;
    if (XGetWindowProperty(display_, window, name, 0, 1024, False, type, &actual, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && actual == type) {
      const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
      result.assign(reinterpret_cast<const char*>(data), count * unit);
    }
    if (data != nullptr) XFree(data);
    return result;
  }

  ::Display* display_;
  Window root_;
  Damage damage_;
  int damage_event_ = 0;
  Atom protocols_, delete_window_, wm_state_;
};

int ignore_x_errors(::Display*, XErrorEvent*) { return 0; }

struct Child {
  pid_t pid = 0;
  Window window = 0;
  double mapped = 0;  // seconds after the fork
  double first_paint = 0;
};

Child launch(XServer& x, const char* binary) {
  x.drain();
  Child child;
  const double start = now();
  child.pid = fork();
  if (child.pid < 0) fail("fork failed");
  if (child.pid == 0) {
    execl(binary, binary, static_cast<char*>(nullptr));
    _exit(127);
  }
  double mapped_at = 0, painted_at = 0;
  child.window = x.wait_for_first_paint(start + 30, &mapped_at, &painted_at);
  if (child.window == 0) {
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
    fail("no window painted within 30 s");
  }
  child.window = x.client_of(child.window);
  child.mapped = mapped_at - start;
  child.first_paint = painted_at - start;
  return child;
}

// Closes the window and waits for the end; the peak resident memory, in bytes.
double close(XServer& x, const Child& child) {
  x.ask_to_close(child.window);
  int status = 0;
  rusage usage{};
  for (const double give_up = now() + 10; now() < give_up; usleep(10000))
    if (wait4(child.pid, &status, WNOHANG, &usage) == child.pid) return static_cast<double>(usage.ru_maxrss) * 1024;
  kill(child.pid, SIGKILL);
  wait4(child.pid, &status, 0, &usage);
  std::fprintf(stderr, "process_bench: a program did not end when its window was closed\n");
  return static_cast<double>(usage.ru_maxrss) * 1024;
}

// Shares of one core over the same stretch, after a second of settling.
std::vector<double> cpu_shares(const std::vector<pid_t>& pids, double seconds) {
  usleep(1000000);
  std::vector<double> before;
  for (pid_t pid : pids) before.push_back(cpu_seconds(pid));
  const double started = now();
  usleep(static_cast<useconds_t>(seconds * 1e6));
  const double elapsed = now() - started;
  std::vector<double> shares;
  for (std::size_t i = 0; i < pids.size(); ++i) shares.push_back((cpu_seconds(pids[i]) - before[i]) / elapsed);
  return shares;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Results {
  std::vector<double> mapped, first_paint, peak_rss, idle_cpu, idle_cpu_active;
};

void verdict(const char* what, double program, double baseline, const char* unit, double scale, double goal) {
  const double ratio = program / baseline;
  std::printf("%-34s %9.2f %s  baseline %9.2f %s  ratio %.3fx  (goal <= %.2fx)%s\n", what, program * scale, unit,
              baseline * scale, unit, ratio, goal, ratio <= goal ? "" : "  MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 10, idle_runs = 3;
  double idle_seconds = 10;
  int i = 1;
  for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
    if (std::strcmp(argv[i], "--runs") == 0)
      runs = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--idle-runs") == 0)
      idle_runs = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--idle-seconds") == 0)
      idle_seconds = std::atof(argv[i + 1]);
    else
      fail("unknown option");
  }
  if (argc - i != 2) fail("usage: process_bench [--runs N] [--idle-runs N] [--idle-seconds S] PROGRAM BASELINE");
  const char* binaries[2] = {argv[i], argv[i + 1]};
  if (runs < 1) fail("--runs must be at least 1");

  XSetErrorHandler(ignore_x_errors);
  XServer x;
  const std::string manager = x.window_manager();
  Results results[2];
  // One run each first, unmeasured: font caches and the page cache warm up.
  for (const char* binary : binaries) close(x, launch(x, binary));
  for (int r = 0; r < runs; ++r)
    for (int b = 0; b < 2; ++b) {
      const Child child = launch(x, binaries[b]);
      results[b].mapped.push_back(child.mapped);
      results[b].first_paint.push_back(child.first_paint);
      close(x, child);
    }
  // Both at once, side by side, so that the machine's other load weighs on
  // both alike: first with neither window active (the timer alone), then each
  // in turn active, its cursor blinking.
  for (int r = 0; r < idle_runs; ++r) {
    Child children[2];
    children[0] = launch(x, binaries[0]);
    x.move(children[0].window, 0, 0);
    children[1] = launch(x, binaries[1]);
    x.focus(None);
    const std::vector<double> inactive = cpu_shares({children[0].pid, children[1].pid}, idle_seconds);
    for (int b = 0; b < 2; ++b) {
      results[b].idle_cpu.push_back(inactive[static_cast<std::size_t>(b)]);
      x.focus(children[b].window);
      results[b].idle_cpu_active.push_back(cpu_shares({children[b].pid}, idle_seconds)[0]);
    }
    for (int b = 0; b < 2; ++b) results[b].peak_rss.push_back(close(x, children[b]));
  }

  const std::string setting = manager.empty() ? "on a bare X server" : "under " + manager;
  std::printf("%s: %d start-up runs each, in turns, and %d idle runs of %.0f s, side by side; medians:\n",
              setting.c_str(), runs, idle_runs, idle_seconds);
  for (int b = 0; b < 2; ++b) {
    const auto& t = results[b].first_paint;
    std::printf("  %-8s mapped %.1f ms, first paint %.1f ms (%.1f to %.1f)", b == 0 ? "program" : "baseline",
                median(results[b].mapped) * 1e3, median(t) * 1e3, *std::min_element(t.begin(), t.end()) * 1e3,
                *std::max_element(t.begin(), t.end()) * 1e3);
    if (idle_runs > 0)
      std::printf(", peak RSS %.1f MiB, idle CPU %.3f %% of one core (%.3f %% while active, its cursor blinking)",
                  median(results[b].peak_rss) / (1 << 20), median(results[b].idle_cpu) * 100,
                  median(results[b].idle_cpu_active) * 100);
    std::printf("\n");
  }
  verdict(manager.empty() ? "start-up, exec to first paint" : ("start-up under " + manager).c_str(),
          median(results[0].first_paint), median(results[1].first_paint), "ms", 1e3, 1.10);
  // Under a window manager the frame may hold the mapping up: a wait there shows here.
  if (!manager.empty())
    verdict(("mapping under " + manager).c_str(), median(results[0].mapped), median(results[1].mapped), "ms", 1e3,
            1.3);
  if (idle_runs <= 0) return 0;
  verdict("peak resident memory", median(results[0].peak_rss), median(results[1].peak_rss), "MiB",
          1.0 / (1 << 20), 1.15);
  const double idle = median(results[0].idle_cpu);
  std::printf("%-34s %9.3f %%   baseline %9.3f %%   of one core  (goal <= 0.2 %%)%s\n",
              "idle CPU, auto-calculation on", idle * 100, median(results[1].idle_cpu) * 100,
              idle <= 0.002 ? "" : "  MISSED");
  std::printf("%-34s %9.3f %%   baseline %9.3f %%   of one core  (for comparison)\n",
              "  the same, cursor blinking", median(results[0].idle_cpu_active) * 100,
              median(results[1].idle_cpu_active) * 100);
  return 0;
}
