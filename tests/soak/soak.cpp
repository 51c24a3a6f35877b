// A long random run of the whole editor on the scripted host: paints, menus, effects, News,
// saves and cancels, all of them valid input. The soak keeps a model of the grid of its own,
// from the events it sends, and checks it against every saved file and against the screen after
// every save; over the run no file descriptor, heap block or resident memory may be gained, and
// at the end only the saved files may be left.
//   soak [EVENTS [SEED]]    100000 events and a fixed seed by default

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "host/scripted/scripted_host.h"
#include "platform/pc/bios_keys.h"
#include "platform/pc/machine.h"
#include "tests/grid_model.h"
#include "tests/keys.h"

// GCC says so by a macro, Clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define KERVO_UNDER_ASAN
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KERVO_UNDER_ASAN
#endif
#endif

namespace {

namespace fs = std::filesystem;
using kervo::KeyStroke;
using kervo::Machine;
using kervo::ScriptedHost;
using namespace kervo::test;

constexpr int kGridX = 200, kGridY = 150, kCell = 15;

// The cell values: 0 black, 15 white, 14 transparent, 5 reversed; the Effects items in order.
constexpr int kPaints[] = {0, 15, 14, 5};

struct Model {
  kervo::test::Grid cells = kervo::test::empty_grid();
  int paint = 0;
  void clear() { cells = kervo::test::empty_grid(); }
  // The pixel value the grid shows at (x, y), inside the grid's frame.
  int pixel(int x, int y) const {
    if ((x - kGridX) % kCell == 0 || (y - kGridY) % kCell == 0) return 13;
    return cells[static_cast<size_t>((y - kGridY) / kCell)]
                [static_cast<size_t>((x - kGridX) / kCell)];
  }
};

std::string exported(const Model& m) {
  return kervo::test::exported(m.cells);
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t open_descriptors() {
  size_t n = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

long resident_kib() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

int failures = 0;
void fail(const std::string& what) {
  if (++failures <= 20) std::fprintf(stderr, "soak: %s\n", what.c_str());
}

class Soak {
 public:
  Soak(ScriptedHost& host, uint32_t seed, long events)
      : host_(host), rng_(seed), events_(events), left_(events) {}

  // Queues a look at the editor as it starts, then the events.
  void start() {
    host_.check([this](Machine& m) {
      fds_at_start = open_descriptors();
      heap_at_start = m.heap.in_use();
      for (int y = 0; y < kervo::kScreenHeight; ++y) {
        for (int x = 0; x < kervo::kScreenWidth; ++x) {
          base_[static_cast<size_t>(y * kervo::kScreenWidth + x)] = m.screen.get(x, y);
        }
      }
      idle_checks(m);
    });
    next();
  }

  // Queues the next events, then a check that queues more; the script stays short however long
  // the run.
  void next() {
    for (int i = 0; i < 200 && left_ > 0; ++i, --left_) event();
    if (rss_warm_kib == 0 && left_ <= events_ * 9 / 10) {
      host_.check([this](Machine&) { rss_warm_kib = resident_kib(); });
    }
    if (left_ > 0) {
      host_.check([this](Machine& m) {
        idle_checks(m);
        next();
      });
    } else {
      host_.check([this](Machine& m) { idle_checks(m); });
      host_.key(kAltX);
    }
  }

  // What the directory must hold at the end: every name saved, with its last contents.
  const std::map<std::string, std::string>& saved() const { return saved_; }
  long saves = 0, cancels = 0, news = 0, paints = 0, choices = 0;
  size_t fds_at_start = 0, fds_at_end = 0, heap_at_start = 0, heap_at_end = 0;
  long rss_warm_kib = 0, rss_end_kib = 0;

 private:
  int pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
  bool chance(int percent) { return pick(100) < percent; }

  void click(int x, int y, int mask = 1) { host_.move(x, y).press(mask).release(); }
  // A point strictly inside cell (r, c), off its lines.
  int inside_x(int c) { return kGridX + 1 + kCell * c + pick(kCell - 1); }
  int inside_y(int r) { return kGridY + 1 + kCell * r + pick(kCell - 1); }

  void event() {
    const int roll = pick(100);
    if (roll < 44) {
      paint();
    } else if (roll < 56) {
      effects();
    } else if (roll < 63) {
      miss();
    } else if (roll < 70) {
      keys_that_do_nothing();
    } else if (roll < 77) {
      browse();
    } else if (roll < 80) {
      file_new();
    } else {
      save(roll < 93);
    }
  }

  void paint() {
    const int r = pick(16), c = pick(16);
    if (chance(20)) {  // pressed anywhere in the grid, counted where released
      host_.move(kGridX + 1 + pick(238), kGridY + 1 + pick(238)).press(1);
      host_.move(inside_x(c), inside_y(r)).release();
    } else {
      click(inside_x(c), inside_y(r));
    }
    model_.cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = model_.paint;
    ++paints;
  }

  // Clicks that paint nothing and open nothing.
  void miss() {
    switch (pick(5)) {
      case 0:  // a grid line
        click(kGridX + kCell * pick(17), kGridY + 1 + pick(238));
        break;
      case 1:  // the client area beside the grid
        click(460 + pick(160), 60 + pick(400));
        break;
      case 2:  // the menu bar off the titles
        click(100 + pick(500), 26 + pick(15));
        break;
      case 3:  // the title bar
        click(10 + pick(600), 8 + pick(15));
        break;
      default:  // the middle button on a cell
        click(inside_x(pick(16)), inside_y(pick(16)), 4);
        break;
    }
  }

  void keys_that_do_nothing() {
    static const KeyStroke keys[] = {kF1,   kF2,  kEnter,     kEsc,        kUp,
                                     kDown, kTab, kBackspace, {'q', 0x10}, {' ', 0x39}};
    for (int n = 1 + pick(5); n > 0; --n) host_.key(keys[pick(10)]);
  }

  // Moves the highlight with a random walk from the top, as the menu does: it stops at the ends
  // and passes over the separator (File's item 2).
  int walk(int items, bool separator) {
    int s = 0;
    for (int n = pick(6); n > 0; --n) {
      const bool down = chance(60);
      host_.key(down ? kDown : kUp);
      int t = s + (down ? 1 : -1);
      if (separator && t == 2) t += down ? 1 : -1;
      if (t >= 0 && t < items) s = t;
    }
    return s;
  }

  void effects() {
    if (chance(50)) {
      click(40 + pick(55), 27 + pick(13));  // the Effects title
    } else {
      host_.key(kAltE);
    }
    if (chance(20)) {  // no choice
      if (chance(50)) {
        host_.key(kEsc);
      } else {
        click(300 + pick(300), 200 + pick(200));
      }
      return;
    }
    int item;
    if (chance(50)) {
      item = pick(4);
      click(60 + pick(30), 48 + kCell * item);
    } else {
      item = walk(4, false);
      host_.key(kEnter);
    }
    model_.paint = kPaints[item];
    ++choices;
  }

  void file_new() {
    if (chance(50)) {
      click(10 + pick(24), 27 + pick(13));
      click(20 + pick(60), 48);
    } else {
      host_.key(kAltF).key(kEnter);
    }
    model_.clear();
    ++news;
  }

  void browse() {
    const bool file = chance(50);
    if (chance(50)) {
      host_.key(file ? kAltF : kAltE);
    } else if (file) {
      click(10 + pick(24), 27 + pick(13));
    } else {
      click(40 + pick(55), 27 + pick(13));
    }
    walk(4, file);
    if (chance(50)) {
      host_.key(kEsc);
    } else {
      click(300 + pick(300), 200 + pick(200));
    }
  }

  void save(bool keep) {
    if (chance(50)) {
      click(10 + pick(24), 27 + pick(13));
      click(20 + pick(60), 48 + kCell);
    } else {
      host_.key(kAltF).key(kDown).key(kEnter);
    }
    // The name: a word from a small pool, so that names are saved over again; now and then with
    // more typed after it and taken back.
    static const char* const pool[] = {
        "arrow", "hand",     "cross", "wait x",
        "beam",  "a",        "b-2",   "c_3",
        "",      "up",       "down",  "left",
        "right", "question", "busy",  "abcdefghijklmnopqrstuvwxyz0123456789-long"};
    std::string text;
    auto type = [&](KeyStroke k) {
      host_.key(k);
      if (k.ch == 8) {
        if (!text.empty()) text.pop_back();
      } else if (k.ch >= 32 && k.ch <= 126 && text.size() < 32) {
        text += static_cast<char>(k.ch);
      }
    };
    for (const char* p = pool[pick(16)]; *p != '\0'; ++p) {
      type(*kervo::bios_key_for_char(static_cast<unsigned char>(*p)));
    }
    if (chance(20)) {
      const int extra = 1 + pick(4);
      for (int i = 0; i < extra; ++i) type({static_cast<uint8_t>('k'), 0x25});
      if (chance(70)) type(kF1);
      for (int i = 0; i < extra; ++i) type(kBackspace);
    }
    host_.key(chance(50) ? kEnter : kTab);
    if (chance(20)) click(170 + pick(60), 250 + pick(30));  // the dialog, off its buttons
    if (chance(10)) host_.key(kEsc);                        // read and ignored
    const std::string name = text + ".msh";
    if (keep) {
      click(251 + pick(59), 296 + pick(29));
      saved_[name] = exported(model_);
      ++saves;
    } else {
      click(341 + pick(59), 296 + pick(29));
      ++cancels;
    }
    const Model model = model_;
    const bool had = saved_.count(name) != 0;
    const std::string expected = had ? saved_[name] : "";
    host_.check([this, model, name, had, expected](Machine& m) {
      after_save(m, model, name, had, expected);
    });
  }

  void after_save(Machine& m, const Model& model, const std::string& name, bool had,
                  const std::string& expected) {
    if (!had) {
      if (fs::exists(name)) fail("a cancelled save wrote " + name);
    } else if (slurp(name) != expected) {
      fail(name + " does not hold the grid as it was saved");
    }
    for (int y = 0; y < kervo::kScreenHeight; ++y) {
      for (int x = 0; x < kervo::kScreenWidth; ++x) {
        const bool grid =
            x >= kGridX && x <= kGridX + 16 * kCell && y >= kGridY && y <= kGridY + 16 * kCell;
        const int want =
            grid ? model.pixel(x, y) : base_[static_cast<size_t>(y * kervo::kScreenWidth + x)];
        if (m.screen.get(x, y) != want) {
          fail("after saving " + name + " the screen differs at (" + std::to_string(x) + ", " +
               std::to_string(y) + ")");
          return;
        }
      }
    }
    idle_checks(m);
  }

  // In the main loop nothing is held but the main window's save file, open and on disk: no
  // heap block, no other open file.
  void idle_checks(Machine& m) {
    if (m.heap.blocks() != 0 || m.heap.in_use() != 0) fail("heap blocks held in the main loop");
    if (m.files.open_count() != 1) fail("files left open in the main loop");
    if (!fs::exists("temp1.$$$")) fail("the main window's save file is gone");
    fds_at_end = open_descriptors();
    heap_at_end = m.heap.in_use();
    rss_end_kib = resident_kib();
  }

  ScriptedHost& host_;
  std::mt19937 rng_;
  const long events_;
  long left_;
  Model model_;
  std::map<std::string, std::string> saved_;
  std::vector<uint8_t> base_ = std::vector<uint8_t>(kervo::kScreenWidth * kervo::kScreenHeight);
};

}  // namespace

int main(int argc, char** argv) {
  const long events = argc > 1 ? std::atol(argv[1]) : 100000;
  const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 0)) : 1987;
  if (events <= 0) {
    std::fprintf(stderr, "usage: soak [EVENTS [SEED]]\n");
    return 2;
  }
  const fs::path dir = fs::temp_directory_path() / ("kervo-soak-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::current_path(dir);

  ScriptedHost host;
  Machine m(host);
  Soak soak(host, seed, events);
  soak.start();
  const kervo::RunOutcome out = kervo::run_scripted(kervo_main);

  if (!out.exited || out.status != 1) fail("the run did not end with Alt+X");
  if (host.steps_left() != 0) fail(std::to_string(host.steps_left()) + " steps were not taken");
  std::map<std::string, std::string> left;
  for (auto& e : fs::directory_iterator(dir)) left[e.path().filename()] = slurp(e.path());
  if (left != soak.saved()) fail("the directory holds other than the saved files");
  if (soak.fds_at_end != soak.fds_at_start) fail("file descriptors were gained");
  if (soak.heap_at_end != soak.heap_at_start) fail("heap blocks were gained");
#ifndef KERVO_UNDER_ASAN
  const long rss_growth = soak.rss_end_kib - soak.rss_warm_kib;
  // A little room for the allocator; a leak of a save file's worth per event would be far more.
  // (AddressSanitizer holds freed memory back on purpose; its leak check stands in for this.)
  if (rss_growth > 4096) fail("resident memory grew by " + std::to_string(rss_growth) + " KiB");
#endif

  std::printf(
      "soak: %ld events, seed %u: %ld paints, %ld effects chosen, %ld News, %ld saves, %ld "
      "cancels; %zu files; descriptors %zu -> %zu; heap in use %zu -> %zu bytes; resident %ld -> "
      "%ld KiB; %d failures\n",
      events, seed, soak.paints, soak.choices, soak.news, soak.saves, soak.cancels, left.size(),
      soak.fds_at_start, soak.fds_at_end, soak.heap_at_start, soak.heap_at_end, soak.rss_warm_kib,
      soak.rss_end_kib, failures);
  fs::current_path("/");
  fs::remove_all(dir);
  return failures == 0 ? 0 : 1;
}
