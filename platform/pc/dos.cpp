#include "platform/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/desktop/line_ends.h"
#include "platform/desktop/safe_file.h"
#include "platform/pc/machine.h"

using kervo::machine;

void outportb(unsigned port, unsigned char value) {
  machine().colours.write_port(static_cast<uint16_t>(port), value);
}

int getch() {
  kervo::Machine& m = machine();
  for (;;) {
    if (!m.keyboard.console_has_pending()) m.poll(kervo::PollKind::Keyboard);
    int c = m.keyboard.console_read();
    if (c >= 0) return c;
  }
}

int32_t biostime(int /*cmd*/, int32_t /*newtime*/) {
  kervo::Machine& m = machine();
  m.poll(kervo::PollKind::Clock);
  return static_cast<int32_t>(m.ticks());
}

void delay(unsigned ms) {
  kervo::Machine& m = machine();
  m.mouse.program_waits();
  m.keyboard.refill();
  m.host.sleep(m, ms);
}

int dos_delete(const char* name) {
  return machine().files.remove(name);
}
int dos_create(const char* name) {
  return machine().files.create(name);
}
int dos_open(const char* name) {
  return machine().files.open(name);
}
long dos_read(int handle, void* buf, unsigned n) {
  return machine().files.read(handle, buf, n);
}
long dos_write(int handle, const void* buf, unsigned n) {
  return machine().files.write(handle, buf, n);
}
long dos_seek(int handle, long offset, int whence) {
  return machine().files.seek(handle, offset, whence);
}
int dos_close(int handle) {
  return machine().files.close(handle);
}
int dos_delete_open(int handle, const char* name) {
  return machine().files.remove_open(handle, name);
}
int dos_exterror() {
  return machine().files.error();
}

// On the host's files, outside the emulated DOS: the file named on the command line is read
// before the PC starts, and the editor's heap never holds it.
WholeFile read_whole_file(const char* name, size_t most) {
  WholeFile file;
  const auto failed = [&file](int error) {
    file.too_large = error == EFBIG;
    file.reason = std::strerror(error);
    return file;
  };
  const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failed(errno);
  struct stat st;
  int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  std::string bytes;
  if (error == 0) kervo::read_to_end(fd, most, &bytes, &error);
  ::close(fd);
  if (error != 0) return failed(error);
  file.bytes = static_cast<char*>(std::malloc(bytes.size() + 1));
  if (file.bytes == nullptr) return failed(ENOMEM);
  std::memcpy(file.bytes, bytes.data(), bytes.size());
  file.size = bytes.size();
  return file;
}

void free_whole_file(WholeFile& file) {
  std::free(file.bytes);
  file.bytes = nullptr;
  file.size = 0;
}

// Written through a temporary file that is renamed over the target only when every byte is on
// disk, or in place where the file cannot be replaced (see replace_file), so a failed save never
// leaves a truncated file or destroys an older one. The test's faults apply: a refused create, a
// disk that fills after so many bytes, a failing close.
bool write_text_file(const char* name, const char* text, const char** reason) {
  kervo::DosFiles& files = kervo::machine().files;
  const std::string dos_text = dos_line_ends(text);
  // What *reason points at until the next call.
  static std::string why;
  why.clear();
  const bool written =
      !files.faults.fail_create &&
      kervo::replace_file(
          name,
          [&](const std::string& temp, std::string* fill_why) {
            const size_t allowed = files.allow_write(dos_text.size());
            if (!kervo::write_to(temp, std::string_view(dos_text).substr(0, allowed), fill_why)) {
              return false;
            }
            const int fault = allowed < dos_text.size() ? ENOSPC
                              : files.faults.fail_close ? EIO
                                                        : 0;
            if (fault != 0) *fill_why = std::strerror(fault);
            return fault == 0;
          },
          &why);
  if (files.faults.fail_create) why = std::strerror(EACCES);
  if (!written && reason != nullptr) *reason = why.c_str();
  return written;
}

void write_error(const char* text) {
  std::fputs(text, stderr);
}

void* mem_alloc(size_t bytes) {
  return machine().heap.allocate(bytes);
}
void mem_free(void* block) {
  machine().heap.release(block);
}

uint16_t far_alloc(uint32_t bytes) {
  return machine().far.allocate(bytes);
}
void far_put(uint16_t block, uint32_t at, const void* from, unsigned n) {
  if (uint8_t* to = machine().far.at(block, at, n)) std::memcpy(to, from, n);
}
void far_get(uint16_t block, uint32_t at, void* to, unsigned n) {
  if (const uint8_t* from = machine().far.at(block, at, n)) std::memcpy(to, from, n);
}
void far_free(uint16_t block) {
  machine().far.release(block);
}

void bell() {
  machine().bell();
}

void dos_exit(int status) {
  machine().exit(status & 0xFF);
}
