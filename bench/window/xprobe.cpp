// kervo_xprobe: one run of a desktop program, measured from outside as its user meets it, on the
// X server that DISPLAY names (bench/window/end_to_end.sh gives it a private Xvfb). It starts the
// program in a fresh empty folder, watches for its window, reads the window's pixels back from
// the X server, moves and clicks the pointer through XTest, reads the program's CPU time and
// memory from /proc, ends the program and prints each figure on a line of its own:
//
//   startup_map_ms    exec -> a window whose name matches is mapped
//   startup_frame_ms  exec -> that window first shows more than one colour
//   rss_settled_mib   resident memory of the program's processes once start-up has settled
//   cpu_idle_pct      their CPU, % of one core, while nothing happens
//   cpu_move_pct      their CPU while the pointer moves over the window (XTest)
//   cpu_beside_pct    their CPU while it moves as much on the screen's bottom row, below the
//                     window (not printed where the window reaches that row)
//   click_latency_ms  button press and release sent -> the given pixel changed on the X server
//
// The click figure is end to end: it holds the time before the program sees the event and after
// it hands its frame to the X server, which the program's own trace cannot see. CPU time is the
// scheduler's nanoseconds (/proc/PID/task/TID/schedstat), finer than clock ticks.
//
// Usage: kervo_xprobe --name REGEX [--click X,Y --pixel X,Y] [--settle S] [--idle S]
//                     [--moves N] [--move-time S] -- COMMAND [ARGUMENT]...
// {tmp} in an argument becomes the folder the program runs in. Exit status: 0 when every
// figure was measured, 1 when the run failed (the reason on standard error), 2 on bad usage.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <regex.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void sleep_s(double s) {
  std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

struct Point {
  int x = -1, y = -1;
};

struct Options {
  std::string name;
  Point click, pixel;
  double settle_s = 1, idle_s = 5, move_s = 2, startup_timeout_s = 20, click_timeout_s = 2;
  int moves = 200;
  std::vector<std::string> command;
};

// ---- the program's processes ----------------------------------------------------------------

// The fields of /proc/PID/stat after the command name, which may hold spaces and brackets.
std::vector<std::string> stat_fields(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const size_t end = text.rfind(')');
  if (end == std::string::npos) return {};
  std::istringstream rest(text.substr(end + 2));
  std::vector<std::string> fields;
  for (std::string f; rest >> f;) fields.push_back(f);
  return fields;
}

// The program and every live process below it, by parent links.
std::vector<int> process_tree(int root) {
  std::multimap<int, int> children;
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto f = stat_fields(std::stoi(name));
    if (f.size() > 1) children.emplace(std::stoi(f[1]), std::stoi(name));
  }
  std::vector<int> tree = {root};
  for (size_t i = 0; i < tree.size(); ++i) {
    const auto [from, to] = children.equal_range(tree[i]);
    for (auto it = from; it != to; ++it) tree.push_back(it->second);
  }
  return tree;
}

// Nanoseconds on a CPU so far, over every thread of the processes.
double cpu_ns(const std::vector<int>& pids) {
  double sum = 0;
  for (int pid : pids) {
    std::error_code gone;
    for (const auto& task :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", gone)) {
      std::ifstream in(task.path() / "schedstat");
      double ns = 0;
      if (in >> ns) sum += ns;
    }
  }
  return sum;
}

double rss_mib(const std::vector<int>& pids) {
  double kib = 0;
  for (int pid : pids) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
      if (line.rfind("VmRSS:", 0) == 0) kib += std::atof(line.c_str() + 6);
  }
  return kib / 1024;
}

// The program, in a process group of its own in folder `dir`; its output goes to standard
// error, beside the probe's reasons, so that standard output holds only the figures.
class Program {
 public:
  Program(const std::vector<std::string>& command, const fs::path& dir) {
    std::vector<char*> argv;
    for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw Failure("cannot start a process");
    if (pid_ == 0) {
      setpgid(0, 0);
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // it ends if the probe is killed
      if (chdir(dir.c_str()) != 0) _exit(127);
      dup2(2, 1);
      execvp(argv[0], argv.data());
      std::perror(argv[0]);
      _exit(127);
    }
    setpgid(pid_, pid_);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Throws when the program has ended: every figure needs it running.
  void check_running() {
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = 0;
      throw Failure(
          "the program ended with status " +
          std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)));
    }
  }

  std::vector<int> processes() const { return process_tree(pid_); }

  // SIGTERM to the group and to any process that left it, then SIGKILL after three seconds.
  ~Program() {
    if (pid_ <= 0) return;
    const std::vector<int> tree = processes();
    for (int sig : {SIGTERM, SIGKILL}) {
      kill(-pid_, sig);
      for (int pid : tree) kill(pid, sig);
      for (int i = 0; i < 300; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        sleep_s(0.01);
      }
    }
  }

 private:
  pid_t pid_ = 0;
};

// ---- the X server ---------------------------------------------------------------------------

// Windows come and go under the probe (SDL may map a first window and replace it): an X error
// is counted and the call that caused it fails, never the probe.
int x_errors = 0;
int count_x_error(Display*, XErrorEvent*) {
  ++x_errors;
  return 0;
}

class X {
 public:
  X() : d_(XOpenDisplay(nullptr)) {
    if (!d_) throw Failure("cannot open the display");
    XSetErrorHandler(count_x_error);
    root_ = DefaultRootWindow(d_);
    XSelectInput(d_, root_, SubstructureNotifyMask);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d_, &event, &error, &major, &minor))
      throw Failure("the X server has no XTest");
    shm_ = XShmQueryExtension(d_);
  }
  X(const X&) = delete;
  X& operator=(const X&) = delete;
  ~X() {
    drop_shm_image();
    XCloseDisplay(d_);
  }

  // Waits for a viewable top-level window whose name matches; returns it and when it was mapped.
  std::pair<Window, Clock::time_point> wait_for_window(regex_t* name, Clock::time_point deadline,
                                                       Program& program) {
    pollfd fd = {ConnectionNumber(d_), POLLIN, 0};
    while (Clock::now() < deadline) {
      program.check_running();
      while (XPending(d_)) {
        XEvent ev;
        XNextEvent(d_, &ev);
        if (ev.type == MapNotify) mapped_at_[ev.xmap.window] = Clock::now();
        if (ev.type == CreateNotify) XSelectInput(d_, ev.xcreatewindow.window, PropertyChangeMask);
      }
      if (const Window w = find(name)) {
        const auto at = mapped_at_.find(w);
        return {w, at != mapped_at_.end() ? at->second : Clock::now()};
      }
      // The events wake the probe; the timeout is a net for a name set without one.
      poll(&fd, 1, 2);
    }
    throw Failure("no window matching the name appeared");
  }

  struct Geometry {
    int x = 0, y = 0;
    unsigned w = 0, h = 0;
  };
  bool geometry(Window w, Geometry* g) {
    Window root = 0, child = 0;
    int gx = 0, gy = 0;
    unsigned border = 0, depth = 0;
    const int before = x_errors;
    if (!XGetGeometry(d_, w, &root, &gx, &gy, &g->w, &g->h, &border, &depth) ||
        !XTranslateCoordinates(d_, w, root_, 0, 0, &g->x, &g->y, &child))
      return false;
    return x_errors == before;
  }

  // 1 when the window shows more than one colour, 0 when it shows one, -1 when it is gone.
  int shows_a_picture(Window w) {
    Geometry g;
    if (!geometry(w, &g)) return -1;
    XImage* im = grab(w, g);
    if (!im) return -1;
    const unsigned long first = XGetPixel(im, 0, 0) & 0xffffff;
    bool varied = false;
    for (unsigned y = 0; y < g.h && !varied; ++y) {
      if (im->bits_per_pixel == 32) {  // a row at a time, as a TrueColor server keeps it
        const auto* row =
            reinterpret_cast<const uint32_t*>(im->data + size_t{y} * im->bytes_per_line);
        for (unsigned x = 0; x < g.w && !varied; ++x) varied = (row[x] & 0xffffff) != first;
      } else {
        for (unsigned x = 0; x < g.w && !varied; ++x)
          varied = (XGetPixel(im, static_cast<int>(x), static_cast<int>(y)) & 0xffffff) != first;
      }
    }
    if (im != shm_image_) XDestroyImage(im);
    return varied;
  }

  bool pixel(Window w, Point p, unsigned long* rgb) {
    const int before = x_errors;
    XImage* im = XGetImage(d_, w, p.x, p.y, 1, 1, AllPlanes, ZPixmap);
    const bool ok = im && x_errors == before;
    if (ok) *rgb = XGetPixel(im, 0, 0) & 0xffffff;
    if (im) XDestroyImage(im);
    return ok;
  }

  void move_to(int x, int y) {
    XTestFakeMotionEvent(d_, DefaultScreen(d_), x, y, CurrentTime);
    XFlush(d_);
  }
  void click(unsigned button) {
    XTestFakeButtonEvent(d_, button, True, CurrentTime);
    XTestFakeButtonEvent(d_, button, False, CurrentTime);
    XFlush(d_);
  }
  void sync() { XSync(d_, False); }
  int screen_width() { return DisplayWidth(d_, DefaultScreen(d_)); }
  int screen_height() { return DisplayHeight(d_, DefaultScreen(d_)); }

 private:
  Window find(regex_t* name) {
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (!XQueryTree(d_, root_, &root, &parent, &kids, &n)) return 0;
    for (unsigned i = n; i-- > 0 && !found;)  // topmost first
      if (viewable(kids[i]) && named(kids[i], name)) found = kids[i];
    if (kids) XFree(kids);
    return found;
  }

  bool viewable(Window w) {
    XWindowAttributes a;
    const int before = x_errors;
    return XGetWindowAttributes(d_, w, &a) && x_errors == before && a.map_state == IsViewable;
  }

  // WM_NAME, or _NET_WM_NAME in UTF-8 as SDL and the toolkits set it.
  bool named(Window w, regex_t* name) {
    bool hit = false;
    char* wm_name = nullptr;
    if (XFetchName(d_, w, &wm_name) && wm_name) {
      hit = regexec(name, wm_name, 0, nullptr, 0) == 0;
      XFree(wm_name);
    }
    const Atom net = XInternAtom(d_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d_, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* p = nullptr;
    if (!hit &&
        XGetWindowProperty(d_, w, net, 0, 1024, False, utf8, &type, &format, &n, &after, &p) ==
            Success &&
        p) {
      if (type == utf8 && format == 8)
        hit = regexec(name, std::string(reinterpret_cast<char*>(p), n).c_str(), 0, nullptr, 0) == 0;
      XFree(p);
    }
    return hit;
  }

  // The whole window through MIT-SHM where the server has it (several times faster than a plain
  // XGetImage, which is what the first-frame figure's resolution depends on).
  XImage* grab(Window w, const Geometry& g) {
    const int before = x_errors;
    if (shm_ && (!shm_image_ || shm_w_ != g.w || shm_h_ != g.h)) make_shm_image(w, g);
    if (shm_image_) {
      const bool ok = XShmGetImage(d_, w, shm_image_, 0, 0, AllPlanes) && x_errors == before;
      return ok ? shm_image_ : nullptr;
    }
    XImage* im = XGetImage(d_, w, 0, 0, g.w, g.h, AllPlanes, ZPixmap);
    if (im && x_errors != before) {
      XDestroyImage(im);
      im = nullptr;
    }
    return im;
  }

  void make_shm_image(Window w, const Geometry& g) {
    drop_shm_image();
    XWindowAttributes a;
    if (!XGetWindowAttributes(d_, w, &a)) return;
    shm_image_ = XShmCreateImage(d_, a.visual, static_cast<unsigned>(a.depth), ZPixmap, nullptr,
                                 &shm_info_, g.w, g.h);
    if (!shm_image_) return;
    shm_info_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(shm_image_->bytes_per_line) * g.h,
                             IPC_CREAT | 0600);
    shm_info_.shmaddr = shm_image_->data =
        shm_info_.shmid < 0 ? nullptr : static_cast<char*>(shmat(shm_info_.shmid, nullptr, 0));
    shm_info_.readOnly = False;
    const int before = x_errors;
    if (!shm_info_.shmaddr || shm_info_.shmaddr == reinterpret_cast<char*>(-1) ||
        !XShmAttach(d_, &shm_info_)) {
      shm_ = false;  // and plain reads from now on
      drop_shm_image();
      return;
    }
    XSync(d_, False);
    shmctl(shm_info_.shmid, IPC_RMID, nullptr);  // freed once both sides detach
    if (x_errors != before) {
      shm_ = false;
      drop_shm_image();
      return;
    }
    attached_ = true;
    shm_w_ = g.w;
    shm_h_ = g.h;
  }

  void drop_shm_image() {
    if (!shm_image_) return;
    if (attached_) XShmDetach(d_, &shm_info_);
    if (shm_info_.shmaddr && shm_info_.shmaddr != reinterpret_cast<char*>(-1))
      shmdt(shm_info_.shmaddr);
    shm_image_->data = nullptr;
    XDestroyImage(shm_image_);
    shm_image_ = nullptr;
    attached_ = false;
  }

  Display* d_;
  Window root_ = 0;
  std::map<Window, Clock::time_point> mapped_at_;
  bool shm_ = false, attached_ = false;
  XShmSegmentInfo shm_info_{};
  XImage* shm_image_ = nullptr;
  unsigned shm_w_ = 0, shm_h_ = 0;
};

// ---- the run --------------------------------------------------------------------------------

void print(const char* figure, double value) {
  std::printf("%s %.3f\n", figure, value);
  std::fflush(stdout);
}

double cpu_pct(Program& program, double ns0, Clock::time_point t0) {
  const double ns = cpu_ns(program.processes()) - ns0;
  return 100 * ns / 1e9 / (ms_since(t0) / 1e3);
}

// The program's CPU while the pointer makes o.moves moves evenly over o.move_s, move i to
// point_at(i).
template <typename PointAt>
double cpu_while_moving(X& x, Program& program, const Options& o, PointAt point_at) {
  const double ns0 = cpu_ns(program.processes());
  const auto t = Clock::now();
  for (int i = 0; i < o.moves; ++i) {
    std::this_thread::sleep_until(t + std::chrono::duration<double>(o.move_s * i / o.moves));
    const Point p = point_at(i);
    x.move_to(p.x, p.y);
  }
  x.sync();
  program.check_running();
  return cpu_pct(program, ns0, t);
}

void measure(const Options& o, regex_t* name, const fs::path& dir) {
  X x;
  std::vector<std::string> command = o.command;
  for (auto& a : command)
    for (size_t at; (at = a.find("{tmp}")) != std::string::npos;) a.replace(at, 5, dir.string());

  const auto t0 = Clock::now();
  Program program(command, dir);
  const auto deadline = t0 + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(o.startup_timeout_s));
  // SDL may map a first window and replace it: the figures are those of the window shown.
  Window w = 0;
  Clock::time_point mapped;
  for (;;) {
    std::tie(w, mapped) = x.wait_for_window(name, deadline, program);
    const int shown = x.shows_a_picture(w);
    if (shown == 1) break;
    if (Clock::now() > deadline) throw Failure("the window never showed more than one colour");
  }
  print("startup_map_ms", std::chrono::duration<double, std::milli>(mapped - t0).count());
  print("startup_frame_ms", ms_since(t0));

  sleep_s(o.settle_s);
  program.check_running();
  print("rss_settled_mib", rss_mib(program.processes()));

  auto ns0 = cpu_ns(program.processes());
  auto t = Clock::now();
  sleep_s(o.idle_s);
  program.check_running();
  print("cpu_idle_pct", cpu_pct(program, ns0, t));

  X::Geometry g;
  if (!x.geometry(w, &g)) throw Failure("the window is gone");
  if (o.moves > 0) {
    // Three turns of an ellipse about the window's middle, evenly spaced in time, so that every
    // move goes somewhere new.
    const double cx = g.x + g.w / 2.0, cy = g.y + g.h / 2.0, rx = g.w * 0.35, ry = g.h * 0.35;
    print("cpu_move_pct", cpu_while_moving(x, program, o, [&](int i) {
            const double a = 2 * M_PI * 3 * i / o.moves;
            return Point{static_cast<int>(cx + rx * std::cos(a)),
                         static_cast<int>(cy + ry * std::sin(a))};
          }));
    // A desktop program should not pay for a pointer that moves elsewhere: as many moves, three
    // times there and back along the bottom row of the screen, below the window.
    const int row = x.screen_height() - 1, width = x.screen_width();
    if (g.y + static_cast<int>(g.h) <= row) {
      print("cpu_beside_pct", cpu_while_moving(x, program, o, [&](int i) {
              const int along = 3 * i * 2 * width / o.moves % (2 * width);
              return Point{along < width ? along : 2 * width - 1 - along, row};
            }));
    }
  }

  if (o.click.x < 0) return;
  if (static_cast<unsigned>(o.click.x) >= g.w || static_cast<unsigned>(o.click.y) >= g.h ||
      static_cast<unsigned>(o.pixel.x) >= g.w || static_cast<unsigned>(o.pixel.y) >= g.h)
    throw Failure("the click or the pixel is outside the window");
  x.move_to(g.x + o.click.x, g.y + o.click.y);
  x.sync();
  sleep_s(0.15);  // the program takes the move in
  unsigned long before = 0, now = 0;
  if (!x.pixel(w, o.pixel, &before)) throw Failure("cannot read the pixel");
  // The pixel must hold still before the click, or the figure would time something else.
  const auto steady = Clock::now();
  while (ms_since(steady) < 50)
    if (!x.pixel(w, o.pixel, &now) || now != before)
      throw Failure("the pixel changed before the click");
  x.click(1);
  const auto clicked = Clock::now();
  for (;;) {
    if (!x.pixel(w, o.pixel, &now)) throw Failure("cannot read the pixel");
    const double ms = ms_since(clicked);
    if (now != before) {
      print("click_latency_ms", ms);
      break;
    }
    if (ms > o.click_timeout_s * 1e3) throw Failure("the pixel did not change after the click");
  }
  program.check_running();
}

[[noreturn]] void usage() {
  std::fprintf(
      stderr,
      "usage: kervo_xprobe --name REGEX [--click X,Y --pixel X,Y] [--settle S] [--idle S]\n"
      "                    [--moves N] [--move-time S] -- COMMAND [ARGUMENT]...\n");
  std::exit(2);
}

Point point(const char* text) {
  Point p;
  char end = 0;
  if (std::sscanf(text, "%d,%d%c", &p.x, &p.y, &end) != 2 || p.x < 0 || p.y < 0) usage();
  return p;
}

double number(const char* text) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || *end || !(v >= 0)) usage();
  return v;
}

Options parse(int argc, char** argv) {
  Options o;
  int i = 1;
  for (; i < argc && std::string(argv[i]) != "--"; i += 2) {
    if (i + 1 >= argc) usage();
    const std::string opt = argv[i];
    const char* v = argv[i + 1];
    if (opt == "--name")
      o.name = v;
    else if (opt == "--click")
      o.click = point(v);
    else if (opt == "--pixel")
      o.pixel = point(v);
    else if (opt == "--settle")
      o.settle_s = number(v);
    else if (opt == "--idle")
      o.idle_s = number(v);
    else if (opt == "--moves")
      o.moves = static_cast<int>(number(v));
    else if (opt == "--move-time")
      o.move_s = number(v);
    else
      usage();
  }
  for (++i; i < argc; ++i) o.command.push_back(argv[i]);
  if (o.name.empty() || o.command.empty() || (o.click.x < 0) != (o.pixel.x < 0) ||
      (o.idle_s <= 0 || o.move_s <= 0))
    usage();
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse(argc, argv);
  regex_t name;
  if (regcomp(&name, o.name.c_str(), REG_EXTENDED | REG_ICASE | REG_NOSUB) != 0) usage();
  std::string dir = (fs::temp_directory_path() / "kervo-xprobe-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    std::perror("kervo_xprobe: mkdtemp");
    return 1;
  }
  int status = 0;
  try {
    measure(o, &name, dir);
  } catch (const Failure& e) {
    std::fprintf(stderr, "kervo_xprobe: %s\n", e.what());
    status = 1;
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  regfree(&name);
  return status;
}
