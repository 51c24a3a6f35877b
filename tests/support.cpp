#include "tests/support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "gui/gui.h"
#include "input/input.h"
#include "platform/desktop/png.h"
#include "platform/graphics.h"
#include "platform/pc/screenshot.h"

namespace kervo::test {

Sandbox::Sandbox() {
  old_dir_ = std::filesystem::current_path();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  dir =
      std::filesystem::temp_directory_path() / ("kervo-test-" + std::to_string(::getpid())) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
}

void start_pc() {
  int driver = VGA, mode = VGAHI;
  initgraph(&driver, &mode, "");
  colors();
  initmouse_soft();
  showmouse();
}

void idle(ScriptedHost& host, int polls) {
  for (int i = 0; i < polls; ++i) host.check([](Machine&) {});
}

Sandbox::~Sandbox() {
  std::filesystem::current_path(old_dir_);
  std::error_code ec;
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(dir, ec);
}

RunOutcome Sandbox::run(const std::function<void()>& program) {
  return run_scripted([&] {
    program();
    return 0;
  });
}

std::vector<std::string> Sandbox::files() const {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

template <class PixelAt>
std::string hex_grid(const PixelAt& at, int left, int top, int right, int bottom) {
  std::string out;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) out += "0123456789abcdef"[at(x, y) & 15];
    out += '\n';
  }
  return out;
}

}  // namespace

std::string region(const Machine& m, int left, int top, int right, int bottom) {
  return hex_grid([&m](int x, int y) { return m.screen.get(x, y); }, left, top, right, bottom);
}

std::string region(const Pixels& p, int left, int top, int right, int bottom) {
  return hex_grid([&p](int x, int y) { return p[static_cast<size_t>(y * kScreenWidth + x)]; }, left,
                  top, right, bottom);
}

Pixels pixels(const Machine& m) {
  Pixels p;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      p[static_cast<size_t>(y * kScreenWidth + x)] = m.screen.get(x, y);
  }
  return p;
}

std::string compare(const Machine& m, const Pixels& before, const std::string& name) {
  int count = 0, fx = -1, fy = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (m.screen.get(x, y) != before[static_cast<size_t>(y * kScreenWidth + x)]) {
        if (count++ == 0) {
          fx = x;
          fy = y;
        }
      }
    }
  }
  if (count == 0) return "same";
  const std::filesystem::path out = KERVO_TEST_OUTPUT_DIR;
  std::filesystem::create_directories(out);
  write_png((out / (name + ".actual.png")).string(), screenshot(m, false));
  write_png((out / (name + ".expected.png")).string(), shown(m, before));
  std::ostringstream s;
  s << count << " pixels differ, the first at (" << fx << ", " << fy << "); see "
    << (out / name).string() << ".*.png";
  return s.str();
}

void expect_pointer_rule(const Machine& m, int hide_counter) {
  EXPECT_EQ(m.drawn_with_pointer_visible, 0) << "drawing while the pointer was visible";
  EXPECT_EQ(m.mouse.hide_counter(), hide_counter) << "hides and shows do not balance";
}

void expect_widget_style_left(const Machine& m, const std::vector<WidgetCall>& calls) {
  for (const WidgetCall& c : calls) {
    SCOPED_TRACE(c.what);
    setcolor(5);
    setfillstyle(SOLID_FILL, 3);
    settextstyle(SMALL_FONT, HORIZ_DIR, 2);
    c.op();
    EXPECT_EQ(m.graphics.getcolor(), c.colour);
    EXPECT_EQ(m.graphics.fill_pattern(), SOLID_FILL);
    EXPECT_EQ(m.graphics.fill_colour(), c.fill);
    EXPECT_EQ(textwidth("HHHHHHH"), 39);
    EXPECT_EQ(textheight("H"), 15);
    expect_pointer_rule(m);
  }
}

Image shown(const Machine& m, const Pixels& p) {
  Image img;
  img.width = kScreenWidth;
  img.height = kScreenHeight;
  for (uint8_t v : p) img.argb.push_back(m.colours.argb(v));
  return img;
}

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool kernel_protects_links() {
  return read_file("/proc/sys/fs/protected_symlinks").starts_with("1");
}

std::string stderr_of(const std::function<void()>& fn) {
  std::FILE* capture = std::tmpfile();
  if (capture == nullptr) {
    ADD_FAILURE() << "no temporary file to catch standard error in";
    fn();
    return {};
  }
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(::fileno(capture), STDERR_FILENO);
  struct Restore {
    int saved;
    ~Restore() {
      std::fflush(stderr);
      ::dup2(saved, STDERR_FILENO);
      ::close(saved);
    }
  };
  {
    const Restore restore{saved};
    fn();
  }
  std::rewind(capture);
  std::string out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, capture)) > 0;) out.append(buf, n);
  std::fclose(capture);
  return out;
}

}  // namespace kervo::test
