#include "platform/dos.h"

#include <cstring>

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
